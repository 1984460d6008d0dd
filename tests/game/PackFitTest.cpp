// The asset pack against the places the game gives its pictures, over every scene's settled look:
// no touch target lies under the back button (a tap would pick it and leave the scene), every card
// and button lies inside the design area and clear of the back button, the pictures a scene shows
// whole (a scale, a net) stay inside the design area, and the goods on a scale show above its face in
// every look. One row a scene; a new counter adds its row.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/counters/desserts/DessertData.h"
#include "game/counters/toys_clothes/CounterTable.h"
#include "game/counters/vegetables_fruit/ShelfData.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

constexpr engine::Rect kDesign{0, 0, 1280, 768};
// Half a point of rounding in the dump's numbers.
constexpr float kSlack = 0.5f;

// A visible node with its box in world (design) points.
struct Placed {
    NodeView node;
    engine::Rect box;
};

// Walks the visible tree. A node's box is in its parent's coordinates, which map to the world as its
// position does (`wpos`), scaled by the ancestors' scales (the scenes' containers are not turned).
void place(const NodeView& node, engine::Point scale, std::vector<Placed>& out) {
    if (!node.visible()) {
        return;
    }
    const engine::Rect b = node.box();
    const engine::Point at = node.wpos();
    const engine::Point pos = node.pos();
    out.push_back(
        {node, engine::Rect(at.x + (b.origin.x - pos.x) * scale.x, at.y + (b.origin.y - pos.y) * scale.y,
                            b.size.width * scale.x, b.size.height * scale.y)});
    for (const NodeView& child : node.children()) {
        place(child, {scale.x * node.scaleX(), scale.y * node.scaleY()}, out);
    }
}

std::vector<Placed> placed(Sim& sim) {
    std::vector<Placed> out;
    const Dump dump = sim.dump();
    for (const NodeView& child : dump.scene().children()) {
        place(child, {1, 1}, out);
    }
    return out;
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.origin.x + kSlack < b.origin.x + b.size.width &&
           b.origin.x + kSlack < a.origin.x + a.size.width &&
           a.origin.y + kSlack < b.origin.y + b.size.height &&
           b.origin.y + kSlack < a.origin.y + a.size.height;
}

bool inside(const engine::Rect& r, const engine::Rect& area) {
    return r.origin.x >= area.origin.x - kSlack && r.origin.y >= area.origin.y - kSlack &&
           r.origin.x + r.size.width <= area.origin.x + area.size.width + kSlack &&
           r.origin.y + r.size.height <= area.origin.y + area.size.height + kSlack;
}

std::string describe(const Placed& p) {
    std::ostringstream out;
    out << p.node.describe() << " at [" << p.box.origin.x << ", " << p.box.origin.y << ", "
        << p.box.size.width << " x " << p.box.size.height << "]";
    return out.str();
}

bool showsName(const NodeView& n, std::string_view name) {
    return n.frame().value_or("") == name || n.file().value_or("") == name;
}

bool startsWithFrame(const NodeView& n, std::string_view prefix) {
    return n.frame().value_or("").starts_with(prefix);
}

bool isBackButton(const NodeView& n) {
    return showsName(n, "pubback.png") || showsName(n, "pubmune.png");
}

using Match = std::function<bool(const NodeView&)>;

// What one row asks of a scene.
struct Rules {
    Match touchTarget;  // nodes a touch picks
    Match card;         // cards and buttons
    bool scale = false;
    Match whole = {};  // pictures that show whole: no edge cut off by the screen
};

