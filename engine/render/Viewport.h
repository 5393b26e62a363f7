#pragma once
// Where the renderer draws the screen: the surface's size, where the design area lands on it,
// and how much of the design area shows. A plain value the renderer is handed (the director
// hands it the view's every frame, scene/View.h: viewportOf), so the renderer knows no view.
//
//     renderer.setViewport(lark::Viewport::wholeFrame(1024, 768));   // one point per pixel
//     renderer.setViewport(lark::viewportOf(view));                  // a fitted design area
#include "base/Geometry.h"

namespace lark {

struct Viewport {
    int frameWidth = 0, frameHeight = 0;   // the surface, pixels
    Rect pixels;     // the design area on the surface, GL pixels from the bottom-left (may reach past it)
    Size points;     // the design area, points
    Rect visible;    // the part of the design area on the surface, points

    /// A surface of width x height pixels showing as many points, one per pixel.
    static Viewport wholeFrame(int width, int height) {
        auto w = static_cast<float>(width), h = static_cast<float>(height);
        return {width, height, Rect(0, 0, w, h), Size(w, h), Rect(0, 0, w, h)};
    }

    bool operator==(const Viewport& o) const {
        return frameWidth == o.frameWidth && frameHeight == o.frameHeight && pixels == o.pixels &&
               points == o.points && visible == o.visible;
    }
    bool operator!=(const Viewport& o) const { return !(*this == o); }
};

}  // namespace lark
