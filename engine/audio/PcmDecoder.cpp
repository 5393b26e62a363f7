#include "audio/PcmDecoder.h"

#include <dlfcn.h>

#include <mutex>

#include "base/Log.h"

namespace lark {

namespace {

using DecodeCall = bool (*)(const std::string&, const PcmFormat&, std::vector<uint8_t>&, std::string*);

// Loaded once, at the first decode, and kept for the life of the process.
DecodeCall decoder() {
    static DecodeCall call = nullptr;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        void* module = dlopen(kPcmDecoderModule, RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            log("PcmDecoder: cannot load %s (%s); files the mixer cannot read stay silent", kPcmDecoderModule,
                dlerror());
            return;
        }
        call = reinterpret_cast<DecodeCall>(dlsym(module, "lark_ffmpeg_decode_to_pcm"));
        if (!call) log("PcmDecoder: %s has no decoder entry", kPcmDecoderModule);
    });
    return call;
}

}  // namespace

bool decodeToPcm(const std::string& path, const PcmFormat& format, std::vector<uint8_t>& out,
                 std::string* error) {
    out.clear();
    DecodeCall call = decoder();
    if (!call) {
        if (error) *error = path + ": no decoder module (" + kPcmDecoderModule + ")";
        return false;
    }
    return call(path, format, out, error);
}

}  // namespace lark
