// The icon feed against a real local service: what it downloads, in which order, what it caches,
// what it offers to the board, and what hostile or broken answers leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "game/scenes/TQMainLayer.h"
#include "game/services/MD5.h"
#include "game/services/TQHttpSingleton.h"
#include "tests/engine/resources/ImageBytes.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/game/services/FeedServer.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The cache file is named after the address and not the content, so the same picture under a new
// address is a new file.
std::string iconName(const std::string& address) {
    return MD5(address).hexdigest() + ".png";
}

// A run of the game against the service, sharing the device's writable folder with other runs.
struct GameRun {
    // Starts the game and returns once the network is quiet, so a test can look at requests, icons
    // and files straight away.
    GameRun(FeedServer& server, const std::string& writable, bool online) {
        sim::Options options = Sim::defaultOptions();
        options.network = online;
        options.goodsUrl = server.base();
        options.writableDir = writable;
        sim = std::make_unique<Sim>(options);
        // Comes last because it drives the Sim made on the line above.
        settle();
    }
    void settle() { EXPECT_TRUE(sim->run("wait-net 10")); }
    // Reads the one shared feed object, so the answer belongs to the run that is going on now.
    // Tests with several runs close one in its own block before starting the next.
    Strings icons() { return TQHttpSingleton::getInstance()->getIconsArray(); }
    std::unique_ptr<Sim> sim;
};

// Sorted because a directory is listed in no particular order. The iterator throws if imageCache
// does not exist, so a run or the test must have created it.
Strings cacheFiles(const std::string& writable) {
    Strings out;
    for (const auto& entry : fs::directory_iterator(fs::path(writable) / "imageCache")) {
        out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

Strings sorted(Strings names) {
    std::sort(names.begin(), names.end());
    return names;
}

class IconFeed : public ::testing::Test {
protected:
    void serveIcons(int count) {
        for (int i = 1; i <= count; ++i) {
            const std::string path = "/icons/" + std::to_string(i) + ".png";
            // Icon i is a picture of 100 + i pixels a side, so the bodies differ and a test can
            // tell which one a file holds. Icon 1 is at addresses[0].
            server.content(path, testing_support::pngPicture(100 + i, 100 + i));
            addresses.push_back(server.url(path));
        }
    }
    FeedServer server;
    testing_support::TempFolder device;
    Strings addresses;
};

TEST_F(IconFeed, DownloadsEachIconOnceInListOrderOneAtATime) {
    serveIcons(3);
    server.goods(addresses);
    Strings expected;
    for (const auto& a : addresses) {
        expected.push_back(iconName(a));
    }
    {
        GameRun first(server, device.path(), true);
        EXPECT_EQ(server.asked(),
                  (Strings{"/goods/goodsinfo", "/icons/1.png", "/icons/2.png", "/icons/3.png"}));
        // Together with the order above, this shows that the next request waits for the answer to
        // the one before.
        EXPECT_EQ(server.maxInFlight(), 1);
        EXPECT_EQ(first.icons(), expected);
        EXPECT_FALSE(TQHttpSingleton::getInstance()->downloading());
        const Strings logs = first.sim->logs();
        EXPECT_NE(std::find(logs.begin(), logs.end(), "image download over!!!"), logs.end());
    }
    EXPECT_EQ(cacheFiles(device.path()), sorted(expected));
    // The file holds the body unchanged.
    std::ifstream in(fs::path(device.path()) / "imageCache" / expected[1], std::ios::binary);
    std::stringstream body;
    body << in.rdbuf();
    // expected[1] is icon 2, hence 102 x 102.
    EXPECT_EQ(body.str(), testing_support::pngPicture(102, 102));

    {
        GameRun second(server, device.path(), true);
        // Four requests from the first run and one more for the list; the three icons come from
        // the cache.
        EXPECT_EQ(server.asked().size(), 5u) << "a cached icon was downloaded again";
        EXPECT_EQ(second.icons(), expected);
    }

    // A changed address is a new file; the old one stays on the device but is not offered.
    server.content("/icons/new.png", testing_support::pngPicture(7, 7));
    server.goods({addresses[0], server.url("/icons/new.png")});
    GameRun third(server, device.path(), true);
    EXPECT_EQ(server.asked().back(), "/icons/new.png");
    EXPECT_EQ(third.icons(), (Strings{expected[0], iconName(server.url("/icons/new.png"))}));
    // Three icons from before and the new one: dropping an address from the list does not delete
    // its file.
    EXPECT_EQ(cacheFiles(device.path()).size(), 4u);
}

// An app listed twice is one icon: fetched once, offered once, and found in the cache next time.
TEST_F(IconFeed, AnAddressListedTwiceIsOneIcon) {
    serveIcons(2);
    server.goods({addresses[0], addresses[1], addresses[0]});
    const Strings expected{iconName(addresses[0]), iconName(addresses[1])};
    {
        GameRun first(server, device.path(), true);
        EXPECT_EQ(server.asked(), (Strings{"/goods/goodsinfo", "/icons/1.png", "/icons/2.png"}));
        // The repeated address keeps its first place and adds no second entry at the end.
        EXPECT_EQ(first.icons(), expected);
    }
    GameRun second(server, device.path(), true);
    EXPECT_EQ(server.asked().size(), 4u) << "a cached icon was downloaded again";
    EXPECT_EQ(second.icons(), expected);
}

TEST_F(IconFeed, AnEmptyListEndsAtOnce) {
    server.goods({});
    GameRun run(server, device.path(), true);
    EXPECT_EQ(server.asked(), Strings{"/goods/goodsinfo"});
    EXPECT_TRUE(run.icons().empty());
    EXPECT_FALSE(TQHttpSingleton::getInstance()->downloading());
}

TEST_F(IconFeed, AListOfAnotherShapeStopsTheFeedForTheRun) {
    // In turn: the code as a number, another code, a group that is an object, a list at the top,
    // and no JSON at all.
    for (const char* body : {R"({"code":0,"obj":{}})", R"({"code":"1"})",
                             R"({"code":"0","obj":{"7:新品上线":{}}})", "[1,2]", "not json"}) {
        SCOPED_TRACE(body);
        // A server and a folder of its own for each body, so the request count starts at zero
        // every time.
        FeedServer shaped;
        shaped.content("/goods/goodsinfo", body, "application/json");
        testing_support::TempFolder folder;
        GameRun run(shaped, folder.path(), true);
        // The feed still counts as downloading, unlike after an empty list, and the new menu below
        // does not ask again.
        EXPECT_TRUE(TQHttpSingleton::getInstance()->downloading());
        // A new main menu asks for nothing more.
        run.sim->engine().director().replaceScene(TQMainLayer::scene(false));
        run.sim->advance(1.0);
        run.settle();
        EXPECT_EQ(shaped.asked(), Strings{"/goods/goodsinfo"});
    }
}

TEST_F(IconFeed, AFailedListLeavesNoIconsAndTheNextMenuAsksAgain) {
    serveIcons(1);
    server.goods(addresses);
    {
        GameRun first(server, device.path(), true);  // fills the cache
    }
    // Takes over the path that served the list, so the second run meets an error although the icon
    // is already cached.
    server.answer("/goods/goodsinfo",
                  [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    GameRun run(server, device.path(), true);
    EXPECT_TRUE(run.icons().empty()) << "cached icons offered without a goods list";
    const Strings logs = run.sim->logs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.rfind("error response: ", 0) == 0; }));
    // Counted after the failed request, so the check below sees just what the new menu adds: one
    // more request for the list.
    const std::size_t asked = server.asked().size();
    run.sim->engine().director().replaceScene(TQMainLayer::scene(false));
    run.sim->advance(0.5);
    run.settle();
    EXPECT_EQ(server.asked().size(), asked + 1);
    EXPECT_EQ(server.asked().back(), "/goods/goodsinfo");
}

TEST_F(IconFeed, AFailedIconIsSkippedAndTheOthersStillCome) {
    serveIcons(3);
    server.answer("/icons/2.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.goods(addresses);
    GameRun run(server, device.path(), true);
    EXPECT_EQ(run.icons(), (Strings{iconName(addresses[0]), iconName(addresses[2])}));
    // The icon after the failed one was still asked for, so a 404 does not end the chain.
    EXPECT_EQ(server.asked().back(), "/icons/3.png");
}

TEST_F(IconFeed, OffLineTheCachedIconsAreShownAndOnLineOnlyThoseOfTheList) {
    serveIcons(3);
    server.goods(addresses);
    { GameRun fill(server, device.path(), true); }
    {
        GameRun offline(server, device.path(), false);
        // Both sides are sorted, so this checks which icons are offered off line and not their
        // order.
        EXPECT_EQ(sorted(offline.icons()), cacheFiles(device.path()));
    }
    server.goods({addresses[1]});
    GameRun online(server, device.path(), true);
    // The other two icons are still in the cache; on line it is the list that decides what is
    // offered.
    EXPECT_EQ(online.icons(), Strings{iconName(addresses[1])});
}

TEST_F(IconFeed, HostileAnswersLeaveNothingHalfWrittenAndNothingShownThatIsNotAnIcon) {
    const std::string png = testing_support::pngPicture(64, 64);
    // Late but whole, so this one must be accepted. The handler keeps its own copy of the picture
    // because it runs later, when the request comes in.
    server.answer("/slow.png", [png](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        res.set_content(png, "image/png");
    });
    server.answer("/cut.png", [png](const httplib::Request&, httplib::Response& res) {
        // Announces four times the length it sends. The bytes that arrive are a complete picture,
        // so it has to be refused for the broken transfer and not for its content.
        res.set_content_provider(png.size() * 4, "image/png",
                                 [png](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         return false;  // the connection drops halfway
                                     }
                                     sink.write(png.data(), png.size());
                                     return true;
                                 });
    });
    server.content("/error.png", "<html><body>Not here</body></html>", "text/html");
    // Starts with a valid picture but runs to more than 17 MiB, so looking at the beginning alone
    // would let it through.
    server.content("/huge.png", png + std::string(std::size_t{17} << 20, 'x'));
    server.content("/text.png", "GIF89a not a png at all");
    server.content("/good.png", png);
    // A 73-byte file declaring 16000 x 16000, a signature followed by garbage, a whole picture one
    // pixel wider than an icon may be, and one whose image data stops short.
    server.content("/giant.png", testing_support::pngHeader(16000, 16000));
    // The four bytes after the signature are read as a chunk length, here 0x5a5a5a5a, far more
    // than the 300 bytes that follow.
    server.content("/garbage.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\x5a'));
    server.content("/wide.png", testing_support::pngPicture(1025, 2));
    {
        using namespace testing_support;
        // The header declares 64 rows and the data holds 63; the chunks themselves are complete.
        server.content("/short.png", std::string("\x89PNG\r\n\x1a\n", 8) +
                                         pngChunk("IHDR", be32(64) + be32(64) + bytes({8, 6, 0, 0, 0})) +
                                         pngChunk("IDAT", zlibStored(pngRows(64, 63))) +
                                         pngChunk("IEND", ""));
    }
    const Strings list = {server.url("/slow.png"),    server.url("/cut.png"),  server.url("/error.png"),
                          server.url("/huge.png"),    server.url("/text.png"), "file:///etc/passwd",
                          "ftp://127.0.0.1/x.png",    server.url("/good.png"), server.url("/giant.png"),
                          server.url("/garbage.png"), server.url("/wide.png"), server.url("/short.png")};
    server.goods(list);
    GameRun run(server, device.path(), true);
    // Of the twelve entries only the slow one, at index 0, and the good one, at index 7, are
    // icons.
    EXPECT_EQ(run.icons(), (Strings{iconName(list[0]), iconName(list[7])}));
    EXPECT_EQ(cacheFiles(device.path()), sorted({iconName(list[0]), iconName(list[7])}))
        << "the cache holds something that is not a whole icon";
    const Strings logs = run.sim->logs();
    for (const char* says :
         {"declares 16000 x 16000 pixels, more than 1024 a side", "has a chunk longer than the file",
          "declares 1025 x 2 pixels", "holds less image data than its header declares"}) {
        // Exactly one line for each reason, so a picture refused for another reason than its own
        // fails the test.
        EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                                [&](const std::string& l) {
                                    return l.rfind("skip icon ", 0) == 0 && l.find(says) != std::string::npos;
                                }),
                  1)
            << says;
    }
    const Strings asked = server.asked();
    // The last entry of the list was reached, past the refused downloads and the two addresses
    // that are not http.
    EXPECT_EQ(asked.back(), "/short.png") << "a refused icon stopped the chain";
    // The game is still running.
    run.sim->advance(1.0);
    EXPECT_EQ(run.sim->dump().layer(), "TQMainLayer");
}

