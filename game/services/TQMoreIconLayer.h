#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

namespace pantrio {

// The hanging more-apps sign of the main menu: a board drops in from the top edge and swings with
// one app icon of the icon feed; every 16 s it is pulled up, takes the feed's next icon and drops
// again. Touching the icon tells the host.
class TQMoreIconLayer : public engine::Layer {
public:
    static TQMoreIconLayer* createTheMoreIcon();

    bool init() override;
    void menuItemSelected(engine::Ref* item);
    void changeTheIconImage();
    void setTheIconImage(const std::string& path);
    void actionTheBoardDown();
    void actionTheBoardUp();
    void actionTheBoardRepeat();
    void callBackTheBoardUp();
    void callBackTheBoardUpFinished();

    static constexpr int kBoardTag = 1;
    static constexpr int kIconTag = 1;

private:
    TQMoreIconLayer() = default;
    [[nodiscard]] engine::Point downPoint() const;
    [[nodiscard]] engine::Point upPoint() const;

    engine::MenuItemSprite* iconItem = nullptr;
    engine::Sprite* board = nullptr;
    float boardX = 100;
    engine::Size winSize;
    float boardFactor = 0.5f;
};

}  // namespace pantrio
