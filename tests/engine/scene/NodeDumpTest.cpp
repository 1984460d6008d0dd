/*
 * Pins the exact text of a node dump by comparing the whole string. A small tree of one layer and
 * two sprites gets values that differ from the defaults and is dumped from the layer down, so
 * field order, child order and number formatting are covered by a single comparison.
 */
#include "engine/scene/Layer.h"
#include "engine/scene/NodeDump.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

namespace pantrio_probe {
// A class in a namespace of its own: the dump shows it without the namespace.
class CounterLayer : public engine::Layer {
public:
    static CounterLayer* create() {
        return engine::autoreleased(new CounterLayer(), [](CounterLayer* l) { return l->init(); });
    }
};
}  // namespace pantrio_probe

namespace {

class NodeDumpTest : public enginetest::EngineTest {};

TEST_F(NodeDumpTest, WritesEveryFieldInOrderWithWorldPositionsAndRoundedNumbers) {
    writePicture("s92Button1.png", 100, 40);
    auto* layer = pantrio_probe::CounterLayer::create();
    layer->setPosition(10, 0);
    engine::Sprite* button = engine::Sprite::create("s92Button1.png");
    button->setPosition(1012, 69);
    button->setScale(0.1f);
    button->setTag(998);
    button->setFlipX(true);
    button->setUserText("pay");
    layer->addChild(button, 99);
    engine::Sprite* empty = engine::Sprite::createWithFrameName("none.png");
    empty->setRotation(45);
    empty->setVisible(false);
    empty->setOpacity(128);
    // Added last but written first: z -1 places it before the button among the children.
    layer->addChild(empty, -1);

    // The button's world x is 1012 + 10 = 1022. At scale 0.1 the 100 by 40 picture covers 10 by 4,
    // so its box starts at 1012 - 5 and 69 - 2. The sprite whose frame does not exist keeps the
    // frame's name but has size 0.
    EXPECT_EQ(
        engine::dumpNode(*layer).dump(),
        R"({"type":"CounterLayer","tag":-1,"z":0,"pos":[10,0],"wpos":[10,0],"anchor":[0.5,0.5],)"
        R"("size":[1280,768],"box":[10,0,1280,768],"scale":[1,1],"rot":0,"visible":true,"opacity":255,)"
        R"("frame":null,"file":null,"flipX":false,"user":null,"children":[)"
        R"({"type":"Sprite","tag":-1,"z":-1,"pos":[0,0],"wpos":[10,0],"anchor":[0.5,0.5],"size":[0,0],)"
        R"("box":[0,0,0,0],"scale":[1,1],"rot":45,"visible":false,"opacity":128,"frame":"none.png",)"
        R"("file":null,"flipX":false,"user":null,"children":[]},)"
        R"({"type":"Sprite","tag":998,"z":99,"pos":[1012,69],"wpos":[1022,69],"anchor":[0.5,0.5],)"
        R"("size":[100,40],"box":[1007,67,10,4],"scale":[0.1,0.1],"rot":0,"visible":true,"opacity":255,)"
        R"("frame":null,"file":"s92Button1.png","flipX":true,"user":"pay","children":[]}]})");
}

}  // namespace
