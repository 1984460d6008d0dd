/*
 * Renders the scene into a surface in memory and turns that surface into pixels or PNG files. The
 * surface, the renderer on it and the scene renderer are built in that order by create and torn
 * down in reverse by destroy, which resize uses to start afresh. Saving copies the surface, makes
 * it opaque, encodes it through a memory stream and then hands the bytes to the file writer.
 */
#include "engine/render/software/SoftwareRenderer.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/render/sdl/SdlSceneRenderer.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {

// An SDL stream that grows a string, so the PNG is whole in memory before any of it reaches a file.
struct GrowingBuffer {
    std::string bytes;
    std::size_t at = 0;
};

GrowingBuffer& bufferOf(SDL_RWops* rw) {
    return *static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
}

Sint64 bufferSize(SDL_RWops* rw) {
    return static_cast<Sint64>(bufferOf(rw).bytes.size());
}

// Moves the write position; a place past the end is accepted, and the next write fills the gap
// with zero bytes.
Sint64 bufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    GrowingBuffer& b = bufferOf(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                : static_cast<Sint64>(b.bytes.size());
    if (base + offset < 0) {
        return SDL_SetError("seek before the start");
    }
    b.at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(b.at);
}

size_t bufferRead(SDL_RWops* /*rw*/, void* /*ptr*/, size_t /*size*/, size_t /*count*/) {
    return 0;
}

// Overwrites from the current position and grows the string only when the write ends past it. With
// 10 bytes held and the position at 8, writing 4 gives 8 + 4 = 12, so the string grows to 12 and
// bytes 8 to 11 are replaced.
size_t bufferWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    GrowingBuffer& b = bufferOf(rw);
    const std::size_t n = size * count;
    if (b.bytes.size() < b.at + n) {
        b.bytes.resize(b.at + n);
    }
    std::memcpy(b.bytes.data() + b.at, ptr, n);
    b.at += n;
    return count;
}

// Frees the stream alone; the buffer belongs to encodePng, which still needs its bytes.
int bufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool encodePng(SDL_Surface* surface, std::string& png) {
    GrowingBuffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return false;
    }
    rw->size = bufferSize;
    rw->seek = bufferSeek;
    rw->read = bufferRead;
    rw->write = bufferWrite;
    rw->close = bufferClose;
    rw->hidden.unknown.data1 = &buffer;
    // The 1 has SDL_image close the stream, so rw must not be used afterwards. The buffer is a
    // local here and outlives it, which is why its bytes can still be moved out.
    const bool encoded = IMG_SavePNG_RW(surface, rw, 1) == 0;
    png = std::move(buffer.bytes);
    return encoded;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(TextureCache* textures, Size pixels) : textures_(textures) {
    create(pixels);
}

SoftwareRenderer::~SoftwareRenderer() {
    destroy();
}

// Fractions are cut off, so a width of 0.5 becomes 0 and nothing is made. A failure leaves scene_
// null, which drawFrame takes as nothing to draw on.
void SoftwareRenderer::create(Size pixels) {
    const int w = static_cast<int>(pixels.width);
    const int h = static_cast<int>(pixels.height);
    if (w <= 0 || h <= 0) {
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ == nullptr) {
        std::fprintf(stderr, "pantrio: cannot make a %dx%d picture (%s)\n", w, h, SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        std::fprintf(stderr, "pantrio: no software renderer (%s)\n", SDL_GetError());
        return;
    }
    scene_ = std::make_unique<SdlSceneRenderer>(renderer_, textures_);
}

void SoftwareRenderer::destroy() {
    scene_.reset();  // its textures belong to the renderer: free them first
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

Size SoftwareRenderer::size() const {
    return surface_ != nullptr ? Size(static_cast<float>(surface_->w), static_cast<float>(surface_->h))
                               : Size();
}

// The same size keeps the picture and the loaded textures. Any other size starts with a new scene
// renderer, so textureLoads counts from 0 again.
void SoftwareRenderer::resize(Size pixels) {
    if (pixels == size()) {
        return;
    }
    destroy();
    create(pixels);
}

void SoftwareRenderer::drawFrame(Director& director) {
    if (scene_ == nullptr) {
        return;
    }
    scene_->draw(director, size());
    // SDL may queue draw commands, while pixel and savePng read the surface directly: they would
    // miss whatever is still queued.
    SDL_RenderFlush(renderer_);
}

unsigned long SoftwareRenderer::textureLoads() const {
    return scene_ != nullptr ? scene_->textures().loadCount() : 0;
}

Color4B SoftwareRenderer::pixel(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        return {0, 0, 0, 0};
    }
    // Rows are pitch bytes apart, which may be more than width * 4. With a pitch of 40, pixel (3,
    // 2) starts at byte 2 * 40 + 3 * 4 = 92.
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const Uint8* p = row + static_cast<std::ptrdiff_t>(x) * 4;  // RGBA32 is r, g, b, a in memory order
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareRenderer::savePng(const std::string& path) const {
    if (surface_ == nullptr) {
        std::fprintf(stderr, "pantrio: no picture to save as %s\n", path.c_str());
        return false;
    }
    return saveOpaquePng(surface_, path);
}

bool saveOpaquePng(SDL_Surface* surface, const std::string& path) {
    // Works on a copy, so the caller's surface keeps its alpha, and in a fixed format, so that
    // alpha is the fourth byte of each pixel.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (copy == nullptr) {
        std::fprintf(stderr, "pantrio: cannot save %s (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    for (int y = 0; y < copy->h; ++y) {
        auto* row = static_cast<Uint8*>(copy->pixels) + static_cast<std::ptrdiff_t>(y) * copy->pitch;
        for (int x = 0; x < copy->w; ++x) {
            row[x * 4 + 3] = 255;
        }
    }
    // Encoded whole, then written beside the target and renamed over it: a full disk or a failing
    // write leaves no cut picture under the name, and says so.
    std::string png;
    const bool encoded = encodePng(copy, png);
    SDL_FreeSurface(copy);
    if (!encoded) {
        std::fprintf(stderr, "pantrio: cannot save %s (%s)\n", path.c_str(), IMG_GetError());
        return false;
    }
    if (!writeFileReplacing(path, png)) {
        // The file writer reports through errno; it is passed on as SDL's error because
        // drawScreenshot builds its message from SDL_GetError.
        SDL_SetError("%s", std::strerror(errno));
        std::fprintf(stderr, "pantrio: cannot save %s (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
