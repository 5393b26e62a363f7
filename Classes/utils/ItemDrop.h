#pragma once
// Where a dragged item lands: judged by the item's centre, never by the finger.
//
// A station drops an item on a target (a plate, a bun, a spot in the ice chest) when the
// centre of the item's content lies inside the target's bounding box, edges included. The
// centre is taken through the item's own transform, so an item anchored anywhere, scaled or
// turned is judged where it is drawn; item and target may have different parents.
//
// Nothing is owned: both nodes are only read.
//
//     if (ItemDrop::landsOn(current, plate)) addIngredient(current);
//     else current->setPosition(home);
#include "base/Geometry.h"

namespace lark { class Node; }

class ItemDrop {
public:
    /// The item's content centre in the coordinates of `target`'s parent (world when the
    /// target has no parent).
    static lark::Vec2 centreIn(const lark::Node* item, const lark::Node* target);
    /// The item's centre lies in the target's bounding box. False when either is null.
    static bool landsOn(const lark::Node* item, const lark::Node* target);
};
