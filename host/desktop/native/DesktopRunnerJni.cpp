// The native methods of com.picnic.desktop.DesktopRunner.
#include <SDL.h>
#include <jni.h>

#include <atomic>
#include <string>
#include <vector>

#include "LibraryLink.h"
#include "Runner.h"
#include "RunnerOptions.h"
#include "Script.h"
#include "TraceOutput.h"
#include "jni/utils/JniText.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// Set by the latest run and read by calls from Java that may come on other threads; false before
// the first run.
std::atomic<bool> gHeadless{false};

std::string toString(JNIEnv* env, jstring text) { return kelbridge::utf8FromJava(env, text); }

// A null array gives an empty list. Each element's local reference is dropped at once, since they
// would otherwise pile up until the native method returns.
std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> result;
    jsize n = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        result.push_back(toString(env, item));
        if (item) env->DeleteLocalRef(item);
    }
    return result;
}

int runWith(JNIEnv* env, const std::vector<std::string>& args) {
    picnic::RunnerOptions options;
    picnic::Script script;
    // A request that cannot be read ends here, before the library is bound or a window opens.
    if (!picnic::readRunRequest("picnic", args, options, script)) return kExitUsage;
    // Read now, because options is moved into the runner below.
    gHeadless = options.headless;
    if (options.trace) {
        picnic::setRunnerTraceEnabled(true);
        picnic::LibraryLink::setLibraryTrace(env, true);
    }
    // Declared before the runner, which is handed a reference to it, so it is destroyed after the
    // runner.
    picnic::LibraryLink library;
    if (!library.bind(env)) return kExitFailure;
    picnic::Runner runner(library, std::move(options), std::move(script));
    return runner.run();
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_com_picnic_desktop_DesktopRunner_run(JNIEnv* env, jclass, jobjectArray args) {
    // No C++ exception may cross into the JVM, so one that gets this far becomes a line on stderr
    // and the failure code.
    try {
        return runWith(env, toStrings(env, args));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picnic: the runner stopped: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "picnic: the runner stopped on an unknown error\n");
    }
    return kExitFailure;
}

JNIEXPORT void JNICALL Java_com_picnic_desktop_DesktopRunner_setTraceEnabled(JNIEnv* env, jclass,
                                                                             jboolean on) {
    picnic::setRunnerTraceEnabled(on);
    picnic::LibraryLink::setLibraryTrace(env, on);
}

JNIEXPORT void JNICALL Java_com_picnic_desktop_DesktopRunner_trace(JNIEnv* env, jclass, jstring kind,
                                                                   jstring details) {
    // Checked first, so a trace that is off costs no string conversion.
    if (!picnic::runnerTraceEnabled()) return;
    try {
        picnic::writeTraceLine(toString(env, kind), toString(env, details));
    } catch (...) {
        std::fprintf(stderr, "picnic: a trace line was lost\n");
    }
}

// Shows a box over the active runner's window and returns the chosen button's index in the Java
// array. -1 stands for no answer: a headless run, no window, a box that failed to open or an
// exception. An empty array still gets one button, with index 0.
JNIEXPORT jint JNICALL Java_com_picnic_desktop_DesktopRunner_showMessageBox(JNIEnv* env, jclass,
                                                                            jstring title, jstring text,
                                                                            jobjectArray buttons) {
    picnic::Runner* runner = picnic::Runner::active();
    if (gHeadless || !runner || !runner->window()) return -1;
    try {
        std::string titleText = toString(env, title);
        std::string bodyText = toString(env, text);
        std::vector<std::string> labels = toStrings(env, buttons);
        if (labels.empty()) labels.push_back("OK");
        // labels is complete by now. data will hold pointers into its strings, so labels must not
        // grow or change until the box has closed.
        std::vector<SDL_MessageBoxButtonData> data(labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            data[i].buttonid = static_cast<int>(i);
            data[i].text = labels[i].c_str();
            data[i].flags = 0;
        }
        // Return picks the first button and Escape the last; a single button gets both flags.
        data.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        data.back().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        box.window = runner->window();
        box.title = titleText.c_str();
        box.message = bodyText.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&box, &chosen) != 0) {
            std::fprintf(stderr, "picnic: no message box: %s\n", SDL_GetError());
            return -1;
        }
        return chosen;
    } catch (...) {
        return -1;
    }
}

JNIEXPORT jboolean JNICALL Java_com_picnic_desktop_DesktopRunner_isHeadless(JNIEnv*, jclass) {
    return gHeadless ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
