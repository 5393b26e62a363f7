#pragma once
// Whether this target can start threads of its own.
//
// A browser page gets threads (Web Workers sharing the game's memory) only when it is
// cross-origin isolated, which takes two response headers that a plain static file server
// does not send; the web build is made without them, so that it plays from any server. There
// the engine's background work runs on the rendering thread instead, at the same moments of
// the frame loop: the Worker runs a job at the start of the frame after its post (its
// completion as before), and a picture is decoded by the first draw that needs it.
//
//     if (lark::kHasThreads) thread_ = std::thread(&Pool::run, this);
namespace lark {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace lark
