// The counter base: the lion's reactions and their timing, word pictures, the pay button and the
// ways out, on a bare counter that adds nothing of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/counters/base/GameBaseLayer.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/CounterFixture.h"

namespace pantrio::test {
namespace {

// Length of one simulated frame in seconds, the unit of the timing tolerances below.
constexpr double kFrame = 1.0 / 60;

// The using declarations open these two base members to the tests, which call them directly.
class BareCounter : public GameBaseLayer {
public:
    using GameBaseLayer::LionAction;
    using GameBaseLayer::payButtonAction;
    static engine::Scene* scene() { return SceneKit::scene<BareCounter>(); }
    static BareCounter* create() { return SceneKit::create<BareCounter>(); }
    // The base sets up the lion and the back button, so it runs first, and its failure is passed
    // on before anything else is touched.
    bool init() override {
        if (!GameBaseLayer::init()) {
            return false;
        }
        // This number comes back in the bill handed to the checkout, where the paying test expects
        // it as the second argument of expectedBill.
        setCounterKind(4);
        return true;
    }

private:
    // The constructor is private, so SceneKit needs friendship to build the layer from its
    // templates.
    friend class pantrio::SceneKit;
    BareCounter() = default;
};

// Boots a simulator straight into a new BareCounter. A test can pass its own options, for instance
// to choose the random seed.
struct Bare : CounterSim {
    explicit Bare(const sim::Options& options = Sim::defaultOptions())
        : CounterSim([] { return BareCounter::scene(); }, options) {}
    BareCounter& base() const { return the<BareCounter>(); }
    std::string lionFrame() {
        // Word pictures share z 1001 with the lion but carry tag 999, so the tag is needed to tell
        // them apart. With no lion in the tree the result is an empty name.
        const auto lion = childrenWhere([](const NodeView& n) { return n.z() == 1001 && n.tag() == -1; });
        return lion.empty() ? "" : lion.front().frame().value_or("");
    }
    // The lion's frame every frame for a while: the distinct frames in order, each with the time it
    // came on screen.
    std::vector<std::pair<std::string, double>> lionFrames(double seconds) {
        std::vector<std::pair<std::string, double>> out;
        // The small slack keeps rounding in the summed time from adding one more frame at the end.
        const double end = sim.now() + seconds - 1e-6;
        while (sim.now() < end) {
            sim.frames(1);
            const std::string frame = lionFrame();
            // Compared with the last entry alone, so a frame that returns later is listed again.
            // The idle frames, for example, appear once for every idle in the window.
            if (out.empty() || out.back().first != frame) {
                out.emplace_back(frame, sim.now());
            }
        }
        return out;
    }
};

std::vector<std::string> namesOf(const std::vector<std::pair<std::string, double>>& frames) {
    std::vector<std::string> out;
    for (const auto& [name, at] : frames) {
        out.push_back(name);
    }
    return out;
}

// What a lion animation should show: the numbered frames from 1 to `count`, then the rest frame.
// At 0.1 s each, a count of 13 means 14 frames and 1.4 s.
std::vector<std::string> sequence(const std::string& base, int count) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n) {
        out.push_back(base + std::to_string(n) + ".png");
    }
    out.emplace_back("s92LionWait_.png");
    return out;
}

TEST(CounterBase, LaysOutTheLionAndTheBackButton) {
    Bare c;
    // Filtering by z alone is enough here, since no word picture has been added yet.
    const auto lion = c.childrenWhere([](const NodeView& n) { return n.z() == 1001; });
    ASSERT_EQ(lion.size(), 1u);
    EXPECT_EQ(lion[0].frame(), "s92LionWait_.png");
    EXPECT_EQ(lion[0].pos(), engine::Point(180, 98));
    EXPECT_FLOAT_EQ(lion[0].scaleX(), 0.8f);
    const auto back = c.childrenWhere([](const NodeView& n) { return n.type() == "Menu"; });
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].z(), 1002);
    EXPECT_EQ(back[0].pos(), engine::Point(60, 718));
    ASSERT_EQ(back[0].children().size(), 1u);
    EXPECT_EQ(back[0].children()[0].children().at(0).file(), "pubback.png");
    EXPECT_EQ(c.base().lionState(), GameBaseLayer::kWaiting);
    EXPECT_EQ(c.base().amountToPay(), 0);
}

