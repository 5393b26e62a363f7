#pragma once
// Design points of the 1024 x 768 design area → window pixels, the way the game fits its
// screen for a position with no edge flags: the design area is centred in a "real design"
// area of the frame's aspect ratio, which the view then shows with the no-border policy.
// All arithmetic is in 32-bit floats, as the game's own fitting is.
//
//     picnic::ScreenMapping map(1920, 1080);
//     picnic::PixelPoint p = map.toPixels(512, 384);   // (960, 540), y from the top
namespace picnic {

struct PixelPoint {
    float x = 0, y = 0;  // origin top-left, y down
};

class ScreenMapping {
public:
    static constexpr float kDesignWidth = 1024.0f;
    static constexpr float kDesignHeight = 768.0f;

    ScreenMapping(int frameWidth, int frameHeight);

    PixelPoint toPixels(float designX, float designY) const;

private:
    float frameHeight_ = 0;
    float offsetX_ = 0, offsetY_ = 0;  // design offset in real design coordinates
    float originX_ = 0, originY_ = 0;  // visible origin
    float scale_ = 1;                  // view scale, pixels per point
};

}  // namespace picnic