// The three rules over the scene as it is now; one sentence per broken rule.
std::vector<std::string> brokenRules(Sim& sim, const Rules& rules) {
    std::vector<std::string> faults;
    const std::vector<Placed> nodes = placed(sim);
    std::vector<engine::Rect> backs;
    for (const Placed& p : nodes) {
        if (isBackButton(p.node) && p.node.type() != "Menu") {
            backs.push_back(p.box);
            if (!inside(p.box, kDesign)) {
                faults.push_back("the back button leaves the design area: " + describe(p));
            }
        }
    }
    std::optional<engine::Rect> scaleFace;
    for (const Placed& p : nodes) {
        if (startsWithFrame(p.node, "s92WeighA_") || startsWithFrame(p.node, "s92WeighB_") ||
            startsWithFrame(p.node, "s92WeighC_")) {
            scaleFace = p.box;
        }
    }
    for (const Placed& p : nodes) {
        if (isBackButton(p.node)) {
            continue;
        }
        const bool target = rules.touchTarget && rules.touchTarget(p.node);
        const bool card = rules.card && rules.card(p.node);
        for (const engine::Rect& back : backs) {
            if ((target || card) && overlaps(p.box, back)) {
                faults.push_back("under the back button: " + describe(p));
            }
        }
        if (card && !inside(p.box, kDesign)) {
            faults.push_back("outside the design area: " + describe(p));
        }
        if (rules.whole && rules.whole(p.node) && !inside(p.box, kDesign)) {
            faults.push_back("cut off by the screen's edge: " + describe(p));
        }
        if (rules.scale && scaleFace && p.node.z() == shelf::kScaleItemZ &&
            p.box.origin.y < scaleFace->origin.y + scaleFace->size.height - kSlack) {
            faults.push_back("below the scale's face (its top at " +
                             std::to_string(scaleFace->origin.y + scaleFace->size.height) +
                             "): " + describe(p));
        }
    }
    return faults;
}

// A look of a scene worth checking, reached by `reach` from the look before it.
struct Look {
    const char* name;
    std::function<void(Sim&)> reach;
};

struct SceneFit {
    const char* name;
    Rules rules;
    std::vector<Look> looks;
};

void jump(Sim& sim, const std::string& words, double settle) {
    sim.run("scene " + words + "\nwait " + std::to_string(settle));
}

// ---- the vegetable and fruit counter

bool isShelfItem(const NodeView& n) {
    return n.z() == shelf::kShelfItemZ && shelf::kindOfTag(n.tag()) != 0;
}

bool isCounterCard(const NodeView& n) {
    const int tag = n.tag();
    return (tag >= shelf::kPriceCardTag && tag < shelf::kPriceCardTag + shelf::kCells) ||
           n.z() == shelf::kWordCardZ || (n.type() == "MenuItemImage" && showsName(n, "s92Button1.png"));
}

std::vector<NodeView> goodOnShelf(Sim& sim) {
    return sim.dump().scene().findAll(
        [](const NodeView& n) { return n.z() == shelf::kShelfItemZ && shelf::isGoodTag(n.tag()); });
}

// Touches one good item of each cell in turn (so that each shows its word card) and checks the
// scene while the card shows.
void touchEveryCell(Sim& sim, const Rules& rules) {
    // The cells' x ranges, left and right halves of the stall, top and bottom rows.
    for (int cell = 0; cell < shelf::kCells; ++cell) {
        const float left = cell == 0 || cell == 3 ? 0 : cell == 2 ? 720 : 340;
        const float right = cell == 0 || cell == 3 ? 340 : cell == 2 ? 1060 : 720;
        const float bottom = cell < 3 ? 500 : 254;
        for (const NodeView& item : goodOnShelf(sim)) {
            const engine::Point p = item.wpos();
            if (p.x >= left && p.x < right && p.y >= bottom && p.y < bottom + 246) {
                sim.tap(p.x, p.y);
                sim.advance(0.2);
                EXPECT_TRUE(sim.dump().scene().find([](const NodeView& n) {
                    return n.z() == shelf::kWordCardZ && n.visible();
                })) << "cell "
                    << cell << " shows its word card";
                for (const std::string& fault : brokenRules(sim, rules)) {
                    ADD_FAILURE() << "cell " << cell << "'s word card: " << fault;
                }
                sim.advance(1.2);
                break;
            }
        }
    }
}

int weightOf(Sim& sim) {
    const auto number =
        sim.dump().scene().find([](const NodeView& n) { return startsWithFrame(n, "s92WeighNO_"); });
    return number ? std::stoi(number->frame()->substr(11)) : -1;
}

// Good goods onto the scale until it shows `weight` or more (or none is left to take).
void weighUpTo(Sim& sim, int weight) {
    for (int tries = 0; tries < 20 && weightOf(sim) < weight; ++tries) {
        const std::vector<NodeView> good = goodOnShelf(sim);
        if (good.empty()) {
            return;
        }
        const engine::Point from = good.front().wpos();
        sim.drag(from.x, from.y, 800, 220, 0.3);
        sim.advance(1.2);
    }
}

