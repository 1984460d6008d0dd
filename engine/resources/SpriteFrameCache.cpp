#include "engine/resources/SpriteFrameCache.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// Up to this many numbers of a text are read: a rectangle has four, and a text with more is no
// rectangle or point anyway.
constexpr std::size_t kMostNumbers = 5;

struct Numbers {
    std::array<float, kMostNumbers> values{};
    std::size_t count = 0;  // kMostNumbers also when there were more
};

bool isSeparator(char c) {
    return c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t';
}

// A whole number of up to seven digits, as strtof would read it (exact in a float), or null for any
// other text; `p` is left past it.
std::optional<float> shortWholeNumber(const char*& p) {
    const char* q = p;
    const bool negative = *q == '-';
    if (negative) {
        ++q;
    }
    int value = 0;
    int digits = 0;
    while (*q >= '0' && *q <= '9' && digits < 8) {
        value = value * 10 + (*q - '0');
        ++q;
        ++digits;
    }
    if (digits == 0 || digits > 7 || (*q != '\0' && !isSeparator(*q))) {
        return std::nullopt;
    }
    p = q;
    const float magnitude = static_cast<float>(value);
    return negative ? -magnitude : magnitude;  // "-0" is -0.0f, as strtof reads it
}

// The numbers of a text such as "{{2,4},{30,40}}" in order; the braces and commas only group them.
// A text with something else where a number belongs has none.
Numbers numbersIn(const std::string& text) {
    Numbers numbers;
    const char* p = text.c_str();
    while (*p != '\0') {
        if (isSeparator(*p)) {
            ++p;
            continue;
        }
        std::optional<float> value = shortWholeNumber(p);
        if (!value) {
            char* end = nullptr;
            value = std::strtof(p, &end);
            if (end == p) {
                return {};  // not a number where one belongs
            }
            p = end;
        }
        if (numbers.count == kMostNumbers) {
            continue;  // too many to be what is asked for; only whether the rest reads matters
        }
        numbers.values[numbers.count++] = *value;
    }
    return numbers;
}

std::optional<Rect> rectIn(const PlistValue& v) {
    const Numbers n = numbersIn(v.text());
    if (n.count != 4) {
        return std::nullopt;
    }
    return Rect(n.values[0], n.values[1], n.values[2], n.values[3]);
}

std::optional<Point> pointIn(const PlistValue& v) {
    const Numbers n = numbersIn(v.text());
    if (n.count != 2) {
        return std::nullopt;
    }
    return Point(n.values[0], n.values[1]);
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
    // The frames of each loaded list that loaded without a complaint, in the list's order: what
    // loading it again would add.
    using Frames = std::vector<std::pair<std::string, Ptr<SpriteFrame>>>;
    std::map<std::string, Frames> listFrames;
    // Lists no holder holds any more, kept with their frames (and so their pictures) for the next
    // scene that acquires them: least recently released first.
    struct Kept {
        std::string list;
        Frames frames;
        std::size_t bytes = 0;
    };
    std::list<Kept> kept;
    std::size_t keptBytes = 0;
    std::size_t budget = SpriteFrameCache::kKeptBytes;

    void dropKeptPast(std::size_t limit) {
        while (keptBytes > limit && !kept.empty()) {
            keptBytes -= kept.front().bytes;
            kept.pop_front();
        }
    }
};

SpriteFrameCache::SpriteFrameCache(FileUtils& files, TextureCache& textures, Log& log)
    : files_(files), textures_(textures), log_(log), state_(std::make_unique<State>()) {}

SpriteFrameCache::~SpriteFrameCache() = default;

namespace {

// A frame as an atlas list gives it.
struct ListedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Point offset;
    Size original;
};
struct Listed {
    std::string picture;
    std::vector<ListedFrame> frames;
    bool complained = false;  // a frame without a rectangle was left out
};

// Reads an atlas list: none (with a log line saying why) when it, or its frames dictionary, cannot
// be read. A frame without a rectangle is left out with a log line.
std::optional<Listed> readList(const FileUtils& files, Log& log, const std::string& plistName) {
    const PlistValue root = readPlist(files, log, plistName);
    if (root.isNull()) {
        return std::nullopt;  // readPlist has said why
    }
    const PlistValue& frames = root["frames"];
    if (!frames.isDictionary()) {
        log.line("frames: " + plistName + " has no frames dictionary");
        return std::nullopt;
    }
    Listed listed;
    const PlistValue& pictureName = root["metadata"]["textureFileName"];
    listed.picture =
        pictureName.text().empty() ? defaultPicture(plistName) : folderOf(plistName) + pictureName.text();
    for (const auto& [name, info] : frames.entries()) {
        const std::optional<Rect> rect = rectIn(info["frame"]);
        if (!rect) {
            log.line("frames: " + plistName + ": frame " + name + " has no rectangle");
            listed.complained = true;
            continue;
        }
        const std::optional<Point> source = pointIn(info["sourceSize"]);
        listed.frames.push_back(ListedFrame{name, *rect, info["rotated"].asBool(),
                                            pointIn(info["offset"]).value_or(Point()),
                                            source ? Size(source->x, source->y) : rect->size});
    }
    return listed;
}

}  // namespace

