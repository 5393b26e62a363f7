#pragma once
// The renderer: turns the quads that nodes hand it into as few GL draw calls as possible.
//
// Batching. Nodes call `drawQuads` with world-space quads (design points) and a texture,
// a shader program and a blend function: together one `BatchKey`. Consecutive quads with
// the same key are queued and drawn together by one glDrawElements; anything that changes state
// (another program or blend function, another texture where textures cannot mix (below), a
// scissor change, a render-target switch, a uniform change on the queued program, `flush()`,
// `endFrame()`) draws the queue first. So 500 sprites of one
// texture in a row cost one draw call. Vertices stream through one buffer made once: each
// batch uploads only its own bytes behind the previous one, and the buffer is orphaned
// only when full. A frame allocates nothing.
//
// Batching across textures. Quads of the engine's own textured program (sprites, labels,
// particles without a program of their own) with the same blend function share the queue
// even when their textures differ, up to `kBatchTextures` (8, the units OpenGL ES 2.0 and
// WebGL 1 guarantee a fragment shader) textures a batch. When it is drawn, such a batch
// either goes as one draw of the mixed-texture program (ShaderCache::mixedTextures: every
// texture bound at once, unit i holding the batch's i-th texture, each quad's unit written
// into its vertices' z, which nodes leave 0), or as one draw per run of one texture from the
// same upload, whichever costs less: Mesa's rasteriser runs every branch of the program's
// choice of texture, so mixing pays a texture sample per texture at every covered pixel, worth
// it for many small quads (500 sprites of two alternating textures: one draw instead of 500),
// not for a few screen-sized pictures. Both draw exactly the same pixels, in the same order.
// The recorded draw stream (below) keeps one command per `drawQuads` with its own texture and
// content serial, so partial redraw sees every picture as before.
//
// Screen. The projection maps design points (origin bottom-left) onto the viewport it is
// handed (render/Viewport.h: the surface, where the design area lands on it, what shows; the
// director hands it the view's every frame). `beginFrame()` clears the whole frame with
// the clear colour (black, alpha 1) and sets viewport and projection; `endFrame()` draws
// what is queued and records the frame's draw calls (`drawCallsLastFrame()`). The renderer
// knows no node: the scene side walks its tree between the two (scene/Node.h: drawFrame).
//
// Scissor. `pushScissor(rect)` clips to `rect` (design points, world space) intersected
// with the scissor already in force; `popScissor()` returns to the previous one. An empty
// intersection draws nothing until popped. Points become pixels through the view (on the
// screen) or 1:1 (inside a render target, whose scissor stack starts empty).
//
// Render targets. `pushRenderTarget` (RenderTexture::begin does it) draws the queue, then
// sends drawing into a framebuffer object that spans the given world points (its pixels
// unless said otherwise): a node at world (x, y) lands on texture pixel (x, y) times the
// target's pixels per point. `popRenderTarget` restores the previous target, viewport,
// projection and scissor.
//
// Redrawing only what changed. With `Redraw::Partial` the screen's draws of a frame are
// recorded (render/DrawStream.h) instead of drawn, and `endFrame()` compares them with the
// previous frame's: only the rectangles where they differ are cleared and drawn again,
// scissored, and a frame that changed nothing draws (and clears) nothing at all. The pixels are
// exactly those of a whole frame. It needs a surface that keeps its pixels between frames
// (render/SurfaceAge.h: a pbuffer, or a window with buffer age or preserved swaps); where
// it does not, and after the first frame, a size or view change, a lost context, a clear
// colour change, `redrawWholeNextFrame()` (the host calls it on going to the background and
// returning) or a frame whose screen was drawn by custom GL, the whole frame is drawn.
// Drawing into render targets stays immediate. Code that touches the screen with its own GL
// (after `flush()`) makes that frame, and the next, whole frames. `Redraw::Whole` (the desktop
// runner's `--redraw whole`) draws every frame whole, as it comes.
//
// Opaque interiors. A screen quad of the engine's textured program with the premultiplied
// blend, upright, fully opaque in its vertex colours, whose texture has an opaque rectangle
// (Texture2D::opaqueRect, measured when the picture is decoded) covering at least
// kOpaqueInteriorPixels pixels of it, is drawn in pieces cut by scissors: the inside of that
// rectangle (a texel in from its edge, so filtering reads opaque texels only, and a pixel in
// from that) without blending, and the ring around it with the blend as asked. Replacing is
// cheaper to fill than blending, and Mesa's rasteriser drops whatever earlier draws a quad
// without blending covers tile by tile, so pictures under opaque ones are not shaded there.
// Every piece has the quad's own vertices, so the pixels are exactly one draw's. Transparent
// margins are not shaded at all (Sprite draws only the picture's visible rectangle).
//
// State. Defaults are alpha blending on (premultiplied, see BlendFunc.h), depth test off,
// culling off, clear colour black with alpha 1. A batch binds only what differs from the
// GL state it knows (render/GLState.h): program, textures of units 0 to 7, blending on or
// off (a `BlendFunc::copy()` batch turns GL_BLEND off) and its function, buffers, enabled
// attributes. Code that issues its own GL calls `flush()`es first, binds through
// `useProgram` and lark::glstate, or calls `invalidateState()` after binding directly,
// leaves framebuffer, viewport and scissor as it found them, and reports its draws with
// `addDrawCalls(n)`. Vertex
// colours are premultiplied (a node at opacity a sends (r·a, g·a, b·a, a)); quads with a
// straight-alpha blend function send them straight. `handleContextRecreated()` is the whole
// context-loss path: GL objects of the renderer made again, every shader program rebuilt
// (ShaderCache::reloadDefaultShaders), every texture re-uploaded
// (TextureCache::reloadAllTextures), defaults restored; nodes keep their objects.
//
// Ownership: the renderer owns its GL buffers and the last two frames' recorded screen draws;
// the viewport is a value it keeps. The host makes one renderer, `init()`s it once the
// first context is current, attaches it to the director, and after a context loss calls
// `handleContextRecreated()` (not `init()`) once the new context is current.
//
//     lark::Renderer renderer;
//     renderer.init();                       // a GL context is current
//     director->setRenderer(&renderer);      // each frame the director hands it the view's
//                                            // viewport, then draws the scene (drawFrame)
//     renderer.setViewport(lark::Viewport::wholeFrame(1024, 768));   // or, without a view
//     renderer.beginFrame(); ... nodes' drawQuads ... renderer.endFrame();
//     ...
//     renderer.setRedraw(lark::Renderer::Redraw::Whole);   // or draw every frame whole
//     renderer.handleContextRecreated();     // the surface came back with a new context
//     int calls = renderer.drawCallsLastFrame();
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "render/BlendFunc.h"
#include "render/GL.h"
#include "render/Viewport.h"

