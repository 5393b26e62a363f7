#pragma once
// The records of the game's data files, as the scenes and the controller copy them.
//
// Plain values: copy them freely; they own nothing and point to nothing.
//
//     ThingsDataItem thing = DataManager::getInstance()->returnOtherPoointDatas().front();
//     sprite->setPosition(thing.position);   // then fly along thing.path into the basket
#include <string>

#include "base/Geometry.h"

/// The curve of a flight: a cubic Bezier from the mover's own position to `end`.
struct ThingsPath {
    lark::Vec2 end;
    lark::Vec2 control1;
    lark::Vec2 control2;
};

/// One picnic thing that can be packed; also the element of the controller's taken items.
struct ThingsDataItem {
    std::string name;     // its image file name, e.g. "fork.png"
    ThingsPath path;      // its flight into the basket
    lark::Vec2 position;  // where it stands before it is picked
};

/// One item the picnic scenes can show.
struct ItemsInfo {
    std::string name;        // its image file name, e.g. "spoon.png"
    lark::Vec2 position;     // design point after screen fitting
    bool hasTaken = false;   // it is in the picnic basket
};
