#pragma once
// The photo the keeper writes for a step: a small square whose colour tells the step, so a
// photo found after a kill can be matched to the favorite that names it.
#include "base/Color.h"

constexpr int kPhotoSide = 12;

inline lark::Color4B keeperColour(int level) {
    return lark::Color4B{static_cast<uint8_t>(level * 37 % 256), static_cast<uint8_t>(level * 91 % 256),
                         static_cast<uint8_t>(level * 13 % 256), 255};
}
