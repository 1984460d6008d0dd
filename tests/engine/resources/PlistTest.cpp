#include "engine/resources/Plist.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistCache.h"
#include "engine/trace/Trace.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using engine::parsePlist;
using engine::PlistValue;
using Type = engine::PlistValue::Type;

double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A data list shaped like the game's: an array of dictionaries, numbers written in different ways,
// every scalar kind, entities, an empty and a blank text.
constexpr const char* kDataList = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
    <dict>
        <key>name</key><string>crab</string>
        <key>weight</key><integer>007</integer>
        <key>price</key><real>1.50</real>
        <key>fresh</key><true/>
        <key>words</key>
        <array><string>red</string><string>Tom &amp; Jerry &lt;3</string></array>
    </dict>
    <dict>
        <key>name</key><string>螃蟹</string>
        <key>weight</key><integer>-3</integer>
        <key>price</key><real>2e1</real>
        <key>fresh</key><false/>
        <key>empty</key><string/>
        <key>blank</key><string>  </string>
        <key>when</key><date>2013-06-01T12:00:00Z</date>
        <key>blob</key><data>AAEC</data>
    </dict>
</array>
</plist>
)";

TEST(Plist, ReadsADataListWithTextsKeptAsWritten) {
    std::string error;
    const PlistValue list = parsePlist(kDataList, &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 2u);

    const PlistValue& crab = list.at(0);
    ASSERT_TRUE(crab.isDictionary());
    EXPECT_EQ(crab["name"].text(), "crab");
    EXPECT_EQ(crab["weight"].type(), Type::Integer);
    EXPECT_EQ(crab["weight"].text(), "007");
    EXPECT_EQ(crab["weight"].asInt(), 7);
    EXPECT_EQ(crab["price"].type(), Type::Real);
    EXPECT_EQ(crab["price"].text(), "1.50");
    EXPECT_FLOAT_EQ(crab["price"].asFloat(), 1.5f);
    EXPECT_EQ(crab["price"].asInt(), 1);
    EXPECT_EQ(crab["fresh"].type(), Type::Boolean);
    EXPECT_TRUE(crab["fresh"].asBool());
    EXPECT_EQ(crab["fresh"].asInt(), 1);
    EXPECT_EQ(crab["words"].at(1).text(), "Tom & Jerry <3");

    const PlistValue& other = list.at(1);
    EXPECT_EQ(other["name"].text(), "螃蟹");
    EXPECT_EQ(other["weight"].asInt(), -3);
    // A count past int's range is its nearest end, not an undefined conversion.
    EXPECT_EQ(parsePlist("<integer>4000000000</integer>").asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(parsePlist("<integer>-99999999999999999999</integer>").asInt(),
              std::numeric_limits<int>::min());
    EXPECT_FLOAT_EQ(other["price"].asFloat(), 20.0f);
    EXPECT_FALSE(other["fresh"].asBool());
    EXPECT_EQ(other["empty"].type(), Type::String);
    EXPECT_EQ(other["empty"].text(), "");
    EXPECT_EQ(other["blank"].text(), "  ");
    EXPECT_EQ(other["when"].text(), "2013-06-01T12:00:00Z");
    EXPECT_EQ(other["blob"].text(), "AAEC");

    // Keys in file order.
    std::string keys;
    for (const auto& [key, value] : other.entries()) {
        keys += key + ",";
    }
    EXPECT_EQ(keys, "name,weight,price,fresh,empty,blank,when,blob,");
}

TEST(Plist, LookingUpWhatIsNotThereGivesNull) {
    const PlistValue list = parsePlist(kDataList);
    EXPECT_TRUE(list.at(2).isNull());
    EXPECT_TRUE(list.at(0)["nope"].isNull());
    EXPECT_EQ(list.at(0).find("nope"), nullptr);
    EXPECT_TRUE(list["key of an array"].isNull());
    // A lookup on a null value has to give null again, otherwise the second step of this chain
    // would already fail.
    EXPECT_TRUE(list.at(5)["a"].at(3)["b"].isNull());  // chains stay safe
    EXPECT_EQ(list.at(0)["name"].size(), 0u);
    EXPECT_EQ(list.at(7).text(), "");
    EXPECT_EQ(list.at(7).asInt(), 0);
}

TEST(Plist, TextsReadAsBooleansTheWayTheyRead) {
    // A numeric text counts by its value, so "2.5" is true and "0.0" false; a word with no meaning
    // as a boolean, such as "abc", falls back to false.
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"true", true}, {"YES", true}, {"1", true}, {"2.5", true},  {"false", false},
                 {"no", false},  {"0", false},  {"", false}, {"abc", false}, {"0.0", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlistValue::string(c.text).asBool(), c.value) << c.text;
    }
}

// Few keys are checked pairwise and many through a map: both keep the first place and the last value.
TEST(Plist, ARepeatedKeyKeepsItsPlaceAndTheLastValue) {
    for (const int others : {1, 100}) {
        std::string xml = "<plist><dict><key>a</key><string>1</string>";
        for (int i = 0; i < others; ++i) {
            xml += "<key>k" + std::to_string(i) + "</key><string>2</string>";
        }
        xml += "<key>a</key><string>3</string></dict></plist>";
        const PlistValue d = parsePlist(xml);
        ASSERT_EQ(d.size(), static_cast<std::size_t>(others) + 1) << others;
        EXPECT_EQ(d.entries()[0].first, "a") << others;
        EXPECT_EQ(d.entries()[1].first, "k0") << others;
        EXPECT_EQ(d["a"].text(), "3") << others;
    }
}

