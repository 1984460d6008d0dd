#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileUtils;
class Log;
class SpriteFrame;
class TextureCache;

// The named frames of the loaded atlases. An atlas is a picture plus a property list (see
// docs/atlas-format.md); its frames are found by name afterwards.
//
//   frames.addFramesFromFile("s94.plist");   // loads "s94.png" beside it
//   SpriteFrame* f = frames.frameByName("s94crab1.png");
//   frames.removeFramesFromFile("s94.plist");
class SpriteFrameCache {
public:
    SpriteFrameCache(FileUtils& files, TextureCache& textures, Log& log);
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // False (with a log line) when the list or its picture cannot be read. Loading the same list
    // again does nothing.
    bool addFramesFromFile(const std::string& plistName);
    // Removes the frames that the list brought (frames added by other means stay).
    void removeFramesFromFile(const std::string& plistName);
    // Shared use of a list by holders whose lives overlap (the next scene is set up before the last
    // one goes, and may use the same atlas): each acquire loads the list once and counts a holder;
    // each release uncounts one and removes the list's frames when none is left.
    //
    // A list released by its last holder is kept aside with its frames, and so its picture, for
    // the next acquire (a scene visited again) to take back without reading the list or the
    // picture again; until then its frames are not found by name. Kept lists count four bytes a
    // pixel of their pictures within `kKeptBytes`; past it the least recently released go. A list
    // that complained when it loaded (a frame without a rectangle) is never kept.
    bool acquireFramesFromFile(const std::string& plistName);
    void releaseFramesFromFile(const std::string& plistName);
    static constexpr std::size_t kKeptBytes = std::size_t{48} << 20;
    // Forgets the kept lists (a memory warning, a lost rendering context): their pictures can go
    // with the texture cache's next `removeUnusedTextures`.
    void dropKept();
    void setKeptBudget(std::size_t bytes);
    [[nodiscard]] std::size_t keptBytes() const;
    // Least recently released first.
    [[nodiscard]] std::vector<std::string> keptLists() const;
    // What keeps the loaded lists' frames from being what the lists `files` finds give (another
    // asset pack): the first list that cannot be read there, or lists a frame otherwise (another
    // picture, rectangle, turn, offset or size, a frame more or less); "" when none. Sprites keep
    // their frames' rectangles, so only a pack that places every frame alike can take over.
    [[nodiscard]] std::string differenceIn(const FileUtils& files) const;
    [[nodiscard]] SpriteFrame* frameByName(const std::string& name) const;
    // Adds or replaces a frame under a name.
    void addFrame(SpriteFrame* frame, const std::string& name);
    void removeFrameByName(const std::string& name);
    void removeAllFrames();

    [[nodiscard]] std::size_t count() const;

private:
    struct State;
    // Takes back a kept list, when it is kept; false otherwise.
    bool restoreKept(const std::string& plistName);
    void keep(const std::string& plistName);
    FileUtils& files_;
    TextureCache& textures_;
    Log& log_;
    std::unique_ptr<State> state_;
};

}  // namespace engine
