#pragma once

#include <cstddef>
#include <memory>
#include <string>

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
    bool acquireFramesFromFile(const std::string& plistName);
    void releaseFramesFromFile(const std::string& plistName);
    [[nodiscard]] SpriteFrame* frameByName(const std::string& name) const;
    // Adds or replaces a frame under a name.
    void addFrame(SpriteFrame* frame, const std::string& name);
    void removeFrameByName(const std::string& name);
    void removeAllFrames();

    [[nodiscard]] std::size_t count() const;

private:
    struct State;
    FileUtils& files_;
    TextureCache& textures_;
    Log& log_;
    std::unique_ptr<State> state_;
};

}  // namespace engine
