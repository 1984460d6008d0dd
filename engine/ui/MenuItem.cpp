/*
 * Gives a node a callback and, in the sprite kinds, swaps pictures to show its state. The base
 * class keeps the enabled and selected flags. MenuItemSprite overrides the methods that change
 * them, so that showImages() runs after each change and picks the node to display. MenuItemImage
 * only makes sprites from file names and passes them to initWithNodes().
 */
#include "engine/ui/MenuItem.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItem::MenuItem() = default;

MenuItem* MenuItem::create(Callback callback) {
    return autoreleased(new MenuItem(),
                        [&](MenuItem* m) { return m->initWithCallback(std::move(callback)); });
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) {
        return;
    }
    // The callback may remove the menu (and so this item) or replace its own callback.
    const Ptr<MenuItem> keep(this);
    const Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

// ---- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return autoreleased(new MenuItemSprite(), [&](MenuItemSprite* m) {
        return m->initWithNodes(normal, selected, disabled, std::move(callback));
    });
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // The normal node is required because it gives the item its size and is the fallback picture.
    if (normal == nullptr || !initWithCallback(std::move(callback))) {
        return false;
    }
    setCascadeOpacity(true);
    setCascadeColor(true);
    normal_ = normal;
    selectedNode_ = selected;
    disabled_ = disabled;
    for (Node* image : {normal, selected, disabled}) {
        // One node may serve two roles: passed as both normal and selected, it has a parent by the
        // second round and is not added twice.
        if (image != nullptr && image->parent() == nullptr) {
            image->setAnchorPoint({0, 0});
            image->setPosition(0, 0);
            addChild(image);
        }
    }
    setContentSize(normal->contentSize());
    // Needed once here, as the other calls come only when a state changes.
    showImages();
    return true;
}

void MenuItemSprite::selected() {
    // The base call comes first because showImages() reads the flag it sets.
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

void MenuItemSprite::showImages() {
    // The normal node stands in for a missing one. Disabled goes before selected: an item that is
    // both shows disabled_, or normal_ if there is none, but not selectedNode_.
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_) {
        shown = disabled_.get();
    } else if (isEnabled() && isSelected() && selectedNode_) {
        shown = selectedNode_.get();
    }
    for (Node* image : {normal_.get(), selectedNode_.get(), disabled_.get()}) {
        if (image != nullptr) {
            // Compares nodes, not roles, so a node shared by two roles stays visible when either
            // is shown.
            image->setVisible(image == shown);
        }
    }
}

// ---- MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return autoreleased(new MenuItemImage(), [&](MenuItemImage* m) {
        // An empty name means no picture for that state, and showImages() then falls back to the
        // normal one.
        Node* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
        Node* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
        return m->initWithNodes(Sprite::create(normalFile), selected, disabled, std::move(callback));
    });
}

}  // namespace engine
