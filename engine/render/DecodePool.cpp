#include "render/DecodePool.h"

#include <algorithm>

#include "base/Log.h"
#include "render/Image.h"
#include "support/Threads.h"

namespace lark {

namespace {
// Enough for a scene's pictures to overlap without taking the machine from the rasteriser.
constexpr unsigned kMostThreads = 4;
}  // namespace

void measureAlpha(const uint8_t* rgba, int width, int height, bool& opaque, Rect& visible) {
    int minX = width, minY = height, maxX = -1, maxY = -1;
    opaque = true;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x) {
            uint8_t a = row[x * 4 + 3];
            if (a != 255) opaque = false;
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (maxX < 0) {
        visible = Rect();
        return;
    }
    minX = std::max(0, minX - 1);
    minY = std::max(0, minY - 1);
    maxX = std::min(width - 1, maxX + 1);
    maxY = std::min(height - 1, maxY + 1);
    visible = Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                   static_cast<float>(maxY - minY + 1));
}

// --- one picture ----------------------------------------------------------------------------

Decoding::Decoding(std::vector<uint8_t> bytes, std::string path, size_t pixelBytes)
    : bytes_(std::move(bytes)), path_(std::move(path)) {
    pixels_.reserve(pixelBytes);
}

bool Decoding::claim() {
    int expected = kQueued;
    return state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel);
}

void Decoding::run() {
    Image image;
    image.pixels().swap(pixels_);   // decoded into the memory reserved for it
    ok_ = image.initWithData(bytes_.data(), bytes_.size());
    std::vector<uint8_t>().swap(bytes_);
    if (ok_) {
        width_ = image.width();
        height_ = image.height();
        pixels_ = std::move(image.pixels());
        if (image.hasAlpha()) {
            Image::premultiplyAlpha(pixels_.data(), pixels_.size());
            measureAlpha(pixels_.data(), width_, height_, opaque_, visible_);
        } else {
            // Every pixel is opaque: nothing to multiply or to look for.
            opaque_ = true;
            visible_ = Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
        }
    } else {
        log("Image: cannot decode %s", path_.c_str());
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_.store(kDone, std::memory_order_release);
    }
    done_.notify_all();
}

void Decoding::finish() {
    if (ready()) return;
    if (claim()) {
        run();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return ready(); });
}

// --- the threads ----------------------------------------------------------------------------

DecodePool* DecodePool::instance() {
    // The pool itself stays (late callers still find it, and decode on their own thread); its
    // threads stop at exit, with the statics that were made before it still alive.
    static DecodePool* pool = new DecodePool();
    static struct Stopper {
        ~Stopper() { pool->stop(); }
    } stopper;
    return pool;
}

void DecodePool::stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();   // a texture still waiting for one decodes it itself
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads) thread.join();
}

std::shared_ptr<Decoding> DecodePool::decode(std::vector<uint8_t> bytes, std::string path, size_t pixelBytes) {
    auto decoding = std::make_shared<Decoding>(std::move(bytes), std::move(path), pixelBytes);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // finish() decodes it on the spot.
        if (stopping_ || !kHasThreads) return decoding;
        if (threads_.empty()) {
            unsigned cores = std::thread::hardware_concurrency();
            unsigned count = std::max(1u, std::min(kMostThreads, cores > 1 ? cores - 1 : 1u));
            for (unsigned i = 0; i < count; ++i) threads_.emplace_back(&DecodePool::run, this);
        }
        queue_.push_back(decoding);
    }
    wake_.notify_one();
    return decoding;
}

bool DecodePool::runOneQueued() {
    for (;;) {
        std::shared_ptr<Decoding> decoding;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) return false;
            decoding = std::move(queue_.front());
            queue_.pop_front();
        }
        if (decoding.use_count() > 1 && decoding->claim()) {
            decoding->run();
            return true;
        }
    }
}

void DecodePool::run() {
    for (;;) {
        std::shared_ptr<Decoding> decoding;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            decoding = std::move(queue_.front());
            queue_.pop_front();
        }
        // One whose texture is gone is dropped; one finished on the rendering thread already
        // is passed over.
        if (decoding.use_count() > 1 && decoding->claim()) decoding->run();
    }
}

}  // namespace lark
