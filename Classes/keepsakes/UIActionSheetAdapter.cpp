#include "keepsakes/UIActionSheetAdapter.h"

#include <climits>
#include <cstdlib>

#include "actions/Actions.h"
#include "base/Log.h"
#include "base/String.h"
#include "jni/utils/ExtensionFuncManager.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "shell/Notifications.h"
#include "support/NotificationCenter.h"

namespace {

// Leading blanks, a sign and digits, as the C library reads an integer; anything else is 0.
// Out-of-range numbers are clamped rather than left undefined.
int readInteger(const std::string& text) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

UIActionSheetAdapter* UIActionSheetAdapter::getInstance() {
    static UIActionSheetAdapter* instance = new UIActionSheetAdapter();
    return instance;
}

UIActionSheetAdapter::UIActionSheetAdapter() {
    lark::NotificationCenter::instance()->addObserver(
        this, Notifications::kActionSheetEvent, [this](lark::Ref* text) { onJnidelegateNotify(text); });
}

UIActionSheetAdapter::~UIActionSheetAdapter() {
    lark::NotificationCenter::instance()->removeAllObservers(this);
}

void UIActionSheetAdapter::showActionSheet(const char* item1, const char* item2,
                                           UIActionSheetAdapterDelegate* delegate) {
    lark::log("the sheet1 is %s, and sheet2 is %s", item1 ? item1 : "", item2 ? item2 : "");
    ExtensionFuncManager::getInstance()->showActionSheetWithTwo(kSaveToPhotosItem, kSendByMailItem);
    m_pDelegate = delegate;
}

void UIActionSheetAdapter::onJnidelegateNotify(lark::Ref* text) {
    auto* answer = dynamic_cast<lark::String*>(text);
    std::string value = answer ? answer->str() : std::string();
    lark::Scene* scene = lark::Director::instance()->runningScene();
    if (!scene) {
        lark::log("UIActionSheetAdapter: no running scene; the answer \"%s\" is dropped", value.c_str());
        return;
    }
    // The adapter lives for the whole process, so the call may point back to it.
    scene->runAction(lark::Sequence::create({
        lark::DelayTime::create(kAnswerDelay),
        lark::CallFunc::create([this, value] { dismissActionSheet(value); }),
    }));
}

void UIActionSheetAdapter::dismissActionSheet(const std::string& text) {
    int action = readInteger(text);
    if (m_pDelegate) m_pDelegate->clickedButtonAtIndex(static_cast<SHEETACTIONS>(action));
}

void UIActionSheetAdapter::forgetDelegate(const UIActionSheetAdapterDelegate* delegate) {
    if (delegate && m_pDelegate == delegate) m_pDelegate = nullptr;
}
