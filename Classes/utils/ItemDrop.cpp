/*
 * Brings the item's centre into the space of the target's parent, where the target's bounding box
 * is expressed, and tests it there.
 */
#include "utils/ItemDrop.h"

#include "scene/Node.h"

lark::Vec2 ItemDrop::centreIn(const lark::Node* item, const lark::Node* target) {
    lark::Size size = item->contentSize();
    lark::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    const lark::Node* space = target->parent();
    // Siblings already share that space, so one transform is enough and the trip through world
    // coordinates is skipped.
    if (space && space == item->parent()) return item->nodeToParentTransform().apply(centre);
    lark::Vec2 world = item->convertToWorldSpace(centre);
    return space ? space->convertToNodeSpace(world) : world;
}

bool ItemDrop::landsOn(const lark::Node* item, const lark::Node* target) {
    if (!item || !target) return false;
    return target->boundingBox().containsPoint(centreIn(item, target));
}
