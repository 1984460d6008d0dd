#include "game/services/TQHttpSingleton.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include <rapidjson/document.h>

#include "engine/engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PngCheck.h"
#include "game/host/HostCalls.h"
#include "game/services/MD5.h"

#ifndef PANTRIO_GOODS_URL
#define PANTRIO_GOODS_URL "https://goods.pantrio.invalid"
#endif

namespace pantrio {
namespace {

constexpr const char* kCacheFolder = "imageCache/";
constexpr const char* kListTag = "List";
constexpr const char* kNewReleases = "7:新品上线";
constexpr const char* kGoodsPath = "/goods/goodsinfo?platform=2";
constexpr std::size_t kDigestName = 36;  // 32 hex digits + ".png"

// A member of a JSON object, or null. Looked up by name rather than compared with MemberEnd():
// rapidjson's member iterators compare ambiguously under C++20's reversed operators.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    return object.IsObject() && object.HasMember(name) ? &object[name] : nullptr;
}

// The one instance of the run. A plain pointer: nothing of the game is destroyed at process exit,
// only by the application object as the game shuts down.
TQHttpSingleton* theFeed = nullptr;

bool startsWith(const std::string& text, const char* prefix) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n) {
        return false;
    }
    return std::equal(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), prefix,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Addresses come from the network: only http and https are fetched.
bool isWebAddress(const std::string& url) {
    return startsWith(url, "http://") || startsWith(url, "https://");
}

// A cache file the feed wrote: an MD5 name. Anything else in the folder (a new file left by a write
// that never finished, a stranger's file) is never offered as an icon.
bool isIconName(const std::string& name) {
    if (name.size() != kDigestName || name.compare(32, 4, ".png") != 0) {
        return false;
    }
    return std::all_of(name.begin(), name.begin() + 32, [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
    });
}

}  // namespace

TQHttpSingleton* TQHttpSingleton::getInstance() {
    if (theFeed == nullptr) {
        theFeed = new TQHttpSingleton();
        theFeed->init();
    }
    return theFeed;
}

void TQHttpSingleton::destroyInstance() {
    TQHttpSingleton* feed = theFeed;
    theFeed = nullptr;
    delete feed;  // its request handle drops the pending answer
}

bool TQHttpSingleton::hasInstance() {
    return theFeed != nullptr;
}

TQHttpSingleton::TQHttpSingleton()
    : writablePath(engine::files().writablePath()), cachePath(writablePath + kCacheFolder) {}

std::string TQHttpSingleton::goodsListUrl() {
    std::string base = PANTRIO_GOODS_URL;
    if (engine::Engine* e = engine::Engine::current()) {
        const auto& settings = e->config().settings;
        if (const auto it = settings.find("goods-url"); it != settings.end() && !it->second.empty()) {
            base = it->second;
        }
    }
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + kGoodsPath;
}

void TQHttpSingleton::init() {
    if (!isDirectoryExist(cachePath)) {
        engine::files().createFolder(cachePath);
    }
    getTheFilesList();
    trimTheCache();
    if (isNetworkOK()) {
        downloadTheIcons();
    } else {
        iconsAry.insert(iconsAry.end(), cachedFiles.begin(), cachedFiles.end());
    }
}

void TQHttpSingleton::getTheFilesList() {
    for (const std::string& name : engine::files().listFolder(cachePath)) {
        if (name.size() > 10 && isIconName(name)) {
            cachedFiles.push_back(name);
        }
    }
}

void TQHttpSingleton::trimTheCache() {
    engine::FileUtils& files = engine::files();
    struct Icon {
        std::string name;
        bool offered;  // in iconsAry, and at which place
        std::size_t place;
        engine::FileUtils::FileInfo info;
    };
    std::vector<Icon> icons;
    std::uintmax_t bytes = 0;
    for (const std::string& name : files.listFolder(cachePath)) {
        const std::optional<engine::FileUtils::FileInfo> info = files.fileInfo(cachePath + name);
        if (!isIconName(name) || !info) {
            continue;
        }
        const auto offered = std::find(iconsAry.begin(), iconsAry.end(), name);
        icons.push_back(
            {name, offered != iconsAry.end(), static_cast<std::size_t>(offered - iconsAry.begin()), *info});
        bytes += info->bytes;
    }
    if (icons.size() <= kMaxCachedIcons && bytes <= kMaxCacheBytes) {
        return;
    }
    // Oldest first: those no list of this run names, by the time they were written, then the
    // offered ones in the order they became ready.
    std::sort(icons.begin(), icons.end(), [](const Icon& a, const Icon& b) {
        if (a.offered != b.offered) {
            return !a.offered;
        }
        if (a.offered) {
            return a.place < b.place;
        }
        return a.info.modified != b.info.modified ? a.info.modified < b.info.modified : a.name < b.name;
    });
    std::size_t count = icons.size();
    std::size_t removed = 0;
    for (const Icon& icon : icons) {
        if (count <= kMaxCachedIcons && bytes <= kMaxCacheBytes) {
            break;
        }
        if (!files.removeFile(cachePath + icon.name)) {
            continue;
        }
        --count;
        bytes -= icon.info.bytes;
        ++removed;
        std::erase(iconsAry, icon.name);
        std::erase(cachedFiles, icon.name);
    }
    engine::log("icon cache: removed " + std::to_string(removed) + " old icon(s), " + std::to_string(count) +
                " kept");
}

