#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/engine/Engine.h"
#include "tests/support/Sim.h"

namespace pantrio::test {

// The built pack with one of its files left out or replaced (a counter's layout file, say): a
// folder of links to every other file and folder of the pack, gone with the object.
//
//   const PackWithFile pack("s96InfoList.plist", "<?xml ...");   // or std::nullopt: no such file
//   Shop s(Shelf::Toys, pack.options());
class PackWithFile {
public:
    PackWithFile(const std::string& name, const std::optional<std::string>& text) {
        std::string pack;
        {
            Sim probe;
            pack = probe.engine().config().assetsDir;
        }
        dir_ = std::filesystem::temp_directory_path() /
               ("pantrio-pack-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(pack)) {
            if (entry.path().filename() != name) {
                std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                                dir_ / entry.path().filename());
            }
        }
        if (text) {
            std::ofstream(dir_ / name) << *text;
        }
    }
    ~PackWithFile() { std::filesystem::remove_all(dir_); }
    PackWithFile(const PackWithFile&) = delete;
    PackWithFile& operator=(const PackWithFile&) = delete;

    [[nodiscard]] sim::Options options() const {
        sim::Options options = Sim::defaultOptions();
        options.assetsDir = dir_.string();
        return options;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace pantrio::test
