// The FFmpeg half of the PCM decoder, built into the decoder program (lark_pcm_decode) that
// the engine runs for each file it decodes: FFmpeg and the ~90 libraries it brings are no part
// of the game's process.
#include "audio/PcmDecoder.h"

#include <memory>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace lark {

namespace {

// Sounds are decoded whole into memory; a longer stream is a broken or wrong file, and refusing it
// keeps a bad asset from eating the memory of the device.
constexpr int kMaxSeconds = 600;

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFreer {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

std::string ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

bool fail(std::string* error, const std::string& path, const std::string& why) {
    if (error) *error = "cannot decode \"" + path + "\": " + why;
    return false;
}

// Appends what `samples` input frames (or, with none, the resampler's tail) become.
bool appendConverted(SwrContext* swr, const uint8_t** input, int samples, const PcmFormat& format,
                     std::vector<uint8_t>& out) {
    int room = swr_get_out_samples(swr, samples);
    if (room < 0) return false;
    if (room == 0) return true;
    size_t used = out.size();
    out.resize(used + size_t(room) * format.bytesPerFrame());
    uint8_t* dst = out.data() + used;
    int got = swr_convert(swr, &dst, room, input, samples);
    if (got < 0) {
        out.resize(used);
        return false;
    }
    out.resize(used + size_t(got) * format.bytesPerFrame());
    return true;
}

}  // namespace

bool ffmpegDecodeToPcm(const std::string& path, const PcmFormat& format, std::vector<uint8_t>& out,
                       std::string* error) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    out.clear();
    if (format.sampleRate <= 0 || format.channels <= 0) return fail(error, path, "bad output format");

    AVFormatContext* rawFormat = nullptr;
    int rc = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr);
    if (rc < 0) return fail(error, path, ffmpegError(rc));
    std::unique_ptr<AVFormatContext, FormatCloser> container(rawFormat);
    if ((rc = avformat_find_stream_info(container.get(), nullptr)) < 0)
        return fail(error, path, ffmpegError(rc));

    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(container.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return fail(error, path, "no audio stream");

    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder) return fail(error, path, "out of memory");
    if ((rc = avcodec_parameters_to_context(decoder.get(), container->streams[stream]->codecpar)) < 0 ||
        (rc = avcodec_open2(decoder.get(), codec, nullptr)) < 0)
        return fail(error, path, ffmpegError(rc));

    AVChannelLayout inLayout{};  // zeroed: copying into it frees what it holds
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        if (decoder->ch_layout.nb_channels <= 0) return fail(error, path, "no channels");
        av_channel_layout_default(&inLayout, decoder->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&inLayout, &decoder->ch_layout) < 0) {
        return fail(error, path, "bad channel layout");
    }
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, format.channels);
    SwrContext* rawSwr = nullptr;
    rc = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, format.sampleRate, &inLayout,
                             decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);
    if (rc < 0 || (rc = swr_init(swr.get())) < 0) return fail(error, path, ffmpegError(rc));

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame) return fail(error, path, "out of memory");
    const size_t limit = size_t(kMaxSeconds) * format.sampleRate * format.bytesPerFrame();

    // Drains every frame the decoder has ready; false on a conversion failure or an overlong file.
    auto drain = [&]() -> bool {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            bool ok = appendConverted(swr.get(), const_cast<const uint8_t**>(frame->extended_data),
                                      frame->nb_samples, format, out);
            av_frame_unref(frame.get());
            if (!ok || out.size() > limit) return false;
        }
        return true;
    };

    bool ok = true;
    while (ok && av_read_frame(container.get(), packet.get()) >= 0) {
        // A damaged packet is skipped: the rest of the sound is still worth playing.
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            ok = drain();
        av_packet_unref(packet.get());
    }
    if (ok) {
        avcodec_send_packet(decoder.get(), nullptr);
        ok = drain() && appendConverted(swr.get(), nullptr, 0, format, out);
    }
    if (!ok) {
        std::string why = out.size() > limit ? "longer than the limit for a sound" : "conversion failed";
        out.clear();
        return fail(error, path, why);
    }
    if (out.empty()) return fail(error, path, "no audio decoded");
    return true;
}

}  // namespace lark
