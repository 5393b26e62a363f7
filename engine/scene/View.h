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
// Scissor: `setScissorInPoints` stores a rectangle in design points and its pixel
// rectangle; the renderer installs a hook that applies it to GL (this class does no GL).
// Nesting is the clipping node's business: it reads `getScissorRect()`, intersects, sets,
// and restores the old one afterwards.
//
// Owns nothing but numbers; the host creates the view and hands it to the director.
//
//     lark::View view;
//     view.setFrameSize(1920, 1080);
//     view.setDesignResolutionSize(1365.3334f, 1024, lark::ResolutionPolicy::NoBorder);
//     view.visibleSize();     // (1365.3334, 768)
//     view.visibleOrigin();   // (0, 128)
#include <functional>

#include "base/Geometry.h"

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

    void setScissorInPoints(const Rect& points);
    void disableScissor();
    bool isScissorEnabled() const { return scissorEnabled_; }
    /// The current scissor rectangle in design points (meaningful while enabled).
    Rect getScissorRect() const { return scissorPoints_; }
    Rect scissorRectInPixels() const { return pointsToPixels(scissorPoints_); }
    /// Called with (enabled, pixel rectangle) whenever the scissor changes.
    using ScissorHook = std::function<void(bool enabled, const Rect& pixels)>;
    void setScissorHook(ScissorHook hook) { scissorHook_ = std::move(hook); }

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
    bool scissorEnabled_ = false;
    Rect scissorPoints_;
    ScissorHook scissorHook_;
    int dpi_ = 160;
};

}  // namespace lark
