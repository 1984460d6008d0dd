#pragma once

#include "game/app/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The vegetable (1) and fruit (2) counter. For now a stand-in that names itself and leads back.
class Vegetables_Fruit_Layer : public StandInLayer {
public:
    static engine::Scene* scene(int Vegetables_Fruit) {
        return SceneKit::scene<Vegetables_Fruit_Layer>(Vegetables_Fruit);
    }
    static Vegetables_Fruit_Layer* create(int Vegetables_Fruit) {
        return SceneKit::create<Vegetables_Fruit_Layer>(Vegetables_Fruit);
    }
    using engine::Layer::init;
    bool init(int Vegetables_Fruit);

private:
    friend class SceneKit;
    Vegetables_Fruit_Layer() = default;
};

}  // namespace pantrio
