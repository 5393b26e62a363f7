/*
 * Implements menu items in three layers: the base holds the flags and the callback, the sprite
 * item maps those flags to one of three child images, and the image item loads these from files.
 * State changes flow one way: a flag is set in the base, then the sprite layer works out the image
 * to show and hides the others. The image slots point to children of the item, so filling or
 * emptying a slot also adds or removes a child.
 */
#include "ui/MenuItem.h"

#include "base/Log.h"
#include "nodes/Sprite.h"

namespace lark {

// --- MenuItem -----------------------------------------------------------------------------

MenuItem* MenuItem::create() { return createAutoreleased<MenuItem>(); }

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleasedWith<MenuItem>(
        [&](MenuItem& o) { return o.initWithCallback(std::move(callback)); });
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(Callback callback) {
    // The flags are written directly, not through the virtual setEnabled, so no override runs
    // during this base step.
    if (!Node::init()) return false;
    setDefaultAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item or give it a new callback while it runs.
    Callback call = callback_;
    // The extra reference keeps this item alive until the callback returns, even if the callback
    // removes it from its menu. Nothing may touch a member after the matching release.
    retain();
    call(this);
    release();
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
    // An item shrunk to nothing (a button that has not popped in yet) cannot be pressed.
    if (!nodeToWorldTransform().isInvertible()) return false;
    // The conversion undoes position, rotation and scale. For an item 100 wide at scale 2 under
    // unscaled parents, a world point 150 from its left edge becomes local 75 and hits.
    Vec2 local = convertToNodeSpace(worldPoint);
    Size size = contentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// --- MenuItemSprite -----------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createAutoreleasedWith<MenuItemSprite>([&](MenuItemSprite& o) {
        return o.initWithImages(normal, selected, disabled, std::move(callback));
    });
}

bool MenuItemSprite::init() { return initWithImages(nullptr, nullptr, nullptr, nullptr); }

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Each setter refreshes visibility, so the last call leaves the right image showing. The same
    // node passed twice is refused the second time, because by then this item is its parent, and
    // that slot stays null.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Changes the slot and the child list together. A refused image leaves the old one in its slot; a
// null image just removes the old one.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    if (image) {
        if (image->parent()) {
            log("MenuItemSprite: an image that already has a parent is refused");
            return;
        }
        image->setAnchorPoint({0, 0});
        image->setPosition({0, 0});
        addChild(image);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Removing the normal image keeps the last content size, so the touch area does not collapse.
    if (normal_) setContentSize(normal_->contentSize());
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateImages();
}

// Disabled outranks selected: an item that is disabled while held shows its disabled image or the
// normal one, not the selected one.
Node* MenuItemSprite::displayedImage() const {
    if (!isEnabled() && disabled_) return disabled_;
    if (isEnabled() && isSelected() && selectedImage_) return selectedImage_;
    return normal_;
}

// When the result is null, for example with only a selected image and no finger down, each image
// present is hidden.
void MenuItemSprite::updateImages() {
    Node* shown = displayedImage();
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    // The flag must change before the refresh, which reads it back through isSelected. The other
    // two overrides below follow the same order.
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

// --- MenuItemImage ------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return createAutoreleasedWith<MenuItemImage>([&](MenuItemImage& o) {
        return o.initWithFiles(normalFile, selectedFile, disabledFile, std::move(callback));
    });
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
    // Only the normal image is required. A null from either optional load leaves its slot empty,
    // so the normal image stands in.
    Sprite* normal = Sprite::create(normalFile);
    if (!normal) {
        log("MenuItemImage: no normal image %s", normalFile.c_str());
        return false;
    }
    Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    return initWithImages(normal, selected, disabled, std::move(callback));
}

}  // namespace lark
