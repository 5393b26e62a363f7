#pragma once
// How many frames old the pixels of the surface being drawn are, before drawing a frame.
//
// A renderer that redraws only what changed needs the surface to keep its pixels between
// frames. An EGL pbuffer (never swapped) or a single-buffered surface always holds the last
// frame: age 1. A window surface tells its age through EGL_EXT_buffer_age (1: last frame's
// pixels, 2: the frame before, ...), or keeps the last frame when its swaps preserve the back
// buffer. 0 means unknown contents: the whole frame must be drawn.
//
// Only the drawing thread asks, with its context current; no EGL context current gives 0.
//
//     int age = lark::currentSurfaceAge();
//     if (age == 0) drawWholeFrame(); else drawDamage(age);
namespace lark {

int currentSurfaceAge();

}  // namespace lark
