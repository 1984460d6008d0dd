// The key-value store's file on any bytes: it opens (with defaults where it cannot read), answers,
// takes a new value and writes a file that reads back with that value.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/trace/Trace.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

const std::string& folder() {
    static const std::string path = fuzzing::makeFolder("store");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Trace trace;
    engine::Log log{trace.logSink()};
    engine::FileUtils files{"", folder()};
    std::ofstream(folder() + engine::KeyValueStore::kFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::KeyValueStore store(files, trace, log);
        static_cast<void>(store.intValue("childId", 0));
        static_cast<void>(store.boolValue("particle_1", true));
        static_cast<void>(store.stringValue("name", ""));
        store.setInt("childId", 42);
        if (!store.flush()) {
            std::abort();
        }
    }
    engine::KeyValueStore reread(files, trace, log);
    if (reread.intValue("childId", 0) != 42) {
        std::abort();  // what was flushed must read back
    }
    return 0;
}
