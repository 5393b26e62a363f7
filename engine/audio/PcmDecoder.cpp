#include "audio/PcmDecoder.h"

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

#include "base/Log.h"

namespace lark {

namespace {

using DecodeCall = bool (*)(const std::string&, const PcmFormat&, std::vector<uint8_t>&, std::string*);

// The module by name, as the object holding this code would find a library it needs. The
// search runs from here explicitly, since a sanitizer's dlopen wrapper searches as itself.
void* openModule() {
#ifdef __GLIBC__
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&openModule), &self) && self.dli_fname) {
        void* me = dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        if (!me) me = dlopen(nullptr, RTLD_LAZY);   // linked into the program itself
        Dl_serinfo size{};
        if (me && dlinfo(me, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size > 0) {
            std::vector<char> buffer(size.dls_size);
            auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
            *info = size;
            if (dlinfo(me, RTLD_DI_SERINFO, info) == 0) {
                for (unsigned i = 0; i < info->dls_cnt; ++i) {
                    std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + kPcmDecoderModule;
                    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                        dlclose(me);
                        return module;
                    }
                }
            }
        }
        if (me) dlclose(me);
    }
#endif
    return dlopen(kPcmDecoderModule, RTLD_NOW | RTLD_LOCAL);
}

// Loaded once, at the first decode, and kept for the life of the process.
DecodeCall decoder() {
    static DecodeCall call = nullptr;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        void* module = openModule();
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
