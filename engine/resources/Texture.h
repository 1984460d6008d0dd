#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {

// A picture known to the engine: its name, where it lives and its size in pixels. Pixels are not
// kept here; a renderer loads them from `path()` and keys what it keeps by `id()`.
class Texture : public Ref {
public:
    static Texture* create(std::string name, std::string path, int width, int height, unsigned id) {
        return autoreleased(new Texture(std::move(name), std::move(path), width, height, id));
    }

    // The name it was asked for, e.g. "s94bg.png".
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Unique among the textures of one cache, never reused.
    [[nodiscard]] unsigned id() const { return id_; }

private:
    friend class TextureCache;  // makes them without the autorelease pool
    Texture(std::string name, std::string path, int width, int height, unsigned id)
        : name_(std::move(name)), path_(std::move(path)), width_(width), height_(height), id_(id) {}

    std::string name_;
    std::string path_;
    int width_;
    int height_;
    unsigned id_;
};

}  // namespace engine