std::vector<Look> stallLooks(int variant, const Rules& rules) {
    std::vector<Look> looks;
    const std::string name = variant == 1 ? "vegetables" : "fruit";
    // The first visit repeats until the child pays: each one stocks three kinds in other cells.
    for (int visit = 1; visit <= 4; ++visit) {
        looks.push_back({"stocked", [name](Sim& sim) {
                             jump(sim, "chooser", 0.5);
                             jump(sim, name, 11);
                         }});
        looks.push_back({"word cards", [rules](Sim& sim) { touchEveryCell(sim, rules); }});
    }
    looks.push_back({"scale in look B", [](Sim& sim) {
                         weighUpTo(sim, 5);
                         EXPECT_GE(weightOf(sim), 5);
                     }});
    looks.push_back({"scale in look C", [](Sim& sim) {
                         weighUpTo(sim, 10);
                         EXPECT_EQ(weightOf(sim), 10);
                     }});
    return looks;
}

// The scale, in each of its looks, is seen whole.
bool isStallWhole(const NodeView& n) {
    return startsWithFrame(n, "s92Weigh");
}

const Rules kStallRules{isShelfItem, isCounterCard, true, isStallWhole};

// ---- the dessert counter

bool isDessertTarget(const NodeView& n) {
    const int tag = n.tag();
    const bool offer =
        tag >= desserts::kPackingStages.front().firstTag &&
        tag < desserts::kPackingStages.back().firstTag + desserts::kPackingStages.back().count();
    return n.type() == "sSprite" || tag == desserts::kCovers[0].tag || tag == desserts::kCovers[1].tag ||
           offer || tag == desserts::kNextButtonTag;
}

bool isDessertCard(const NodeView& n) {
    const int tag = n.tag();
    // A closed cover, down over its dessert, is on the screen as a whole; an open one swings up.
    const bool closedCover = (tag == desserts::kCovers[0].tag || tag == desserts::kCovers[1].tag) &&
                             n.rot() == 0 && n.pos().y < desserts::kCovers[0].up.y;
    return closedCover || (tag >= desserts::kPriceTagTag && tag < desserts::kPriceTagTag + 8) ||
           showsName(n, "s90001.png") || tag == desserts::kNextButtonTag ||
           (tag == desserts::kBoardTag && n.pos() == desserts::kBoardUp) ||
           (n.type() == "MenuItemImage" && showsName(n, "s92Button1.png"));
}

// A first visit: the shelf, a middle-row and a top-row dessert's word card (the top row's comes down
// as far as the screen's top asks), the packing table, the pay button (the board, gone below the
// screen by then, counts while it is up).
std::vector<Look> dessertLooks() {
    return {
        {"the shelf settled, the covers down", [](Sim& sim) { jump(sim, "desserts", 7.2); }},
        {"a middle-row word card, a cover open",
         [](Sim& sim) {
             sim.tap(300, 700);
             sim.advance(0.6);
             sim.down(258, 523);
             sim.advance(0.3);
         }},
        {"a top-row word card, its dessert grown",
         [](Sim& sim) {
             sim.up(258, 523);
             sim.advance(0.4);
             sim.down(345, 676);
             sim.advance(0.3);
         }},
        {"the packing table with the next button",
         [](Sim& sim) {
             sim.up(345, 676);
             sim.advance(0.4);
             sim.run(
                 "drag 258 523 600 160\ndrag 526 523 600 70\ndrag 794 523 760 160\n"
                 "drag 397 651 760 70\nwait 4\ndrag 424 497 650 110\nwait 0.3");
             EXPECT_TRUE(sim.dump().scene().byTag(desserts::kNextButtonTag));
         }},
        {"the pay button",
         [](Sim& sim) {
             sim.run(
                 "tap 982 615\nwait 0.6\ndrag 424 510 650 110\ntap 982 615\nwait 0.6\n"
                 "drag 356 558 600 120\ntap 982 615\nwait 2");
             EXPECT_TRUE(sim.dump().scene().byTag(998));
         }},
    };
}

// ---- the other landed scenes

bool isDepartment(const NodeView& n) {
    return n.tag() >= 200 && n.tag() <= 205 && n.file().value_or("").starts_with("select/item");
}

bool isChooserCard(const NodeView& n) {
    return startsWithFrame(n, "s91LionPush");
}

bool isCoin(const NodeView& n) {
    return n.tag() >= 31 && n.tag() <= 40 && showsName(n, "s97_Mouny.png");
}