// An atlas of a whole game's frames has many thousands of keys: reading takes time in proportion.
// The figure is the game thread's processor time, which a loaded machine barely changes, and the
// bound sits far from both answers (sixteen times the keys: sixteen times the time when linear, 256
// when quadratic), so that only the shape of the growth decides it. The timings themselves are in
// bench/PlistBench.cpp.
TEST(Plist, ADictionaryOfEightyThousandKeysReadsInLinearTime) {
    auto dictionary = [](int keys) {
        std::string xml = "<plist><dict>";
        for (int i = 0; i < keys; ++i) {
            xml += "<key>frame" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
        }
        return xml + "<key>frame7</key><integer>-7</integer></dict></plist>";
    };
    auto seconds = [](const std::string& xml) {
        const double start = threadSeconds();
        const PlistValue d = parsePlist(xml);
        return threadSeconds() - start;
    };
    constexpr int kKeys = 80000;
    const std::string big = dictionary(kKeys);
    const PlistValue d = parsePlist(big);
    ASSERT_EQ(d.size(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(d.entries()[kKeys - 1].first, "frame79999");
    EXPECT_EQ(d["frame7"].asInt(), -7);
    EXPECT_EQ(d.entries()[7].first, "frame7");
    const std::string small = dictionary(kKeys / 16);
    double bigBest = 1e9;
    double smallBest = 1e9;
    for (int run = 0; run < 5; ++run) {
        smallBest = std::min(smallBest, seconds(small));
        bigBest = std::min(bigBest, seconds(big));
    }
    const double ratio = bigBest / std::max(smallBest, 1e-6);
    EXPECT_LT(ratio, 64.0) << "reading grows faster than the number of keys";
}

TEST(Plist, AValueWithoutThePlistWrapperIsAccepted) {
    EXPECT_EQ(parsePlist("<dict><key>k</key><integer>4</integer></dict>")["k"].asInt(), 4);
}

TEST(Plist, DamagedTextGivesNullAndAReason) {
    // A thousand arrays, opened and closed in balance, are well-formed XML, so it takes a limit on
    // depth to refuse them.
    std::string deep;
    for (int i = 0; i < 1000; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 1000; ++i) {
        deep += "</array>";
    }
    // The xml member is a std::string because some inputs are built at run time: the cut at 300
    // characters ends inside the first dictionary, and deep comes from the loops above.
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"not XML", "this is not a list"},
        {"cut short", std::string(kDataList).substr(0, 300)},
        {"unknown element", "<plist><dict><key>a</key><thing/></dict></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"two keys in a row", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>"},
        {"empty wrapper", "<plist version=\"1.0\"></plist>"},
        {"nested too deeply", deep},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_TRUE(parsePlist(c.xml, &error).isNull()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// A pack with a good list and a damaged one, read through files that log into a recorded trace.
class PlistFiles : public ::testing::Test {
protected:
    PlistFiles() {
        assets.write("good.plist", kDataList);
        assets.write("bad.plist", "<plist><dict><key>a</key></plist>");
        trace.setRecording(true);
    }

    testing_support::TempFolder assets;
    engine::FileUtils files{assets.path(), assets.path()};
    engine::Trace trace;
    engine::Log log{trace.logSink()};
};

TEST_F(PlistFiles, ReadingAFileLogsOneLineNamingTheFileWhenItFails) {
    EXPECT_EQ(engine::readPlist(files, log, "good.plist").size(), 2u);
    EXPECT_TRUE(trace.lines().empty());

    EXPECT_TRUE(engine::readPlist(files, log, "missing.plist").isNull());
    EXPECT_TRUE(engine::readPlist(files, log, "bad.plist").isNull());
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_NE(trace.lines()[0].find("missing.plist: file not found"), std::string::npos) << trace.lines()[0];
    EXPECT_NE(trace.lines()[1].find("bad.plist: not valid XML"), std::string::npos) << trace.lines()[1];
}

// A list read once is kept, its file no longer read; one that fails is read and logged each time,
// and read anew once mended; after `clear` every list is read again.
TEST_F(PlistFiles, TheCacheKeepsWhatParsedAndTriesAFailedListAgain) {
    engine::PlistCache plists(files, log);

    const PlistValue& good = plists.read("good.plist");
    EXPECT_EQ(good.size(), 2u);
    std::filesystem::remove(assets.path() + "good.plist");
    EXPECT_EQ(&plists.read("good.plist"), &good);
    EXPECT_TRUE(trace.lines().empty());

    EXPECT_TRUE(plists.read("bad.plist").isNull());
    EXPECT_TRUE(plists.read("bad.plist").isNull());
    EXPECT_EQ(trace.lines().size(), 2u) << "a failed list is read and logged each time";
    assets.write("bad.plist", kDataList);
    EXPECT_EQ(plists.read("bad.plist").size(), 2u);
    EXPECT_EQ(plists.count(), 2u);

    plists.clear();
    EXPECT_TRUE(plists.read("good.plist").isNull());
    ASSERT_EQ(trace.lines().size(), 3u);
    EXPECT_NE(trace.lines()[2].find("cannot read good.plist"), std::string::npos) << trace.lines()[2];

    // Another asset pack: the name leads to another file, which is read.
    testing_support::TempFolder other;
    other.write("bad.plist", "<plist><array><string>other</string></array></plist>");
    files.setAssetsPath(other.path());
    EXPECT_EQ(plists.read("bad.plist").at(0).text(), "other");
}

}  // namespace
