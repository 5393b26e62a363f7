#pragma once
// Menu items: the buttons a Menu holds.
//
// A MenuItem is a node with an enabled flag, a selected state (held down by a finger) and an
// activation: `activate()` calls the item's callback with the item as the sender, when the
// item is enabled. The callback is a plain function or a target object with a member
// function (`setTarget(this, &Scene::onButton)`); the target is only pointed to, never
// retained. Menu items centre themselves: the anchor defaults to (0.5, 0.5).
//
// MenuItemSprite shows one of three images, any nodes (usually sprites): the selected image
// while held, the disabled image while disabled, the normal image otherwise (the normal one
// stands in for a missing selected or disabled image). The images are children of the item,
// placed at its lower-left corner; the item's content size is the normal image's. Images can
// be replaced at any time (null removes one). Opacity and colour set on the item cascade to
// its images, so fading or tinting an item fades or tints whichever image shows.
//
// Ownership: an item owns its images (as children) and its callback; it points to the
// target. The menu that holds an item owns it.
//
//     auto* normal = lark::Sprite::create("dialog/btn_yes.png");
//     auto* pressed = lark::Sprite::create("dialog/btn_yes.png");
//     pressed->setColor({166, 166, 166});
//     auto* yes = lark::MenuItemSprite::create(normal, pressed);
//     yes->setTarget(this, &MyDialog::onClick);
//     yes->setTag(2);
#include <functional>
#include <string>

#include "scene/Node.h"

namespace lark {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);
    bool init() override;
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// `target->selector(sender)` on activation; `target` is not retained.
    template <typename T, typename M>
    void setTarget(T* target, void (M::*selector)(Ref*)) {
        M* object = static_cast<M*>(target);
        if (!object || !selector) {
            callback_ = nullptr;
            return;
        }
        callback_ = [object, selector](Ref* sender) { (object->*selector)(sender); };
    }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    /// Runs the callback when the item is enabled.
    virtual void activate();
    /// A finger went down on the item (or came back onto it).
    virtual void selected();
    /// The finger left the item, lifted or was cancelled.
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    /// The content rectangle in the parent's coordinates (the bounding box).
    Rect rect() const { return boundingBox(); }
    /// Whether a world point falls on the item's content rectangle, tested in the item's
    /// own coordinates so that rotated and scaled items hit where they are drawn.
    bool containsWorldPoint(Vec2 worldPoint) const;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    template <typename T, typename M>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target, void (M::*selector)(Ref*)) {
        MenuItemSprite* item = create(normal, selected, nullptr);
        if (item) item->setTarget(target, selector);
        return item;
    }

    bool init() override;
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedImage_; }
    Node* disabledImage() const { return disabled_; }
    /// Replaces the image (null removes it); the content size follows the normal image.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    /// The image on show now, or null.
    Node* displayedImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();

    Node* normal_ = nullptr;          // children of this item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

/// A sprite item made from image files (through the texture cache).
class MenuItemImage : public MenuItemSprite {
public:
    /// Null (logged) when the normal image cannot be loaded; a missing selected or disabled
    /// file is logged and left out. Empty names mean "none".
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = std::string(),
                                 Callback callback = nullptr);
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, Callback callback);
};

}  // namespace lark
