// Built into the in-process player test under a sanitizer build. gcc 12's libasan guesses the size of
// a library's dynamic TLS block from a header it expects 16 bytes before the block whenever the
// block starts 16 bytes past a page boundary; a block its own allocator placed there by chance has
// no such header, and the leak check at exit then reads the made-up range and crashes ("Tracer
// caught signal 11", "DTLS ... at 0x000000001034"). Where the heap places such a block shifts with
// any change of the program, so the sanitizer does not follow `__tls_get_addr` here at all: those
// blocks (SDL's libraries') hold none of the test's objects. The ASAN_OPTIONS of the environment
// still win.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
