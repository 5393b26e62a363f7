// A scene's pictures are decoded on other threads while the change is made: the first frame
// after the change must show exactly what it showed when every picture was decoded before it.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "KitStage.h"
#include "render/Texture2D.h"
#include "shell/GameController.h"

namespace {

// Not one colour all over: the scene's pictures are on screen.
bool showsPictures(const std::vector<uint8_t>& px) {
    for (size_t i = 4; i + 3 < px.size(); i += 4)
        if (std::equal(px.begin() + i, px.begin() + i + 4, px.begin()) == false) return true;
    return false;
}

class SceneChangeFrame : public kitstage::KitStage {
protected:
    // The frame in which the scene asked for by `change` first shows, on a fresh texture
    // cache; with `decodedFirst` every picture is decoded before that frame starts.
    std::vector<uint8_t> firstFrame(const std::function<void()>& change, bool decodedFirst) {
        openScreen(1024, 768);
        if (IsSkipped()) return {};
        change();
        if (decodedFirst)
            lark::Texture2D::finishAllDecodes();
        else
            EXPECT_GT(lark::Texture2D::decodingCount(), 0u) << "the new scene's pictures are on their way";
        frames(1);
        std::vector<uint8_t> px;
        EXPECT_TRUE(context_->readPixels(px));
        return px;
    }
};

TEST_F(SceneChangeFrame, TheFirstFrameEqualsTheOneWithEveryPictureDecodedFirst) {
    auto* controller = GameController::getInstance();
    struct Case {
        const char* scene;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"LoadingPage", [controller] { controller->runLoadingPage(); }},
        {"MainMenu", [controller] { controller->runMainScene(false); }},
        {"ChooseLevel", [controller] { controller->runChooseLevel(); }},
        {"ChooseFood", [controller] { controller->runChooseFood(); }},
        {"MakeMeat", [controller] { controller->runMakeHamburger(OrderMakeMeat); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::vector<uint8_t> decodedFirst = firstFrame(c.change, true);
        if (IsSkipped()) return;
        EXPECT_EQ(runningName(), c.scene);
        EXPECT_TRUE(showsPictures(decodedFirst));
        std::vector<uint8_t> drawnAtOnce = firstFrame(c.change, false);
        EXPECT_EQ(runningName(), c.scene);
        ASSERT_EQ(drawnAtOnce.size(), decodedFirst.size());
        EXPECT_TRUE(drawnAtOnce == decodedFirst) << "pixel for pixel";
    }
}

}  // namespace
