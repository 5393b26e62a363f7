#pragma once
// The pictures that say a dialog's message to a child who cannot read yet (MyDialog::
// setPicture): the house of "start over?" and "back to the start page?", the door of "quit?",
// the locked card beside the card that comes first (the hand tapping it), and a small copy of a
// photo just kept.
//
// Each is a new autoreleased node whose content size is its whole picture, centred on its
// anchor; a missing picture leaves it empty (logged). The dialog that shows it owns it.
//
//     ShowDialog::getInstance()->showDilog("notitle", kStartOverText, nullptr, 2, kHomeTag, this,
//                                          this, NoticePictures::house());
#include <vector>

namespace lark {
class Node;
class Texture2D;
}

class NoticePictures {
public:
    static constexpr const char* kHouse = "guide/house.png";
    static constexpr const char* kDoor = "guide/door.png";
    /// The cards of the locked-card picture stand this high.
    static constexpr float kCardHeight = 140;
    /// Between the cards, where the hand lies pointing at the first one.
    static constexpr float kCardGap = 150;

    static lark::Node* house();
    static lark::Node* door();
    /// The card to play first (its pictures stacked, first at the bottom) with the hand
    /// tapping it, beside the locked card (its pictures stacked, the mask with the padlock
    /// last).
    static lark::Node* lockedCard(const std::vector<const char*>& firstCard,
                                  const std::vector<const char*>& lockedCard);
    /// The photo, whole; the dialog fits it into its band.
    static lark::Node* photo(lark::Texture2D* texture);
};
