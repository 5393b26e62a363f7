#include "DirectLink.h"

#include "StandInServices.h"
#include "platform/Host.h"
#include "shell/AppDelegate.h"

namespace picnic {

namespace {

lark::Host* host() { return lark::Host::instance(); }

lark::Host::TouchPhase hostPhase(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Begin: return lark::Host::TouchPhase::Began;
        case TouchPhase::Move: return lark::Host::TouchPhase::Moved;
        case TouchPhase::End: return lark::Host::TouchPhase::Ended;
        // Shares the return below with any value outside the enum, so every path returns a phase.
        case TouchPhase::Cancel: break;
    }
    return lark::Host::TouchPhase::Cancelled;
}

}  // namespace

void DirectLink::init(int widthPx, int heightPx) {
    host()->start(widthPx, heightPx, [] { return new AppDelegate(); });
}

void DirectLink::setFrameDelta(double seconds) { host()->setFrameDelta(seconds); }

void DirectLink::render() { host()->renderFrame(); }

void DirectLink::touch(TouchPhase phase, int id, float xPx, float yPx) {
    host()->touch(hostPhase(phase), 1, &id, &xPx, &yPx);
}

bool DirectLink::keyDown(int keyCode) { return host()->keyDown(keyCode); }

void DirectLink::onPause() { host()->pause(); }

void DirectLink::onResume() { host()->resume(); }

void DirectLink::setDpi(int dpi) { host()->setDpi(dpi); }

void DirectLink::setPartialRedraw(bool partial) { host()->setPartialRedraw(partial); }

bool DirectLink::isEnded() { return host()->isEnded(); }

std::string DirectLink::stats() { return host()->statsLine(); }

void DirectLink::answerActionSheet(int index) { services_.answerSheet(index); }

}  // namespace picnic
