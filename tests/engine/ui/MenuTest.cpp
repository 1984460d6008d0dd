/*
 * Drives a menu holding one picture button with simulated touches and checks when the button's
 * callback runs. The touch helpers only queue events; a step runs the frame that delivers them, so
 * a test must step before it looks at the result. The callback and the watcher layers write into
 * one shared journal, whose order shows which handler a touch reached first and which it never
 * reached.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

using engine::Menu;
using engine::MenuItemImage;
using engine::Point;
using Log = std::vector<std::string>;

// A button of 100 x 40 at (1012, 69) in a menu at the origin: it covers (962..1062, 49..89).
class MenuTest : public enginetest::EngineTest {
protected:
    MenuTest() {
        writePicture("s92Button1.png", 100, 40);
        writePicture("s92Button2.png", 100, 40);
        scene_ = runScene();
        button_ = MenuItemImage::create("s92Button1.png", "s92Button2.png",
                                        [this](engine::Ref*) { journal.push_back("pay"); });
        button_->setPosition(1012, 69);
        menu_ = Menu::create({button_});
        // A menu left at its default place, (640, 384), would carry the button's centre to (1652,
        // 453), away from the touches below.
        menu_->setPosition(0, 0);
        scene_->addChild(menu_, 99);
    }

    void down(Point p) { engine().touches().queueBegan(1, p); }
    void move(Point p) { engine().touches().queueMoved(1, p); }
    void up(Point p) { engine().touches().queueEnded(1, p); }
    void step() { frames(1); }
    // Checks both pictures, so false alone does not prove that the normal one is showing.
    bool pressedLooks() const {
        return button_->selectedImage()->isVisible() && !button_->normalImage()->isVisible();
    }

    engine::Scene* scene_ = nullptr;
    MenuItemImage* button_ = nullptr;
    Menu* menu_ = nullptr;
};

TEST_F(MenuTest, AnItemActivatesWhenTheFingerLiftsInsideItNotBefore) {
    down({1000, 60});
    step();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(button_->isSelected());
    EXPECT_TRUE(pressedLooks());
    // No move is sent first: the lift brings its own point, still within 962..1062 and 49..89.
    up({1050, 80});
    step();
    EXPECT_EQ(journal, (Log{"pay"}));
    EXPECT_FALSE(button_->isSelected());
    EXPECT_FALSE(pressedLooks());
}

TEST_F(MenuTest, LeavingTheItemBeforeLiftingDoesNotActivateComingBackDoes) {
    down({1000, 60});
    // x = 900 is left of the button's edge at 962; the whole touch plays out in one frame.
    move({900, 60});
    up({900, 60});
    step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(button_->isSelected());

    down({1000, 60});
    move({900, 60});
    move({1010, 70});
    up({1010, 70});
    step();
    EXPECT_EQ(journal, (Log{"pay"}));
}

// A full-screen layer at the game's first priority that never swallows, and one after the menu.
class Watcher : public engine::Layer {
public:
    Watcher(std::string name, int priority, Log* log)
        : name_(std::move(name)), priority_(priority), log_(log) {}
    void registerWithTouchDispatcher() override {
        engine::Engine::current()->touches().addTargetedHandler(this, priority_, false);
    }
    // Claims the touch, yet as the handler is registered without swallowing, later handlers still
    // get it.
    bool onTouchBegan(engine::Touch*) override {
        log_->push_back(name_);
        return true;
    }

private:
    std::string name_;
    int priority_;
    Log* log_;
};

TEST_F(MenuTest, TheMenuSwallowsOnlyTouchesThatHitAnItem) {
    for (auto [name, priority] :
         {std::pair{"game", engine::TouchDispatcher::kFirstPriority}, std::pair{"behind", 0}}) {
        auto* w =
            engine::autoreleased(new Watcher(name, priority, &journal), [](Watcher* l) { return l->init(); });
        w->setTouchEnabled(true);
        scene_->addChild(w);
    }
    down({1000, 60});
    up({1000, 60});
    down({100, 100});  // misses the button
    up({100, 100});
    step();
    // The first tap ends at the menu, so "behind" stays silent; the second misses the button and
    // passes through to it.
    EXPECT_EQ(journal, (Log{"game", "pay", "game", "behind"}));
}

TEST_F(MenuTest, DisabledItemsAndHiddenMenusTakeNoTouches) {
    button_->setEnabled(false);
    down({1000, 60});
    up({1000, 60});
    step();
    // Enabled again so that the hidden scene alone has to stop the next tap.
    button_->setEnabled(true);
    scene_->setVisible(false);  // hidden through an ancestor
    down({1000, 60});
    up({1000, 60});
    step();
    EXPECT_TRUE(journal.empty());
    scene_->setVisible(true);
    menu_->setEnabled(false);
    down({1000, 60});
    up({1000, 60});
    step();
    EXPECT_TRUE(journal.empty());
}

// A menu shrunk to nothing (as at the start of a pop-in) covers no point of the screen: a tap where
// its item would be unscaled, or on the point it shrank to, finds no item.
TEST_F(MenuTest, AMenuSquashedFlatTakesNoTouches) {
    const std::vector<std::function<void()>> squashes = {
        [this] { menu_->setScale(0); }, [this] { scene_->setScaleY(0); },  // through an ancestor
    };
    for (const auto& squash : squashes) {
        squash();
        for (Point p : {Point(1000, 60), Point(640, 384)}) {
            down(p);
            up(p);
            step();
        }
        // Undoes both squashes whichever one ran, so the second round tests the flattened ancestor
        // alone.
        menu_->setScale(1);
        scene_->setScaleY(1);
    }
    EXPECT_TRUE(journal.empty());
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    button_->setCallback([this](engine::Ref* sender) {
        EXPECT_EQ(sender, button_);
        journal.push_back("leave");
        // The menu goes while its own touch is still being delivered; the counts below show that
        // its touch handler went with it.
        menu_->removeFromParent();
    });
    down({1000, 60});
    up({1000, 60});
    step();
    EXPECT_EQ(journal, (Log{"leave"}));
    EXPECT_EQ(scene_->childCount(), 0u);
    EXPECT_EQ(engine().touches().handlerCount(), 0u);
}

TEST_F(MenuTest, ItemsAreSizedByTheirNormalPictureAndSitInTheMiddleOfADefaultMenu) {
    EXPECT_EQ(button_->contentSize(), (engine::Size{100, 40}));
    // The position is the button's centre: 1012 - 50 = 962 and 69 - 20 = 49.
    EXPECT_EQ(button_->rect(), (engine::Rect{962, 49, 100, 40}));
    Menu* centred = Menu::create();
    EXPECT_EQ(centred->position(), (Point{640, 384}));
    EXPECT_EQ(centred->convertToWorldSpace({0, 0}), (Point{640, 384}));
}

}  // namespace
