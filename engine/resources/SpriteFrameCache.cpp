/*
 * Keeps sprite frames under their names and remembers which property list brought each one.
 * addFramesFromFile reads a list, has the texture cache load its picture and stores an entry for
 * each usable frame; removeFramesFromFile takes out the entries still marked with that list. On
 * top of these, acquireFramesFromFile and releaseFramesFromFile count holders per list and unload
 * it when the count reaches zero. List names are compared as written, so calls that belong
 * together must spell the name alike.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// The numbers of a text such as "{{2,4},{30,40}}" in order; the braces and commas only group them.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p != '\0') {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        if (end == p) {
            return {};  // not a number where one belongs
        }
        numbers.push_back(value);
        p = end;
    }
    return numbers;
}

// Exactly four numbers are needed. A missing key arrives as a null value with an empty text,
// yields no numbers and so gives nullopt.
std::optional<Rect> rectIn(const PlistValue& v) {
    const std::vector<float> n = numbersIn(v.text());
    if (n.size() != 4) {
        return std::nullopt;
    }
    return Rect(n[0], n[1], n[2], n[3]);
}

std::optional<Point> pointIn(const PlistValue& v) {
    const std::vector<float> n = numbersIn(v.text());
    if (n.size() != 2) {
        return std::nullopt;
    }
    return Point(n[0], n[1]);
}

// The slash is kept so that a file name can be appended directly: "a/b.plist" gives "a/", and
// "b.plist" gives "".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// "a/b.plist" -> "a/b.png": the picture of an atlas whose list does not name it.
std::string defaultPicture(const std::string& plistName) {
    const std::size_t dot = plistName.rfind('.');
    const std::size_t slash = plistName.rfind('/');
    // A dot before the last slash belongs to a folder: "v1.2/list" has no extension and becomes
    // "v1.2/list.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plistName.substr(0, dot) : plistName) + ".png";
}

}  // namespace

struct SpriteFrameCache::State {
    struct Entry {
        Ptr<SpriteFrame> frame;
        std::string source;  // the list that brought it, "" when added by hand
    };
    std::map<std::string, Entry> frames;
    std::set<std::string> loadedLists;
    std::map<std::string, int> holders;
};

SpriteFrameCache::SpriteFrameCache(FileUtils& files, TextureCache& textures, Log& log)
    : files_(files), textures_(textures), log_(log), state_(std::make_unique<State>()) {}

SpriteFrameCache::~SpriteFrameCache() = default;

bool SpriteFrameCache::addFramesFromFile(const std::string& plistName) {
    if (state_->loadedLists.contains(plistName)) {
        return true;
    }
    const PlistValue root = readPlist(files_, log_, plistName);
    if (root.isNull()) {
        return false;  // readPlist has said why
    }
    // The list and its picture are both checked before the first frame is stored, so a false
    // return leaves the frames as they were.
    const PlistValue& frames = root["frames"];
    if (!frames.isDictionary()) {
        log_.line("frames: " + plistName + " has no frames dictionary");
        return false;
    }
    const PlistValue& pictureName = root["metadata"]["textureFileName"];
    const std::string picture =
        pictureName.text().empty() ? defaultPicture(plistName) : folderOf(plistName) + pictureName.text();
    Texture* texture = textures_.addImage(picture);
    if (texture == nullptr) {
        log_.line("frames: picture " + picture + " of " + plistName + " not found");
        return false;
    }

    for (const auto& [name, info] : frames.entries()) {
        const std::optional<Rect> rect = rectIn(info["frame"]);
        if (!rect) {
            log_.line("frames: " + plistName + ": frame " + name + " has no rectangle");
            // One bad frame is left out, and the list still counts as loaded.
            continue;
        }
        const Point offset = pointIn(info["offset"]).value_or(Point());
        const std::optional<Point> source = pointIn(info["sourceSize"]);
        const Size original = source ? Size(source->x, source->y) : rect->size;
        SpriteFrame* frame = SpriteFrame::create(texture, *rect, info["rotated"].asBool(), offset, original);
        frame->setName(name);
        // A name that is already present is taken over, source included. If lists A and B both
        // bring "x" and B loads last, removing A leaves "x" and removing B takes it away.
        state_->frames[name] = State::Entry{frame, plistName};
    }
    state_->loadedLists.insert(plistName);
    return true;
}

void SpriteFrameCache::removeFramesFromFile(const std::string& plistName) {
    if (state_->loadedLists.erase(plistName) == 0) {
        return;
    }
    std::erase_if(state_->frames, [&](const auto& item) { return item.second.source == plistName; });
}

bool SpriteFrameCache::acquireFramesFromFile(const std::string& plistName) {
    // Counted before loading and even when loading fails, so every acquire needs its release.
    // After two acquires the first release leaves 1 and keeps the frames; the second removes them.
    ++state_->holders[plistName];
    return addFramesFromFile(plistName);
}

void SpriteFrameCache::releaseFramesFromFile(const std::string& plistName) {
    const auto it = state_->holders.find(plistName);
    if (it == state_->holders.end()) {
        return;
    }
    if (--it->second > 0) {
        return;
    }
    state_->holders.erase(it);
    removeFramesFromFile(plistName);
}

SpriteFrame* SpriteFrameCache::frameByName(const std::string& name) const {
    const auto it = state_->frames.find(name);
    return it == state_->frames.end() ? nullptr : it->second.frame.get();
}

// The empty source keeps this entry when a list is removed, even if it replaced a frame of that
// list. A frame that already has a name keeps it, whatever name it is stored under.
void SpriteFrameCache::addFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) {
        return;
    }
    if (frame->name().empty()) {
        frame->setName(name);
    }
    state_->frames[name] = State::Entry{frame, ""};
}

void SpriteFrameCache::removeFrameByName(const std::string& name) {
    state_->frames.erase(name);
}

// Holder counts stay, so releases still to come match their acquires; they find the list no longer
// loaded and remove nothing.
void SpriteFrameCache::removeAllFrames() {
    state_->frames.clear();
    state_->loadedLists.clear();
}

std::size_t SpriteFrameCache::count() const {
    return state_->frames.size();
}

}  // namespace engine
