#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/Assert.h"
#include "base/Log.h"
#include "render/DrawStream.h"
#include "render/GLState.h"
#include "render/ShaderCache.h"
#include "render/ShaderProgram.h"
#include "render/SurfaceAge.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace lark {

namespace {

// Set by init, beginFrame and handleContextRecreated, and null until one of them has run.
Renderer* gCurrent = nullptr;
// The vertex stream holds one full batch.
constexpr size_t kStreamBytes = sizeof(Quad) * Renderer::kBatchCapacity;
// Programs remember the serial of the projection they hold; serials are unique across
// renderers and contexts so a program never keeps a stale matrix.
unsigned gProjectionSerial = 0;

void setGlViewport(const Rect& pixels) {
    glViewport(static_cast<GLint>(std::lround(pixels.origin.x)),
               static_cast<GLint>(std::lround(pixels.origin.y)),
               static_cast<GLsizei>(std::lround(pixels.size.width)),
               static_cast<GLsizei>(std::lround(pixels.size.height)));
}

// Expects the whole-pixel values of pointsToPixels, so the casts drop nothing. It enables the test
// each time because starting a frame or pushing a target turns it off.
void setScissor(const Rect& pixels) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(pixels.origin.x), static_cast<GLint>(pixels.origin.y),
              static_cast<GLsizei>(pixels.size.width), static_cast<GLsizei>(pixels.size.height));
}

void setScissor(const PixelRect& pixels) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x0, pixels.y0, std::max(0, pixels.x1 - pixels.x0), std::max(0, pixels.y1 - pixels.y0));
}

// The whole pixels a scissor of these (already rounded) pixels lets through, as glScissor takes them.
PixelRect scissorPixels(const Rect& pixels) {
    auto x = static_cast<int>(pixels.origin.x), y = static_cast<int>(pixels.origin.y);
    return {x, y, x + static_cast<int>(pixels.size.width), y + static_cast<int>(pixels.size.height)};
}

// Far outside any frame, but still an int; NaN lands on the low end.
int boundPixel(float v, bool up) {
    constexpr float kFar = 1e7f;
    if (!(v > -kFar)) return static_cast<int>(-kFar);
    if (v > kFar) return static_cast<int>(kFar);
    return static_cast<int>(up ? std::ceil(v) : std::floor(v));
}

// Frames of damage kept for window surfaces that hand back older buffers.
constexpr int kDamageHistory = 4;

// What one more draw call costs against one more texture sampled per pixel, as Mesa's software
// rasteriser has them: a draw saved is worth sampling one more texture over this many pixels.
// Its shaders run every branch of the mixed program's texture choice, so a batch of mixed textures
// samples each of them at every pixel it covers: worth it for many small quads, not for a few
// screen-sized pictures.
constexpr double kDrawCallPixels = 4096;


// The quad's own area, whatever its turn.
float quadArea(const Quad& q) {
    return 0.5f * std::fabs((q.br.x - q.tl.x) * (q.tr.y - q.bl.y) - (q.tr.x - q.bl.x) * (q.br.y - q.tl.y));
}

// Rectangles that don't meet give size 0, never a negative size, which glScissor would reject. For
// x spans 0..10 and 20..30, x0 is 20 and x1 is 10, so the width becomes 0.
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX());
    float y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX());
    float y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace

struct Renderer::Frames {
    DrawStream streams[2];
    int current = 0;
    Damage damage;                         // this frame's, against the previous one
    Damage history[kDamageHistory];        // history[0]: the previous frame's damage
    int historyCount = 0;

    DrawStream& now() { return streams[current]; }
    DrawStream& before() { return streams[current ^ 1]; }
    void remember(const Damage& d) {
        for (int i = std::min(historyCount, kDamageHistory - 1); i > 0; --i) history[i] = history[i - 1];
        history[0] = d;
        historyCount = std::min(historyCount + 1, kDamageHistory);
    }
};

bool Renderer::ScreenShape::operator==(const ScreenShape& o) const {
    return width == o.width && height == o.height && viewport == o.viewport && points == o.points &&
           clear.r == o.clear.r && clear.g == o.clear.g && clear.b == o.clear.b && clear.a == o.clear.a;
}

Renderer::Renderer() : frames_(std::make_unique<Frames>()) {
    queue_.resize(kBatchCapacity);
    runs_.reserve(kBatchCapacity);
    scissors_.reserve(16);
    targets_.reserve(4);
}