bool isCheckoutCard(const NodeView& n) {
    const int tag = n.tag();
    return (tag == 3 || tag == 11 || tag == 12) && n.opacity() > 0;
}

bool isQuizAnswer(const NodeView& n) {
    return startsWithFrame(n, "s98Img") && n.tag() >= 1 && n.tag() <= 4;
}

bool isQuizCard(const NodeView& n) {
    return startsWithFrame(n, "s116board") || (n.tag() == 0 && showsName(n, "pubmune.png"));
}

bool isMainMenuButton(const NodeView& n) {
    return showsName(n, "biscuitBigbutton.png") || showsName(n, "starBt.png") ||
           showsName(n, "shipinBt.png") || showsName(n, "usercenter/image/jiazhang.png");
}

bool isEntranceCard(const NodeView& n) {
    return showsName(n, "s90Sent.png");
}

// ---- the toy and the clothes counter

bool isToyOrCloth(const NodeView& n) {
    return n.tag() > toys_clothes::kItemTag && n.tag() <= toys_clothes::kItemTag + toys_clothes::kItems &&
           n.z() == toys_clothes::kItemZ;
}

// The price tags and sold-out signs, the word cards and their backs once shown, the list's ticks,
// the badges, the lion's sentence and the pay button. Not the list's silhouettes: the toy list's top
// row rests at (95, 705), where the back button at (60, 718) covers a corner of it whatever its
// size; nothing there takes a touch but the button.
bool isShoppingCard(const NodeView& n) {
    const int tag = n.tag();
    const auto of = [tag](int base) { return tag > base && tag <= base + toys_clothes::kItems; };
    const bool shownCard =
        (of(toys_clothes::kWordCardTag) || of(toys_clothes::kCardBackTag)) && n.opacity() > 0;
    return of(toys_clothes::kPriceTag) || of(toys_clothes::kTickTag) || of(toys_clothes::kBadgeTag) ||
           shownCard || tag == 999 || (n.type() == "MenuItemImage" && showsName(n, "s92Button1.png"));
}

// The listed goods still on the shelf: the ticks not yet shown.
std::vector<NodeView> listedOnShelf(Sim& sim) {
    std::vector<NodeView> out;
    const Dump dump = sim.dump();
    for (int k = 1; k <= toys_clothes::kItems; ++k) {
        const auto tick = dump.scene().byTag(toys_clothes::kTickTag + k);
        const auto good = dump.scene().byTag(toys_clothes::kItemTag + k);
        if (tick && good && tick->opacity() == 0) {
            out.push_back(*good);
        }
    }
    return out;
}

std::vector<Look> shoppingLooks(const std::string& scene, const Rules& rules) {
    return {
        {"the list down", [scene](Sim& sim) { jump(sim, scene, 14.5); }},
        {"a good carried with its word card",
         [rules](Sim& sim) {
             const engine::Point at = listedOnShelf(sim).front().wpos();
             sim.down(at.x, at.y);
             sim.move(at.x - 30, at.y - 60);
             sim.advance(0.3);
             for (const std::string& fault : brokenRules(sim, rules)) {
                 ADD_FAILURE() << "carried: " << fault;
             }
             sim.up(at.x - 30, at.y - 60);
             sim.advance(1.2);
         }},
        {"the list boxed and the pay button",
         [](Sim& sim) {
             for (const NodeView& good : listedOnShelf(sim)) {
                 sim.drag(good.wpos().x, good.wpos().y, 575, 150, 0.3);
                 sim.advance(0.8);
             }
             sim.advance(4);
         }},
        {"the next visit, with its badges",
         [scene](Sim& sim) {
             jump(sim, "chooser", 0.5);
             jump(sim, scene, 13.6);
         }},
    };
}

// ---- the seafood counter

bool isSeaTarget(const NodeView& n) {
    return n.type() == "TQAnimals" || n.type() == "TQCatchTool";
}

bool isSeaCard(const NodeView& n) {
    return showsName(n, "s90001.png") || showsName(n, "s94Sent.png") ||
           showsName(n, "PuSent_its enough.png") ||
           (n.type() == "MenuItemImage" && showsName(n, "s92Button1.png"));
}

