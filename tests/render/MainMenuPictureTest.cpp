// The main menu as the simulator's screenshots and the player's window draw it, at the screen sizes
// of real devices: the picture fills the output, whatever its shape, and SDL's software and OpenGL
// renderers agree on it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/render/sdl/SdlSceneRenderer.h"
#include "engine/render/software/Screenshot.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/support/Sim.h"

namespace {

namespace fs = std::filesystem;
using pantrio::test::Sim;

struct Picture {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;  // w * h * 4, top row first

    [[nodiscard]] const Uint8* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    }
    // The pixel at a fraction of the width and height from the top left.
    [[nodiscard]] const Uint8* atFraction(double fx, double fy) const {
        return at(static_cast<int>(fx * w), static_cast<int>(fy * h));
    }
};

Picture pictureOf(SDL_Surface* surface) {
    Picture picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return picture;
    }
    picture.w = rgba->w;
    picture.h = rgba->h;
    picture.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4,
                  picture.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

pantrio::sim::Options surfaceOf(int w, int h) {
    pantrio::sim::Options options = Sim::defaultOptions();
    options.surfaceWidth = w;
    options.surfaceHeight = h;
    return options;
}

class MainMenuPicture : public ::testing::Test {
protected:
    // The main menu at w x h, as the simulator's `screenshot` line saves it.
    Picture screenshot(int w, int h) {
        Sim sim(surfaceOf(w, h));
        if (!sim.booted()) {
            return {};
        }
        sim.advance(1.5);
        const fs::path file = dir_ / ("menu-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        std::string error;
        EXPECT_TRUE(
            engine::drawScreenshot(sim.engine().director(), sim.engine().textures(), file.string(), error))
            << error;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded == nullptr) {
            ADD_FAILURE() << "no picture at " << file << ": " << IMG_GetError();
            return {};
        }
        Picture picture = pictureOf(loaded);
        SDL_FreeSurface(loaded);
        return picture;
    }

    testing_support::TempFolder scratch_;  // removed with the test
    const fs::path dir_{scratch_.path()};
};

int difference(const Uint8* a, const Uint8* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Whether the pixel of `a` at (x, y) is close to `b`'s pixel there or next to it.
bool nearAnyNeighbour(const Picture& a, const Picture& b, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (difference(a.at(x, y), b.at(x + dx, y + dy)) <= 32) {
                return true;
            }
        }
    }
    return false;
}

// Points well inside flat areas of the menu (the sky, the title, the store panel, its button, the
// video button, the floor), as fractions of the output from the top left.
constexpr struct {
    double x, y;
} kFlatPlaces[] = {
    {0.60, 0.05}, {0.30, 0.20}, {0.40, 0.38}, {0.45, 0.60}, {0.84, 0.70}, {0.08, 0.85},
};

TEST_F(MainMenuPicture, ScreenshotsAtCommonScreenSizesShowTheWholeMenu) {
    const Picture reference = screenshot(1280, 768);
    ASSERT_EQ(reference.w, 1280);
    constexpr struct {
        int w, h;
    } kSizes[] = {{1024, 768}, {1000, 600},  {800, 600},   {960, 540},   {1136, 640}, {1440, 900},
                  {1600, 900}, {1920, 1200}, {2048, 1536}, {2560, 1600}, {1280, 720}, {640, 480}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        const Picture shot = screenshot(size.w, size.h);
        ASSERT_EQ(shot.w, size.w);
        ASSERT_EQ(shot.h, size.h);
        for (const auto& place : kFlatPlaces) {
            EXPECT_LE(difference(shot.atFraction(place.x, place.y), reference.atFraction(place.x, place.y)),
                      16)
                << "at (" << place.x << ", " << place.y << ")";
        }
    }
}

// The same frame through SDL's OpenGL renderer, read back from an off-screen window. The windows
// stay open until the process ends: closing the last one unloads Mesa's driver, whose own blocks
// the leak checker would then count as lost.
class OpenGlWindow {
public:
    static OpenGlWindow& of(int w, int h) {
        static auto* windows = new std::vector<OpenGlWindow*>();
        for (OpenGlWindow* window : *windows) {
            if (window->w_ == w && window->h_ == h) {
                return *window;
            }
        }
        return *windows->emplace_back(new OpenGlWindow(w, h));
    }

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }

    Picture draw(engine::Engine& engine) {
        Picture picture;
        {
            engine::SdlSceneRenderer scene(renderer_, &engine.textures());
            scene.draw(engine.director(), {static_cast<float>(w_), static_cast<float>(h_)});
        }
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) ==
            0) {
            picture = pictureOf(shot);
        }
        SDL_FreeSurface(shot);
        return picture;
    }

private:
    OpenGlWindow(int w, int h) : w_(w), h_(h) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        window_ = SDL_CreateWindow("menu", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (window_ != nullptr) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        }
    }

    int w_, h_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(MainMenuPicture, SoftwareAndOpenGlRenderersAgree) {
    constexpr struct { int w, h; } kSizes[] = {{1280, 768}, {1024, 768}, {960, 540}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        OpenGlWindow& window = OpenGlWindow::of(size.w, size.h);
        if (window.renderer() == nullptr) {
            GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
        }
        const Picture software = screenshot(size.w, size.h);
        ASSERT_EQ(software.w, size.w);

        Sim sim(surfaceOf(size.w, size.h));
        ASSERT_TRUE(sim.booted());
        sim.advance(1.5);
        const Picture opengl = window.draw(sim.engine());
        ASSERT_EQ(opengl.w, size.w);
        ASSERT_EQ(opengl.h, size.h);

        // The two scale pictures with their own rounding, so an edge may fall on the neighbouring
        // pixel; a shape drawn wrong or out of place changes whole areas.
        long far = 0;
        for (int y = 1; y + 1 < size.h; ++y) {
            for (int x = 1; x + 1 < size.w; ++x) {
                far += nearAnyNeighbour(software, opengl, x, y) ? 0 : 1;
            }
        }
        const double share = static_cast<double>(far) / (static_cast<double>(size.w) * size.h);
        EXPECT_LT(share, 0.005) << far << " pixels differ";
    }
}

}  // namespace