Renderer::~Renderer() {
    if (!gl::isProcessExiting()) {
        for (GLuint* buffer : {&vertexBuffer_, &indexBuffer_}) {
            if (!*buffer) continue;
            // The state cache must drop the name before it is deleted: GL may hand the same name
            // out again, and the cache would then take the new buffer for the one already bound.
            glstate::forgetBuffer(*buffer);
            glDeleteBuffers(1, buffer);
        }
    }
    if (gCurrent == this) gCurrent = nullptr;
}

Renderer* Renderer::current() { return gCurrent; }

void Renderer::flushIfPending(const ShaderProgram* program) {
    if (!gCurrent) return;
    // Recorded draws would be drawn with the program's new state: draw them while it is the old one.
    if (gCurrent->deferred_ && gCurrent->frames_->now().usesProgram(program)) gCurrent->drawRecordedNow(true);
    if (gCurrent->queued_ > 0 && gCurrent->queuedKey_.program == program) gCurrent->flushQueue();
}

void Renderer::flushIfPendingTexture(GLuint name) {
    if (!gCurrent) return;
    if (gCurrent->deferred_ && gCurrent->frames_->now().usesTexture(name)) gCurrent->drawRecordedNow(true);
    if (gCurrent->queued_ > 0 && gCurrent->queues(name)) gCurrent->flushQueue();
}

bool Renderer::queues(GLuint texture) const {
    for (int i = 0; i < queuedTextureCount_; ++i)
        if (queuedTextures_[i] == texture) return true;
    return false;
}