namespace lark {

class DrawStream;
struct PixelRect;
class ShaderProgram;
class Texture2D;

/// One vertex as the shaders read it: position (x, y, z), colour (premultiplied bytes),
/// texture coordinates. 24 bytes.
struct Vertex {
    float x = 0, y = 0, z = 0;
    Color4B color;
    float u = 0, v = 0;
};
static_assert(sizeof(Vertex) == 24, "the vertex layout is part of the shader interface");

/// Four corners; as a triangle strip: bl, br, tl, tr.
struct Quad {
    Vertex bl, br, tl, tr;
};

/// Node point (x, y) through `nodeToWorld`, with its colour and texture coordinates.
inline Vertex vertexAt(const AffineTransform& m, float x, float y, Color4B color, float u = 0, float v = 0) {
    Vertex out;
    out.x = m.a * x + m.c * y + m.tx;
    out.y = m.b * x + m.d * y + m.ty;
    out.color = color;
    out.u = u;
    out.v = v;
    return out;
}

/// The rectangle (0, 0, size) of a node through `nodeToWorld`, in one colour; texture
/// coordinates (u0, v0) at its top-left corner, (u1, v1) at its bottom-right one.
inline Quad rectQuad(const AffineTransform& m, Size size, Color4B color, float u0 = 0, float v0 = 0,
                     float u1 = 0, float v1 = 0) {
    return {vertexAt(m, 0, 0, color, u0, v1), vertexAt(m, size.width, 0, color, u1, v1),
            vertexAt(m, 0, size.height, color, u0, v0), vertexAt(m, size.width, size.height, color, u1, v0)};
}

/// A node's colour at `opacity` as the vertex colour of premultiplied drawing.
inline Color4B premultipliedColor(Color3B c, unsigned opacity) {
    auto times = [opacity](unsigned channel) {
        return static_cast<uint8_t>((channel * opacity + 127) / 255);
    };
    return {times(c.r), times(c.g), times(c.b), static_cast<uint8_t>(opacity)};
}

/// What a run of quads is drawn with; quads with equal keys share one draw call.
struct BatchKey {
    GLuint texture = 0;               // 0: untextured
    ShaderProgram* program = nullptr;
    BlendFunc blend;

    bool operator==(const BatchKey& o) const {
        return texture == o.texture && program == o.program && blend == o.blend;
    }
    bool operator!=(const BatchKey& o) const { return !(*this == o); }
};

class Renderer {
public:
    /// Quads drawn by one call at most; a longer run is split.
    static constexpr int kBatchCapacity = 8192;
    /// Textures one draw may mix: the units OpenGL ES 2.0 guarantees a fragment shader.
    static constexpr int kBatchTextures = 8;

