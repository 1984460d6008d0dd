#pragma once

namespace engine {

// The rendering thread: the one thread that may touch reference counts, the trace and the node tree
// (the HTTP worker and host callbacks that arrive on other threads touch only queues). The engine
// claims the thread it is made on and gives it up when it goes; with none claimed, any thread may.
// Debug and sanitizer builds check it at those places and stop the program where it goes wrong;
// release builds check nothing.
//
//   RenderThread::claim();          // the engine, at start
//   RenderThread::check("retain");  // aborts off the rendering thread (debug builds)
class RenderThread {
public:
    static void claim();
    static void giveUp();
    // True on the rendering thread, and on any thread when none is claimed.
    [[nodiscard]] static bool isCurrent();

#ifdef NDEBUG
    static void check(const char* /*what*/) {}
#else
    static void check(const char* what);
#endif
};

}  // namespace engine
