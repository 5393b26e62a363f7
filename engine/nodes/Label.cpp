#include "nodes/Label.h"

#include "base/Log.h"
#include "render/Texture2D.h"
#include "support/FileUtils.h"

namespace lark {

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return create(text, fontFile, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize, Size box,
                     TextAlignment horizontal, VerticalTextAlignment vertical) {
    return createAutoreleased<Label>(text, fontFile, fontSize, box, horizontal, vertical);
}

Label::~Label() = default;

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, Size box,
                 TextAlignment horizontal, VerticalTextAlignment vertical) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontSize_ = fontSize;
    box_ = box;
    horizontal_ = horizontal;
    vertical_ = vertical;
    initialised_ = true;
    setFontFile(fontFile);   // loads the font and rasterises
    return true;
}

void Label::setFontFile(const std::string& fontFile) {
    if (fontFile == fontFile_ && font_) return;
    fontFile_ = fontFile;
    font_ = Font::get(FileUtils::instance()->fullPathForFilename(fontFile));
    if (!font_) log("Label: font %s unavailable; the label stays empty", fontFile.c_str());
    rasterise();
}

template <typename T>
void Label::change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    rasterise();
}

void Label::setString(const std::string& text) { change(text_, text); }
void Label::setFontSize(float size) { change(fontSize_, size); }
void Label::setDimensions(Size box) { change(box_, box); }
void Label::setHorizontalAlignment(TextAlignment alignment) { change(horizontal_, alignment); }
void Label::setVerticalAlignment(VerticalTextAlignment alignment) { change(vertical_, alignment); }

void Label::rasterise() {
    if (!initialised_) return;
    empty_ = true;
    lines_ = 0;
    // Rasterised at the pictures' scale, so text is as crisp as they are; sized in points.
    const float scale = FileUtils::instance()->contentScale();
    Font::Bitmap bitmap;
    Font::Layout layout{Size(box_.width * scale, box_.height * scale), horizontal_, vertical_};
    if (!font_ || !font_->render(text_, fontSize_ * scale, layout, bitmap)) {
        Size size(box_.width > 0 ? box_.width : 0, box_.height > 0 ? box_.height : 0);
        rect_ = Rect(Vec2(), size);
        setContentSize(size);
        return;
    }
    lines_ = bitmap.lines;
    // White glyphs, premultiplied: the node's colour tints them at draw time.
    std::vector<uint8_t> rgba(bitmap.coverage.size() * 4);
    for (size_t i = 0; i < bitmap.coverage.size(); ++i) {
        uint8_t a = bitmap.coverage[i];
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = a;
    }
    if (!texture_) texture_ = new Texture2D();
    texture_->setContentScale(scale);
    if (!texture_->initWithPremultipliedData(rgba.data(), bitmap.width, bitmap.height, true)) {
        log("Label: the text could not be uploaded");
        return;
    }
    empty_ = text_.empty();
    setTextureRect(Rect(Vec2(), texture_->contentSize()));
    if (text_.empty() && box_.width <= 0 && box_.height <= 0) setContentSize(Size());
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (empty_) return;
    Sprite::draw(renderer, nodeToWorld);
}

}  // namespace lark
