#pragma once
// Checks of the engine's internal invariants: conditions that only a programming error can
// break, asserted where the code relies on them. A scene stack popped past its bottom, a render
// target or scissor popped that was never pushed, an update stepped from inside itself, a
// reference taken on an object already gone: each is a bug to find, not a state to live with.
//
// `LARK_ASSERT(condition, message)`: where asserts are on, a false condition writes
// "assertion failed at FILE:LINE: MESSAGE (CONDITION)" to standard error and aborts, so the
// test or run that broke it stops at the place that did. Where they are off it is nothing at
// all: the condition is not even evaluated, so it may cost what it likes (and must not do
// work the code needs). Code that would do harm in a release build when the invariant breaks
// keeps its own guard after the assert (`if (stack.empty()) return;`): release stays safe and
// quiet, every other build stops.
//
// On or off is the build's (the CMake option PICNIC_ASSERTS, defining LARK_ASSERTS): on in
// debug builds and in every build with tests or sanitizers, off in release builds.
//
// Faults from outside are not invariants and never asserted: a missing or broken file, a
// device without sound or GL, a host that lacks a method, a picture too large keep their log
// line and their way of going on.
//
//     void Renderer::popScissor() {
//         LARK_ASSERT(scissors_.size() > scissorBase_, "popScissor without a matching push");
//         if (scissors_.size() <= scissorBase_) return;
//         ...
//     }

namespace lark {

/// Whether LARK_ASSERT checks in this build (death tests skip themselves without it).
#if defined(LARK_ASSERTS) && LARK_ASSERTS
inline constexpr bool kAssertsOn = true;
#else
inline constexpr bool kAssertsOn = false;
#endif

/// Reports the broken invariant and aborts the process.
[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace lark

#if defined(LARK_ASSERTS) && LARK_ASSERTS
#define LARK_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::lark::assertionFailed(#condition, message, __FILE__, __LINE__))
#else
// Type-checked but not evaluated.
#define LARK_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
