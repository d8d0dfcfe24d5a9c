#pragma once
// Whether this build can start threads. A browser build without pthreads
// has the page's one thread: work a desktop build hands to a worker (the
// save writer's writes, the analytics dependency check) runs inline there,
// and its result reaches the game by the same path and at the same point
// of a frame.
namespace zapper {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace zapper
