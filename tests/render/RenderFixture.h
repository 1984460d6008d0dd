/*
 * Builds a throwaway engine on disk and in memory for drawing tests. The constructor writes small
 * PNG pictures and two particle files into a temporary directory, starts an engine that reads its
 * assets there, and hands the director a software renderer and an empty scene. A test then adds to
 * scene(), calls frame() to run and draw, and reads colours back with at(), comparing them through
 * near(). The director, the renderer and the texture cache are shared for the whole life of the
 * fixture, so what one frame leaves behind is there for the next.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Color.h"
#include "engine/core/ExactFit.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/jni/HostBridge.h"
#include "engine/net/HttpTransport.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

namespace render_test {

// A picture made of solid blocks: each block is (x, y, w, h) in pixels from the top left.
struct Block {
    int x, y, w, h;
    // There is no alpha here: writePicture() draws blocks fully opaque.
    engine::Color3B color;
};

inline void writePicture(const std::filesystem::path& path, int w, int h,
                         std::initializer_list<Block> blocks) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Pixels that no block covers keep this alpha of 0, so a picture can have transparent parts.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    for (const Block& b : blocks) {
        // SDL clips the rectangle to the surface, and a fill replaces pixels without blending, so
        // where blocks overlap the later one in the list wins.
        const SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, b.color.r, b.color.g, b.color.b, 255));
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// Channels are either 0 or 255, so any two of these colours differ by 255 in at least one channel,
// far beyond the default tolerance of near().
inline constexpr engine::Color3B kRed{255, 0, 0};
inline constexpr engine::Color3B kGreen{0, 255, 0};
inline constexpr engine::Color3B kBlue{0, 0, 255};
inline constexpr engine::Color3B kYellow{255, 255, 0};
inline constexpr engine::Color3B kWhite{255, 255, 255};
inline constexpr engine::Color3B kBlack{0, 0, 0};

// An engine with a small asset pack of known pictures, a design area of 100 x 100 points and a
// software renderer behind the director, so `frame()` runs one real frame and draws it.
class RenderFixture {
public:
    // The default output is twice as wide as the square design area, so x is stretched by 2 and y
    // is not.
    explicit RenderFixture(engine::Size output = {200, 100}) {
        // The process id keeps parallel test processes apart and the counter keeps fixtures of one
        // process apart: process 4242 gets pantrio-render-4242-1, then pantrio-render-4242-2.
        dir_ = std::filesystem::temp_directory_path() /
               ("pantrio-render-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
        std::filesystem::create_directories(dir_ / "writable");
        writePicture(dir_ / "red.png", 20, 10, {{0, 0, 20, 10, kRed}});
        writePicture(dir_ / "white.png", 10, 10, {{0, 0, 10, 10, kWhite}});
        // Left half red, right half green; and the same picture turned 90 degrees clockwise.
        writePicture(dir_ / "halves.png", 8, 4, {{0, 0, 4, 4, kRed}, {4, 0, 4, 4, kGreen}});
        // Turning clockwise moves the left edge to the top, so red is above green and 8 x 4
        // becomes 4 x 8.
        writePicture(dir_ / "halves-turned.png", 4, 8, {{0, 0, 4, 4, kRed}, {0, 4, 4, 4, kGreen}});
        writePicture(dir_ / "quadrants.png", 16, 16,
                     {{0, 0, 8, 8, kRed}, {8, 0, 8, 8, kGreen}, {0, 8, 8, 8, kBlue}, {8, 8, 8, 8, kYellow}});

        // Still, green particles of 10 points in white.png: a steady square at the emitter.
        for (const auto& [file, additive] : {std::pair{"dots.plist", 0}, std::pair{"glow.plist", 1}}) {
            // The two files differ only in the blendFuncDestination value. Start and finish
            // colours are equal, so the green holds for a particle's whole life. The stream is a
            // temporary, closed at the end of this statement, so the file is complete before the
            // engine exists.
            std::ofstream(dir_ / file) << "<plist version=\"1.0\"><dict>"
                                          "<key>duration</key><real>-1</real>"
                                          "<key>maxParticles</key><integer>1000</integer>"
                                          "<key>particleLifespan</key><real>1</real>"
                                          "<key>startParticleSize</key><real>10</real>"
                                          "<key>startColorRed</key><real>0</real>"
                                          "<key>startColorGreen</key><real>1</real>"
                                          "<key>startColorBlue</key><real>0</real>"
                                          "<key>startColorAlpha</key><real>1</real>"
                                          "<key>finishColorRed</key><real>0</real>"
                                          "<key>finishColorGreen</key><real>1</real>"
                                          "<key>finishColorBlue</key><real>0</real>"
                                          "<key>finishColorAlpha</key><real>1</real>"
                                          "<key>blendFuncDestination</key><integer>"
                                       << additive
                                       << "</integer>"
                                          "<key>textureFileName</key><string>white.png</string>"
                                          "</dict></plist>";
        }

        engine::EngineConfig config;
        config.assetsDir = dir_.string() + "/";
        config.writableDir = (dir_ / "writable").string() + "/";
        config.fixedClock = true;
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        director().setFrameSize(output);
        director().setDesignResolution({100, 100});
        // The renderer gets a plain pointer to the engine's texture cache, so the engine must be
        // built first and outlive it.
        renderer_ = std::make_unique<engine::SoftwareRenderer>(&engine_->textures(), output);
        director().setRenderer(renderer_.get());
        scene_ = engine::Scene::create();
        director().runWithScene(scene_);
    }
    ~RenderFixture() {
        // The order matters: the director holds a raw pointer to the renderer, so it lets go
        // first; the renderer goes before the engine whose textures it points to; the directory
        // goes last, once nothing uses its files.
        director().setRenderer(nullptr);
        renderer_.reset();
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    engine::Director& director() { return engine_->director(); }
    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return *scene_; }
    engine::SoftwareRenderer& renderer() { return *renderer_; }
    const std::filesystem::path& dir() const { return dir_; }

    void frame(float dt = 1.0f / 60) { director().mainLoop(dt); }

    // The colour drawn at a design point.
    engine::Color4B at(engine::Point design) const {
        // Built from the renderer's own size, so the same design point works for any output size.
        // At 200 x 100, design x 25 falls on pixel column 50.
        const engine::ExactFit fit({100, 100}, renderer_->size());
        const engine::Point px = fit.designToPixel(design);
        return renderer_->pixel(static_cast<int>(px.x), static_cast<int>(px.y));
    }

private:
    // A static inside an inline member function is one variable for the whole program, even when
    // several test sources include this header.
    static int& counter() {
        static int n = 0;
        return n;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SoftwareRenderer> renderer_;
    engine::Scene* scene_ = nullptr;  // the director keeps it
};

// Alpha is not compared, and the tolerance is inclusive for each channel: against red, (251, 4, 0)
// passes and (250, 0, 0) fails.
inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color3B expected, int tolerance = 4) {
    const int dr = std::abs(actual.r - expected.r);
    const int dg = std::abs(actual.g - expected.g);
    const int db = std::abs(actual.b - expected.b);
    if (dr <= tolerance && dg <= tolerance && db <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "drew (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") instead of ("
           << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
}

}  // namespace render_test
