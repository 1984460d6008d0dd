/*
 * Gives out the checkout's places by list and number, leaving the lookup and its fallback to the
 * layout file object, and gathers that object's complaints about short lists.
 */
#include "game/counters/checkout/CheckoutLayout.h"

namespace pantrio::checkout {
namespace {

constexpr const char* kCoins = "coinPositionAry";
constexpr const char* kSlots = "coinShadowPositionAry";

}  // namespace

engine::Point CheckoutLayout::coin(int n) const {
    return file_.point(kCoins, n);
}

engine::Point CheckoutLayout::slot(int i) const {
    return file_.point(kSlots, i);
}

std::vector<std::string> CheckoutLayout::shortfalls(int coinCount, int slotCount) const {
    std::vector<std::string> out;
    // An empty text means the list is long enough, so it is dropped.
    for (std::string line : {file_.shortfall(kCoins, coinCount), file_.shortfall(kSlots, slotCount)}) {
        if (!line.empty()) {
            out.push_back(std::move(line));
        }
    }
    return out;
}

}  // namespace pantrio::checkout
