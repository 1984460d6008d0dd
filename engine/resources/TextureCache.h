#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/resources/Texture.h"

namespace engine {

class FileUtils;
class Log;
class Trace;

enum class TextureEvent { Removed, Reloaded };

// Loads each picture once and shares it. A picture that cannot be found or read gives null and a
// trace `missing` {"what":"file","name":...}. So does a picture whose header declares more than
// `kMaxSide` pixels a side, with a log line: its pixels would take gigabytes, whatever file (the
// pack, a downloaded icon) it came from, and no renderer is ever asked to load it.
//
//   Texture* t = textures.addImage("s94bg.png");
//   ...
//   textures.trimUnusedTextures();    // a scene change: keeps the most recently used within a budget
//   textures.removeUnusedTextures();  // drops all those that only the cache still holds
class TextureCache {
public:
    using Listener = std::function<void(const Texture*, TextureEvent)>;

    // The largest side a picture of the game may have: what small devices' graphics take, and four
    // times the design area's width.
    static constexpr int kMaxSide = 4096;
    // What the pictures that no node shows any more may take (four bytes a pixel) between scene
    // changes: a scene visited again finds them without reading their files.
    static constexpr std::size_t kKeptBytes = std::size_t{16} << 20;

    TextureCache(FileUtils& files, Trace& trace, Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    Texture* addImage(const std::string& name);
    [[nodiscard]] Texture* find(const std::string& name) const;
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    // Keeps, of the textures only the cache holds, the most recently asked for within the kept
    // budget, and drops the others, least recently asked for first.
    void trimUnusedTextures();
    void setKeptBudget(std::size_t bytes) { budget_ = bytes; }
    // What the textures only the cache holds take, four bytes a pixel.
    [[nodiscard]] std::size_t unusedBytes() const;
    void removeAll();
    // After a lost graphics context: tells every listener to load each texture again.
    void reloadAll();
    // What keeps the textures from coming from the files `files` finds instead (another asset
    // pack): the first picture that is not there, or is there at another size; "" when none.
    [[nodiscard]] std::string differenceIn(const FileUtils& files) const;
    // Looks every texture's file up again (the asset pack changed); `reloadAll` then makes the
    // renderers load the new files.
    void relocateAll();

    // Renderers listen to learn when to drop or reload what they keep for a texture.
    int addListener(Listener listener);
    void removeListener(int handle);

    [[nodiscard]] std::size_t count() const { return textures_.size(); }

private:
    void notify(const Texture* texture, TextureEvent event);

    FileUtils& files_;
    Trace& trace_;
    Log& log_;
    struct Entry {
        Ptr<Texture> texture;
        std::uint64_t lastAsked = 0;  // `asked_` when `addImage` last gave it
    };
    std::map<std::string, Entry> textures_;
    std::uint64_t asked_ = 0;
    std::size_t budget_ = kKeptBytes;
    std::vector<std::pair<int, Listener>> listeners_;
    unsigned nextId_ = 1;
    int nextListener_ = 1;
};

}  // namespace engine
