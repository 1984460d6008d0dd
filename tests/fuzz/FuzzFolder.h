#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine/Engine.h"

namespace fuzzing {

// A fresh folder of the fuzz target's own under the temporary folder, ending in '/'.
inline std::string makeFolder(const std::string& name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("pantrio-fuzz-" + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern + "/";
}

// A headless engine whose assets and writable folder are `folder`.
inline std::unique_ptr<engine::Engine> makeEngine(const std::string& folder) {
    engine::EngineConfig config;
    config.assetsDir = folder;
    config.writableDir = folder;
    return std::make_unique<engine::Engine>(std::move(config));
}

// Writes the fuzzer's input as the file at `path`, replacing what was there.
inline void writeInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzzing
