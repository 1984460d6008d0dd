// The more-apps board of the main menu: its cycle, the icons it shows from the feed, its touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/engine/Engine.h"
#include "engine/resources/TextureCache.h"
#include "game/services/MD5.h"
#include "game/services/TQHttpSingleton.h"
#include "tests/engine/resources/ImageBytes.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/game/GameTrace.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr float kDownY = 798;  // 768 + 0.5 x 60
constexpr float kUpY = 968;    // 768 + 0.5 x 400

// A device whose icon cache already holds these icons; the game starts off line, so it shows them.
class Board : public ::testing::Test {
protected:
    Strings cache(int count) {
        fs::create_directories(fs::path(device.path()) / "imageCache");
        Strings names;
        for (int i = 0; i < count; ++i) {
            names.push_back(MD5("http://icons.test/" + std::to_string(i)).hexdigest() + ".png");
            std::ofstream(fs::path(device.path()) / "imageCache" / names.back(), std::ios::binary)
                << testing_support::pngPicture(80, 80);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    void boot() {
        sim::Options options = Sim::defaultOptions();
        options.writableDir = device.path();
        sim = std::make_unique<Sim>(options);
    }
    std::optional<NodeView> board() {
        const auto layer = sim->dump().scene().byType("TQMoreIconLayer");
        return layer ? layer->byTag(1) : std::nullopt;
    }
    std::string iconFile() {
        const auto b = board();
        if (!b) {
            return "";
        }
        const auto item = b->byType("MenuItemSprite");
        return item && !item->children().empty() ? item->children().front().file().value_or("") : "";
    }
    Strings shown(std::size_t since = 0) {
        Strings out;
        for (const std::string& line : sim->logs(since)) {
            if (line.rfind("setTheIconImage:", 0) == 0) {
                out.push_back(fs::path(line.substr(16)).filename().string());
            }
        }
        return out;
    }
    testing_support::TempFolder device;
    std::unique_ptr<Sim> sim;
};

TEST_F(Board, DropsSwingsAndRisesWithItsEasingsAndTimes) {
    cache(1);
    boot();
    // Up at first, down after 0.3 s + 0.6 s with an overshoot (back out), swinging from 1.2 s.
    sim->frames(1);
    EXPECT_FLOAT_EQ(board()->pos().y, kUpY);
    sim->advance(0.3);
    EXPECT_NEAR(board()->pos().y, kUpY, 1);
    float lowest = kUpY;
    for (int f = 0; f < 36; ++f) {
        sim->frames(1);
        lowest = std::min(lowest, board()->pos().y);
    }
    EXPECT_LT(lowest, kDownY - 5) << "no overshoot";
    EXPECT_NEAR(board()->pos().y, kDownY, 0.5);
    sim->advance(0.3 + 1.0);  // half way to 12 degrees, sine in-out
    EXPECT_NEAR(board()->rot(), 6, 0.5);
    sim->advance(1.0);
    EXPECT_NEAR(board()->rot(), 12, 0.3);
    sim->advance(2.0);
    EXPECT_NEAR(board()->rot(), -12, 0.3);

    // At 16 s: to 0 degrees in 0.3 s, 0.2 s, then up in 0.6 s dipping first (back in).
    sim->advance(16.0 - sim->now() + 0.02);
    sim->advance(0.3);
    EXPECT_NEAR(board()->rot(), 0, 0.3);
    sim->advance(0.2);
    float dip = kDownY;
    for (int f = 0; f < 36; ++f) {
        sim->frames(1);
        dip = std::min(dip, board()->pos().y);
    }
    EXPECT_LT(dip, kDownY - 2) << "no back-in dip";
    EXPECT_NEAR(board()->pos().y, kUpY, 1);
    sim->advance(1.0);
    EXPECT_NEAR(board()->pos().y, kDownY, 1) << "the board did not drop again";
}

TEST_F(Board, ShowsTheDefaultIconUntilOneIsReadyAndStaysDown) {
    boot();
    sim->advance(40);
    EXPECT_EQ(iconFile(), "moreapp/more_icon_default.png");
    EXPECT_NEAR(board()->pos().y, kDownY, 40) << "the board went up with no icon";
    EXPECT_TRUE(shown().empty());
    // Each check found nothing: the first menu asked the feed to download (off line it fails).
    const Strings logs = sim->logs();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "icons count:0"), logs.end());
}

TEST_F(Board, OneIconComesBackEveryCycle) {
    const Strings names = cache(1);
    boot();
    sim->advance(36);
    EXPECT_EQ(shown(), (Strings{names[0], names[0], names[0]}));
    EXPECT_EQ(fs::path(iconFile()).filename().string(), names[0]);
}

TEST_F(Board, IconsFollowTheListWrappingAroundAndSkippingMissingFiles) {
    const Strings names = cache(3);
    boot();
    sim->frames(2);
    fs::remove(fs::path(device.path()) / "imageCache" / names[1]);
    sim->advance(36);
    EXPECT_EQ(shown(), (Strings{names[0], names[2], names[0]}));
    const Strings logs = sim->logs();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "changeIcon:" + names[1]), logs.end());
}

// Whatever the cache holds (a file of an older version, a stranger's), a picture no icon may be
// never reaches the textures: the board keeps the icon it has.
TEST_F(Board, APictureThatIsNoIconIsRefusedAndTheIconStays) {
    const Strings names = cache(3);
    const fs::path folder = fs::path(device.path()) / "imageCache";
    std::ofstream(folder / names[1], std::ios::binary | std::ios::trunc)
        << testing_support::pngHeader(16000, 16000);
    std::ofstream(folder / names[2], std::ios::binary | std::ios::trunc)
        << std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\x5a');
    boot();
    sim->frames(2);
    EXPECT_EQ(fs::path(iconFile()).filename().string(), names[0]);
    sim->advance(36);  // two more cycles: the two refused pictures
    EXPECT_EQ(fs::path(iconFile()).filename().string(), names[0]);
    std::size_t refused = 0;
    for (const std::string& line : sim->logs()) {
        refused += line.rfind("setTheIconImage: refused, it ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(refused, 2u);
    for (const std::string& name : {names[1], names[2]}) {
        EXPECT_EQ(sim->engine().textures().find((folder / name).string()), nullptr) << name;
    }
}

TEST_F(Board, TouchingTheIconPlaysItsSoundAndTellsTheHost) {
    cache(1);
    boot();
    sim->advance(1.5);
    const auto item = board()->byType("MenuItemSprite");
    ASSERT_TRUE(item);
    const std::size_t mark = sim->mark();
    sim->tap(item->wpos().x, item->wpos().y);
    EXPECT_EQ(effects(*sim, mark), Strings{"moreapp/more.mp3"});
    EXPECT_EQ(hostCalls(*sim, mark), Strings{"sendMSG_MoreAPPClick()"});
}

}  // namespace
}  // namespace pantrio::test