bool SpriteFrameCache::addFramesFromFile(const std::string& plistName) {
    if (state_->loadedLists.contains(plistName)) {
        return true;
    }
    if (restoreKept(plistName)) {
        return true;
    }
    const std::optional<Listed> listed = readList(files_, log_, plistName);
    if (!listed) {
        return false;
    }
    Texture* texture = textures_.addImage(listed->picture);
    if (texture == nullptr) {
        log_.line("frames: picture " + listed->picture + " of " + plistName + " not found");
        return false;
    }
    State::Frames added;
    for (const ListedFrame& f : listed->frames) {
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original);
        frame->setName(f.name);
        state_->frames[f.name] = State::Entry{frame, plistName};
        added.emplace_back(f.name, frame);
    }
    state_->loadedLists.insert(plistName);
    // A list that complained is read again next time, so that it complains again.
    if (!listed->complained) {
        state_->listFrames[plistName] = std::move(added);
    }
    return true;
}

std::string SpriteFrameCache::differenceIn(const FileUtils& files) const {
    for (const std::string& list : state_->loadedLists) {
        std::string complaint;
        Log quiet([&complaint](const std::string& line) {
            if (complaint.empty()) {
                complaint = line;
            }
        });
        const std::optional<Listed> listed = readList(files, quiet, list);
        if (!listed) {
            return complaint.empty() ? list + " cannot be read there" : complaint;
        }
        std::size_t loaded = 0;
        for (const auto& [name, entry] : state_->frames) {
            loaded += entry.source == list ? 1 : 0;
        }
        if (listed->frames.size() != loaded) {
            return list + " lists " + std::to_string(listed->frames.size()) + " frames there, not " +
                   std::to_string(loaded);
        }
        for (const ListedFrame& f : listed->frames) {
            const auto it = state_->frames.find(f.name);
            const SpriteFrame* frame =
                it != state_->frames.end() && it->second.source == list ? it->second.frame.get() : nullptr;
            if (frame == nullptr || frame->texture()->name() != listed->picture || frame->rect() != f.rect ||
                frame->rotated() != f.rotated || frame->offset() != f.offset ||
                frame->originalSize() != f.original) {
                return list + ": the frame " + f.name + " lies otherwise there";
            }
        }
    }
    return {};
}

bool SpriteFrameCache::restoreKept(const std::string& plistName) {
    const auto it = std::find_if(state_->kept.begin(), state_->kept.end(),
                                 [&](const State::Kept& k) { return k.list == plistName; });
    if (it == state_->kept.end()) {
        return false;
    }
    State::Kept kept = std::move(*it);
    state_->kept.erase(it);
    state_->keptBytes -= kept.bytes;
    // Only while its picture is still the one the texture cache has (nothing dropped them all).
    const Texture* texture = kept.frames.empty() ? nullptr : kept.frames.front().second->texture();
    if (texture != nullptr && textures_.find(texture->name()) != texture) {
        return false;
    }
    for (const auto& [name, frame] : kept.frames) {
        state_->frames[name] = State::Entry{frame, plistName};
    }
    state_->loadedLists.insert(plistName);
    state_->listFrames[plistName] = std::move(kept.frames);
    return true;
}

void SpriteFrameCache::keep(const std::string& plistName) {
    const auto it = state_->listFrames.find(plistName);
    if (it == state_->listFrames.end()) {
        return;
    }
    State::Kept kept{plistName, std::move(it->second), 0};
    state_->listFrames.erase(it);
    // What its picture takes decoded (four bytes a pixel), once a list.
    if (!kept.frames.empty()) {
        const Texture* texture = kept.frames.front().second->texture();
        kept.bytes =
            static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4;
    }
    if (kept.bytes > state_->budget) {
        return;
    }
    state_->keptBytes += kept.bytes;
    state_->kept.push_back(std::move(kept));
    state_->dropKeptPast(state_->budget);
}

void SpriteFrameCache::dropKept() {
    state_->kept.clear();
    state_->keptBytes = 0;
}

void SpriteFrameCache::setKeptBudget(std::size_t bytes) {
    state_->budget = bytes;
    state_->dropKeptPast(bytes);
}

std::size_t SpriteFrameCache::keptBytes() const {
    return state_->keptBytes;
}

std::vector<std::string> SpriteFrameCache::keptLists() const {
    std::vector<std::string> names;
    for (const State::Kept& kept : state_->kept) {
        names.push_back(kept.list);
    }
    return names;
}

void SpriteFrameCache::removeFramesFromFile(const std::string& plistName) {
    if (state_->loadedLists.erase(plistName) == 0) {
        return;
    }
    state_->listFrames.erase(plistName);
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
    if (state_->loadedLists.contains(plistName)) {
        keep(plistName);
    }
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

void SpriteFrameCache::removeAllFrames() {
    state_->frames.clear();
    state_->loadedLists.clear();
    state_->listFrames.clear();
    dropKept();
}

std::size_t SpriteFrameCache::count() const {
    return state_->frames.size();
}

}  // namespace engine