    enum class Redraw { Whole, Partial };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Makes the GL objects in the current context and applies the defaults. Makes this the
    /// current renderer.
    bool init();
    bool isReady() const { return vertexBuffer_ != 0; }

    /// Where the next frames draw the screen (see above); a frame of 0 x 0 until given one.
    void setViewport(const Viewport& viewport);
    const Viewport& viewport() const { return screen_; }

    void setClearColor(Color4F color) { clearColor_ = color; }
    Color4F clearColor() const { return clearColor_; }

    /// Partial (the default) redraws only what changed where the surface allows (above).
    void setRedraw(Redraw redraw);
    Redraw redraw() const { return redraw_; }
    /// The screen's pixels cannot be trusted (the surface was away): the next frame is whole.
    void redrawWholeNextFrame();

    // --- frames ---------------------------------------------------------------------------
    void beginFrame();
    void endFrame();

    // --- drawing --------------------------------------------------------------------------
    /// Queues quads (world points). A null texture draws untextured (position-colour
    /// programs). A null program means the engine's default for the texture (or none).
    void drawQuads(const Quad* quads, int count, const Texture2D* texture, ShaderProgram* program,
                   BlendFunc blend);
    void drawQuad(const Quad& quad, const Texture2D* texture, ShaderProgram* program, BlendFunc blend) {
        drawQuads(&quad, 1, texture, program, blend);
    }
    /// Draws what is queued now.
    void flush();
    /// On (the default): quads of different textures may share a draw (see above). Off draws
    /// one texture a call, the same pixels (tests compare the two).
    void setBatchAcrossTextures(bool on) {
        flushQueue();
        batchAcrossTextures_ = on;
    }
    /// Pictures whose opaque inside covers at least `pixels` pixels of the screen draw it apart
    /// (see "Opaque interiors"; the default kOpaqueInteriorPixels); LLONG_MAX draws every picture
    /// in one piece, the same pixels (tests compare the two).
    static constexpr long long kOpaqueInteriorPixels = 128 * 128;
    void setOpaqueInteriorMinimum(long long pixels) { opaqueInteriorPixels_ = pixels; }
    /// For code that draws with its own GL calls (after `flush()`). Such code sets the blend
    /// state it needs (a batch drawn with `BlendFunc::copy()` leaves GL_BLEND disabled)
    /// through lark::glstate, or calls `invalidateState()` after binding directly.
    void addDrawCalls(int n) { drawCalls_ += n; }
    /// GL state was bound behind the renderer's back: the next batch binds everything again.
    void invalidateState();
    int drawCallsThisFrame() const { return drawCalls_; }
    int drawCallsLastFrame() const { return lastDrawCalls_; }
    int quadsLastFrame() const { return lastQuads_; }

    /// What a frame asked of the GPU besides its draw calls: how often a draw had to switch
    /// texture, program or blend function from the draw before it, and how much its quads
    /// covered, in screens (1 = every pixel of the frame once; off-screen parts not counted).
    struct FrameCounts {
        int textureChanges = 0;
        int programChanges = 0;
        int blendChanges = 0;
        float fillScreens = 0;
        /// Share of the frame's pixels drawn again: 1 for a whole frame, 0 when nothing changed.
        float redrawnScreens = 0;
        /// Draws that mixed several textures (see "Batching across textures").
        int mixedBatches = 0;
    };
    const FrameCounts& countsLastFrame() const { return lastCounts_; }

    /// The current projection (column-major 4x4) of world points.
    const float* projection() const { return projection_; }
    /// Binds `program` with the current projection and its pending uniforms (custom GL code;
    /// the state cache knows of it).
    void useProgram(ShaderProgram* program);

    // --- scissor --------------------------------------------------------------------------
    void pushScissor(const Rect& worldPoints);
    void popScissor();
    bool isScissorEnabled() const;
    /// The clip in force, design points (meaningful while enabled).
    Rect scissorRect() const;

    // --- render targets -------------------------------------------------------------------
    /// `points`: the world points the target spans; zero means one point per pixel.
    void pushRenderTarget(GLuint framebuffer, int pixelsWide, int pixelsHigh, Size points = Size());
    void popRenderTarget();
    bool isDrawingToTarget() const { return !targets_.empty(); }

    // --- state ----------------------------------------------------------------------------
    /// Blending on with the default function, depth and culling off, clear colour black,
    /// viewport and projection applied again; forgets the state it tracks.
    void restoreDefaults();
    /// The context was lost and a new one is current: see above.
    void handleContextRecreated();

