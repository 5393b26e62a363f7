/*
 * Turns UTF-8 text into a coverage bitmap through FreeType. Font::get loads a file once and keeps
 * the font in a registry under its path; render decodes the text to code points, measures their
 * advances, breaks lines with those widths and then draws glyph by glyph. The pixel size is state
 * of the shared face, set by lineHeight, so render calls that before it reads any metrics or
 * glyphs. Nothing here locks, so calls must not overlap between threads.
 */
#include "render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "base/Log.h"
#include "support/FileUtils.h"

namespace lark {

struct Font::Impl {
    FT_Face face = nullptr;
    std::vector<uint8_t> data;   // FreeType reads the face from this memory
    // Matches no real size, so the first lineHeight call sets one on the face.
    int pixelSize = -1;
};

namespace {

struct Registry {
    FT_Library library = nullptr;
    std::map<std::string, std::unique_ptr<Font>> fonts;
    ~Registry() {
        // The faces must go before their library: FT_Done_FreeType destroys those still open, and
        // the fonts' destructors would then release them a second time.
        fonts.clear();
        if (library) FT_Done_FreeType(library);
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; -1 marks a byte that cannot start a sequence,
        // such as a stray continuation byte.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);   // a broken sequence shows as one replacement mark
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, to which each later byte adds six. For E2 82 AC,
        // extra is 2 and the mask 0x0F: 0x2, then 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so a valid character right behind
        // it is still read.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

struct Line {
    size_t begin, end;   // code points [begin, end)
    int width;
};

}  // namespace

Font* Font::get(const std::string& fullPath) {
    Registry& r = registry();
    auto found = r.fonts.find(fullPath);
    // Failures are not stored, so a later call for the same path tries the file again.
    if (found != r.fonts.end()) return found->second.get();
    if (!r.library && FT_Init_FreeType(&r.library) != 0) {
        log("Font: FreeType cannot start");
        r.library = nullptr;
        return nullptr;
    }
    std::vector<uint8_t> data;
    if (!FileUtils::instance()->readFile(fullPath, data) || data.empty()) {
        log("Font: cannot read %s", fullPath.c_str());
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->impl_ = new Impl();
    // The bytes move to their final place before the face is opened, because FreeType keeps
    // reading from this address; they must not change or move while the face lives.
    font->impl_->data = std::move(data);
    if (FT_New_Memory_Face(r.library, font->impl_->data.data(), static_cast<FT_Long>(font->impl_->data.size()), 0,
                           &font->impl_->face) != 0) {
        log("Font: %s is not a font FreeType reads", fullPath.c_str());
        font->impl_->face = nullptr;
        return nullptr;
    }
    Font* result = font.get();
    r.fonts[fullPath] = std::move(font);
    return result;
}

Font::~Font() {
    // The face is closed first, while the memory it reads from still exists.
    if (impl_ && impl_->face) FT_Done_Face(impl_->face);
    delete impl_;
}

int Font::lineHeight(float pixelSize) {
    // Sizes round to whole pixels, so anything below 0.5 becomes 0 and is refused by render.
    int px = static_cast<int>(std::lround(pixelSize));
    if (px <= 0) return 0;
    if (impl_->pixelSize != px) {
        FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(px));
        impl_->pixelSize = px;
    }
    // FreeType's metrics are in 64ths of a pixel; adding 32 before the shift rounds to the
    // nearest: 1250 gives 1282 >> 6 = 20.
    return static_cast<int>((impl_->face->size->metrics.height + 32) >> 6);
}

bool Font::render(const std::string& text, float pixelSize, const Layout& layout, Bitmap& out) {
    out = Bitmap();
    int lineStep = lineHeight(pixelSize);
    if (lineStep <= 0) {
        log("Font: invalid size %f", static_cast<double>(pixelSize));
        return false;
    }
    FT_Face face = impl_->face;
    int ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);

    std::vector<char32_t> cps = decodeUtf8(text);
    std::vector<int> advance(cps.size(), 0);
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') continue;
        // A glyph that fails to load keeps advance 0 and takes no room.
        if (FT_Load_Char(face, cps[i], FT_LOAD_DEFAULT) == 0)
            advance[i] = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    auto measure = [&](size_t a, size_t b) {
        while (b > a && cps[b - 1] == ' ') --b;   // trailing spaces take no room
        int w = 0;
        for (size_t i = a; i < b; ++i) w += advance[i];
        return w;
    };

