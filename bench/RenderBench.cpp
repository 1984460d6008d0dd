// How long a frame of sprites takes to draw: the scene walk alone, SDL's software renderer (the
// screenshots) and SDL's OpenGL renderer (the player's window; llvmpipe on a machine without a GPU).
// Numbers and what they mean: bench/REPORT.md.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/jni/HostBridge.h"
#include "engine/net/HttpTransport.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/sdl/SdlSceneRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

namespace fs = std::filesystem;
constexpr engine::Size kOutput{1280, 768};

// An engine whose running scene holds `count` sprites of a 100 x 100 picture, either plain
// (axis-aligned, opaque, untinted) or turned, tinted and half transparent.
class SpriteScene {
public:
    SpriteScene(int count, bool modulated) {
        // The process id in the name keeps two benchmark runs at the same time from sharing a
        // directory and deleting each other's picture.
        dir_ = fs::temp_directory_path() / ("pantrio-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
        IMG_SavePNG(s, (dir_ / "box.png").c_str());
        SDL_FreeSurface(s);

        engine::EngineConfig config;
        config.assetsDir = dir_.string() + "/";
        config.writableDir = dir_.string() + "/";
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        engine_->director().setFrameSize(kOutput);
        engine_->director().setDesignResolution({1280, 768});
        engine::Scene* scene = engine::Scene::create();
        for (int i = 0; i < count; ++i) {
            engine::Sprite* sprite = engine::Sprite::create("box.png");
            // The strides spread the sprites over the output, with x in 60..1219 and y in 60..709.
            // Sprite 32 lands at x = 60 + 1184 % 1160 = 84 and y = 60 + 1696 % 650 = 456.
            sprite->setPosition(static_cast<float>(60 + (i * 37) % 1160),
                                static_cast<float>(60 + (i * 53) % 650));
            if (modulated) {
                // Sprite 0 stays unturned, and sprite 52 wraps round to 364 % 360 = 4.
                sprite->setRotation(static_cast<float>(i * 7 % 360));
                sprite->setColor({255, static_cast<std::uint8_t>(i % 256), 128});
                sprite->setOpacity(128);
            }
            scene->addChild(sprite);
        }
        engine_->director().runWithScene(scene);
        // One pass before any timing, so work that only the first pass does is left out of the
        // measurement.
        engine_->director().mainLoop(0);
    }
    ~SpriteScene() {
        // Members are destroyed after this body has run, so the engine is reset by hand: it must
        // be gone before its assets and writable directory are deleted.
        engine_.reset();
        fs::remove_all(dir_);
    }
    engine::Engine& engine() { return *engine_; }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

// The scene is built and torn down outside the state loop, so neither is timed. Its sprites are
// always modulated, as the count is the only argument read here.
void sceneWalk(benchmark::State& state) {
    SpriteScene scene(static_cast<int>(state.range(0)), true);
    engine::SceneDrawer walker;
    engine::DrawList list;
    for (auto _ : state) {
        list.clear();
        walker.build(scene.engine().director(), kOutput, list);
        // Counts as a use of the vertices, so the compiler cannot drop the build as dead work.
        benchmark::DoNotOptimize(list.vertices().data());
    }
}

// A game's frame without drawing: an update that moves one sprite in `state.range(1)` (every
// sprite when 1), then the walk that turns the tree into a draw list. The walk keeps each node's
// world transform, so what it costs follows what moved.
void updateAndWalk(benchmark::State& state) {
    SpriteScene scene(static_cast<int>(state.range(0)), true);
    const auto& sprites = scene.engine().director().runningScene()->children();
    const std::size_t every = static_cast<std::size_t>(state.range(1));
    engine::SceneDrawer walker;
    engine::DrawList list;
    float shift = 0;
    for (auto _ : state) {
        shift = shift > 100 ? 0 : shift + 0.5f;
        for (std::size_t i = 0; i < sprites.size(); i += every) {
            sprites[i]->setPosition(static_cast<float>(60 + (i * 37) % 1160) + shift,
                                    static_cast<float>(60 + (i * 53) % 650));
        }
        list.clear();
        walker.build(scene.engine().director(), kOutput, list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
}

// The same frame written by hand: sprites as plain records, the moved ones updated, then every
// corner of every sprite worked out again into a list of vertices (no tree, no cache, no colour).
void handWrittenUpdateAndWalk(benchmark::State& state) {
    struct Record {
        float x, y, turn;
    };
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::size_t every = static_cast<std::size_t>(state.range(1));
    std::vector<Record> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        records[i] = {static_cast<float>(60 + (i * 37) % 1160), static_cast<float>(60 + (i * 53) % 650),
                      static_cast<float>(i * 7 % 360)};
    }
    std::vector<engine::Point> corners(count * 4);
    float shift = 0;
    for (auto _ : state) {
        shift = shift > 100 ? 0 : shift + 0.5f;
        for (std::size_t i = 0; i < count; i += every) {
            records[i].x = static_cast<float>(60 + (i * 37) % 1160) + shift;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Record& r = records[i];
            const engine::AffineTransform world = engine::AffineTransform::translation(r.x, r.y)
                                                      .after(engine::AffineTransform::rotation(r.turn))
                                                      .after(engine::AffineTransform::translation(-50, -50));
            corners[i * 4] = world.apply(engine::Point(0, 0));
            corners[i * 4 + 1] = world.apply(engine::Point(100, 0));
            corners[i * 4 + 2] = world.apply(engine::Point(100, 100));
            corners[i * 4 + 3] = world.apply(engine::Point(0, 100));
        }
        benchmark::DoNotOptimize(corners.data());
    }
}

// Sprites, and one in how many moves each frame.
void walkSizes(benchmark::internal::Benchmark* b) {
    for (const long every : {1, 10}) {
        for (const long sprites : {100, 1000, 10000}) {
            b->Args({sprites, every});
        }
    }
}

void softwareFrame(benchmark::State& state) {
    SpriteScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    // Takes a pointer to the scene's textures, so it is declared after the scene and destroyed
    // before it.
    engine::SoftwareRenderer renderer(&scene.engine().textures(), kOutput);
    for (auto _ : state) {
        renderer.drawFrame(scene.engine().director());
        benchmark::DoNotOptimize(renderer.pixel(640, 384));
    }
}

void openGlFrame(benchmark::State& state) {
    // The last 0 means do not overwrite: a driver already set in the environment wins over the
    // offscreen one.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    SpriteScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 768, SDL_WINDOW_HIDDEN);
    // SDL_CreateRenderer reads this hint when its index is -1, so the hint has to be set first.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* gl = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (gl == nullptr) {
        state.SkipWithError("no OpenGL renderer");
    } else {
        auto drawer = std::make_unique<engine::SdlSceneRenderer>(gl, &scene.engine().textures());
        Uint32 pixel = 0;
        const SDL_Rect one{640, 384, 1, 1};
        for (auto _ : state) {
            drawer->draw(scene.engine().director(), kOutput);
            // Reading a pixel back waits until the frame is really drawn.
            SDL_RenderReadPixels(gl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
            benchmark::DoNotOptimize(pixel);
        }
        // The drawer was given gl, so it goes before the renderer, and the renderer goes before
        // its window.
        drawer.reset();
        SDL_DestroyRenderer(gl);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    // Reached after a failed window or renderer too, to balance the SDL_InitSubSystem above, since
    // SDL counts these calls.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Arguments: sprites, modulated (turned, tinted, half transparent).
BENCHMARK(sceneWalk)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(updateAndWalk)->Apply(walkSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(handWrittenUpdateAndWalk)->Apply(walkSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(softwareFrame)->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(openGlFrame)->Args({300, 0})->Args({300, 1})->Args({1000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
