/*
 * Turns PNG and JPEG bytes into straight-alpha RGBA8 pixels and back. The init functions pick a
 * decoder by signature and let it write into pixels_; width_, height_ and hasAlpha_ describe that
 * vector, and a failed load ends in clear() so that they agree. Decoding a PNG for a box and both
 * JPEG directions use a job struct: a member function fills it, a static run function does the
 * library work under setjmp, and the member function then finishes up. Sizes are checked before
 * pixel memory is allocated. The savers encode into memory first and hand the finished bytes to
 * FileUtils.
 */
#include "render/Image.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>

#include "base/Log.h"
#include "support/FileUtils.h"

namespace lark {

namespace {

// Larger pictures are refused as malformed rather than allocated.
constexpr int kMaxSide = 16384;

// Both limits apply: a side of 16384 passes only if the other is at most 1024, since 16384 x 1024
// is exactly Image::kMaxPixels. Zero and negative sizes fail.
bool sizeAcceptable(long w, long h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide &&
           static_cast<long long>(w) * h <= Image::kMaxPixels;
}

// The integer factor that brings w x h within twice the box, or 1 when it already is.
int reductionFor(long w, long h, int maxWidth, int maxHeight) {
    // A box with a zero or negative side asks for no reduction; initWithData() relies on this by
    // passing 0 x 0.
    if (maxWidth <= 0 || maxHeight <= 0) return 1;
    if (w <= 2L * maxWidth && h <= 2L * maxHeight) return 1;
    // Both divisions round up and the larger result wins. For 1000 x 500 in a 300 x 300 box, fw is
    // 4 and fh is 2, and a factor of 4 gives 250 x 125.
    long fw = (w + maxWidth - 1) / maxWidth, fh = (h + maxHeight - 1) / maxHeight;
    return static_cast<int>(fw > fh ? fw : fh);
}

// A read position over bytes the caller owns. `at` never exceeds `length`; pngReadFromMemory()
// depends on that for its subtraction.
struct PngSource {
    const uint8_t* bytes;
    size_t length;
    size_t at;
};

void pngReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left, rather than adding count to `at`, cannot overflow. libpng
    // expects exactly count bytes, so a short read must be an error; png_error() does not return,
    // and the copy is skipped.
    if (count > source->length - source->at) png_error(png, "truncated data");
    std::memcpy(out, source->bytes + source->at, count);
    source->at += count;
}

// libpng requires that its error handler does not return. The message goes into a string owned by
// decodePngReduced(), because it must outlive the jump to the setjmp in runPngReduction().
void pngError(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text) *text = message ? message : "error";
    png_longjmp(png, 1);
}

// Installed so that libpng does not print warnings itself; reading carries on after them.
void pngWarning(png_structp, png_const_charp) {}

// Gives the lower-case text after the last dot, or an empty string when there is no dot or it
// belongs to a directory: "a/Cake.JPG" gives "jpg", "a.b/cake" gives nothing.
std::string lowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    // tolower() is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the inner cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// `manager` must stay the first member: libjpeg keeps only a pointer to it in info->err, and
// jpegErrorExit() casts that back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which would end the process. The text is formatted before
// the jump so that the setjmp branch can log it.
void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Drops warnings and trace messages. libjpeg continues after a warning, so a picture with
// recoverable damage still decodes and reports success.
void jpegSilence(j_common_ptr, int) {}

}  // namespace

// libjpeg reports errors by longjmp. Everything the jump must leave intact lives in a job
// owned by the caller, and the functions that call setjmp hold no objects with destructors.
struct JpegDecoding {
    // info.err points at error.manager in this same struct, so a job must not be copied or moved
    // once a run function has started on it.
    jpeg_decompress_struct info;
    JpegError error;
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    Image* image = nullptr;      // null: read the header only
    int maxWidth = 0, maxHeight = 0;
    int width = 0, height = 0;   // the header's size
};

// The state of one box-sized PNG read. Here width and height are the size of the result, unlike
// those in JpegDecoding.
struct PngReduction {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source{nullptr, 0, 0};
    int maxWidth = 0, maxHeight = 0;
    int width = 0, height = 0, factor = 1;
    bool alpha = false;
    std::vector<uint8_t>* pixels = nullptr;
    // `row` holds one source row as RGBA and `sums` a running total for each channel of each
    // output pixel. `rows` is filled only when nothing is reduced.
    std::vector<uint8_t> row;
    std::vector<uint32_t> sums;
    std::vector<png_bytep> rows;
};

