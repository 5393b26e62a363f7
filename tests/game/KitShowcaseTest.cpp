// The kit's showcase played as a person tries it, drawn for real at several frame sizes: the
// stroke shows under the finger, the bite is taken where the finger went, the drink drains, the
// item follows the finger, and the menu items behave.
#include <string>
#include <vector>

#include "KitStage.h"
#include "render/Image.h"
#include "scene/Scene.h"
#include "showcase/KitShowcase.h"
#include "utils/MaskSprite.h"
#include "utils/Scribble.h"
#include "utils/kit/MenuItems.h"
#include "utils/kit/MovableItem.h"

namespace {

using kitstage::kTolerance;
using kitstage::near;
using kitstage::Rgba;

// Plays the kit's showcase on an offscreen GL context and checks both the nodes' state and the
// pixels that come back. The tests begin with `open`, which builds a new context, renderer and
// scene for one frame size, so paint, bites and drained drink do not carry over to the next size.
// Places are written as design points and turned into world points by `world`. Fingers and pixel
// reads then share the same world point, so a wrong scale or a flipped axis shows up as a wrong
// colour. Where no GL context can be made, the tests skip.
const Rgba kCream{250, 244, 228, 255};

struct Frame {
    int width, height;
};
// The shapes differ on purpose: 4:3, 16:9 and 5:4, then 4:3 again at twice the pixels of the
// first, which changes the scale alone.
const std::vector<Frame> kFrames = {{1024, 768}, {1920, 1080}, {1280, 1024}, {2048, 1536}};

class Showcase : public kitstage::KitStage {
protected:
    // Gives null when there is no GL context: the skip inside `openScreen` leaves only that
    // function, so callers must test the result and return. The showcase belongs to the scene, and
    // the next `open` resets the director, so the pointer must not be kept across calls.
    KitShowcase* open(const Frame& f) {
        openScreen(f.width, f.height);
        if (!context_) return nullptr;
        lark::Scene* scene = KitShowcase::scene();
        start(scene);
        // One frame has to run before a test reads pixels, because `screenAt` reads what was drawn
        // last.
        frames(1);
        return dynamic_cast<KitShowcase*>(scene->children().front());
    }
    // The burger picture's colour where a world point falls on the painter at `painterAt`.
    static Rgba burgerAt(lark::Vec2 worldPoint, lark::Vec2 painterAt) {
        // Loaded once, on the first call, and read from the file itself, so the expected colour
        // does not pass through the renderer under test.
        static lark::Image* picture = [] {
            auto* image = new lark::Image();   // kept for the whole run
            image->initWithFile(std::string(PICNIC_SOURCE_DIR) + "/assets/hamburger_images/Hamburg.png");
            return image;
        }();
        const lark::Image& burger = *picture;
        // The picture is centred on the painter, and its rows count down while world y counts up.
        // A point 4 right of and 96 above the centre is column width/2 + 4, row height/2 - 96.
        int x = static_cast<int>(worldPoint.x - painterAt.x + burger.width() / 2.0f);
        int y = static_cast<int>(burger.height() / 2.0f - (worldPoint.y - painterAt.y));
        return kitstage::rgba(burger.pixelAt(x, y));
    }
};

TEST_F(Showcase, EveryPieceStandsAtItsDesignPoint) {
    for (const Frame& f : kFrames) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height);
        KitShowcase* kit = open(f);
        if (!kit) return;
        ASSERT_TRUE(kit->painter() && kit->food() && kit->drink() && kit->item() && kit->toggle() && kit->once());
        EXPECT_EQ(kit->painter()->position(), world(256, 384));
        EXPECT_EQ(kit->drink()->position(), world(768, 192));
        EXPECT_EQ(kit->item()->position(), world(512, 384));
        EXPECT_TRUE(kit->painter()->isDaubEnabled());
        EXPECT_FLOAT_EQ(kit->painter()->paintPercent(), 0) << "the painter starts empty";
        Rgba tomato = screenAt(world(768, 576));
        EXPECT_GT(tomato.r, 200) << "the food shows at its point: " << tomato;
        // Red alone would not tell the tomato from the cream background, whose red is 250; the
        // cream's green of 244 fails this limit.
        EXPECT_LT(tomato.g, 120);
        EXPECT_TRUE(near(screenAt(world(30, 30)), kCream, kTolerance)) << "background";
        EXPECT_EQ(traced("scene").back(), "KitShowcase");
    }
}