TEST(CounterBase, TheLionIdlesEveryThreeSecondsWithItsSoundAFifthLater) {
    Bare c;
    const std::size_t mark = c.sim.mark();
    // The window takes in the idles starting at 3 s and 6 s with their sounds at 3.2 s and 6.2 s,
    // and closes before a third at 9 s.
    const auto frames = c.lionFrames(7.5);
    // Guards the iterator range below, which reaches twelve entries into the list.
    ASSERT_GE(frames.size(), 12u);
    // The first idle: 3.0 s after the set-up, the ten frames and the rest frame, 1.1 s in all.
    const std::vector<std::string> names = namesOf(frames);
    // Entry 0 is the rest frame shown before the first idle. Entries 1 to 10 are the idle frames
    // and entry 11 is the rest frame again.
    const std::vector<std::string> first(names.begin() + 1, names.begin() + 12);
    EXPECT_EQ(first, sequence("s92LionWait", 10));
    EXPECT_NEAR(frames[1].second - c.opened, 3.0, 2 * kFrame);
    // From the first idle frame to the closing rest frame there are ten steps of 0.1 s. The rest
    // frame's own 0.1 s makes up the full 1.1 s.
    EXPECT_NEAR(frames[11].second - frames[1].second, 1.0, kFrame + 1e-3);

    const auto sounds = c.sim.eventsSince(mark, "effect");
    ASSERT_EQ(sounds.size(), 2u) << c.sim.traceText();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i].str("file"), "publionradom.wav");
        // Expected at 3.2 s for the first sound and 6.2 s for the second, each within two frames.
        EXPECT_NEAR(sounds[i].t() - c.opened, 3.2 + 3.0 * static_cast<double>(i), 2 * kFrame);
    }
}

TEST(CounterBase, AReactionCutsTheRunningOneAndEndsInTheWaitingState) {
    // `react` is a pointer to a member function, so one loop can drive both reactions. `length`
    // covers the numbered frames and the rest frame: 10 + 1 for happy and 13 + 1 for angry, at 0.1
    // s each.
    struct Case {
        const char* name;
        void (GameBaseLayer::*react)();
        int state;
        const char* base;
        int count;
        double length;
        std::set<std::string> sounds;
    };
    const Case cases[] = {
        {"happy",
         &GameBaseLayer::lionHappyAction,
         GameBaseLayer::kHappy,
         "s92LionYes",
         10,
         1.1,
         {"publionhappy1.mp3", "publionhappy2.mp3", "publionhappy3.mp3"}},
        {"angry",
         &GameBaseLayer::lionAngryAction,
         GameBaseLayer::kAngry,
         "s92LionNo",
         13,
         1.4,
         {"publionsad.mp3", "publionsad1.mp3", "publionsad2.mp3"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bare c;
        c.advance(3.1);  // the idle animation runs; its sound is still to come
        ASSERT_EQ(c.lionFrame().rfind("s92LionWait", 0), 0u);
        const std::size_t mark = c.sim.mark();
        (c.base().*k.react)();
        EXPECT_EQ(c.base().lionState(), k.state);
        // The extra 0.05 s carries the run past its last frame, so the return to the waiting state
        // has happened by the check below.
        const auto frames = c.lionFrames(k.length + 0.05);
        EXPECT_EQ(namesOf(frames), sequence(k.base, k.count));
        EXPECT_EQ(c.base().lionState(), GameBaseLayer::kWaiting);

        // One sound of the reaction's three; the idle's delayed sound still plays.
        const auto played = effects(c.sim, mark);
        // The reaction's sound comes at once and the idle's at 3.2 s, 0.1 s after the reaction
        // started. The next idle sound, at 6.2 s, lies outside the window, so two is exact.
        ASSERT_EQ(played.size(), 2u);
        // Which of the three plays depends on the random number, so membership is checked and not
        // a fixed name.
        EXPECT_TRUE(k.sounds.count(played[0])) << played[0];
        EXPECT_EQ(played[1], "publionradom.wav");
    }
}

TEST(CounterBase, TheReactionSoundIsOneOfThreeByTheRandomNumber) {
    std::set<std::string> heard;
    // Every seed gets a fresh simulator and must produce exactly one sound. The names are gathered
    // over all twelve runs, and together they must make up the full set of three.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        sim::Options options = Sim::defaultOptions();
        options.seed = seed;
        Bare c(options);
        const std::size_t mark = c.sim.mark();
        c.base().lionHappyAction();
        const auto played = effects(c.sim, mark);
        ASSERT_EQ(played.size(), 1u);
        heard.insert(played[0]);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"publionhappy1.mp3", "publionhappy2.mp3", "publionhappy3.mp3"}));
}

