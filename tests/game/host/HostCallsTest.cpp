// The game's calls to the host: classes, signatures, analytics types and a method the host lacks.
#include <gtest/gtest.h>

#include "game/host/HostCalls.h"
#include "game/host/TQUmeng.h"
#include "game/host/TQUserSingleton.h"
#include "tests/game/GameTrace.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// The game's calls, in the order of the host-method table, each of which the desktop host knows.
TEST(HostCalls, EveryMethodGoesToItsClassWithItsSignature) {
    Sim sim;
    sim.advance(0.1);
    // Taken after the start, so that host calls made while the game boots cannot shift the indexes
    // compared below.
    const std::size_t mark = sim.mark();
    HostCalls::sendMSG_PlayVedio();
    HostCalls::sendMSG_PlayVideo();
    HostCalls::sendMSG_ColoseAPPDialog();
    HostCalls::sendMSG_MoreAPPClick();
    // The default options leave the network off; the next test turns it on for the other answer.
    EXPECT_FALSE(HostCalls::isNetWorkOk());
    HostCalls::sendMSG_UmengAnalytics("x", 7);
    // The host sees other names than these methods have: this one arrives as
    // sendMSG_getTheLevelsOfApp, the next as sendMSG_openUsercenter.
    TQUserSingleton::getInstance()->jni_getTheLevelsInfoAboutApp();
    TQUserSingleton::getInstance()->jni_openUsercenter();

    const std::string activity = "com/tavimo/english/pantrio/PlumoGameActivity";
    const std::string credits = "com/tavimo/plugin/credits/TQCreditsActivity";
    // Row i is compared with both entry i of kHostMethods and call i made above, so a new host
    // method needs its row, its call and its table entry at the same position.
    const std::vector<std::array<std::string, 3>> expected = {
        {activity, "sendMSG_PlayVedio", "()V"},
        {activity, "sendMSG_PlayVideo", "()V"},
        {activity, "sendMSG_ColoseAPPDialog", "()V"},
        {activity, "sendMSG_MoreAPPClick", "()V"},
        {activity, "isNetWorkOk", "()Z"},
        {activity, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V"},
        {credits, "sendMSG_getTheLevelsOfApp", "()V"},
        {credits, "sendMSG_openUsercenter", "()V"},
    };
    const auto calls = sim.eventsSince(mark, "host");
    // This check and the next stop the test on a mismatch, since the loop indexes both lists up to
    // expected.size().
    ASSERT_EQ(calls.size(), expected.size());
    ASSERT_EQ(std::size(kHostMethods), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kHostMethods[i].cls, expected[i][0]);
        EXPECT_EQ(kHostMethods[i].method, expected[i][1]);
        EXPECT_EQ(kHostMethods[i].sig, expected[i][2]);
        EXPECT_EQ(calls[i].str("class"), expected[i][0]);
        EXPECT_EQ(calls[i].str("method"), expected[i][1]);
        EXPECT_EQ(calls[i].str("sig"), expected[i][2]);
        EXPECT_TRUE(calls[i].boolean("found")) << calls[i];
    }
    // A call to a method the host lacks leaves a log line, as the missing-method test below shows,
    // so the log must stay empty here.
    EXPECT_TRUE(sim.logs(mark).empty());
}

TEST(HostCalls, NetworkCheckAnswersWhatTheHostSays) {
    sim::Options options = Sim::defaultOptions();
    options.network = true;
    Sim sim(options);
    EXPECT_TRUE(HostCalls::isNetWorkOk());
}

TEST(HostCalls, AnalyticsTypes) {
    Sim sim;
    sim.advance(0.1);
    const std::size_t mark = sim.mark();
    TQUmeng::event("BuyToysLayer");
    TQUmeng::beginLogPageView("BuyToysLayer");
    TQUmeng::endLogPageView("BuyToysLayer");
    // Each entry is the name and the type sent with it: 0 for an event, 1 for a page's begin, 2
    // for its end.
    EXPECT_EQ(analytics(sim, mark), (Strings{"BuyToysLayer/0", "BuyToysLayer/1", "BuyToysLayer/2"}));
}

TEST(HostCalls, MissingMethodIsLoggedAndTheGameGoesOn) {
    Sim sim;
    sim.advance(0.1);
    const std::size_t mark = sim.mark();
    TQUserSingleton::getInstance()->callJavaStaticVoidMathod_UserPlugin("sendMSG_noSuchThing");
    EXPECT_EQ(hostCalls(sim, mark), Strings{"!sendMSG_noSuchThing()"});
    EXPECT_EQ(sim.logs(mark), Strings{"jni:此方法不存在"});

    sim.tap(1115, 255);  // the menu still answers
    // The list from this mark still starts with the failed call, so the tap's call is looked for
    // at its end.
    EXPECT_EQ(hostCalls(sim, mark).back(), "sendMSG_PlayVideo()");
}

TEST(HostCalls, UserCentreCallbacksAreLogged) {
    Sim sim;
    sim.advance(0.1);
    const std::size_t mark = sim.mark();
    sim.host("open-level 42");
    sim.advance(0.5);
    EXPECT_EQ(sim.logs(mark), Strings{"jniCallBack_openTheLevel 42"});
    // pendingLevelId is static and outlives this simulator: a value left here could reach a later
    // test.
    EXPECT_EQ(TQUserSingleton::pendingLevelId, 0) << "consumed by the instance";
    EXPECT_TRUE(sceneChanges(sim, mark).empty()) << "only 102 and 103 open a counter";
}

}  // namespace
}  // namespace pantrio::test
