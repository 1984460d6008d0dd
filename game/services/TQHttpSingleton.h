#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace pantrio {

// The more-apps icon feed: a small cache of icon pictures on the device ("imageCache/" in the
// writable folder, each file named by the MD5 of its download address), filled from the maker's
// goods list. Icons are fetched one at a time, in list order, and offered to the board as soon as
// each is written. One instance a game run, made by the first `getInstance()`.
//
//   TQHttpSingleton* feed = TQHttpSingleton::getInstance();
//   for (const std::string& name : feed->getIconsArray()) show(feed->getImageIconFullPath(name));
//
// Only a whole PNG of at most `kMaxIconSide` pixels a side is cached or offered, and the cache keeps
// at most `kMaxCachedIcons` icons and `kMaxCacheBytes` bytes: past that the oldest go, first those
// the current goods list no longer names.
class TQHttpSingleton {
public:
    // An icon is drawn some hundred points wide; a larger picture is refused, not scaled down.
    static constexpr int kMaxIconSide = 1024;
    static constexpr std::size_t kMaxCachedIcons = 64;
    static constexpr std::uintmax_t kMaxCacheBytes = std::uintmax_t{16} << 20;

    static TQHttpSingleton* getInstance();
    // Ends the run's instance (the application object calls it as it goes); pending answers are
    // dropped. Nothing of it is destroyed at process exit.
    static void destroyInstance();
    [[nodiscard]] static bool hasInstance();

    void init();

    [[nodiscard]] std::vector<std::string> getIconsArray() const { return iconsAry; }
    [[nodiscard]] std::string getImageIconFullPath(const std::string& name) const;
    [[nodiscard]] bool isFileExist(const std::string& name) const;
    [[nodiscard]] bool isDirectoryExist(const std::string& path) const;
    [[nodiscard]] bool isNetworkOK() const;
    void downloadTheIcons();

    void getTheFilesList();
    void httpRequestCompleted(const engine::HttpResponse* response);
    void downloadTheIconsImage();
    void httpRequestImageCompleted(const engine::HttpResponse* response);
    // Removes the oldest icons until the cache is within its bounds.
    void trimTheCache();

    // The goods-list address: the build's setting, or the app's "goods-url" setting when it gives
    // one; "/goods/goodsinfo?platform=2" is appended.
    [[nodiscard]] static std::string goodsListUrl();

    [[nodiscard]] bool downloading() const { return isDownloading; }

    // Read and written by the board: the next icon to show.
    int iconIndex = 0;

private:
    TQHttpSingleton();

    std::vector<std::string> iconsAry;
    std::vector<std::string> cachedFiles;
    std::deque<std::string> downloadQueue;
    std::string writablePath;
    std::string cachePath;
    bool isDownloading = false;
    // The request in flight (one at a time): its answer goes with the instance.
    engine::HttpRequestHandle pendingRequest;
};

}  // namespace pantrio