TEST(CounterBase, TwoWordPicturesEachLeaveOnTheirOwnTimerTheFirstRestingTheLion) {
    Bare c;
    c.base().lionSpeakAction("s92tomato.png", {300, 400});
    EXPECT_EQ(c.base().lionState(), GameBaseLayer::kSpeaking);
    // The words are put up one second apart, so their 4 s timers end at 4 s and 5 s, counted from
    // the first call.
    c.advance(1.0);
    c.base().lionSpeakAction("s92onion.png", {500, 400});
    auto words = c.childrenWhere([](const NodeView& n) { return n.tag() == 999; });
    // Stops here if a word is absent, because both entries are indexed below. They come in the
    // order in which they were added.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].frame(), "s92tomato.png");
    EXPECT_EQ(words[0].pos(), engine::Point(300, 400));
    EXPECT_EQ(words[0].z(), 1001);
    EXPECT_EQ(words[1].frame(), "s92onion.png");

    c.advance(3.05);  // the first word's 4 s are up, the second speaking animation still runs
    words = c.childrenWhere([](const NodeView& n) { return n.tag() == 999; });
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].frame(), "s92onion.png");
    // At 4.05 s the first word's timer has put the lion back to rest, in frame and in state,
    // although the second word is still up.
    EXPECT_EQ(c.lionFrame(), "s92LionWait_.png");
    EXPECT_EQ(c.base().lionState(), GameBaseLayer::kWaiting);
    c.advance(0.5);
    EXPECT_EQ(c.lionFrame(), "s92LionWait_.png") << "the cut animation does not come back";

    // Brings the time to 5.05 s, just past the second word's own end, which the first word's
    // removal must not have changed.
    c.advance(0.5);
    EXPECT_TRUE(c.childrenWhere([](const NodeView& n) { return n.tag() == 999; }).empty());
}

TEST(CounterBase, TheEnoughSentenceIsAPictureFileAndStaysTwoSeconds) {
    Bare c;
    c.base().lionSpeakAction(GameBaseLayer::kEnoughSentence, {230, 300});
    // The constant selects a picture loaded from its own file, so the view is asked for file(),
    // while the ordinary words above are checked by atlas frame.
    const auto sentence = c.childByTag(999);
    ASSERT_TRUE(sentence);
    EXPECT_EQ(sentence->file(), "PuSent_its enough.png");
    c.advance(1.9);
    EXPECT_TRUE(c.childByTag(999));
    // rfind with position 0 tests for a prefix: the lion must still be on some frame of the
    // speaking animation at 1.9 s.
    EXPECT_EQ(c.lionFrame().rfind("s92LionSay", 0), 0u);
    c.advance(0.15);
    EXPECT_FALSE(c.childByTag(999));
    // The 2.4 s speaking animation is cut short.
    EXPECT_EQ(c.lionFrame(), "s92LionWait_.png");
    EXPECT_EQ(c.base().lionState(), GameBaseLayer::kWaiting);
    // No lookup may have been reported as missing, which would happen if the sentence were asked
    // for as an atlas frame that does not exist.
    EXPECT_TRUE(c.sim.events("missing").empty()) << c.sim.traceText();
}

