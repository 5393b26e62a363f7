#pragma once
// Decoding of a whole sound file into interleaved signed 16-bit PCM.
//
// The mixer plays raw PCM at its own rate and channel count; files it cannot read itself (AAC in
// an .m4a container above all) are decoded here, resampled and remixed to that format in one go.
// The result is plain bytes the caller owns; nothing is kept between calls. Any thread may call
// it (the audio engine decodes ahead on the background threads). Where the PCM comes from, the
// first that exists:
//   1. a converted copy beside the file, its name + `kConvertedCopy` ("sound/fry.m4a.wav"): a WAV
//      of any rate and channel count, made when the assets were packed for a host that cannot
//      start a process (the browser); read here, in the process, with no FFmpeg at all;
//   2. the decoder program, on every platform that can start one.
//
// FFmpeg lives in a program of its own (`kPcmDecoderProgram`, found where the game's library
// finds the libraries it needs: beside the game on a device, through the build's run path
// here), run once per call with the file name as its own argument: its ~90 libraries (over
// 20 MiB once mapped) never enter the game's process, and a decode costs one short process
// start (tens of ms). Without a copy or the program every call fails with a reason and one
// log line.
//
//     PcmFormat format{44100, 2};
//     std::vector<uint8_t> pcm;
//     std::string error;
//     if (!decodeToPcm("sound/eat.m4a", format, pcm, &error)) lark::log("%s", error.c_str());
#include <cstdint>
#include <string>
#include <vector>

namespace lark {

/// The program that holds the decoder.
inline constexpr const char* kPcmDecoderProgram = "lark_pcm_decode";
/// What a converted copy adds to the file's name.
inline constexpr const char* kConvertedCopy = ".wav";

/// The output layout: native-endian signed 16-bit samples, interleaved.
struct PcmFormat {
    int sampleRate = 44100;
    int channels = 2;
    int bytesPerFrame() const { return channels * 2; }
};

/// Replaces `out` with the decoded file. Returns false, with a one-line reason in `*error` when
/// given, if the file is missing, holds no audio stream or cannot be decoded; `out` is then empty.
bool decodeToPcm(const std::string& path, const PcmFormat& format, std::vector<uint8_t>& out,
                 std::string* error = nullptr);

}  // namespace lark
