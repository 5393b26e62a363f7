// The decoder program (lark_pcm_decode): decodes one sound file with FFmpeg and writes its PCM
// to standard output, so FFmpeg's libraries live in this short process and never in the game's.
//
//     lark_pcm_decode FILE RATE CHANNELS > pcm      exit 0, or 1 with one line on stderr
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/PcmDecoder.h"

namespace lark {
bool ffmpegDecodeToPcm(const std::string& path, const PcmFormat& format, std::vector<uint8_t>& out,
                       std::string* error);
}

namespace {

bool parseCount(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text, &end, 10);
    if (errno || end == text || *end || parsed < low || parsed > high) return false;
    value = int(parsed);
    return true;
}

bool writeAll(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += size_t(wrote);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    lark::PcmFormat format;
    if (argc != 4 || !parseCount(argv[2], 1, 384000, format.sampleRate) ||
        !parseCount(argv[3], 1, 8, format.channels)) {
        std::fprintf(stderr, "usage: lark_pcm_decode FILE RATE CHANNELS\n");
        return 2;
    }
    std::vector<uint8_t> pcm;
    std::string error;
    if (!lark::ffmpegDecodeToPcm(argv[1], format, pcm, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!writeAll(pcm)) {
        std::fprintf(stderr, "cannot write the decoded sound\n");
        return 1;
    }
    return 0;
}
