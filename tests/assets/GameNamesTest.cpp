// Every asset name written in the game's and the apps' sources must be in the pack, so that a
// rename on either side is caught here rather than as a `missing` event in a scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PackFixture.h"
#include "SourceScanner.h"

namespace {

namespace fs = std::filesystem;

TEST(GameNames, EveryAssetNamedInTheSourcesIsInThePack) {
    const assetcheck::AssetIndex index = assetcheck::indexPack(packtest::packDir());
    ASSERT_FALSE(index.frames.empty());
    std::string problems;
    int scanned = 0;
    for (const char* folder : {"game", "apps"}) {
        const fs::path root = fs::path(PANTRIO_SOURCE_DIR) / folder;
        if (!fs::exists(root)) {
            continue;  // nothing written there yet
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc")) {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ++scanned;
            const auto findings = assetcheck::checkLiterals(assetcheck::scanLiterals(text.str()), index);
            for (const auto& f : findings) {
                problems += fs::relative(entry.path(), PANTRIO_SOURCE_DIR).string() + ":" +
                            std::to_string(f.line) + ": \"" + f.text + "\" " + f.problem + "\n";
            }
        }
    }
    EXPECT_TRUE(problems.empty())
        << "names the pack does not hold (fix the name or add it to assets/manifest/):\n"
        << problems;
    RecordProperty("sources_scanned", scanned);
}

}  // namespace
