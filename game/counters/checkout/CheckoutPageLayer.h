#pragma once

#include "game/app/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The checkout, where every counter ends: the amount of coins to pay (1..10) and the counter kind (1..6). For
// now a stand-in that names itself and leads back.
class CheckoutPageLayer : public StandInLayer {
public:
    static engine::Scene* scene(int amount, int counterKind) {
        return SceneKit::scene<CheckoutPageLayer>(amount, counterKind);
    }
    static CheckoutPageLayer* create(int amount, int counterKind) {
        return SceneKit::create<CheckoutPageLayer>(amount, counterKind);
    }
    using engine::Layer::init;
    bool init(int amount, int counterKind);

private:
    friend class SceneKit;
    CheckoutPageLayer() = default;
};

}  // namespace pantrio
