#pragma once

#include <cstddef>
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
//   textures.removeUnusedTextures();  // drops those that only the cache still holds
class TextureCache {
public:
    using Listener = std::function<void(const Texture*, TextureEvent)>;

    // The largest side a picture of the game may have: what small devices' graphics take, and four
    // times the design area's width.
    static constexpr int kMaxSide = 4096;

    TextureCache(FileUtils& files, Trace& trace, Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    Texture* addImage(const std::string& name);
    [[nodiscard]] Texture* find(const std::string& name) const;
    void removeUnusedTextures();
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
    std::map<std::string, Ptr<Texture>> textures_;
    std::vector<std::pair<int, Listener>> listeners_;
    unsigned nextId_ = 1;
    int nextListener_ = 1;
};

}  // namespace engine
