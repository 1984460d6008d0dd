/*
 * Maps picture names to shared textures. It reads only the size a picture declares and leaves the
 * pixels to renderers, which hear through listeners when to drop or reload them. The purge and the
 * trim both rest on the reference count: a texture is unused when the map holds the last
 * reference. A request counter orders unused textures by recency for the trim. Returned pointers
 * carry no reference for the caller, so one kept across a purge needs its own. After a change of
 * asset pack, relocateAll has to come before reloadAll, so that listeners load from the new paths.
 */
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <vector>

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

// Held by nothing but the cache.
bool isUnused(const Texture* texture) {
    return texture->referenceCount() == 1;
}

// Widened before multiplying, so the product is not computed in int. A 4096 x 4096 picture counts
// 67108864 bytes, more than the whole default budget of 16777216, so a trim with that budget drops
// it once unused.
std::size_t pictureBytes(const Texture& texture) {
    return static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
}

// The size the picture `name`, found at `path`, declares, or none. The size is in the header: a
// PNG's in its first 33 bytes, a JPEG's mostly in its first few kilobytes (after its metadata).
// Only a JPEG with more metadata than the head holds is read whole.
std::optional<ImageSize> declaredSize(const FileUtils& files, const std::string& name,
                                      const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const FileRead head = files.readHead(name, FileUtils::kMaxReadBytes, kHeadBytes);
    if (!head.data) {
        return std::nullopt;
    }
    std::optional<ImageSize> size = readImageSize(*head.data);
    // A shorter head was already the whole file, so reading again could find nothing more. Only a
    // full head may have cut the header off.
    if (!size && head.data->size() == kHeadBytes) {
        if (const std::optional<std::string> data = files.readFile(path)) {
            size = readImageSize(*data);
        }
    }
    return size;
}

}  // namespace

Texture* TextureCache::addImage(const std::string& name) {
    ++asked_;
    if (const auto known = textures_.find(name); known != textures_.end()) {
        // A hit renews the recency that the trim sorts by; find does not, so textures reached only
        // through find age.
        known->second.lastAsked = asked_;
        return known->second.texture.get();
    }
    const std::string path = files_.fullPath(name);
    std::optional<ImageSize> size = declaredSize(files_, name, path);
    // The limit is inclusive: 4096 passes, 4097 on either side is refused.
    if (size && (size->width > kMaxSide || size->height > kMaxSide)) {
        log_.line("textures: " + name + " declares " + std::to_string(size->width) + " x " +
                  std::to_string(size->height) + " pixels, more than " + std::to_string(kMaxSide) +
                  " a side; not loaded");
        size.reset();
    }
    // Failures are not remembered, so the next request for the name looks at the file again.
    if (!size) {
        trace_.emit("missing", {{"what", "file"}, {"name", name}});
        return nullptr;
    }
    // adopt adds no reference, so the count stays at the 1 that isUnused looks for. Until a caller
    // retains it, a new texture can be dropped by the next purge.
    Ptr<Texture> texture = Ptr<Texture>::adopt(new Texture(name, path, size->width, size->height, nextId_++));
    Texture* result = texture.get();
    textures_.emplace(name, Entry{std::move(texture), asked_});
    return result;
}

Texture* TextureCache::find(const std::string& name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (isUnused(it->second.texture.get())) {
            // Told before the erase, which gives up the last reference and destroys the texture.
            notify(it->second.texture.get(), TextureEvent::Removed);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::trimUnusedTextures() {
    // Erasing from a map leaves iterators to its other entries valid, so these can be erased one
    // by one below.
    std::vector<std::map<std::string, Entry>::iterator> unused;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (isUnused(it->second.texture.get())) {
            unused.push_back(it);
        }
    }
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a->second.lastAsked > b->second.lastAsked; });
    std::size_t kept = 0;
    for (const auto& it : unused) {
        const std::size_t bytes = pictureBytes(*it->second.texture);
        // A picture that does not fit is dropped, but the loop goes on and an older, smaller one
        // may still stay. With 16 MiB, sizes of 8, 16 and 4 MiB from newest to oldest keep the
        // first and the third.
        if (kept + bytes <= budget_) {
            kept += bytes;
            continue;
        }
        notify(it->second.texture.get(), TextureEvent::Removed);
        textures_.erase(it);
    }
}

std::size_t TextureCache::unusedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, entry] : textures_) {
        if (isUnused(entry.texture.get())) {
            bytes += pictureBytes(*entry.texture);
        }
    }
    return bytes;
}

void TextureCache::removeAll() {
    // Textures still in use are forgotten too. Their holders keep them alive, but a later addImage
    // of the name makes a separate texture with a new id.
    for (const auto& [name, entry] : textures_) {
        notify(entry.texture.get(), TextureEvent::Removed);
    }
    textures_.clear();
}

std::string TextureCache::differenceIn(const FileUtils& files) const {
    for (const auto& [name, entry] : textures_) {
        const Texture* texture = entry.texture.get();
        const std::optional<ImageSize> size = declaredSize(files, name, files.fullPath(name));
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
    for (const auto& [name, entry] : textures_) {
        // Changed in place, so pointers and ids that others hold stay good.
        entry.texture->path_ = files_.fullPath(name);
    }
}

void TextureCache::reloadAll() {
    for (const auto& [name, entry] : textures_) {
        notify(entry.texture.get(), TextureEvent::Reloaded);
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
    // Since the copy is walked, a listener removed by an earlier one is still called for this
    // event.
    for (const auto& [handle, listener] : listeners) {
        listener(texture, event);
    }
}

}  // namespace engine