// The scale and the net, at home or at rest, are seen whole.
bool isSeaWhole(const NodeView& n) {
    return startsWithFrame(n, "s92Weigh") || n.type() == "TQCatchTool";
}

const Rules kSeaRules{isSeaTarget, isSeaCard, false, isSeaWhole};

// The seafood counter's asset script (tests/assets/scenes/seafood.script), look by look.
std::vector<Look> seafoodLooks() {
    return {
        {"the opening sentence", [](Sim& sim) { jump(sim, "seafood", 1); }},
        {"a crab on the net with its word card",
         [](Sim& sim) {
             sim.run("wait 3.1167\ntap 950 540\nwait 0.6\ntap 1040 640\nwait 3.15\ntap 730 521\nwait 2.7");
             EXPECT_TRUE(sim.dump().scene().byFrame("s90001.png"));
         }},
        {"the glass full, the enough sentence and the pay button",
         [](Sim& sim) {
             sim.run(
                 "wait 5.9333\ntap 875 621\nwait 8.1167\ntap 643 511\nwait 8.85\ntap 839 576\n"
                 "wait 7.9833\ntap 337 541\nwait 6.7\ndrag 821 224 821 317 0.5\nwait 1.6167\n"
                 "tap 555 541\nwait 6.9833\ntap 441 636\nwait 5.5");
             EXPECT_TRUE(sim.dump().scene().byFrame("s92WeighNO_10.png"));
             EXPECT_TRUE(sim.dump().scene().find(
                 [](const NodeView& n) { return showsName(n, "PuSent_its enough.png"); }));
         }},
    };
}

// The net at home while it pulses, then at its rest point with the pulse stopped at its largest: the
// tap's 0.4 s move ends as a pulse, begun 4 s after the opening, reaches 0.75.
std::vector<Look> seafoodNetLooks() {
    return {
        {"the net pulsing at home", [](Sim& sim) { jump(sim, "seafood", 4.5); }},
        {"the net at its rest point", [](Sim& sim) { sim.run("wait 0.4\ntap 950 540\nwait 0.6"); }},
    };
}

const Rules kShoppingRules{isToyOrCloth, isShoppingCard};

std::vector<SceneFit> sceneFits() {
    return {
        {"main menu",
         {isMainMenuButton, isMainMenuButton},
         {{"settled", [](Sim& sim) { sim.advance(1.5); }}}},
        {"store entrance",
         {{}, isEntranceCard},
         {{"the sentence board", [](Sim& sim) { jump(sim, "store-entrance", 1.5); }}}},
        {"department chooser",
         {isDepartment, isChooserCard},
         {{"settled", [](Sim& sim) { jump(sim, "chooser", 2.5); }}}},
        {"vegetable counter", kStallRules, stallLooks(1, kStallRules)},
        {"fruit counter", kStallRules, stallLooks(2, kStallRules)},
        {"checkout",
         {isCoin, isCheckoutCard},
         {{"the amount 10 said", [](Sim& sim) { jump(sim, "checkout 10 2", 3.6); }},
          {"the wallet and the drawer open", [](Sim& sim) { sim.advance(6); }},
          {"the amount 7 said", [](Sim& sim) { jump(sim, "checkout 7 5", 2.6); }}}},
        {"word quiz",
         {isQuizAnswer, isQuizCard},
         {{"the first question", [](Sim& sim) { jump(sim, "quiz 1", 3); }}}},
        {"seafood counter", kSeaRules, seafoodLooks()},
        {"seafood counter's net", kSeaRules, seafoodNetLooks()},
        {"dessert counter", {isDessertTarget, isDessertCard}, dessertLooks()},
        {"toy counter", kShoppingRules, shoppingLooks("toys", kShoppingRules)},
        {"clothes counter", kShoppingRules, shoppingLooks("clothes", kShoppingRules)},
    };
}

TEST(PackFit, EverySceneKeepsItsTouchTargetsClearOfTheBackButtonAndItsCardsInside) {
    for (const SceneFit& fit : sceneFits()) {
        SCOPED_TRACE(fit.name);
        Sim sim;
        sim.advance(1.5);
        for (const Look& look : fit.looks) {
            SCOPED_TRACE(look.name);
            look.reach(sim);
            for (const std::string& fault : brokenRules(sim, fit.rules)) {
                ADD_FAILURE() << fault;
            }
        }
    }
}

}  // namespace
}  // namespace pantrio::test
