#pragma once
// The view: the screen in pixels, the design resolution in points, and the mapping between.
//
// With the no-border policy one uniform scale fits the design area to the frame: the larger
// of frame width / design width and frame height / design height. The scaled design area is
// centred and what overflows is cut equally on both sides, so the visible part of the design
// area is `visibleSize()` = frame / scale, starting at `visibleOrigin()` = ((design −
// visible) / 2). Show-all uses the smaller ratio (bars instead of cuts), exact-fit one ratio
// per axis.
//
// The viewport is where the design area lands on the frame, in GL pixels (origin
// bottom-left; it may start below 0 when cut). Touches come from the host in pixels with the
// origin top-left; `pixelsToPoints` turns them into design points, origin bottom-left.
//
// Clipping is the renderer's (Renderer::pushScissor, in design points); this class does no GL.
//
// Owns nothing but numbers; the host creates the view and hands it to the director.
//
//     lark::View view;
//     view.setFrameSize(1920, 1080);
//     view.setDesignResolutionSize(1365.3334f, 1024, lark::ResolutionPolicy::NoBorder);
//     view.visibleSize();     // (1365.3334, 768)
//     view.visibleOrigin();   // (0, 128)
#include "base/Geometry.h"
#include "render/Viewport.h"

namespace lark {

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };

class View {
public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void setFrameSize(float width, float height);
    Size frameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size designResolutionSize() const { return designSize_; }
    ResolutionPolicy resolutionPolicy() const { return policy_; }

    /// Pixels per design point.
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    /// The design area on the frame, in GL pixels (origin bottom-left).
    Rect viewport() const { return viewport_; }

    /// A host touch point (pixels, origin top-left) in design points (origin bottom-left).
    Vec2 pixelsToPoints(Vec2 pixelTopLeftOrigin) const;
    /// A design-point rectangle in GL pixels (origin bottom-left).
    Rect pointsToPixels(const Rect& points) const;

    /// Dots per inch, as the host reports them.
    int dpi() const { return dpi_; }
    void setDpi(int dpi) { dpi_ = dpi; }

    /// Host touches in pixels (origin top-left), handed to the touch dispatcher in points.
    void handleTouchesBegin(int n, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int n, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int n, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int n, const int ids[], const float xs[], const float ys[]);

private:
    void updateScale();

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
    int dpi_ = 160;
};

/// The view as the renderer draws the screen with it (the director hands it over every frame).
Viewport viewportOf(const View& view);

}  // namespace lark
