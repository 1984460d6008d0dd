/*
 * Checks how static host calls travel through a bridge: it asks its backend whether the class,
 * method and signature are known and the arguments fit, writes a trace line either way, and
 * returns the outcome. The fixture owns the trace and a list of accepted calls, which the desktop
 * host fills through a callback. A test can therefore compare three views of one call: the
 * returned value, the traced line and the recorded text. Bridges are locals of the tests, so they
 * die before the fixture members they use.
 */
#include "engine/jni/HostBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/jni/DesktopHost.h"
#include "engine/trace/Trace.h"

namespace {

using engine::DesktopHost;
using engine::HostArg;
using engine::HostBridge;

constexpr const char* kGame = "com/tavimo/english/pantrio/PlumoGameActivity";
constexpr const char* kCredits = "com/tavimo/plugin/credits/TQCreditsActivity";

// A host with a few methods of two classes, as a game would give it.
constexpr engine::HostMethod kMethods[] = {
    {kGame, "sendMSG_PlayVedio", "()V"},
    {kGame, "sendMSG_PlayVideo", "()V"},
    {kGame, "isNetWorkOk", "()Z"},
    {kGame, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V"},
    {kCredits, "sendMSG_openUsercenter", "()V"},
};

class HostBridgeTest : public ::testing::Test {
protected:
    // Recording has to be on before the first call, because the tests count the trace lines and
    // address them by index.
    HostBridgeTest() { trace.setRecording(true); }

    // A bridge over a desktop host that records the calls it accepts.
    HostBridge desktopBridge(bool networkOk = false) {
        auto host = std::make_unique<DesktopHost>(kMethods, networkOk);
        // The callback captures the fixture, so the host must not outlive it. It runs for accepted
        // calls only, which is why a refused call leaves no entry in the list.
        host->setOnCall([this](const std::string& method, const std::vector<HostArg>& args) {
            std::string line = method;
            for (const HostArg& a : args) {
                std::visit(
                    [&](const auto& v) {
                        // The branch must be chosen at compile time: std::to_string has no
                        // overload for a string, so a plain if would not compile. Text is quoted
                        // to tell it from a number, as in "sendMSG_UmengAnalytics 'BuyToysLayer'
                        // 1".
                        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                            line += " '" + v + "'";
                        } else {
                            line += " " + std::to_string(v);
                        }
                    },
                    a);
            }
            calls.push_back(line);
        });
        return HostBridge(trace, std::move(host));
    }

    engine::Trace trace;
    std::vector<std::string> calls;
};

TEST_F(HostBridgeTest, EveryCallIsTracedWithItsArgumentsAndWhetherItWasFound) {
    HostBridge bridge = desktopBridge();
    EXPECT_TRUE(bridge.callStaticVoid(kGame, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V",
                                      {std::string("BuyToysLayer"), 1}));
    EXPECT_FALSE(bridge.callStaticVoid(kGame, "sendMSG_Nothing", "()V"));
    ASSERT_EQ(trace.lines().size(), 2u);
    // The whole line is compared, so the order of the fields counts, and so do their JSON types:
    // the text argument is quoted while the integer stands bare.
    EXPECT_EQ(trace.lines()[0],
              R"({"t":0,"ev":"host","class":"com/tavimo/english/pantrio/PlumoGameActivity",)"
              R"("method":"sendMSG_UmengAnalytics","sig":"(Ljava/lang/String;I)V","args":["BuyToysLayer",1],)"
              R"("found":true})");
    EXPECT_EQ(trace.lines()[1],
              R"({"t":0,"ev":"host","class":"com/tavimo/english/pantrio/PlumoGameActivity",)"
              R"("method":"sendMSG_Nothing","sig":"()V","args":[],"found":false})");
    EXPECT_EQ(calls, (std::vector<std::string>{"sendMSG_UmengAnalytics 'BuyToysLayer' 1"}));
}

TEST_F(HostBridgeTest, WithoutABackendNothingIsFound) {
    HostBridge bridge(trace, nullptr);
    EXPECT_FALSE(bridge.callStaticVoid(kGame, "sendMSG_PlayVedio", "()V"));
    // An empty optional means that no method was found, which differs from a method that was found
    // and answered false.
    EXPECT_EQ(bridge.callStaticBool(kGame, "isNetWorkOk", "()Z"), std::nullopt);
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_NE(trace.lines()[1].find(R"("found":false)"), std::string::npos);
}

TEST_F(HostBridgeTest, TheDesktopHostKnowsItsMethodsWithTheirExactSignatures) {
    HostBridge bridge = desktopBridge();
    const struct {
        const char* cls;
        const char* method;
        const char* sig;
        bool found;
    } cases[] = {
        {kGame, "sendMSG_PlayVedio", "()V", true},
        {kGame, "sendMSG_PlayVideo", "()V", true},
        {kCredits, "sendMSG_openUsercenter", "()V", true},
        {kGame, "sendMSG_MoreAPPClick", "()V", false},    // not in its table
        {kCredits, "sendMSG_PlayVedio", "()V", false},    // the other class
        {kGame, "sendMSG_openUsercenter", "()V", false},  // the other class
        {kGame, "sendMSG_PlayVedio", "(I)V", false},      // wrong signature
        {kGame, "sendMSG_CloseAPPDialog", "()V", false},  // the spelling counts
        {kGame, "isNetWorkOk", "()Z", false},             // not a void method
        {"com/tavimo/Other", "sendMSG_PlayVedio", "()V", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bridge.callStaticVoid(c.cls, c.method, c.sig), c.found)
            << c.cls << "." << c.method << c.sig;
    }
    // Only the first three cases are accepted. The other seven must not reach the callback, so the
    // list holds three names in table order.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"sendMSG_PlayVedio", "sendMSG_PlayVideo", "sendMSG_openUsercenter"}));
}

TEST_F(HostBridgeTest, ArgumentsMustFitTheSignature) {
    HostBridge bridge = desktopBridge();
    const char* sig = "(Ljava/lang/String;I)V";
    // The signature asks for a text followed by an int. Count, order and type must all match: a
    // bool is not taken for an int, and a surplus argument is refused rather than dropped.
    const struct {
        const char* what;
        std::vector<HostArg> args;
        bool found;
    } cases[] = {
        {"text and int", {std::string("x"), 2}, true},     {"missing int", {std::string("x")}, false},
        {"swapped", {2, std::string("x")}, false},         {"bool for int", {std::string("x"), true}, false},
        {"one too many", {std::string("x"), 2, 3}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bridge.callStaticVoid(kGame, "sendMSG_UmengAnalytics", sig, c.args), c.found) << c.what;
    }
    EXPECT_FALSE(bridge.callStaticVoid(kGame, "sendMSG_PlayVedio", "()V", {1}));
}

TEST_F(HostBridgeTest, TheNetworkCheckAnswersFromTheFlag) {
    auto host = std::make_unique<DesktopHost>(kMethods, false);
    // The pointer is taken before the move, which leaves the unique_ptr null. It stays valid
    // because the bridge owns the host until the test ends.
    DesktopHost* desktop = host.get();
    HostBridge bridge(trace, std::move(host));
    // An empty optional does not equal false, so this also proves that the method was found.
    EXPECT_EQ(bridge.callStaticBool(kGame, "isNetWorkOk", "()Z"), false);
    desktop->setNetworkOk(true);
    EXPECT_EQ(bridge.callStaticBool(kGame, "isNetWorkOk", "()Z"), true);
    // A void method cannot be asked for a bool, and the right method name under the other class is
    // not found either.
    EXPECT_EQ(bridge.callStaticBool(kGame, "sendMSG_PlayVedio", "()V"), std::nullopt);
    EXPECT_EQ(bridge.callStaticBool(kCredits, "isNetWorkOk", "()Z"), std::nullopt);
}

}  // namespace
