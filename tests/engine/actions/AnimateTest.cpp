#include <string>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/actions/ActionFixture.h"

namespace engine::test {
namespace {

class AnimateTest : public ActionTest {
protected:
    // Frames named "1", "2", ... (no texture needed: only the display frame is watched).
    std::vector<SpriteFrame*> makeFrames(int count) {
        std::vector<SpriteFrame*> frames;
        for (int i = 1; i <= count; ++i) {
            SpriteFrame* frame = SpriteFrame::create(nullptr, Rect(0, 0, 10, 10));
            frame->setName(std::to_string(i));
            frames.push_back(frame);
        }
        return frames;
    }

    // The name of the frame on screen after each of the next `count` frames.
    std::vector<std::string> watch(const Sprite* sprite, int count) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            frames(1);
            const SpriteFrame* frame = sprite->displayFrame();
            shown.push_back(frame != nullptr ? frame->name() : "-");
        }
        return shown;
    }

    static std::vector<std::string> repeated(std::initializer_list<std::pair<const char*, int>> runs) {
        std::vector<std::string> out;
        for (const auto& [name, times] : runs) {
            out.insert(out.end(), static_cast<std::size_t>(times), name);
        }
        return out;
    }
};

// Frame i is on screen from i x 0.1 s: frame 2 appears on the 6th engine frame, frame 3 on the 12th,
// and the animation ends on the 18th (0.3 s) with frame 3 still showing.
TEST_F(AnimateTest, ThreeFramesAtATenthSwitchOnTheExactFrames) {
    Sprite* sprite = Sprite::create();
    run(sprite, Animate::create(Animation::create(makeFrames(3), 0.1f)));
    EXPECT_EQ(watch(sprite, 17), repeated({{"1", 5}, {"2", 6}, {"3", 6}}));
    EXPECT_EQ(actions().runningActionCount(sprite), 1u);
    EXPECT_EQ(watch(sprite, 3), repeated({{"3", 3}}));
    EXPECT_EQ(actions().runningActionCount(sprite), 0u);
}

TEST_F(AnimateTest, ForeverRestartsAtFrameOneOnThePeriod) {
    Sprite* sprite = Sprite::create();
    Animation* animation = Animation::create(makeFrames(3), 0.1f);
    run(sprite, RepeatForever::create(Sequence::create({Animate::create(animation)})));
    const auto round = repeated({{"1", 6}, {"2", 6}, {"3", 6}});
    std::vector<std::string> expected = repeated({{"1", 5}, {"2", 6}, {"3", 6}});
    for (int i = 0; i < 99; ++i) {
        expected.insert(expected.end(), round.begin(), round.end());
    }
    EXPECT_EQ(watch(sprite, 17 + 99 * 18), expected);
}

TEST_F(AnimateTest, LoopsAndMissingFramesKeepTheirTime) {
    Sprite* sprite = Sprite::create();
    std::vector<SpriteFrame*> frames = makeFrames(3);
    frames[1] = nullptr;  // a frame that was not found: frame 1 stays for its slot
    Animation* animation = Animation::create(frames, 0.05f, 2);
    EXPECT_NEAR(animation->duration(), 0.3, 1e-6);
    std::vector<int> doneAt;
    run(sprite,
        Sequence::create({Animate::create(animation), CallFunc::create([&] { doneAt.push_back(frame_); })}));
    EXPECT_EQ(watch(sprite, 18), repeated({{"1", 2}, {"1", 3}, {"3", 3}, {"1", 3}, {"1", 3}, {"3", 4}}));
    EXPECT_EQ(doneAt, std::vector<int>{18});
}

// One Animate run again on other targets: each run changes only the node it runs on, and a node
// that is not a sprite is left alone (the sprite of an earlier run does not come back).
TEST_F(AnimateTest, ARunAgainFollowsItsNewTarget) {
    Sprite* first = Sprite::create();
    Sprite* second = Sprite::create();
    Node* plain = Node::create();
    Animate* animate = Animate::create(Animation::create(makeFrames(3), 0.1f));
    animate->retain();
    run(first, animate);
    EXPECT_EQ(watch(first, 6), repeated({{"1", 5}, {"2", 1}}));
    actions().removeAllActionsFromTarget(first);

    run(plain, animate);
    EXPECT_EQ(watch(first, 12), repeated({{"2", 12}}));
    actions().removeAllActionsFromTarget(plain);

    run(second, animate);
    EXPECT_EQ(watch(second, 12), repeated({{"1", 5}, {"2", 6}, {"3", 1}}));
    EXPECT_EQ(first->displayFrame()->name(), "2");
    actions().removeAllActionsFromTarget(second);
    animate->release();
}

}  // namespace
}  // namespace engine::test