struct JpegEncoding {
    jpeg_compress_struct info;
    JpegError error;
    const Image* image = nullptr;
    int quality = 90;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool Image::runJpegDecoding(JpegDecoding& job) {
    jpeg_decompress_struct& info = job.info;
    info.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = jpegErrorExit;
    job.error.manager.emit_message = jpegSilence;
    jpeg_create_decompress(&info);
    // An error in the calls below lands here. The branch uses only job and info, references that
    // do not change after setjmp. Pixels may be partly written by then; decodeJpeg() clears them.
    if (setjmp(job.error.jump)) {
        log("Image: JPEG %s: %s", job.image ? "data" : "header", job.error.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, job.bytes, static_cast<unsigned long>(job.length));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header() chooses default output settings, so this must come after it. The format
    // writes four bytes per pixel with the fourth at 255, matching the layout of pixels_.
    info.out_color_space = JCS_EXT_RGBA;
    if (!sizeAcceptable(info.image_width, info.image_height)) {
        log("Image: JPEG of %ux%u refused", info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    job.width = static_cast<int>(info.image_width);
    job.height = static_cast<int>(info.image_height);
    if (!job.image) {   // the header was all that was asked
        jpeg_destroy_decompress(&info);
        return true;
    }
    // The decoder itself reduces by 1/2, 1/4 or 1/8; only the reduced picture is held.
    for (unsigned denom = 8; denom > 1; denom /= 2) {
        // Takes the largest step not above the wanted factor, so the result may stay larger than
        // the box: 700 pixels for a box of 300 want 3, get 1/2 and come out 350 wide. A factor of
        // 1 leaves the picture at full size.
        if (reductionFor(info.image_width, info.image_height, job.maxWidth, job.maxHeight) >=
            static_cast<int>(denom)) {
            info.scale_num = 1;
            info.scale_denom = denom;
            break;
        }
    }
    jpeg_start_decompress(&info);
    Image& image = *job.image;
    // The output size is set by jpeg_start_decompress() and rounds up: 1001 pixels at 1/4 become
    // 251. A buffer sized by plain division of the header's width would have rows that are too
    // short.
    image.width_ = static_cast<int>(info.output_width);
    image.height_ = static_cast<int>(info.output_height);
    image.pixels_.resize(static_cast<size_t>(image.width_) * image.height_ * 4);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines() advances output_scanline, so the row pointer is worked out again
        // for each call.
        JSAMPROW row = &image.pixels_[static_cast<size_t>(info.output_scanline) * image.width_ * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    image.hasAlpha_ = false;
    return true;
}

// Compresses job.image into memory that libjpeg allocates. The finished buffer stays in the job
// for encodeJpeg() to copy and free.
bool Image::runJpegEncoding(JpegEncoding& job) {
    jpeg_compress_struct& info = job.info;
    info.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = jpegErrorExit;
    job.error.manager.emit_message = jpegSilence;
    jpeg_create_compress(&info);
    if (setjmp(job.error.jump)) {
        log("Image: JPEG encoding: %s", job.error.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    const Image& image = *job.image;
    jpeg_mem_dest(&info, &job.buffer, &job.size);
    info.image_width = static_cast<JDIMENSION>(image.width_);
    info.image_height = static_cast<JDIMENSION>(image.height_);
    // The fourth byte of each pixel (alpha) is skipped by the encoder.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;
    // The defaults depend on in_color_space, so that is set first. They also reset the
    // quantisation tables, so the quality has to come afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, job.quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library's row type is not const, but the encoder only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(
            &image.pixels_[static_cast<size_t>(info.next_scanline) * image.width_ * 4]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// The vector keeps its capacity, so a later decode into the same object can reuse the memory.
void Image::clear() {
    pixels_.clear();
    width_ = height_ = 0;
    hasAlpha_ = false;
}

// Null or too short input is Unknown. A match covers only the first bytes; damage further on is
// left for the decoders to report.
Image::FileFormat Image::detectFormat(const uint8_t* bytes, size_t length) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes && length >= 8 && std::memcmp(bytes, kPng, 8) == 0) return FileFormat::Png;
    if (bytes && length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return FileFormat::Jpeg;
    return FileFormat::Unknown;
}

// Both outputs are zeroed first and set only once a size has been accepted, so a false result
// leaves them at 0.
bool Image::readSize(const uint8_t* bytes, size_t length, int& width, int& height) {
    width = height = 0;
    switch (detectFormat(bytes, length)) {
        case FileFormat::Png: {
            png_image png;
            std::memset(&png, 0, sizeof png);
            png.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&png, bytes, length)) {
                log("Image: PNG header: %s", png.message);
                return false;
            }
            // This releases the decoder's state only; the width and height in the struct stay
            // readable.
            png_image_free(&png);
            if (!sizeAcceptable(png.width, png.height)) {
                log("Image: PNG of %ux%u refused", png.width, png.height);
                return false;
            }
            width = static_cast<int>(png.width);
            height = static_cast<int>(png.height);
            return true;
        }
        case FileFormat::Jpeg: {
            JpegDecoding job;
            job.bytes = bytes;
            job.length = length;
            if (!runJpegDecoding(job)) return false;   // no image: the header only
            width = job.width;
            height = job.height;
            return true;
        }
        case FileFormat::Unknown: break;
    }
    log("Image: data is neither PNG nor JPEG (%zu bytes)", length);
    return false;
}

// Adding 127 before dividing by 255 rounds to the nearest value: a channel of 3 at alpha 128 gives
// 511 / 255 = 2, where plain division gives 1. Alpha itself is kept, so a second call on the same
// translucent pixels darkens them again. An incomplete last pixel is left alone.
void Image::premultiplyAlpha(uint8_t* rgba, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        rgba[i] = static_cast<uint8_t>((rgba[i] * a + 127) / 255);
        rgba[i + 1] = static_cast<uint8_t>((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = static_cast<uint8_t>((rgba[i + 2] * a + 127) / 255);
    }
}

bool Image::initWithFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Clearing otherwise happens in initWithData(), which an unreadable file never reaches;
    // without clear() here the previous picture would remain.
    if (!FileUtils::instance()->readFile(path, bytes)) {   // logged there
        clear();
        return false;
    }
    if (!initWithData(bytes.data(), bytes.size())) {
        log("Image: cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithFileFitting(const std::string& path, int maxWidth, int maxHeight) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::instance()->readFile(path, bytes)) {   // logged there
        clear();
        return false;
    }
    if (!initWithDataFitting(bytes.data(), bytes.size(), maxWidth, maxHeight)) {
        // The decoders see only bytes, so the file is named here, after their own message.
        log("Image: cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithData(const uint8_t* bytes, size_t length) {
    return initWithDataFitting(bytes, length, 0, 0);
}

bool Image::initWithDataFitting(const uint8_t* bytes, size_t length, int maxWidth, int maxHeight) {
    // Done first so that failures below, unknown formats included, leave no earlier picture
    // behind.
    clear();
    switch (detectFormat(bytes, length)) {
        case FileFormat::Png:
            // PNG has a separate path for a box, while JPEG takes the box in either case, because
            // runJpegDecoding() reads a missing one as factor 1.
            if (maxWidth > 0 && maxHeight > 0) return decodePngReduced(bytes, length, maxWidth, maxHeight);
            return decodePng(bytes, length);
        case FileFormat::Jpeg: return decodeJpeg(bytes, length, maxWidth, maxHeight);
        case FileFormat::Unknown: break;
    }
    log("Image: data is neither PNG nor JPEG (%zu bytes)", length);
    return false;
}

// rgba must hold width * height * 4 bytes and must not point into this image's own pixels, which
// are emptied before the copy. hasAlpha_ is set without looking at the values, so opaque input
// reports alpha too.
bool Image::initWithRgba(const uint8_t* rgba, int width, int height) {
    clear();
    if (!rgba || !sizeAcceptable(width, height)) {
        log("Image: invalid raw image %dx%d", width, height);
        return false;
    }
    pixels_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    width_ = width;
    height_ = height;
    hasAlpha_ = true;
    return true;
}

bool Image::initWithColor(int width, int height, Color4B color) {
    clear();
    if (!sizeAcceptable(width, height)) {
        log("Image: invalid size %dx%d", width, height);
        return false;
    }
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    width_ = width;
    height_ = height;
    hasAlpha_ = true;
    return true;
}

// An empty image has width 0, so the bounds test covers it as well. In an image 10 wide, (3, 2) is
// pixel 23 and starts at byte 92.
Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Swaps rows in place from the outside in. With an odd height the middle row stays put; with an
// empty image bottom starts at -1 and the loop does not run.
void Image::flipVertically() {
    size_t stride = static_cast<size_t>(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + top * stride, pixels_.begin() + (top + 1) * stride,
                         pixels_.begin() + bottom * stride);
}

bool Image::decodePng(const uint8_t* bytes, size_t length) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, length)) {
        log("Image: PNG header: %s", png.message);
        return false;
    }
    if (!sizeAcceptable(png.width, png.height)) {
        log("Image: PNG of %ux%u refused", png.width, png.height);
        png_image_free(&png);
        return false;
    }
    // Has to be read before png.format is overwritten with the wanted output. A palette counts as
    // alpha because its entries may be transparent, the same rule as in runPngReduction().
    bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0 || (png.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    png.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE is worked out from png.format, so the RGBA request must precede it. The
    // stride of 0 passed below means tightly packed rows.
    pixels_.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels_.data(), 0, nullptr)) {
        log("Image: PNG data: %s", png.message);
        png_image_free(&png);
        clear();
        return false;
    }
    width_ = static_cast<int>(png.width);
    height_ = static_cast<int>(png.height);
    hasAlpha_ = alpha;
    return true;
}

// Rows are read one at a time and averaged in blocks of factor x factor pixels, so memory
// holds one source row and the reduced picture, never the whole picture. libpng reports
// errors by longjmp: everything with a destructor lives in the caller's job.
bool Image::runPngReduction(PngReduction& job) {
    png_structp png = job.png;
    png_infop info = job.info;
    // A libpng error arrives here with its message in the caller's string. The refusals further
    // down log on the spot and leave that string empty, which is how decodePngReduced() knows
    // whether to log.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &job.source, pngReadFromMemory);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!sizeAcceptable(w, h)) {
        log("Image: PNG of %ux%u refused", w, h);
        return false;
    }
    int colour = png_get_color_type(png, info);
    job.alpha = (colour & PNG_COLOR_MASK_ALPHA) || colour == PNG_COLOR_TYPE_PALETTE ||
                png_get_valid(png, info, PNG_INFO_tRNS);
    // Palette, low-bit grey and tRNS data are expanded, 16-bit samples cut to 8, grey spread over
    // three channels, and 255 added as alpha where there is none. Rows are then w * 4 bytes, as
    // the buffers assume. These requests must come before png_read_update_info(), which applies
    // them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    int factor = reductionFor(w, h, job.maxWidth, job.maxHeight);
    job.width = static_cast<int>(w) / factor;
    job.height = static_cast<int>(h) / factor;
    if (factor > 1 && passes > 1) {
        // Interlaced rows arrive in passes; reducing them would need the whole picture.
        log("Image: interlaced PNG of %ux%u is not reduced", w, h);
        return false;
    }
    // A very flat picture can lose a whole side: 5000 x 2 for a 100 x 100 box wants a factor of
    // 50, and 2 / 50 is 0. It is then read at full size. This also keeps the factor no larger than
    // either side, which the sums depend on.
    if (job.width < 1 || job.height < 1) factor = 1, job.width = int(w), job.height = int(h);
    job.factor = factor;
    job.row.resize(static_cast<size_t>(w) * 4);
    job.sums.assign(static_cast<size_t>(job.width) * 4, 0);
    job.pixels->resize(static_cast<size_t>(job.width) * job.height * 4);
    if (factor == 1) {
        job.rows.resize(h);
        // Without reduction libpng writes straight into the pixels, and png_read_image() handles
        // the passes of an interlaced file.
        for (png_uint_32 y = 0; y < h; ++y) job.rows[y] = job.pixels->data() + static_cast<size_t>(y) * w * 4;
        png_read_image(png, job.rows.data());
        return true;
    }
    // With the factor at most each side, area cannot exceed kMaxPixels (2^24), and 2^24 * 255
    // still fits in a uint32_t sum.
    const uint32_t area = static_cast<uint32_t>(factor) * factor;
    // Whole blocks only: a row of 1003 pixels at factor 4 gives 250 output pixels, and its last 3
    // are read but not added.
    for (int y = 0; y < job.height * factor; ++y) {
        png_read_row(png, job.row.data(), nullptr);
        for (int x = 0; x < job.width * factor; ++x)
            for (int c = 0; c < 4; ++c) job.sums[static_cast<size_t>(x / factor) * 4 + c] += job.row[static_cast<size_t>(x) * 4 + c];
        if ((y + 1) % factor == 0) {
            uint8_t* out = job.pixels->data() + static_cast<size_t>(y / factor) * job.width * 4;
            // The division truncates: a 2 x 2 block of 10, 20, 30 and 41 sums to 101 and gives 25.
            // The sums are then zeroed, or the next row of blocks would include this one.
            for (size_t i = 0; i < job.sums.size(); ++i) out[i] = static_cast<uint8_t>(job.sums[i] / area);
            std::fill(job.sums.begin(), job.sums.end(), 0);
        }
    }
    return true;   // rows left over after the last whole block are not needed
}

bool Image::decodePngReduced(const uint8_t* bytes, size_t length, int maxWidth, int maxHeight) {
    PngReduction job;
    job.source = {bytes, length, 0};
    job.maxWidth = maxWidth;
    job.maxHeight = maxHeight;
    // Rows go directly into this image, so a failure can leave part of a picture, which clear()
    // removes below. The size is set only after success.
    job.pixels = &pixels_;
    std::string error;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
    job.info = job.png ? png_create_info_struct(job.png) : nullptr;
    bool ok = job.info && runPngReduction(job);
    // Reached on success and failure alike, since runPngReduction() frees nothing itself. A struct
    // that could not be created is null here, which libpng accepts.
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    if (!ok) {
        if (!error.empty()) log("Image: PNG data: %s", error.c_str());
        clear();
        return false;
    }
    width_ = job.width;
    height_ = job.height;
    hasAlpha_ = job.alpha;
    return true;
}

bool Image::decodeJpeg(const uint8_t* bytes, size_t length, int maxWidth, int maxHeight) {
    JpegDecoding job;
    job.bytes = bytes;
    job.length = length;
    // A non-null image is what makes runJpegDecoding() go on past the header.
    job.image = this;
    job.maxWidth = maxWidth;
    job.maxHeight = maxHeight;
    if (runJpegDecoding(job)) return true;
    clear();
    return false;
}

bool Image::encodePng(std::vector<uint8_t>& out, bool withAlpha) const {
    out.clear();
    if (empty()) return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    std::vector<uint8_t> rgb;
    const uint8_t* source = pixels_.data();
    if (withAlpha) {
        png.format = PNG_FORMAT_RGBA;
    } else {
        png.format = PNG_FORMAT_RGB;
        rgb.resize(static_cast<size_t>(width_) * height_ * 3);
        // Drops the fourth byte without blending, so the stored colour of transparent pixels shows
        // in the file.
        for (size_t i = 0, j = 0; i < pixels_.size(); i += 4, j += 3) std::memcpy(&rgb[j], &pixels_[i], 3);
        source = rgb.data();
    }
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the bytes needed. The second call writes them and
    // updates size, to which out is then trimmed.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, source, 0, nullptr)) {
        log("Image: PNG size: %s", png.message);
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, source, 0, nullptr)) {
        log("Image: PNG encoding: %s", png.message);
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

bool Image::encodeJpeg(std::vector<uint8_t>& out, int quality) const {
    out.clear();
    if (empty()) return false;
    if (quality < 1 || quality > 100) {
        log("Image: JPEG quality %d clamped", quality);
        quality = quality < 1 ? 1 : 100;
    }
    JpegEncoding job;
    job.image = this;
    job.quality = quality;
    bool ok = runJpegEncoding(job);
    // jpeg_mem_dest() allocates with malloc and jpeg_destroy_compress() does not release the
    // result, so it is copied and then freed here.
    if (ok) out.assign(job.buffer, job.buffer + job.size);
    std::free(job.buffer);
    return ok;
}

bool Image::savePng(const std::string& path, bool withAlpha) const {
    std::vector<uint8_t> bytes;
    if (!encodePng(bytes, withAlpha)) {
        log("Image: nothing to save to %s", path.c_str());
        return false;
    }
    // The file is not touched until encoding has succeeded; a false result from here means the
    // write failed.
    return FileUtils::instance()->writeFileAtomically(path, bytes);
}

bool Image::saveJpeg(const std::string& path, int quality) const {
    std::vector<uint8_t> bytes;
    if (!encodeJpeg(bytes, quality)) {
        log("Image: nothing to save to %s", path.c_str());
        return false;
    }
    return FileUtils::instance()->writeFileAtomically(path, bytes);
}

// withAlpha matters only for PNG. A JPEG is saved at saveJpeg()'s default quality of 90.
bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    std::string ext = lowerExtension(path);
    if (ext == "png") return savePng(path, withAlpha);
    if (ext == "jpg" || ext == "jpeg") return saveJpeg(path);
    log("Image: unknown image format for %s", path.c_str());
    return false;
}

}  // namespace lark
