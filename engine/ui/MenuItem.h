#pragma once

#include <functional>
#include <string>

#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"

namespace engine {

// Something a menu can activate: a node with a callback. The menu calls `selected()` when a finger
// comes down on the item, `unselected()` when it leaves or lifts, and `activate()` when it lifts
// inside the item. Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = {});
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Calls the callback with the item (if enabled). The item stays alive while it runs.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    [[nodiscard]] bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    // The area that takes touches, in the menu's coordinates (the item's bounding box).
    [[nodiscard]] Rect rect() const { return boundingBox(); }

protected:
    MenuItem();

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item shown by up to three nodes: normal, selected (optional) and disabled (optional). The
// item's size is the normal node's; the nodes are its children at its origin. Opacity and colour set
// on the item reach the nodes.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);

    [[nodiscard]] Node* normalImage() const { return normal_.get(); }
    [[nodiscard]] Node* selectedImage() const { return selectedNode_.get(); }
    [[nodiscard]] Node* disabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void showImages();

    Ptr<Node> normal_;
    Ptr<Node> selectedNode_;
    Ptr<Node> disabled_;
};

// A sprite item made from picture files.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
