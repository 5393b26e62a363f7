#pragma once
// The game stage (headless director, fitted screen, assets, fresh writable directory, captured
// trace) plus what the share bar touches: a favorites store read afresh from that directory, a
// device that records the alerts and e-mails it is asked for, the dialogs' buttons, and the
// host's sheet answer through the bridge. `DrawingShareStage` adds a GL context and a renderer,
// so photos hold real pixels (and is skipped where no EGL display exists).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameStage.h"
#include "base/Array.h"
#include "device/OffscreenContext.h"
#include "jni/utils/ExtensionFuncManager.h"
#include "jni/utils/Kel_SystemFunction_Android.h"
#include "keepsakes/FavManager.h"
#include "kitchen/burger/HamburgerShare.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/ShaderCache.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "shell/MyDialog.h"
#include "shell/ParentalGate.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace sharetest {

/// Device services that only remember what they were asked.
class RecordingDevice : public KelSystemFunction {
public:
    struct Mail {
        std::string subject, body, path;
    };
    void popAlertDialog(const std::string& message) override { alerts.push_back(message); }
    void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                             const std::string& path) override {
        mails.push_back({subject, body, path});
    }
    std::vector<std::string> alerts;
    std::vector<Mail> mails;
};

inline bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/// Names of the plain files directly inside `dir` (none when it does not exist).
inline std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    return names;
}

class ShareStage : public stage::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        FavManager::getInstance()->loadFavdata();
    }

    /// Where the game keeps things without a host: the writable directory, no trailing '/'.
    std::string storage() const { return writable_.substr(0, writable_.size() - 1); }
    std::string albumFolder() const { return storage() + "/TAVROK"; }
    std::string favoritesFolder() const { return storage() + "/velpinox/favorite/"; }
    static size_t favoriteCount() { return FavManager::getInstance()->getAllFavs()->count(); }

    /// The host answers the share sheet with `index`, as the bridge hands it on.
    static void sheetAnswer(int index) { ExtensionFuncManager::onActionSheetClick(index); }

    /// The grown-ups' gate open over the running scene's layer, or null.
    static ParentalGate* openGate() {
        lark::Scene* scene = running();
        if (!scene || scene->children().empty()) return nullptr;
        for (lark::Node* child : scene->children().front()->children())
            if (auto* gate = dynamic_cast<ParentalGate*>(child)) return gate;
        return nullptr;
    }
    /// A grown-up holds the gate's right answer (once it has opened: a sheet's answer comes a
    /// little later) until the way out runs.
    static void passGate() {
        for (int frame = 0; frame < 120 && !openGate(); ++frame) frames(1);
        seconds(ParentalGate::kOpenDuration + 0.05);
        ParentalGate* gate = openGate();
        ASSERT_NE(gate, nullptr) << "no gate is open";
        lark::Vec2 at = centreOf(gate->answerButton(gate->question().right));
        down(at.x, at.y);
        seconds(ParentalGate::kHoldSeconds + 0.05);
        up(at.x, at.y);
        EXPECT_EQ(openGate(), nullptr) << "the gate let the way out through";
    }

    /// The presentation with everything in place (its celebration over) and the bar reporting
    /// to `device_`.
    HamburgerShare* present() {
        start(HamburgerShare::scene());
        scene_ = dynamic_cast<HamburgerShare*>(running()->children().front());
        scene_->getShareBar().setDeviceServices(&device_);
        // The sparkles of its celebration have settled by then.
        seconds(6);
        return scene_;
    }

    HamburgerShare* scene_ = nullptr;
    RecordingDevice device_;
};

/// A share stage whose photos are drawn for real.
class DrawingShareStage : public ShareStage {
protected:
    void SetUp() override {
        ShareStage::SetUp();
        // What the caches hold belongs to no context or to one that is gone (textures loaded
        // without drawing, programs of an earlier test): dropped while no context is current,
        // so that nothing is deleted by name in the new one.
        lark::TextureCache::instance()->removeAllTextures();
        lark::ShaderCache::instance()->purge();
        context_ = lark::OffscreenContext::create(64, 64);
        if (!context_) GTEST_SKIP() << "no EGL display for an offscreen GL context; skipping";
        renderer_ = std::make_unique<lark::Renderer>();
        ASSERT_TRUE(renderer_->init());
        renderer_->setViewport(lark::viewportOf(view_));
    }

    void TearDown() override {
        ShareStage::TearDown();
        if (!context_) return;
        lark::TextureCache::instance()->removeAllTextures();
        lark::ShaderCache::instance()->purge();
        renderer_.reset();
        context_.reset();
    }

    std::unique_ptr<lark::OffscreenContext> context_;
    std::unique_ptr<lark::Renderer> renderer_;
};

}  // namespace sharetest
