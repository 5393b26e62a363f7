#include "audio/PcmDecoder.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "base/Log.h"

extern char** environ;

namespace lark {

namespace {

// Sounds are decoded whole into memory; more than this is a broken or wrong file (the program
// refuses it too), and stopping the read keeps it from eating the device's memory.
constexpr size_t kMaxSeconds = 600;

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A WAV copy through SDL's own reader and converter, which need no device and no thread of theirs.
bool readConvertedCopy(const std::string& copy, const PcmFormat& format, std::vector<uint8_t>& out,
                       std::string& why) {
    SDL_AudioSpec spec{};
    Uint8* wav = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(copy.c_str(), &spec, &wav, &length)) {
        why = "cannot read \"" + copy + "\": " + SDL_GetError();
        return false;
    }
    // One conversion of the whole sound (SDL's stream converter drops the tail when resampling).
    SDL_AudioCVT cvt;
    bool ok = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                Uint8(format.channels), format.sampleRate) >= 0;
    const size_t limit = kMaxSeconds * size_t(format.sampleRate) * size_t(format.bytesPerFrame());
    if (ok && cvt.len_ratio * length > double(limit)) ok = false;
    if (ok) {
        out.assign(wav, wav + length);
        out.resize(size_t(length) * size_t(std::max(cvt.len_mult, 1)));
        cvt.buf = out.data();
        cvt.len = int(length);
        ok = cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0;
        out.resize(cvt.needed ? size_t(cvt.len_cvt) : size_t(length));
        out.resize(out.size() - out.size() % size_t(format.bytesPerFrame()));
        ok = ok && !out.empty();
    }
    SDL_FreeWAV(wav);
    if (!ok) {
        out.clear();
        why = "cannot convert \"" + copy + "\" to the mixer's format";
    }
    return ok;
}

bool isExecutable(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program by name, in the folders where the object holding this code finds the libraries
// it needs (the build folder here, the game's folder on a device). Empty when there is none.
std::string findProgram() {
#ifdef __GLIBC__
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&findProgram), &self) && self.dli_fname) {
        void* me = dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        if (!me) me = dlopen(nullptr, RTLD_LAZY);  // linked into the program itself
        Dl_serinfo size{};
        std::string found;
        if (me && dlinfo(me, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size > 0) {
            std::vector<char> buffer(size.dls_size);
            auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
            *info = size;
            if (dlinfo(me, RTLD_DI_SERINFO, info) == 0) {
                for (unsigned i = 0; i < info->dls_cnt && found.empty(); ++i) {
                    std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + kPcmDecoderProgram;
                    if (isExecutable(path)) found = path;
                }
            }
        }
        if (me) dlclose(me);
        if (!found.empty()) return found;
        std::string beside = self.dli_fname;
        size_t slash = beside.find_last_of('/');
        if (slash != std::string::npos) {
            beside = beside.substr(0, slash + 1) + kPcmDecoderProgram;
            if (isExecutable(beside)) return beside;
        }
    }
#endif
    return {};
}

// Runs the program on one file: its standard output becomes `out`, its first error line `*why`.
bool runProgram(const std::string& program, const std::string& path, const PcmFormat& format,
                std::vector<uint8_t>& out, std::string& why) {
    int pcmPipe[2], errorPipe[2];
    if (pipe2(pcmPipe, O_CLOEXEC) != 0) {
        why = "no pipe";
        return false;
    }
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        close(pcmPipe[0]);
        close(pcmPipe[1]);
        why = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pcmPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    std::string rate = std::to_string(format.sampleRate);
    std::string channels = std::to_string(format.channels);
    // The file name is one argument of its own: no shell ever reads it.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()),
                    const_cast<char*>(rate.c_str()), const_cast<char*>(channels.c_str()), nullptr};
    pid_t child = -1;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pcmPipe[1]);
    close(errorPipe[1]);
    if (spawned != 0) {
        close(pcmPipe[0]);
        close(errorPipe[0]);
        why = std::string("cannot run ") + kPcmDecoderProgram;
        return false;
    }

    // Both pipes are read as they fill, so a chatty library on the program's error output can
    // never leave it waiting on a full pipe while this side waits for the sound.
    const size_t limit = kMaxSeconds * size_t(format.sampleRate) * size_t(format.bytesPerFrame());
    bool tooLong = false;
    std::string errors;
    uint8_t chunk[64 * 1024];
    pollfd fds[2] = {{pcmPipe[0], POLLIN, 0}, {errorPipe[0], POLLIN, 0}};
    int reading = 2;
    while (reading > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            kill(child, SIGKILL);
            break;
        }
        for (pollfd& fd : fds) {
            if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t got = read(fd.fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0 && fd.fd == pcmPipe[0]) {
                if (out.size() + size_t(got) > limit) {
                    tooLong = true;
                    kill(child, SIGKILL);
                } else {
                    out.insert(out.end(), chunk, chunk + got);
                }
            } else if (got > 0) {
                if (errors.size() < 4096) errors.append(reinterpret_cast<char*>(chunk), size_t(got));
            }
            if (got <= 0 || tooLong) {
                fd.fd = -1;  // poll skips it from now on
                --reading;
            }
        }
        if (tooLong) break;
    }
    close(pcmPipe[0]);
    close(errorPipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (tooLong) {
        why = "cannot decode \"" + path + "\": longer than the limit for a sound";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        size_t end = errors.find('\n');
        why = errors.substr(0, end);
        if (why.empty())
            why = "cannot decode \"" + path + "\": " + kPcmDecoderProgram +
                  (WIFSIGNALED(status) ? " ended by signal " + std::to_string(WTERMSIG(status))
                                       : " failed with status " + std::to_string(WEXITSTATUS(status)));
    } else if (out.empty()) {
        why = "cannot decode \"" + path + "\": no audio decoded";
    } else if (out.size() % size_t(format.bytesPerFrame()) != 0) {
        why = "cannot decode \"" + path + "\": " + kPcmDecoderProgram + " wrote a partial frame";
    } else {
        return true;
    }
    out.clear();
    return false;
}

std::mutex searching;
std::string program;         // guarded by searching
bool searched = false;       // guarded by searching

}  // namespace

bool decodeToPcm(const std::string& path, const PcmFormat& format, std::vector<uint8_t>& out,
                 std::string* error) {
    out.clear();
    if (format.sampleRate <= 0 || format.channels <= 0) {
        if (error) *error = "cannot decode \"" + path + "\": bad output format";
        return false;
    }
    std::string why;
    const std::string copy = path + kConvertedCopy;
    if (isRegularFile(copy)) {
        if (readConvertedCopy(copy, format, out, why)) return true;
        if (error) *error = why;
        return false;
    }
    std::string found;
    {
        std::lock_guard<std::mutex> lock(searching);
        if (!searched) {
            searched = true;
            program = findProgram();
            if (program.empty())
                log("PcmDecoder: cannot find %s; files the mixer cannot read stay silent", kPcmDecoderProgram);
        }
        found = program;
    }
    if (found.empty()) {
        if (error) *error = path + ": no decoder program (" + kPcmDecoderProgram + ")";
        return false;
    }
    if (runProgram(found, path, format, out, why)) return true;
    if (error) *error = why;
    return false;
}

}  // namespace lark
