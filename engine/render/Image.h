#pragma once
// A picture in memory: RGBA8 with straight (not premultiplied) alpha, rows top-down.
//
// Images are decoded from PNG (libpng) or JPEG (libjpeg-turbo) files or bytes, chosen by the
// bytes' signature, never by the file name. They are saved as PNG (with or without the alpha
// channel) or JPEG (colour only, quality 1..100). Files are read and written through
// FileUtils; saving is FileUtils::writeFileAtomically, so an interrupted save leaves either
// the old file or the new one.
//
// An Image owns its pixels and nothing else; it does not touch OpenGL, so it can be used
// without a context (the desktop runner uses it for screenshots). Texture2D uploads it.
//
//     lark::Image* img = new lark::Image();
//     if (img->initWithFile("/abs/path/cake.png")) {
//         img->flipVertically();
//         img->saveToFile("/tmp/cake.jpg", false);   // by extension: JPEG
//     }
//     img->release();
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Ref.h"

namespace lark {

struct JpegDecoding;
struct JpegEncoding;
struct PngReduction;

class Image : public Ref {
public:
    enum class FileFormat { Png, Jpeg, Unknown };

    /// Pictures with more pixels are refused from their header, before anything is allocated
    /// for them (4096 x 4096: 64 MB of pixels).
    static constexpr long long kMaxPixels = 4096LL * 4096;

    Image() = default;

    /// Decodes a PNG or JPEG file (a relative name under the resource root). False (with a
    /// log line naming the file) on failure; the image is then empty.
    bool initWithFile(const std::string& path);
    /// Decodes PNG or JPEG bytes.
    bool initWithData(const uint8_t* bytes, size_t length);
    /// The same for a picture meant for a maxWidth x maxHeight box: one more than twice as
    /// large in either side is reduced by a whole factor while it is read, so that neither
    /// the full picture nor its texture is ever held. Smaller ones are read as they are.
    bool initWithFileFitting(const std::string& path, int maxWidth, int maxHeight);
    bool initWithDataFitting(const uint8_t* bytes, size_t length, int maxWidth, int maxHeight);
    /// Copies w x h RGBA8 pixels, rows top-down, straight alpha.
    bool initWithRgba(const uint8_t* rgba, int width, int height);
    /// A w x h image filled with one colour.
    bool initWithColor(int width, int height, Color4B color);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    /// True when the source had an alpha channel (PNG with alpha, or raw RGBA given in memory).
    bool hasAlpha() const { return hasAlpha_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    /// Pixel (x, y), y counted from the top; transparent black outside the image.
    Color4B pixelAt(int x, int y) const;
    size_t byteSize() const { return pixels_.size(); }

    /// Empties the image.
    void clear();

    /// Turns the picture upside down (GL reads rows bottom-up).
    void flipVertically();

    /// Saves by the file's extension: ".png" (alpha kept when `withAlpha`), ".jpg"/".jpeg"
    /// (colour only). Anything else is refused with a log line.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;
    bool savePng(const std::string& path, bool withAlpha) const;
    bool saveJpeg(const std::string& path, int quality = 90) const;

    /// Encoders into memory (the file savers use them).
    bool encodePng(std::vector<uint8_t>& out, bool withAlpha) const;
    bool encodeJpeg(std::vector<uint8_t>& out, int quality) const;

    static FileFormat detectFormat(const uint8_t* bytes, size_t length);
    /// The picture's size from its header alone (PNG IHDR, JPEG frame header), with the same
    /// refusals as decoding (unknown format, broken header, over kMaxPixels), so a texture can
    /// be sized at once while its pixels are decoded elsewhere. False with a log line.
    static bool readSize(const uint8_t* bytes, size_t length, int& width, int& height);
    /// Multiplies colour by alpha in place, as textures hold their pixels.
    static void premultiplyAlpha(uint8_t* rgba, size_t bytes);

private:
    bool decodePng(const uint8_t* bytes, size_t length);
    bool decodePngReduced(const uint8_t* bytes, size_t length, int maxWidth, int maxHeight);
    bool decodeJpeg(const uint8_t* bytes, size_t length, int maxWidth = 0, int maxHeight = 0);
    static bool runPngReduction(PngReduction& job);
    static bool runJpegDecoding(JpegDecoding& job);
    static bool runJpegEncoding(JpegEncoding& job);

    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
};

}  // namespace lark
