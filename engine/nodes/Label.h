#pragma once
// A line or box of text in a TrueType font.
//
// The text is rasterised (FreeType) into the label's own texture when something that
// shapes it changes (text, font, size, box, alignment), never per frame. Colour and opacity
// are the node's and tint the white glyphs at draw time, so changing them costs nothing.
// Without a box the content size is the text's own size; with a box (width, height) the
// text wraps at the box width, is aligned inside it, and the content size is the box
// (a height of 0 grows with the text). Lines also break at '\n'. The anchor defaults to the
// centre, like sprites. Font sizes are in points; the text is rasterised at the pictures'
// content scale (FileUtils::contentScale: two pixels per point with the 2x set), so its
// sizes in points stay the same on every screen and only its edges get finer.
//
// A font file that cannot be read leaves the label empty (content size of its box or zero)
// with a log line; the game keeps running.
//
// Ownership: the label owns its texture (the same texture object for its whole life, so a
// context loss reloads it in place). Fonts are shared and live for the process.
//
//     auto* title = lark::Label::create("Start Over", "fonts/Rounded.ttf", 40);
//     auto* body = lark::Label::create("", "fonts/Rounded.ttf", 38, lark::Size(400, 0),
//                                      lark::TextAlignment::Center);
//     body->setString("Are you sure you want to start over?");
//     body->setColor({90, 60, 30});
#include <string>

#include "nodes/Sprite.h"
#include "render/Font.h"

namespace lark {

class Label : public Sprite {
public:
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         Size box, TextAlignment horizontal,
                         VerticalTextAlignment vertical = VerticalTextAlignment::Top);

    ~Label() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize, Size box,
              TextAlignment horizontal, VerticalTextAlignment vertical);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& fontFile() const { return fontFile_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    /// The text box; (0, 0) for none.
    void setDimensions(Size box);
    Size dimensions() const { return box_; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment horizontalAlignment() const { return horizontal_; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment verticalAlignment() const { return vertical_; }

    /// Lines in the last layout (after wrapping).
    int lineCount() const { return lines_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void rasterise();
    /// Sets a field that shapes the text; the text is rasterised again only when it changed.
    template <typename T>
    void change(T& field, const T& value);

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0;
    Size box_;
    TextAlignment horizontal_ = TextAlignment::Left;
    VerticalTextAlignment vertical_ = VerticalTextAlignment::Top;
    Font* font_ = nullptr;
    bool empty_ = true;
    int lines_ = 0;
    bool initialised_ = false;
};

}  // namespace lark
