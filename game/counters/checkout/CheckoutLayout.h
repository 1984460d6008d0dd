#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace pantrio::checkout {

// The checkout's layout file "s97InfoList.plist": every fixed picture, the wallet place of each coin
// and the drawer place of each slot.
//
//   CheckoutLayout layout = CheckoutLayout::read();
//   for (const CheckoutLayout::Picture& p : layout.pictures) { ... }
//   engine::Point home = layout.coin(3);
struct CheckoutLayout {
    static constexpr const char* kFile = "s97InfoList.plist";

    struct Picture {
        int tag = 0;
        engine::Point position;
        int z = 0;
        std::string frame;
    };

    std::vector<Picture> pictures;     // "infoAry", in file order
    std::vector<engine::Point> coins;  // "coinPositionAry"
    std::vector<engine::Point> slots;  // "coinShadowPositionAry"

    // Reads the file through the engine; a missing or damaged file gives an empty layout (the reader
    // logs why).
    static CheckoutLayout read();

    // The place of coin n or slot i; an entry the file lacks reads as the origin, so a short list
    // never reads past its end.
    [[nodiscard]] engine::Point coin(int n) const { return at(coins, n); }
    [[nodiscard]] engine::Point slot(int i) const { return at(slots, i); }

    // One text per shortfall for a visit with this many slots; empty when the
    // layout is enough.
    [[nodiscard]] std::vector<std::string> shortfalls(int coinCount, int slotCount) const;

private:
    static engine::Point at(const std::vector<engine::Point>& points, int index);
};

}  // namespace pantrio::checkout
