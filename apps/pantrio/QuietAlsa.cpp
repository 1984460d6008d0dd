#include "apps/pantrio/QuietAlsa.h"

#include <dlfcn.h>

namespace pantrio::player {
namespace {

// ALSA's error handler: void (*)(const char* file, int line, const char* function, int err,
// const char* fmt, ...).
void silent(const char*, int, const char*, int, const char*, ...) {}

using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(Handler);

}  // namespace

void quietAlsa() {
    // Loaded and kept: SDL loads the same library later, and the handler is that library's state.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) {
        return;
    }
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(silent);
    }
}

}  // namespace pantrio::player
