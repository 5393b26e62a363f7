/*
 * Works out the scale and offsets once from the frame size, then applies them to each design
 * point.
 */
#include "ScreenMapping.h"

#include <algorithm>

namespace picnic {

ScreenMapping::ScreenMapping(int frameWidth, int frameHeight) {
    float w = static_cast<float>(frameWidth);
    float h = static_cast<float>(frameHeight);
    frameHeight_ = h;
    float sx = w / kDesignWidth;
    float sy = h / kDesignHeight;
    float ratio = std::max(sx, sy) / std::min(sx, sy);
    float realWidth = kDesignWidth * ratio;
    float realHeight = kDesignHeight * ratio;
    offsetX_ = (realWidth - kDesignWidth) / 2;
    offsetY_ = (realHeight - kDesignHeight) / 2;
    // For 1920x1080 the real area is 1365.3x1024 and the larger scale, 1.40625, wins: the width
    // fits and 128 units are hidden at top and bottom.
    scale_ = std::max(w / realWidth, h / realHeight);
    originX_ = (realWidth - w / scale_) / 2;
    originY_ = (realHeight - h / scale_) / 2;
}

PixelPoint ScreenMapping::toPixels(float designX, float designY) const {
    float px = designX + offsetX_;
    float py = designY + offsetY_;
    // Design y grows upwards, hence the subtraction.
    return {(px - originX_) * scale_, frameHeight_ - (py - originY_) * scale_};
}

}  // namespace picnic