// The cache keeps the newest icons within its bounds: the offered ones in the order they became
// ready, after those no list of this run names, oldest written first.
TEST_F(IconFeed, TheCacheKeepsTheNewestIconsWithinItsCountAndBytes) {
    serveIcons(70);
    server.goods(addresses);
    {
        GameRun run(server, device.path(), true);
        // Of 70 icons the first six have to go, which leaves addresses[6] to addresses[69]. The
        // offered list shrinks in the same way as the folder.
        const Strings kept(addresses.end() - 64, addresses.end());
        Strings names;
        for (const std::string& a : kept) {
            names.push_back(iconName(a));
        }
        EXPECT_EQ(run.icons(), names);
        EXPECT_EQ(cacheFiles(device.path()), sorted(names));
    }
    // Twenty stale icons of a megabyte each, written a minute apart: the oldest go, so that with
    // the new icon the cache holds at most 16 MiB.
    fs::remove_all(fs::path(device.path()) / "imageCache");
    fs::create_directories(fs::path(device.path()) / "imageCache");
    Strings stale;
    // An hour back, so that even the last stale file, 19 minutes later, is older than the icon
    // this run downloads.
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int i = 0; i < 20; ++i) {
        stale.push_back(iconName("http://old.test/" + std::to_string(i)));
        const fs::path file = fs::path(device.path()) / "imageCache" / stale.back();
        // The temporary stream closes at the end of this statement, so no later write can undo the
        // time set on the next line.
        std::ofstream(file, std::ios::binary) << std::string(std::size_t{1} << 20, 'x');
        fs::last_write_time(file, start + std::chrono::minutes(i));
    }
    server.goods({addresses[0]});
    GameRun run(server, device.path(), true);
    // Sixteen stale files alone fill 16 MiB and leave no room for the new icon, so fifteen stay
    // and the five oldest go.
    Strings expected(stale.begin() + 5, stale.end());
    expected.push_back(iconName(addresses[0]));
    EXPECT_EQ(cacheFiles(device.path()), sorted(expected));
    // The stale files that survive take up room in the cache but are not offered, as the list does
    // not name them.
    EXPECT_EQ(run.icons(), Strings{iconName(addresses[0])});
}

}  // namespace
}  // namespace pantrio::test