    const int boxWidth = static_cast<int>(std::floor(layout.box.width));
    std::vector<Line> lines;
    size_t paragraph = 0;
    // The `<=` lets empty text, or text ending in a newline, yield a last empty line: "a\n" makes
    // two lines.
    while (paragraph <= cps.size()) {
        size_t stop = paragraph;
        while (stop < cps.size() && cps[stop] != '\n') ++stop;
        size_t lineBegin = paragraph;
        size_t i = paragraph;
        while (boxWidth > 0 && i < stop) {
            size_t wordStart = i;
            while (i < stop && cps[i] == ' ') ++i;
            size_t spaceEnd = i;
            while (i < stop && cps[i] != ' ') ++i;
            size_t wordEnd = i;
            if (measure(lineBegin, wordEnd) <= boxWidth) continue;
            // True when the line already holds an earlier word. With advances of 10 and a box of
            // 40, "ab cd" measures 50, so [0, 2) is stored with width 20 and the next line begins
            // at 3. There lineBegin equals wordStart, so a word still too wide reaches the split
            // below instead of looping.
            if (lineBegin != wordStart) {
                // The word goes to the next line; the spaces before it vanish.
                lines.push_back({lineBegin, wordStart, measure(lineBegin, wordStart)});
                lineBegin = spaceEnd;
                i = spaceEnd;
                continue;
            }
            // A word wider than the box: as many letters as fit (at least one) per line.
            size_t k = spaceEnd + 1;
            while (k < wordEnd && measure(lineBegin, k + 1) <= boxWidth) ++k;
            // k began one past the first letter, so each turn advances even if a single letter is
            // wider than the box. With advances of 10 and a box of 25, "abcde" splits into ab, cd
            // and e.
            lines.push_back({lineBegin, k, measure(lineBegin, k)});
            lineBegin = k;
            i = k;
        }
        lines.push_back({lineBegin, stop, measure(lineBegin, stop)});
        paragraph = stop + 1;
    }

    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    int textHeight = static_cast<int>(lines.size()) * lineStep;
    out.width = layout.box.width > 0 ? static_cast<int>(std::ceil(layout.box.width)) : std::max(widest, 1);
    out.height = layout.box.height > 0 ? static_cast<int>(std::ceil(layout.box.height)) : std::max(textHeight, 1);
    out.lines = static_cast<int>(lines.size());
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);

    // Stays 0 for Top. Text taller than the box makes it negative otherwise: 80 rows in 50 start
    // at -15 when centred, cutting both ends, or at -30 at the bottom, cutting the first lines.
    int top = 0;
    if (layout.vertical == VerticalTextAlignment::Center) top = (out.height - textHeight) / 2;
    if (layout.vertical == VerticalTextAlignment::Bottom) top = out.height - textHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int x = 0;
        if (layout.horizontal == TextAlignment::Center) x = (out.width - line.width) / 2;
        if (layout.horizontal == TextAlignment::Right) x = out.width - line.width;
        int baseline = top + ascender + static_cast<int>(li) * lineStep;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (cps[i] != ' ' && FT_Load_Char(face, cps[i], FT_LOAD_RENDER) == 0) {
                const FT_Bitmap& bm = face->glyph->bitmap;
                int left = x + face->glyph->bitmap_left;
                // bitmap_top counts upwards from the baseline, while rows here run down.
                int row0 = baseline - face->glyph->bitmap_top;
                for (unsigned r = 0; r < bm.rows; ++r) {
                    int y = row0 + static_cast<int>(r);
                    if (y < 0 || y >= out.height) continue;
                    // The pitch is the signed byte step between rows and may differ from the
                    // width, so the product is taken in a signed type.
                    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
                    for (unsigned c = 0; c < bm.width; ++c) {
                        int px = left + static_cast<int>(c);
                        if (px < 0 || px >= out.width) continue;
                        uint8_t& dst = out.coverage[static_cast<size_t>(y) * out.width + px];
                        // Neighbouring glyph boxes may overlap; the maximum keeps the earlier
                        // glyph's pixels and cannot overflow a byte.
                        dst = std::max(dst, src[c]);
                    }
                }
            }
            // The measured advance is used even when nothing was drawn, so the pen agrees with the
            // line width used for alignment.
            x += advance[i];
        }
    }
    return true;
}

}  // namespace lark
