#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/trace/Trace.h"

namespace enginetest {

// A fresh engine over a temporary asset folder, with a 1280 x 768 design area, the trace kept in
// memory and a running scene (after `runScene`). Time moves only by `frames`.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    EngineTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pantrio-scene-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(dir_ / "writable");
        engine::EngineConfig config;
        config.assetsDir = dir_.string() + "/";
        config.writableDir = (dir_ / "writable").string() + "/";
        config.fixedClock = true;
        config.recordTrace = true;
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        director().setFrameSize({1280, 768});
        director().setDesignResolution({1280, 768});
    }

    ~EngineTest() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    engine::Engine& engine() { return *engine_; }
    engine::Director& director() { return engine_->director(); }
    // Drops the engine before the test ends (to see what the shutdown destroys).
    void shutDown() { engine_.reset(); }

    // A picture file that the texture cache can size: a PNG signature and header, nothing more.
    void writePicture(const std::string& name, int width, int height) {
        std::string bytes = "\x89PNG\r\n\x1a\n";
        bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
        for (int v : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                bytes.push_back(static_cast<char>((v >> shift) & 0xff));
            }
        }
        bytes += std::string("\x08\x06\0\0\0", 5);
        writeFile(name, bytes);
    }

    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // Runs a fresh scene and steps one frame so that it is on stage.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director().runWithScene(scene);
        frames(1);
        return scene;
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            director().mainLoop(dt);
        }
    }

    // The trace lines of one event kind, as written.
    std::vector<std::string> events(const std::string& ev) const {
        std::vector<std::string> out;
        const std::string marker = "\"ev\":\"" + ev + "\"";
        for (const std::string& line : engine_->trace().lines()) {
            if (line.find(marker) != std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }

    // For probes that note what happens to them; it outlives the engine and every node.
    std::vector<std::string> journal;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace enginetest
