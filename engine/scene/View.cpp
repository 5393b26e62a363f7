/*
 * Works out how the design area lies on the frame and converts between the two. Setting either
 * size ends in updateScale(), which derives the scales and the viewport; the conversions and the
 * visible area read those stored values. Host touches are converted from pixels to design points
 * and handed to TouchDispatcher, one call per touch.
 */
#include "scene/View.h"

#include <algorithm>

#include "input/TouchDispatcher.h"

namespace lark {

void View::setFrameSize(float width, float height) {
    frameSize_ = {width, height};
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = {width, height};
    policy_ = policy;
    updateScale();
}

void View::updateScale() {
    // The two sizes may be set in either order. Until both are positive the mapping is one to one,
    // which also keeps zero out of the divisions here and in the conversions.
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
        return;
    }
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
        case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
        case ResolutionPolicy::ExactFit: break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    float w = designSize_.width * sx;
    float h = designSize_.height * sy;
    // Frame 1920 x 1080, design 1365.33 x 1024, NoBorder: the ratios are about 1.406 and 1.055,
    // the larger gives a height of 1440, and the viewport starts at y = (1080 - 1440) / 2 = -180.
    viewport_ = Rect((frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h);
}

Size View::visibleSize() const {
    // The other policies cut nothing off, so the whole design area is visible.
    if (policy_ != ResolutionPolicy::NoBorder || designSize_.width <= 0) return designSize_;
    return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
}

Vec2 View::visibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder || designSize_.width <= 0) return {};
    Size v = visibleSize();
    return {(designSize_.width - v.width) * 0.5f, (designSize_.height - v.height) * 0.5f};
}

Vec2 View::pixelsToPoints(Vec2 p) const {
    // y is flipped before the viewport offset is taken off. With a 1080 pixel high frame, viewport
    // y -180 and scale 1.40625, the top pixel row gives (1080 + 180) / 1.40625 = 896, the top of
    // the visible area.
    return {(p.x - viewport_.origin.x) / scaleX_,
            (frameSize_.height - p.y - viewport_.origin.y) / scaleY_};
}

Viewport viewportOf(const View& view) {
    Viewport v;
    v.frameWidth = static_cast<int>(view.frameSize().width);
    v.frameHeight = static_cast<int>(view.frameSize().height);
    v.pixels = view.viewport();
    v.points = view.designResolutionSize();
    v.visible = Rect(view.visibleOrigin(), view.visibleSize());
    return v;
}

Rect View::pointsToPixels(const Rect& r) const {
    return {r.origin.x * scaleX_ + viewport_.origin.x, r.origin.y * scaleY_ + viewport_.origin.y,
            r.size.width * scaleX_, r.size.height * scaleY_};
}

namespace {
template <typename F>
void forEachTouch(const View& view, int n, const int ids[], const float xs[], const float ys[], F f) {
    if (n <= 0 || !ids || !xs || !ys) return;
    for (int i = 0; i < n; ++i) f(ids[i], view.pixelsToPoints({xs[i], ys[i]}));
}
}  // namespace

void View::handleTouchesBegin(int n, const int ids[], const float xs[], const float ys[]) {
    forEachTouch(*this, n, ids, xs, ys,
                 [](int id, Vec2 p) { TouchDispatcher::instance()->touchesBegan(id, p); });
}

void View::handleTouchesMove(int n, const int ids[], const float xs[], const float ys[]) {
    forEachTouch(*this, n, ids, xs, ys,
                 [](int id, Vec2 p) { TouchDispatcher::instance()->touchesMoved(id, p); });
}

void View::handleTouchesEnd(int n, const int ids[], const float xs[], const float ys[]) {
    forEachTouch(*this, n, ids, xs, ys,
                 [](int id, Vec2 p) { TouchDispatcher::instance()->touchesEnded(id, p); });
}

void View::handleTouchesCancel(int n, const int ids[], const float xs[], const float ys[]) {
    forEachTouch(*this, n, ids, xs, ys,
                 [](int id, Vec2 p) { TouchDispatcher::instance()->touchesCancelled(id, p); });
}

}  // namespace lark
