#include "engine/resources/TextureCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/ImageSize.h"
#include "engine/trace/Trace.h"

namespace engine {

TextureCache::TextureCache(FileUtils& files, Trace& trace, Log& log)
    : files_(files), trace_(trace), log_(log) {}

TextureCache::~TextureCache() = default;

namespace {

constexpr std::size_t kHeadBytes = 16384;

// The size the picture at `path` declares, or none. The size is in the header: a PNG's in its
// first 33 bytes, a JPEG's mostly in its first few kilobytes (after its metadata). Only a JPEG with
// more metadata than the head holds is read whole.
std::optional<ImageSize> declaredSize(const FileUtils& files, const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const FileRead head = readRegularFileHead(path, FileUtils::kMaxReadBytes, kHeadBytes);
    if (!head.data) {
        return std::nullopt;
    }
    std::optional<ImageSize> size = readImageSize(*head.data);
    if (!size && head.data->size() == kHeadBytes) {
        if (const std::optional<std::string> data = files.readFile(path)) {
            size = readImageSize(*data);
        }
    }
    return size;
}

}  // namespace

Texture* TextureCache::addImage(const std::string& name) {
    if (Texture* known = find(name)) {
        return known;
    }
    const std::string path = files_.fullPath(name);
    std::optional<ImageSize> size = declaredSize(files_, path);
    if (size && (size->width > kMaxSide || size->height > kMaxSide)) {
        log_.line("textures: " + name + " declares " + std::to_string(size->width) + " x " +
                  std::to_string(size->height) + " pixels, more than " + std::to_string(kMaxSide) +
                  " a side; not loaded");
        size.reset();
    }
    if (!size) {
        trace_.emit("missing", {{"what", "file"}, {"name", name}});
        return nullptr;
    }
    Ptr<Texture> texture = Ptr<Texture>::adopt(new Texture(name, path, size->width, size->height, nextId_++));
    Texture* result = texture.get();
    textures_.emplace(name, std::move(texture));
    return result;
}

Texture* TextureCache::find(const std::string& name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            notify(it->second.get(), TextureEvent::Removed);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAll() {
    for (const auto& [name, texture] : textures_) {
        notify(texture.get(), TextureEvent::Removed);
    }
    textures_.clear();
}

std::string TextureCache::differenceIn(const FileUtils& files) const {
    for (const auto& [name, texture] : textures_) {
        const std::optional<ImageSize> size = declaredSize(files, files.fullPath(name));
        if (!size) {
            return name + " is not there";
        }
        if (size->width != texture->width() || size->height != texture->height()) {
            return name + " is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                   " pixels there, not " + std::to_string(texture->width()) + " x " +
                   std::to_string(texture->height());
        }
    }
    return {};
}

void TextureCache::relocateAll() {
    for (const auto& [name, texture] : textures_) {
        texture->path_ = files_.fullPath(name);
    }
}

void TextureCache::reloadAll() {
    for (const auto& [name, texture] : textures_) {
        notify(texture.get(), TextureEvent::Reloaded);
    }
}

int TextureCache::addListener(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void TextureCache::removeListener(int handle) {
    std::erase_if(listeners_, [&](const auto& entry) { return entry.first == handle; });
}

void TextureCache::notify(const Texture* texture, TextureEvent event) {
    // A copy: a listener may remove itself while being told.
    const auto listeners = listeners_;
    for (const auto& [handle, listener] : listeners) {
        listener(texture, event);
    }
}

}  // namespace engine
