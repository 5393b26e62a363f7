#pragma once
// The runner's game in the same process, without a JVM: every call goes straight to the
// engine's host facade (platform/Host.h), which is what the JNI entry points of libpicnic.so
// (jni/NativeRenderer.cpp) hand their calls to; the renderer's first start makes the game's
// application. The host's answer to an action sheet comes from the stand-in services.
//
// Owns nothing; points to the stand-in services, which outlive it.
//
//     picnic::StandInServices services(dataDir);
//     picnic::DirectLink game(services);
//     picnic::Runner runner(game, options, script);
#include "../GameLink.h"

namespace picnic {

class StandInServices;

class DirectLink : public GameLink {
public:
    explicit DirectLink(StandInServices& services) : services_(services) {}

    void init(int widthPx, int heightPx) override;
    void setFrameDelta(double seconds) override;
    void render() override;
    void touch(TouchPhase phase, int id, float xPx, float yPx) override;
    bool keyDown(int keyCode) override;
    void onPause() override;
    void onResume() override;
    void setDpi(int dpi) override;
    void setPartialRedraw(bool partial) override;
    bool isEnded() override;
    std::string stats() override;
    void answerActionSheet(int index) override;
    /// Nothing in the engine throws across the facade, so a call never fails here.
    bool failed() const override { return false; }

private:
    StandInServices& services_;
};

}  // namespace picnic