std::string TQHttpSingleton::getImageIconFullPath(const std::string& name) const {
    return writablePath + kCacheFolder + name;
}

bool TQHttpSingleton::isFileExist(const std::string& name) const {
    return engine::files().exists(getImageIconFullPath(name));
}

bool TQHttpSingleton::isDirectoryExist(const std::string& path) const {
    return engine::files().isFolder(path);
}

bool TQHttpSingleton::isNetworkOK() const {
    return HostCalls::isNetWorkOk();
}

void TQHttpSingleton::downloadTheIcons() {
    if (isDownloading) {
        return;
    }
    isDownloading = true;
    pendingRequest = engine::http().get(goodsListUrl(), kListTag,
                                        [this](const engine::HttpResponse& r) { httpRequestCompleted(&r); });
}

void TQHttpSingleton::httpRequestCompleted(const engine::HttpResponse* response) {
    if (response == nullptr) {
        return;
    }
    if (!response->ok) {
        engine::log("error response: " + response->error);
        isDownloading = false;
        return;
    }
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(response->body.data(), response->body.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        return;
    }
    const rapidjson::Value* code = member(doc, "code");
    if (code == nullptr || !code->IsString() || std::string(code->GetString()) != "0") {
        return;
    }
    const rapidjson::Value* obj = member(doc, "obj");
    if (obj == nullptr || !obj->IsObject()) {
        return;
    }
    const rapidjson::Value* list = member(*obj, kNewReleases);
    if (list == nullptr || !list->IsArray()) {
        return;
    }
    std::unordered_set<std::string> taken(iconsAry.begin(), iconsAry.end());
    for (const std::string& queued : downloadQueue) {
        taken.insert(MD5(queued).hexdigest() + ".png");
    }
    for (const auto& entry : list->GetArray()) {
        const rapidjson::Value* path = member(entry, "image_path");
        if (path == nullptr || !path->IsString()) {
            continue;
        }
        const std::string address(path->GetString(), path->GetStringLength());
        const std::string name = MD5(address).hexdigest() + ".png";
        // An app listed twice is one icon: a second download would also miss the cache every run.
        if (!taken.insert(name).second) {
            continue;
        }
        const auto cached = std::find(cachedFiles.begin(), cachedFiles.end(), name);
        if (cached != cachedFiles.end()) {
            iconsAry.push_back(name);
            cachedFiles.erase(cached);
        } else {
            downloadQueue.push_back(address);
        }
    }
    downloadTheIconsImage();
}

void TQHttpSingleton::downloadTheIconsImage() {
    while (!downloadQueue.empty()) {
        const std::string address = downloadQueue.front();
        downloadQueue.pop_front();
        if (!isWebAddress(address)) {
            engine::log("skip icon address: not http or https");
            continue;
        }
        pendingRequest =
            engine::http().get(address, MD5(address).hexdigest(),
                               [this](const engine::HttpResponse& r) { httpRequestImageCompleted(&r); });
        return;
    }
    engine::log("image download over!!!");
    isDownloading = false;
}

void TQHttpSingleton::httpRequestImageCompleted(const engine::HttpResponse* response) {
    if (response == nullptr) {
        return;
    }
    if (!response->ok) {
        engine::log("error response: " + response->error);
    } else if (const std::string problem = engine::pngProblem(response->body, kMaxIconSide);
               !problem.empty()) {
        // Checked whole before it is kept: a picture that declares a giant size or does not
        // decode would be offered to the board at every start.
        engine::log("skip icon " + response->tag + ": it " + problem);
    } else {
        const std::string name = response->tag + ".png";
        // Written whole beside the cache file and renamed into place: a crash or a full disk never
        // leaves half an icon that a later start would show.
        if (engine::files().writeFileAtomically(cachePath + name, response->body)) {
            iconsAry.push_back(name);
            trimTheCache();
        } else {
            engine::log("skip icon " + response->tag + ": cannot write it");
        }
    }
    downloadTheIconsImage();
}

}  // namespace pantrio