TEST(CounterBase, LionActionPlaysTheSequenceThenTheRestFrame) {
    Bare c;
    // Puts the lion in the happy state first, so that the waiting state at the end is a real
    // change.
    c.base().lionHappyAction();
    c.advance(0.05);
    // Cuts the happy animation before its own ending can restore the waiting state. The LionAction
    // call below is then what has to restore it.
    c.base().lion()->stopAllActions();
    c.base().LionAction("s92LionNo", 2, c.base().lion(), false, 0, 0.1f);
    // Two frames and the rest frame take 0.3 s, and the window runs 0.05 s longer so the ending is
    // included.
    EXPECT_EQ(namesOf(c.lionFrames(0.35)),
              (std::vector<std::string>{"s92LionNo1.png", "s92LionNo2.png", "s92LionWait_.png"}));
    EXPECT_EQ(c.base().lionState(), GameBaseLayer::kWaiting);
}

TEST(CounterBase, ThePayButtonPopsUpPulsesAndGoes) {
    Bare c;
    EXPECT_FALSE(c.base().isHavePayBtn());
    const std::size_t mark = c.sim.mark();
    c.base().addPayButton();
    EXPECT_TRUE(c.base().isHavePayBtn());
    EXPECT_EQ(effects(c.sim, mark), (std::vector<std::string>{"pubpopout.wav"}));
    // Looks the button up anew at each call, so every step below reads the scale at its own
    // moment.
    auto item = [&c] { return c.childByTag(998)->children().at(0); };
    const auto menu = c.childByTag(998);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->z(), 99);
    EXPECT_EQ(menu->pos(), engine::Point(1012, 69));
    EXPECT_EQ(item().children().at(0).file(), "s92Button1.png");
    // The button starts at nothing and grows, which is why the first step below already expects
    // 1.2.
    EXPECT_FLOAT_EQ(item().scaleX(), 0);

    struct Step {
        double at;  // seconds after the call
        float scale;
    };
    double now = 0;
    // The pop overshoots to 1.2 at 0.5 s and settles at 1.0 by 0.7 s. Then one pulse of 0.8 s goes
    // through 1.1, 1.0, 0.9 and back to 1.0 at 1.5 s. The last step, at 1.7 s, shows the next
    // pulse rising again.
    for (const Step s : {Step{0.5, 1.2f}, Step{0.7, 1.0f}, Step{0.9, 1.1f}, Step{1.1, 1.0f}, Step{1.3, 0.9f},
                         Step{1.5, 1.0f}, Step{1.7, 1.1f}}) {
        // Step times count from the call, so the clock moves by the difference: from 0.5 to 0.7 it
        // advances 0.2 s.
        c.advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(item().scaleX(), s.scale, 0.02) << "at " << s.at;
    }
    c.base().removePayButton();
    EXPECT_FALSE(c.base().isHavePayBtn());
}

TEST(CounterBase, PayingFadesThroughWhiteIntoTheCheckoutWithTheBillAsItStandsAtTheClick) {
    Bare c;
    c.base().setAmountToPay(3);
    c.base().addPayButton();
    // The pop is over after 0.7 s, so by now the button has its size and can be hit by the tap.
    c.advance(1.0);
    // Changed after the button was made. A bill fixed at that time would still say 3.
    c.base().setAmountToPay(7);
    const std::size_t mark = c.sim.mark();
    c.tap({1012, 69});
    EXPECT_EQ(effects(c.sim, mark), (std::vector<std::string>{"pubclickBig.wav"}));
    const auto change = c.sim.lastEvent("scene");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->str("layer"), "CheckoutPageLayer");
    EXPECT_EQ(change->str("transition"), "fade");
    EXPECT_EQ(asNumber((*change)["duration"]), 0.5);
    EXPECT_EQ(asNumber((*change)["color"][0]), 255);
    EXPECT_EQ(asNumber((*change)["color"][1]), 255);
    EXPECT_EQ(asNumber((*change)["color"][2]), 255);
    // The amount at the click is 7, and 4 is the counter kind set in BareCounter::init.
    EXPECT_EQ(checkoutBill(c.sim, mark), expectedBill(7, 4));
}

