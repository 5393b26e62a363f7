// decodeToPcm for targets with no FFmpeg program (the browser): the mixer's own readers (WAV,
// OGG, MP3) decode the file and convert it to the mixer's format. The web assets are packed
// with each AAC sound converted to one of those under its own name, so the game asks for the
// same file everywhere. The format asked for is the open mixer's (AudioEngine decodes only
// once the device is open), which is what the mixer converts to.
#include "audio/PcmDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace lark {

bool decodeToPcm(const std::string& path, const PcmFormat& format, std::vector<uint8_t>& out,
                 std::string* error) {
    out.clear();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    int rate = 0, channels = 0;
    Uint16 sampleFormat = 0;
    if (!Mix_QuerySpec(&rate, &sampleFormat, &channels)) return fail("no audio device is open");
    if (rate != format.sampleRate || channels != format.channels || sampleFormat != AUDIO_S16SYS)
        return fail("the mixer's format is not the one asked for");
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return fail(std::string("the mixer cannot read it: ") + Mix_GetError());
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        return fail("it holds no audio");
    }
    out.assign(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return true;
}

}  // namespace lark
