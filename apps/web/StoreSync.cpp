/*
 * Compares one file's modification time and size after each frame and, on a change, starts
 * emscripten's copy from memory to IndexedDB. The copy ends later, in a callback.
 */
#include "apps/web/StoreSync.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

// The folder written back to IndexedDB; `then` (or null) logged once it is.
EM_JS(void, pantrio_write_back, (const char* then), {
    const line = then ? UTF8ToString(then) : "";
    FS.syncfs(
        false, function(error) {
            if (error)
                console.warn("pantrio-web: the saved game could not be kept: " + error);
            if (line)
                console.log(line);
        });
});

namespace pantrio::web {

void StoreSync::afterFrame() {
    struct stat info {};
    const long long now = stat(file_.c_str(), &info) == 0
                              ? static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                                    info.st_mtim.tv_nsec + static_cast<long long>(info.st_size)
                              : 0;
    // The first look only records the state, so a save already present at boot causes no write. A
    // missing file counts as 0.
    if (seen_ >= 0 && now != seen_) {
        writeBack();
    }
    seen_ = now;
}

void StoreSync::writeBack(const char* then) {
    pantrio_write_back(then);
}

}  // namespace pantrio::web