TEST(CounterBase, TheBackButtonAndTheBackKeyLeaveForTheChooser) {
    // Both ways out run through the same checks, each on a new counter because leaving replaces
    // the scene.
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        Bare c;
        const std::size_t mark = c.sim.mark();
        key ? c.sim.back() : c.tap({60, 718});
        std::vector<std::string> order;
        // Host events are left out, so the comparison covers what the game itself does on the way
        // out.
        for (const Event& e : c.sim.eventsSince(mark, "", [](const Event& e) { return e.ev() != "host"; })) {
            // Flattens an event into one string, its name followed by whichever of file, op and
            // layer it has, as in "scene replace NewChooseLayer".
            order.push_back(e.ev() + (e.has("file") ? " " + e.str("file") : "") +
                            (e.has("op") ? " " + e.str("op") : "") +
                            (e.has("layer") ? " " + e.str("layer") : ""));
        }
        // The order matters as well as the contents: the effects are stopped before the click
        // sound starts, since a stop after it would cut the click off.
        EXPECT_EQ(order, (std::vector<std::string>{"effects-stop", "effect pubclick.mp3", "music stop",
                                                   "scene replace NewChooseLayer"}));
        const auto change = c.sim.lastEvent("scene");
        EXPECT_EQ(asNumber((*change)["duration"]), 0.5);
        // The fade to the chooser has its own colour, with a red part of 252, unlike the pure
        // white on the way to the checkout.
        EXPECT_EQ(asNumber((*change)["color"][0]), 252);
    }
}

TEST(CounterBase, SyncPayButtonShowsTheButtonAboveZeroWithTheAmountAndTakesItAwayAtZero) {
    Bare c;
    std::size_t mark = c.sim.mark();
    // Zero with no button present must do nothing, as a counter with an empty bill calls it this
    // way.
    c.base().syncPayButton(0);
    EXPECT_FALSE(c.base().isHavePayBtn());
    c.base().syncPayButton(2);
    c.base().syncPayButton(3);  // every frame: no second button, no second pop
    EXPECT_EQ(effects(c.sim, mark), (std::vector<std::string>{"pubpopout.wav"}));
    EXPECT_EQ(c.childrenWhere([](const NodeView& n) { return n.tag() == 998; }).size(), 1u);
    // The amount follows the latest call even when the button is already there.
    EXPECT_EQ(c.base().amountToPay(), 3);
    c.base().syncPayButton(0);
    EXPECT_FALSE(c.base().isHavePayBtn());
    EXPECT_EQ(c.base().amountToPay(), 0);
    // A new mark, so the sound of the first pop is not counted with the second.
    mark = c.sim.mark();
    c.base().syncPayButton(5);
    EXPECT_TRUE(c.base().isHavePayBtn());
    EXPECT_EQ(effects(c.sim, mark), (std::vector<std::string>{"pubpopout.wav"})) << "pops up again";
}

TEST(CounterBase, APulseWithACountStopsAfterItsRounds) {
    Bare c;
    // A sprite without a picture is enough, since the pulse changes nothing but the scale.
    engine::Sprite* button = engine::Sprite::create();
    c.base().addChild(button);
    BareCounter::payButtonAction(button, 2);
    // Checked at 0.2 s and 0.6 s, the high and the low point of the first round. The final wait
    // brings the total to 1.6 s, where both rounds are over.
    c.advance(0.2);
    EXPECT_NEAR(button->scaleX(), 1.1f, 0.02);
    c.advance(0.4);
    EXPECT_NEAR(button->scaleX(), 0.9f, 0.02);
    c.advance(1.0);  // two rounds of 0.8 s
    EXPECT_FLOAT_EQ(button->scaleX(), 1.0f);
    EXPECT_EQ(button->runningActionCount(), 0u);
}

