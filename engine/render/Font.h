#pragma once
// A TrueType font read through FreeType, for labels.
//
// Fonts are loaded once per file and kept for the life of the process (a game uses one or
// two); `Font::get` hands out the shared instance. A font lays out and rasterises text at a
// pixel size into an 8-bit coverage bitmap; labels turn that into a texture.
//
//     lark::Font* font = lark::Font::get("/abs/fonts/Rounded.ttf");
//     lark::Font::Bitmap bitmap;
//     lark::Font::Layout layout;   // box 0 x 0: no wrapping, the text's own size
//     if (font && font->render("Hello", 40, layout, bitmap)) upload(bitmap);
#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace lark {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

class Font {
public:
    /// How text is placed: a box of width (wrapping) and height (alignment, clipping);
    /// zero means "as large as the text".
    struct Layout {
        Size box;
        TextAlignment horizontal = TextAlignment::Left;
        VerticalTextAlignment vertical = VerticalTextAlignment::Top;
    };
    /// Coverage, one byte per pixel, rows top-down.
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> coverage;
        int lines = 0;
    };

    /// The font of a file (full path); null (logged once per call) when FreeType cannot read
    /// it.
    static Font* get(const std::string& fullPath);

    /// Lays out UTF-8 `text` at `pixelSize` and rasterises it. Lines break at '\n' and, in a
    /// box with a width, before a word that would overflow (a word wider than the box is
    /// broken between letters). False when the size is not positive.
    bool render(const std::string& text, float pixelSize, const Layout& layout, Bitmap& out);

    /// The distance between baselines at a pixel size.
    int lineHeight(float pixelSize);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font() = default;
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace lark