    /// The renderer that drew last or was initialised last (nodes that draw outside a
    /// frame, like render textures, use it). Null when none exists.
    static Renderer* current();
    /// Draws the current renderer's queue if it uses `program` (before a uniform changes).
    static void flushIfPending(const ShaderProgram* program);
    /// Draws the current renderer's queue if it uses the GL texture `name` (before it goes).
    static void flushIfPendingTexture(GLuint name);
    /// A program is going away: a queued batch must not point to it.
    static void forgetProgram(const ShaderProgram* program) { flushIfPending(program); }

private:
    struct Target {
        GLint framebuffer;
        Rect viewport;        // pixels
        float projection[16];
        Size points;          // world points the target spans
        size_t scissorBase;
        bool screen;
    };

    bool createBuffers();
    void flushQueue();
    void queueQuads(const Quad* quads, int count, const BatchKey& key);
    /// The unit `key`'s texture takes in the queued batch (added if new), or -1 when it cannot join.
    int mixUnit(const BatchKey& key);
    bool queues(GLuint texture) const;
    /// Whether one draw of the mixed program beats a draw per run of one texture (above).
    bool worthMixing() const;
    void countDraw(GLuint texture, const BatchKey& key, int quads);
    /// `clip` (pixels, within the scissor in force): the command's own scissor.
    void record(const Quad* quads, int count, const Texture2D* texture, const BatchKey& key, const PixelRect* clip);
    /// The pixels of `q` that its texture's opaque rectangle covers for sure (see "Opaque
    /// interiors"); false when there are too few or `q` does not qualify.
    bool opaqueInterior(const Quad& q, const Texture2D& texture, PixelRect& out) const;
    void drawAroundOpaque(const Quad& q, const Texture2D* texture, const BatchKey& key, const PixelRect& inside);
    /// What `q` may touch on the screen, with a pixel of margin, within the frame.
    PixelRect quadPixels(const Quad& q) const;
    /// The recorded screen draws so far go to the screen now, on a cleared frame, and the
    /// rest of the frame draws as it comes; `complete`: the stream still describes the frame.
    void drawRecordedNow(bool complete);
    /// Draws the stream's commands, each within its scissor and `clip` (null: no clip).
    void replay(const DrawStream& stream, const PixelRect* clip);
    void presentRecorded();
    void clearScreen(const PixelRect* clip);
    PixelRect framePixels() const;
    void applyScreen();
    void setOrtho(float width, float height);
    void applyScissor();
    Rect pointsToPixels(const Rect& points) const;
    void addFill(const Quad* quads, int count);

    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t streamOffset_ = 0;      // where the next batch goes in the vertex buffer
    std::vector<Quad> queue_;
    int queued_ = 0;
    BatchKey queuedKey_;           // the first quad's; its texture is queuedTextures_[0]
    // The queued batch's textures (unit i: queuedTextures_[i]) and its runs of one texture.
    struct Run {
        int first, count, unit;
    };
    GLuint queuedTextures_[kBatchTextures] = {};
    int queuedTextureCount_ = 0;
    std::vector<Run> runs_;
    double queuedArea_ = 0;        // the queued quads' area, points squared
    bool batchAcrossTextures_ = true;
    long long opaqueInteriorPixels_ = kOpaqueInteriorPixels;

    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
    int quads_ = 0;
    int lastQuads_ = 0;
    FrameCounts counts_;
    FrameCounts lastCounts_;
    double fillPoints_ = 0;        // quad area on screen this frame, world points squared
    Rect screenPoints_;            // the screen in world points, for the fill
    BatchKey drawnKey_;            // the previous draw's, for the change counts
    bool drawnAny_ = false;

    Viewport screen_;
    Color4F clearColor_{0, 0, 0, 1};

    float projection_[16] = {};
    unsigned projectionSerial_ = 0;
    Rect viewport_;            // pixels of the current target
    Size points_;              // world points the current target spans
    GLuint framebuffer_ = 0;

    std::vector<Rect> scissors_;   // effective clips, world points
    size_t scissorBase_ = 0;       // first entry of the current target
    std::vector<Target> targets_;

    // Partial redraw: this frame's screen draws and the previous frame's.
    struct ScreenShape {
        int width = 0, height = 0;
        Rect viewport;
        Size points;
        Color4F clear;
        bool operator==(const ScreenShape& o) const;
    };
    Redraw redraw_ = Redraw::Partial;
    struct Frames;                 // the two streams and the last damages
    std::unique_ptr<Frames> frames_;
    bool recording_ = false;       // screen draws of this frame go into the stream
    bool deferred_ = false;        // ... and are drawn by endFrame
    bool streamComplete_ = true;   // no custom GL touched the screen this frame
    bool previousValid_ = false;   // the previous stream describes what the screen holds
    ScreenShape shape_;            // this frame's
    ScreenShape previousShape_;
};

}  // namespace lark
