#pragma once

#include <string>

namespace pantrio::web {

// Keeps the writable folder in the browser's IndexedDB (emscripten's IDBFS, mounted by the page
// before the game boots): when the key-value store's file has been written again (the game
// flushed), the folder is written back after the frame, so a reload finds what the game saved.
class StoreSync {
public:
    explicit StoreSync(std::string file) : file_(std::move(file)) {}

    // After every frame: writes the folder back when the file changed since the last look.
    void afterFrame();
    // Writes the folder back now; `then`, when given, is logged to the console once it is written.
    static void writeBack(const char* then = nullptr);

private:
    std::string file_;
    long long seen_ = -1;  // the file's last change (nanoseconds) and size, mixed; -1: not looked yet
};

}  // namespace pantrio::web