TEST_F(Showcase, AStrokeAndABiteLandUnderTheFingerAtEveryFrameSize) {
    for (const Frame& f : kFrames) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height);
        KitShowcase* kit = open(f);
        if (!kit) return;
        lark::Vec2 painterAt = world(256, 384);
        lark::Vec2 onStroke = world(260, 480);
        // The stroke's row lies 96 above the painter's centre (480 - 384) and this one 96 below it
        // (288), where the paint would land if y were flipped.
        lark::Vec2 mirrored = world(260, 768 - 480);
        Rgba faint = screenAt(onStroke);
        Rgba mirroredBefore = screenAt(mirrored);
        EXPECT_FALSE(near(faint, burgerAt(onStroke, painterAt), kTolerance)) << "only a faint outline before";
        // Eight moves over 160 points are 20 apart, so the fourth lands exactly on the sampled x
        // of 260.
        fingerDrag(world(180, 480), world(340, 480), 8);
        EXPECT_TRUE(near(screenAt(onStroke), burgerAt(onStroke, painterAt), 12))
            << screenAt(onStroke) << " is not the burger's " << burgerAt(onStroke, painterAt);
        EXPECT_TRUE(near(screenAt(mirrored), mirroredBefore, 2)) << "nothing painted at the mirrored row";
        EXPECT_GT(kit->painter()->paintPercent(), 0.01f);

        lark::Vec2 bite = world(740, 600);
        Rgba before = screenAt(bite);
        ASSERT_GT(before.r, 180) << "on the tomato: " << before;
        fingerDown(bite);
        // Each finger call ends with a frame, so the next read already shows the bite.
        fingerUp(bite);
        EXPECT_TRUE(near(screenAt(bite), kCream, kTolerance)) << "bitten through to the background: " << screenAt(bite);
        Rgba aside = screenAt(world(820, 560));
        EXPECT_GT(aside.r, 180) << "the rest of the tomato stays: " << aside;
    }
}

TEST_F(Showcase, TheDrinkDrainsTheItemFollowsAndTheMenuItemsBehave) {
    for (const Frame& f : {kFrames[0], kFrames[1]}) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height);
        KitShowcase* kit = open(f);
        if (!kit) return;
        lark::Vec2 bottle = world(768, 192);
        // The bottle reaches from 62 to 322, so this point is 22 below its top, and the one at y
        // 80 further down is 18 above its bottom.
        lark::Vec2 neck = world(768, 300);   // near the top of the bottle (twice 130 tall)
        Rgba cola = screenAt(neck);
        EXPECT_FALSE(near(cola, kCream, kTolerance)) << "the bottle's neck shows first";
        fingerDown(bottle);
        // The finger stays down meanwhile; the hold must empty the neck yet leave the bottom full
        // and the drink unfinished.
        frames(40);
        fingerUp(bottle);
        EXPECT_TRUE(near(screenAt(neck), kCream, kTolerance)) << "drunk from the top";
        EXPECT_FALSE(near(screenAt(world(768, 80)), kCream, kTolerance)) << "the bottom is still full";
        EXPECT_FALSE(kit->drink()->isFinished());

        // The finger takes the item at its very centre, so the item must end exactly on the
        // finger's last point.
        fingerDrag(world(512, 384), world(600, 300), 10);
        EXPECT_EQ(kit->item()->position(), world(600, 300));
        Rgba juice = screenAt(world(600, 300));
        EXPECT_GT(juice.r, 200) << juice;
        EXPECT_TRUE(near(screenAt(world(512, 420)), kCream, kTolerance)) << "gone from where it stood";

        fingerDown(world(430, 90));
        fingerUp(world(430, 90));
        EXPECT_TRUE(kit->toggle()->getSelected());
        EXPECT_EQ(kit->toggle()->displayedImage(), kit->toggle()->selectedImage());
        // The second press comes only two frames after the first, and the count must still be 1.
        for (int i = 0; i < 2; ++i) {
            fingerDown(world(600, 90));
            fingerUp(world(600, 90));
        }
        EXPECT_EQ(kit->playTaps(), 1) << "a double tap runs once";
    }
}

TEST_F(Showcase, TheTravellersGoRoundTheirEllipses) {
    KitShowcase* kit = open(kFrames[1]);
    if (!kit) return;
    const lark::Vec2 centre = world(512, 670);
    EXPECT_GT(kit->angularTraveller()->position().x - centre.x, 140) << "it starts on the right";
    // Compared with its own later value, so the angle it starts at does not matter. Turning as it
    // goes lowers the rotation.
    float turn = kit->linearTraveller()->rotation();
    seconds(3);   // half of its six-second turn
    EXPECT_LT(kit->angularTraveller()->position().x - centre.x, -140) << "half way: on the left";
    // Half a turn brings the ellipse back to the height of its centre; the margin leaves room for
    // the frame `open` has already run.
    EXPECT_NEAR(kit->angularTraveller()->position().y, centre.y, 15);
    EXPECT_LT(kit->linearTraveller()->rotation(), turn - 60) << "the other one turns as it goes";
}

}  // namespace