TEST(CounterBase, TheEnoughLineIsTheSentenceAtThePointWithItsSound) {
    Bare c;
    const std::size_t mark = c.sim.mark();
    c.base().lionSayEnough({230, 280});
    EXPECT_EQ(effects(c.sim, mark), (std::vector<std::string>{"pubenough.mp3"}));
    const auto sentence = c.childByTag(999);
    ASSERT_TRUE(sentence);
    EXPECT_EQ(sentence->file(), "PuSent_its enough.png");
    EXPECT_EQ(sentence->pos(), engine::Point(230, 280));
    EXPECT_EQ(c.base().lionState(), GameBaseLayer::kSpeaking);
    // The sentence's 2 s are up, so the picture has to be gone, just as when lionSpeakAction is
    // called directly.
    c.advance(2.05);
    EXPECT_FALSE(c.childByTag(999));
}

// A counter that begins a page view in its set-up and has no code of its own to end it, so the end
// seen in the test has to come from the base.
class PagedCounter : public GameBaseLayer {
public:
    static engine::Scene* scene() { return SceneKit::scene<PagedCounter>(); }
    static PagedCounter* create() { return SceneKit::create<PagedCounter>(); }
    bool init() override {
        if (!GameBaseLayer::init()) {
            return false;
        }
        beginPageView("PagedCounter");
        return true;
    }

private:
    friend class pantrio::SceneKit;
    PagedCounter() = default;
};

TEST(CounterBase, ThePageViewBeginsInTheSetUpAndEndsWithTheLayer) {
    CounterSim c([] { return PagedCounter::scene(); });
    // Other pages report to the same log, so the calls are narrowed to this counter's by their
    // prefix.
    auto pageOf = [](const std::vector<std::string>& calls) {
        std::vector<std::string> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [](const std::string& call) { return call.rfind("PagedCounter/", 0) == 0; });
        return out;
    };
    // Read from the start of the run because the begin call falls inside the set-up. The exact
    // match also shows that the page has not ended yet.
    EXPECT_EQ(pageOf(analytics(c.sim, 0)), (std::vector<std::string>{"PagedCounter/1"}));
    const std::size_t mark = c.sim.mark();
    c.sim.back();
    // Longer than the 0.5 s fade to the chooser, so the old layer has been released by the time
    // the log is read.
    c.sim.advance(1.0);
    EXPECT_EQ(pageOf(analytics(c.sim, mark)), (std::vector<std::string>{"PagedCounter/2"}))
        << "with the layer";
}

TEST(CounterBase, InitActionPlaysTheToolkitsFrameSequence) {
    Bare c;
    engine::Sprite* node = engine::Sprite::createWithFrameName("s92LionWait_.png");
    c.base().addChild(node);
    c.base().init_Action("s92LionNo", 3, node, false, 1, 0.1f);
    std::vector<std::string> seen;
    // At 60 frames a second 24 steps are 0.4 s, longer than the 0.3 s the three frames take, so
    // anything shown after them would be caught.
    for (int i = 0; i < 24; ++i) {
        c.sim.frames(1);
        if (seen.empty() || seen.back() != node->frameName()) {
            seen.push_back(node->frameName());
        }
    }
    // Reversed, the run ends on frame 1 and stays there. Unlike LionAction, it adds no rest frame.
    // The frame the sprite was created with is absent because the first reading comes after one
    // step, when frame 3 is already up.
    EXPECT_EQ(seen, (std::vector<std::string>{"s92LionNo3.png", "s92LionNo2.png", "s92LionNo1.png"}));
}

}  // namespace
}  // namespace pantrio::test
