// The dessert counter: four desserts into the box (opening a cover when the open shelf runs short),
// a box look, a ribbon and a sticker or two on the packing table, then the pay button.
#include <string>
#include <vector>

#include "apps/pantrio-sim/MonkeyInput.h"
#include "apps/pantrio-sim/goals/Players.h"
#include "engine/scene/Node.h"
#include "game/counters/desserts/DessertData.h"

namespace pantrio::sim {
namespace {

using namespace desserts;

// Where a finger lets a shelf dessert go so that it lands in box place 0..3 and on no place before.
constexpr std::array<engine::Point, 4> kDropOnPlace{{{600, 160}, {600, 70}, {760, 160}, {760, 70}}};
// On each cover, closed or open.
constexpr std::array<engine::Point, 2> kOnCover{{{300, 700}, {640, 700}}};
constexpr engine::Point kOnBoxTarget{650, 110};

bool isOffer(const engine::Node& node) {
    for (const PackingStage& row : kPackingStages) {
        if (node.tag() >= row.firstTag && node.tag() < row.firstTag + row.count()) {
            return true;
        }
    }
    return false;
}

class DessertPlayer final : public GoalPlayer {
public:
    std::vector<std::string> next(const GoalView& view, MonkeyInput& dice) override {
        const engine::Node& layer = view.layer;
        if (const engine::Node* pay = findNode(layer, hasTag, "998");
            pay != nullptr && !pay->children().empty()) {
            return {tapLine(worldMiddle(*pay->children().front())), waitLine(1)};
        }
        if (layer.childByTag(kBoardTag) != nullptr) {
            return pack(layer, dice);
        }
        return choose(layer, dice);
    }

private:
    std::vector<std::string> pack(const engine::Node& layer, MonkeyInput& dice) {
        if (const engine::Node* next = layer.childByTag(kNextButtonTag); next != nullptr && applied_ > 0) {
            applied_ = 0;
            return {tapLine(next->position()), waitLine(0.7)};
        }
        std::vector<const engine::Node*> offers;
        for (const auto& child : layer.children()) {
            if (isOffer(*child) && child->opacity() == 255 && child->position().y > 400) {
                offers.push_back(child.get());
            }
        }
        if (offers.empty()) {
            return {waitLine(0.5)};
        }
        const engine::Node* offer = offers[dice.below(offers.size())];
        const bool sticker = offer->tag() >= kPackingStages.back().firstTag;
        // A sticker anywhere on the box, now and then two of them.
        const engine::Point to = sticker ? engine::Point(500 + static_cast<float>(dice.below(380)),
                                                         40 + static_cast<float>(dice.below(160)))
                                         : kOnBoxTarget;
        if (!sticker || dice.below(2) == 0) {
            ++applied_;
        }
        return {dragLine(offer->position(), to, 0.4), waitLine(0.4)};
    }

    std::vector<std::string> choose(const engine::Node& layer, MonkeyInput& dice) {
        int freePlace = -1;
        for (std::size_t place = 0; place < kBoxPlaces.size() && freePlace < 0; ++place) {
            bool taken = false;
            for (const auto& child : layer.children()) {
                taken = taken || child->position() == kBoxPlaces[place];
            }
            freePlace = taken ? -1 : static_cast<int>(place);
        }
        if (freePlace < 0) {
            return {waitLine(0.5)};  // the box is full: the board comes
        }
        std::vector<const engine::Node*> open;
        std::vector<const engine::Node*> covered;
        for (const auto& child : layer.children()) {
            const int place = child->tag() - 1;
            if (place < 0 || place >= static_cast<int>(kShelf.size()) || child->zOrder() != kDessertZ ||
                child->position() != kShelf[static_cast<std::size_t>(place)].dessert ||
                child->opacity() < 255) {
                continue;
            }
            (place < 2 ? covered : open).push_back(child.get());
        }
        const engine::Point to = kDropOnPlace[static_cast<std::size_t>(freePlace)];
        if (!open.empty()) {
            const engine::Node* dessert = open[dice.below(open.size())];
            return {dragLine(dessert->position(), to, 0.4), waitLine(0.5)};
        }
        if (covered.empty()) {
            return {waitLine(0.5)};
        }
        const engine::Node* dessert = covered[dice.below(covered.size())];
        const std::size_t which = dessert->tag() == 1 ? 0 : 1;
        const engine::Node* cover = layer.childByTag(kCovers[which].tag);
        if (cover != nullptr && cover->rotation() == 0) {
            return {tapLine(kOnCover[which]), waitLine(0.7)};
        }
        // The right part of the dessert, where its open cover does not reach.
        const engine::Rect box = dessert->boundingBox();
        return {dragLine({box.minX() + 140, box.minY() + 40}, to, 0.4), waitLine(0.5)};
    }

    int applied_ = 0;  // items put on the box since the last next button
};

}  // namespace

std::unique_ptr<GoalPlayer> dessertPlayer() {
    return std::make_unique<DessertPlayer>();
}

}  // namespace pantrio::sim