// The index pattern is the same for every batch, so it is uploaded once. Quad 1 has base 4 and
// gives 4, 5, 6 and 6, 5, 7. The last quad ends at 8191 * 4 + 3 = 32767, which fits a GLushort; a
// larger kBatchCapacity must keep this below 65536.
bool Renderer::createBuffers() {
    std::vector<GLushort> indices(static_cast<size_t>(kBatchCapacity) * 6);
    for (int i = 0; i < kBatchCapacity; ++i) {
        auto base = static_cast<GLushort>(i * 4);
        GLushort* q = &indices[static_cast<size_t>(i) * 6];
        // bl, br, tl and tl, br, tr
        q[0] = base;
        q[1] = static_cast<GLushort>(base + 1);
        q[2] = static_cast<GLushort>(base + 2);
        q[3] = static_cast<GLushort>(base + 2);
        q[4] = static_cast<GLushort>(base + 1);
        q[5] = static_cast<GLushort>(base + 3);
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glstate::bindArrayBuffer(vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
    streamOffset_ = 0;
    glstate::bindElementBuffer(indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    return !gl::checkError("Renderer buffers");
}

bool Renderer::init() {
    gCurrent = this;
    glstate::invalidate();
    // Names of textures gone before belong to an older context, if any.
    Texture2D::forgetDestroyedNames();
    if (!isReady() && !createBuffers()) return false;
    if (!ShaderCache::instance()->loadDefaultShaders()) return false;
    restoreDefaults();
    return true;
}

void Renderer::setViewport(const Viewport& viewport) { screen_ = viewport; }

void Renderer::setRedraw(Redraw redraw) {
    redraw_ = redraw;
    previousValid_ = false;
}

void Renderer::redrawWholeNextFrame() { previousValid_ = false; }

// --- screen and projection ----------------------------------------------------------------

void Renderer::setOrtho(float width, float height) {
    // Column-major orthographic projection of [0, w] x [0, h] x [-1024, 1024].
    std::memset(projection_, 0, sizeof projection_);
    const float nearZ = -1024, farZ = 1024;
    // With a width of 800, x maps to x * 2 / 800 - 1, so 0 lands on -1 and 800 on 1. A zero or
    // negative size falls back to a scale of 1 instead of dividing by zero.
    projection_[0] = width > 0 ? 2 / width : 1;
    projection_[5] = height > 0 ? 2 / height : 1;
    projection_[10] = -2 / (farZ - nearZ);
    projection_[12] = -1;
    projection_[13] = -1;
    projection_[14] = -(farZ + nearZ) / (farZ - nearZ);
    projection_[15] = 1;
    // A new serial is taken even if the matrix came out the same, so programs need to compare just
    // one number.
    projectionSerial_ = ++gProjectionSerial;
}

void Renderer::applyScreen() {
    framebuffer_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    viewport_ = screen_.pixels;
    points_ = screen_.points;
    setGlViewport(viewport_);
    setOrtho(points_.width, points_.height);
}

// Rounds the edges, not the size, so that neighbouring rectangles meet without a gap or overlap.
// At 1.5 pixels per point, the spans 0..1 and 1..2 become 0..2 and 2..3.
Rect Renderer::pointsToPixels(const Rect& p) const {
    float sx = points_.width > 0 ? viewport_.size.width / points_.width : 1;
    float sy = points_.height > 0 ? viewport_.size.height / points_.height : 1;
    float x0 = std::round(viewport_.origin.x + p.minX() * sx);
    float y0 = std::round(viewport_.origin.y + p.minY() * sy);
    float x1 = std::round(viewport_.origin.x + p.maxX() * sx);
    float y1 = std::round(viewport_.origin.y + p.maxY() * sy);
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// --- frames -------------------------------------------------------------------------------

void Renderer::beginFrame() {
    gCurrent = this;
    queued_ = 0;
    drawCalls_ = 0;
    quads_ = 0;
    counts_ = FrameCounts();
    fillPoints_ = 0;
    drawnAny_ = false;
    LARK_ASSERT(targets_.empty(), "Renderer: a render target was left open before the frame");
    targets_.clear();
    scissors_.clear();
    scissorBase_ = 0;
    glstate::checkContext();
    // Blending is each batch's own (through the state cache), not reset here.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int fw = screen_.frameWidth, fh = screen_.frameHeight;
    glViewport(0, 0, fw, fh);
    recording_ = redraw_ == Redraw::Partial;
    deferred_ = recording_;
    streamComplete_ = true;
    frames_->now().clear();
    if (!deferred_) {
        glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    applyScreen();
    shape_ = ScreenShape{fw, fh, viewport_, points_, clearColor_};
    screenPoints_ = screen_.visible;
}

void Renderer::endFrame() {
    LARK_ASSERT(targets_.empty(), "Renderer: a render target was left open at the end of the frame");
    while (!targets_.empty()) popRenderTarget();
    if (deferred_) {
        presentRecorded();
    } else {
        flushQueue();
        counts_.redrawnScreens = 1;
        if (recording_) {
            Damage whole;
            whole.add(framePixels());
            frames_->remember(whole);
        }
    }
    if (recording_) {
        previousValid_ = streamComplete_;
        previousShape_ = shape_;
        frames_->current ^= 1;
    } else {
        previousValid_ = false;
    }
    recording_ = false;
    deferred_ = false;
    lastDrawCalls_ = drawCalls_;
    lastQuads_ = quads_;
    float screen = screenPoints_.size.width * screenPoints_.size.height;
    counts_.fillScreens = screen > 0 ? static_cast<float>(fillPoints_ / screen) : 0;
    lastCounts_ = counts_;
    // Long automated runs (tools/monkey) set PICNIC_GL_CHECK=1 to hear of any GL error a frame made.
    static const bool checkGl = [] {
        const char* on = std::getenv("PICNIC_GL_CHECK");
        return on && std::strcmp(on, "1") == 0;
    }();
    if (checkGl) gl::checkError("frame");
}

// --- drawing ------------------------------------------------------------------------------

void Renderer::drawQuads(const Quad* quads, int count, const Texture2D* texture, ShaderProgram* program,
                         BlendFunc blend) {
    if (!quads || count <= 0 || !isReady()) return;
    if (!program) {
        program = texture ? ShaderCache::instance()->positionTextureColor()
                          : ShaderCache::instance()->positionColor();
        if (!program) return;
    }
    BatchKey key{texture ? texture->name() : 0, program, blend};
    if (targets_.empty()) {
        addFill(quads, count);
        PixelRect inside;
        if (count == 1 && texture && blend == BlendFunc::premultiplied() &&
            program == ShaderCache::instance()->positionTextureColor() && opaqueInterior(quads[0], *texture, inside)) {
            drawAroundOpaque(quads[0], texture, key, inside);
            return;
        }
        if (recording_) record(quads, count, texture, key, nullptr);
        if (deferred_) return;
    }
    queueQuads(quads, count, key);
}

bool Renderer::opaqueInterior(const Quad& q, const Texture2D& texture, PixelRect& out) const {
    // Upright, its texture coordinates along its sides, fully opaque vertex colours.
    if (q.bl.y != q.br.y || q.tl.y != q.tr.y || q.bl.x != q.tl.x || q.br.x != q.tr.x || q.bl.u != q.tl.u ||
        q.br.u != q.tr.u || q.bl.v != q.br.v || q.tl.v != q.tr.v || q.bl.u == q.br.u || q.bl.v == q.tl.v)
        return false;
    for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
        if (v->color.a != 255) return false;
    const Rect& opaque = texture.opaqueRect();
    const float w = static_cast<float>(texture.pixelsWide()), h = static_cast<float>(texture.pixelsHigh());
    // A texel in from the opaque edge, so filtering there reads opaque texels only.
    if (opaque.size.width <= 2 || opaque.size.height <= 2 || w <= 0 || h <= 0) return false;
    float u0 = std::max((opaque.minX() + 1) / w, std::min(q.bl.u, q.br.u));
    float u1 = std::min((opaque.maxX() - 1) / w, std::max(q.bl.u, q.br.u));
    float v0 = std::max((opaque.minY() + 1) / h, std::min(q.bl.v, q.tl.v));
    float v1 = std::min((opaque.maxY() - 1) / h, std::max(q.bl.v, q.tl.v));
    if (u0 >= u1 || v0 >= v1) return false;
    auto xAt = [&](float u) { return q.bl.x + (u - q.bl.u) * (q.br.x - q.bl.x) / (q.br.u - q.bl.u); };
    auto yAt = [&](float v) { return q.bl.y + (v - q.bl.v) * (q.tl.y - q.bl.y) / (q.tl.v - q.bl.v); };
    float sx = points_.width > 0 ? viewport_.size.width / points_.width : 1;
    float sy = points_.height > 0 ? viewport_.size.height / points_.height : 1;
    float x0 = viewport_.origin.x + std::min(xAt(u0), xAt(u1)) * sx, x1 = viewport_.origin.x + std::max(xAt(u0), xAt(u1)) * sx;
    float y0 = viewport_.origin.y + std::min(yAt(v0), yAt(v1)) * sy, y1 = viewport_.origin.y + std::max(yAt(v0), yAt(v1)) * sy;
    // Whole pixels inside, with a pixel to spare.
    out = PixelRect{boundPixel(x0, true) + 1, boundPixel(y0, true) + 1, boundPixel(x1, false) - 1,
                    boundPixel(y1, false) - 1}.intersected(framePixels());
    return out.area() >= opaqueInteriorPixels_;
}

void Renderer::drawAroundOpaque(const Quad& q, const Texture2D* texture, const BatchKey& key, const PixelRect& inside) {
    // The same quad, drawn in pieces cut by scissors: its opaque inside replaces what is below
    // (no blending: cheaper to fill, and the rasteriser drops what it covers), the ring around it
    // blends as before. The vertices are the same, so every pixel is exactly as one draw makes it.
    PixelRect bounds = quadPixels(q);
    if (isScissorEnabled()) bounds = bounds.intersected(scissorPixels(pointsToPixels(scissors_.back())));
    const PixelRect pieces[] = {
        inside,
        {bounds.x0, bounds.y0, bounds.x1, inside.y0},   // below
        {bounds.x0, inside.y1, bounds.x1, bounds.y1},   // above
        {bounds.x0, inside.y0, inside.x0, inside.y1},   // left
        {inside.x1, inside.y0, bounds.x1, inside.y1},   // right
    };
    for (int i = 0; i < 5; ++i) {
        PixelRect piece = pieces[i].intersected(bounds);
        if (piece.empty()) continue;
        BatchKey k = key;
        if (i == 0) k.blend = BlendFunc::copy();
        if (recording_) record(&q, 1, texture, k, &piece);
        if (deferred_) continue;
        flushQueue();
        setScissor(piece);
        queueQuads(&q, 1, k);
        flushQueue();
    }
    if (!deferred_) applyScissor();
}

PixelRect Renderer::quadPixels(const Quad& q) const {
    float x0 = std::min(std::min(q.bl.x, q.br.x), std::min(q.tl.x, q.tr.x));
    float x1 = std::max(std::max(q.bl.x, q.br.x), std::max(q.tl.x, q.tr.x));
    float y0 = std::min(std::min(q.bl.y, q.br.y), std::min(q.tl.y, q.tr.y));
    float y1 = std::max(std::max(q.bl.y, q.br.y), std::max(q.tl.y, q.tr.y));
    float sx = points_.width > 0 ? viewport_.size.width / points_.width : 1;
    float sy = points_.height > 0 ? viewport_.size.height / points_.height : 1;
    // A pixel of margin: rasterising and filtering never reach further than that.
    PixelRect bounds{boundPixel(viewport_.origin.x + x0 * sx, false) - 1, boundPixel(viewport_.origin.y + y0 * sy, false) - 1,
                     boundPixel(viewport_.origin.x + x1 * sx, true) + 1, boundPixel(viewport_.origin.y + y1 * sy, true) + 1};
    return bounds.intersected(framePixels());
}

int Renderer::mixUnit(const BatchKey& key) {
    // Only the engine's own program knows the mixed program's choice of texture.
    if (!batchAcrossTextures_ || key.texture == 0 || key.program != queuedKey_.program || key.blend != queuedKey_.blend ||
        key.program != ShaderCache::instance()->positionTextureColor())
        return -1;
    for (int i = 0; i < queuedTextureCount_; ++i)
        if (queuedTextures_[i] == key.texture) return i;
    if (queuedTextureCount_ == kBatchTextures) return -1;
    queuedTextures_[queuedTextureCount_] = key.texture;
    return queuedTextureCount_++;
}

void Renderer::queueQuads(const Quad* quads, int count, const BatchKey& key) {
    int unit = 0;
    if (queued_ > 0 && key != queuedKey_) {
        unit = mixUnit(key);
        if (unit < 0) flushQueue();
    }
    while (count > 0) {
        if (queued_ == kBatchCapacity) flushQueue();
        if (queued_ == 0) {
            queuedKey_ = key;
            queuedTextures_[0] = key.texture;
            queuedTextureCount_ = 1;
            runs_.clear();
            queuedArea_ = 0;
            unit = 0;
        }
        int n = std::min(count, kBatchCapacity - queued_);
        std::memcpy(&queue_[static_cast<size_t>(queued_)], quads, sizeof(Quad) * static_cast<size_t>(n));
        if (!runs_.empty() && runs_.back().unit == unit) {
            runs_.back().count += n;
        } else {
            runs_.push_back(Run{queued_, n, unit});
        }
        for (int i = 0; i < n; ++i) queuedArea_ += quadArea(quads[i]);
        queued_ += n;
        quads += n;
        count -= n;
    }
}

void Renderer::record(const Quad* quads, int count, const Texture2D* texture, const BatchKey& key,
                      const PixelRect* clip) {
    DrawCommand c;
    c.key = key;
    c.textureSerial = texture ? texture->contentSerial() : 0;
    c.programSerial = key.program->stateSerial();
    if (const Texture2D* second = key.program->texture1()) {
        c.texture1 = second->name();
        c.texture1Serial = second->contentSerial();
    }
    c.count = static_cast<uint32_t>(count);
    float x0 = quads[0].bl.x, x1 = x0, y0 = quads[0].bl.y, y1 = y0;
    for (int i = 0; i < count; ++i) {
        for (const Vertex* v : {&quads[i].bl, &quads[i].br, &quads[i].tl, &quads[i].tr}) {
            x0 = std::min(x0, v->x);
            x1 = std::max(x1, v->x);
            y0 = std::min(y0, v->y);
            y1 = std::max(y1, v->y);
        }
    }
    float sx = points_.width > 0 ? viewport_.size.width / points_.width : 1;
    float sy = points_.height > 0 ? viewport_.size.height / points_.height : 1;
    // A pixel of margin: rasterising and filtering never reach further than that.
    PixelRect bounds{boundPixel(viewport_.origin.x + x0 * sx, false) - 1,
                     boundPixel(viewport_.origin.y + y0 * sy, false) - 1,
                     boundPixel(viewport_.origin.x + x1 * sx, true) + 1,
                     boundPixel(viewport_.origin.y + y1 * sy, true) + 1};
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) bounds = framePixels();
    bounds = bounds.intersected(framePixels());
    if (clip) {
        // Already within the scissor in force.
        c.scissored = true;
        c.scissor = *clip;
        bounds = bounds.intersected(c.scissor);
    } else if (isScissorEnabled()) {
        c.scissored = true;
        c.scissor = scissorPixels(pointsToPixels(scissors_.back()));
        bounds = bounds.intersected(c.scissor);
    }
    c.bounds = bounds;
    frames_->now().add(c, quads);
}

PixelRect Renderer::framePixels() const { return {0, 0, shape_.width, shape_.height}; }

void Renderer::clearScreen(const PixelRect* clip) {
    if (clip) {
        setScissor(*clip);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glViewport(0, 0, shape_.width, shape_.height);
    glClearColor(shape_.clear.r, shape_.clear.g, shape_.clear.b, shape_.clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    setGlViewport(viewport_);
}

void Renderer::replay(const DrawStream& stream, const PixelRect* clip) {
    bool known = false, scissoring = false;
    PixelRect inForce;
    for (const DrawCommand& c : stream.commands()) {
        // A whole frame draws every command, as immediate drawing would.
        if (clip && !c.bounds.intersects(*clip)) continue;
        bool on = c.scissored || clip;
        PixelRect want = c.scissored ? (clip ? c.scissor.intersected(*clip) : c.scissor) : (clip ? *clip : PixelRect());
        if (!known || on != scissoring || (on && want != inForce)) {
            flushQueue();
            if (on) {
                setScissor(want);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            known = true;
            scissoring = on;
            inForce = want;
        }
        queueQuads(stream.quadsOf(c), static_cast<int>(c.count), c.key);
    }
    flushQueue();
}

void Renderer::drawRecordedNow(bool complete) {
    LARK_ASSERT(targets_.empty(), "screen draws are recorded only while no render target is open");
    deferred_ = false;
    if (!complete) streamComplete_ = false;
    clearScreen(nullptr);
    replay(frames_->now(), nullptr);
    applyScissor();
}

void Renderer::presentRecorded() {
    Frames& f = *frames_;
    const PixelRect frame = framePixels();
    int age = previousValid_ && shape_ == previousShape_ ? currentSurfaceAge() : 0;
    bool whole = age <= 0 || age - 1 > f.historyCount;
    Damage redraw;
    if (!whole) {
        findDamage(f.before(), f.now(), f.damage);
        redraw = f.damage;
        // An older buffer also misses what changed in the frames it did not see.
        for (int i = 0; i < age - 1; ++i) redraw.addAll(f.history[i]);
        whole = redraw.area() >= frame.area();
    }
    if (whole) {
        f.damage.clear();
        f.damage.add(frame);
        clearScreen(nullptr);
        replay(f.now(), nullptr);
        counts_.redrawnScreens = 1;
    } else {
        for (int i = 0; i < redraw.count; ++i) {
            PixelRect r = redraw.rects[i].intersected(frame);
            if (r.empty()) continue;
            clearScreen(&r);
            replay(f.now(), &r);
        }
        counts_.redrawnScreens = frame.area() > 0 ? static_cast<float>(redraw.area()) / frame.area() : 0;
    }
    glDisable(GL_SCISSOR_TEST);
    f.remember(f.damage);
}

void Renderer::addFill(const Quad* quads, int count) {
    const Rect& screen = screenPoints_;
    for (int i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        // The quad's own area (it may be turned), scaled by the share of its bounds on screen.
        float area = 0.5f * std::fabs((q.br.x - q.tl.x) * (q.tr.y - q.bl.y) - (q.tr.x - q.bl.x) * (q.br.y - q.tl.y));
        float x0 = std::min(std::min(q.bl.x, q.br.x), std::min(q.tl.x, q.tr.x));
        float x1 = std::max(std::max(q.bl.x, q.br.x), std::max(q.tl.x, q.tr.x));
        float y0 = std::min(std::min(q.bl.y, q.br.y), std::min(q.tl.y, q.tr.y));
        float y1 = std::max(std::max(q.bl.y, q.br.y), std::max(q.tl.y, q.tr.y));
        float bounds = (x1 - x0) * (y1 - y0);
        // A quad with no width or height covers nothing, and skipping it avoids dividing by zero
        // below.
        if (bounds <= 0) continue;
        float w = std::min(x1, screen.maxX()) - std::max(x0, screen.minX());
        float h = std::min(y1, screen.maxY()) - std::max(y0, screen.minY());
        if (w <= 0 || h <= 0) continue;
        // A 100 x 100 square turned by 45 degrees has bounds of 20000 but counts 10000 when fully
        // on screen. With half of its bounds outside, it counts 5000. For turned quads cut by the
        // edge this is an estimate.
        fillPoints_ += area * (w * h / bounds);
    }
}

void Renderer::useProgram(ShaderProgram* program) {
    if (program) program->use(projection_, projectionSerial_);
}

void Renderer::invalidateState() { glstate::invalidate(); }

void Renderer::flush() {
    // The caller draws with its own GL next, and on the screen that cannot be recorded: what
    // was recorded goes to the screen first, and the next frame is drawn whole.
    if (targets_.empty() && recording_) {
        if (deferred_) {
            drawRecordedNow(false);
        } else {
            streamComplete_ = false;
        }
    }
    flushQueue();
}

bool Renderer::worthMixing() const {
    if (queuedTextureCount_ < 2) return false;
    float sx = points_.width > 0 ? viewport_.size.width / points_.width : 1;
    float sy = points_.height > 0 ? viewport_.size.height / points_.height : 1;
    double pixels = queuedArea_ * sx * sy;
    int samplers = queuedTextureCount_ <= 2 ? 2 : queuedTextureCount_ <= 4 ? 4 : 8;
    return static_cast<double>(runs_.size() - 1) * kDrawCallPixels >= pixels * (samplers - 1);
}

void Renderer::countDraw(GLuint texture, const BatchKey& key, int quads) {
    if (drawnAny_) {
        counts_.textureChanges += drawnKey_.texture != texture;
        counts_.programChanges += drawnKey_.program != key.program;
        counts_.blendChanges += drawnKey_.blend != key.blend;
    }
    drawnAny_ = true;
    drawnKey_ = key;
    drawnKey_.texture = texture;
    ++drawCalls_;
    quads_ += quads;
}

void Renderer::flushQueue() {
    if (queued_ == 0) return;
    if (gl::isProcessExiting()) {
        queued_ = 0;
        return;
    }
    const BatchKey& key = queuedKey_;
    ShaderProgram* mixed = worthMixing() ? ShaderCache::instance()->mixedTextures(queuedTextureCount_) : nullptr;
    if (mixed) {
        // Each quad's texture unit rides in its z (the queue is the renderer's own copy).
        for (const Run& run : runs_) {
            auto unit = static_cast<float>(run.unit);
            for (int i = run.first; i < run.first + run.count; ++i) {
                Quad& q = queue_[static_cast<size_t>(i)];
                q.bl.z = q.br.z = q.tl.z = q.tr.z = unit;
            }
        }
        mixed->use(projection_, projectionSerial_);
        // Unit 0 is left active, as custom GL code expects.
        glstate::bindTextures(queuedTextures_, static_cast<unsigned>(queuedTextureCount_));
    } else {
        key.program->use(projection_, projectionSerial_);
        if (Texture2D* second = key.program->texture1()) glstate::bindTexture(1, second->name());
    }
    // Replacing needs no blending at all, which is much cheaper to fill.
    bool blending = key.blend != BlendFunc::copy();
    glstate::setBlending(blending);
    if (blending) glstate::blendFunc(key.blend.src, key.blend.dst);

    glstate::bindArrayBuffer(vertexBuffer_);
    // Each batch goes after the previous ones in the stream buffer, and only its own bytes
    // are uploaded: no draw already issued is overwritten, so the driver never waits. When
    // the buffer is full it is orphaned (new storage, same size) and filling starts again.
    const size_t bytes = sizeof(Quad) * static_cast<size_t>(queued_);
    if (streamOffset_ + bytes > kStreamBytes) {
        glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
        streamOffset_ = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(streamOffset_), static_cast<GLsizeiptr>(bytes),
                    queue_.data());
    const char* base = reinterpret_cast<const char*>(streamOffset_);
    streamOffset_ += bytes;
    glstate::bindElementBuffer(indexBuffer_);
    glstate::enableAttributes(glstate::kAllAttributes);
    glVertexAttribPointer(ShaderProgram::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          base + offsetof(Vertex, x));
    glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          base + offsetof(Vertex, color));
    glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          base + offsetof(Vertex, u));
    if (mixed) {
        glDrawElements(GL_TRIANGLES, queued_ * 6, GL_UNSIGNED_SHORT, nullptr);
        countDraw(queuedTextures_[0], key, queued_);
        ++counts_.mixedBatches;
    } else {
        // Not worth mixing: the same quads, one draw per run of one texture, from the same upload.
        for (const Run& run : runs_) {
            GLuint texture = queuedTextures_[run.unit];
            glstate::bindTexture(0, texture);
            glDrawElements(GL_TRIANGLES, run.count * 6, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<size_t>(run.first) * 6 * sizeof(GLushort)));
            countDraw(texture, key, run.count);
        }
    }
    queued_ = 0;
    queuedTextureCount_ = 0;
}

// --- scissor ------------------------------------------------------------------------------

void Renderer::applyScissor() {
    // Entries below scissorBase_ belong to the outer targets and must not clip this one. If two
    // clips were in force when a target was pushed, its base is 2, and a stack of size 2 counts as
    // empty.
    if (scissors_.size() <= scissorBase_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    setScissor(pointsToPixels(scissors_.back()));
}

void Renderer::pushScissor(const Rect& worldPoints) {
    flushQueue();
    Rect clip = isScissorEnabled() ? intersection(scissors_.back(), worldPoints)
                                   : intersection(worldPoints, worldPoints);
    scissors_.push_back(clip);
    applyScissor();
}

void Renderer::popScissor() {
    LARK_ASSERT(scissors_.size() > scissorBase_, "Renderer: popScissor without a matching push");
    if (scissors_.size() <= scissorBase_) return;
    flushQueue();
    scissors_.pop_back();
    applyScissor();
}

bool Renderer::isScissorEnabled() const { return scissors_.size() > scissorBase_; }

Rect Renderer::scissorRect() const { return isScissorEnabled() ? scissors_.back() : Rect(); }

// --- render targets -----------------------------------------------------------------------

void Renderer::pushRenderTarget(GLuint framebuffer, int pixelsWide, int pixelsHigh, Size points) {
    // The target may be a picture the recorded draws show: they must show it as it is now.
    if (deferred_ && !frames_->now().empty()) drawRecordedNow(true);
    flushQueue();
    Target saved;
    saved.framebuffer = static_cast<GLint>(framebuffer_);
    saved.viewport = viewport_;
    std::memcpy(saved.projection, projection_, sizeof projection_);
    saved.points = points_;
    saved.scissorBase = scissorBase_;
    saved.screen = targets_.empty();
    targets_.push_back(saved);

    framebuffer_ = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    viewport_ = Rect(0, 0, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    points_ = points.width > 0 && points.height > 0 ? points : viewport_.size;
    glViewport(0, 0, pixelsWide, pixelsHigh);
    setOrtho(points_.width, points_.height);
    scissorBase_ = scissors_.size();
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::popRenderTarget() {
    LARK_ASSERT(!targets_.empty(), "Renderer: popRenderTarget without a matching push");
    if (targets_.empty()) return;
    flushQueue();
    Target saved = targets_.back();
    targets_.pop_back();
    scissors_.resize(std::min(scissors_.size(), std::max(saved.scissorBase, scissorBase_)));
    scissorBase_ = saved.scissorBase;
    framebuffer_ = static_cast<GLuint>(saved.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    viewport_ = saved.viewport;
    points_ = saved.points;
    setGlViewport(viewport_);
    std::memcpy(projection_, saved.projection, sizeof projection_);
    projectionSerial_ = ++gProjectionSerial;
    applyScissor();
}

// --- state --------------------------------------------------------------------------------

void Renderer::restoreDefaults() {
    queued_ = 0;
    queuedTextureCount_ = 0;
    // Whatever the context holds now is not what the cache last saw.
    glstate::invalidate();
    glstate::setBlending(true);
    BlendFunc blend = BlendFunc::premultiplied();
    glstate::blendFunc(blend.src, blend.dst);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    clearColor_ = Color4F{0, 0, 0, 1};
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    if (targets_.empty()) {
        applyScreen();
        applyScissor();
    }
}

void Renderer::handleContextRecreated() {
    gCurrent = this;
    previousValid_ = false;
    frames_->historyCount = 0;
    glstate::invalidate();
    targets_.clear();
    scissors_.clear();
    scissorBase_ = 0;
    // The old names died with their context.
    Texture2D::forgetDestroyedNames();
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    createBuffers();
    ShaderCache::instance()->reloadDefaultShaders();
    TextureCache::instance()->reloadAllTextures();
    restoreDefaults();
}

}  // namespace lark
