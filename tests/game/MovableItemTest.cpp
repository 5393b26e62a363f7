// Draggable kit items played with one finger: the three ways a drag ends, the move rectangle
// by the centre, a delegate that moves the item itself, the sounds, and a lost focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TouchSpriteStage.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "shell/Notifications.h"
#include "support/NotificationCenter.h"
#include "utils/kit/MovableItem.h"

namespace {

constexpr const char* kPicture = "5choose_food/juice.png";   // 76 x 120
constexpr const char* kMovingPicture = "5choose_food/milk.png";
constexpr const char* kPickSound = "sound/addIngredient.mp3";
constexpr const char* kDragSound = "sound/cut.mp3";
// Drags start here, on the item's centre. The picture reaches 38 to each side of it and 60 up and
// down.
const lark::Vec2 kHome{512, 384};

// Remembers what the item tells it; moves the item by the delta when `moves` is set.
class RecordingDelegate : public MovableItemDelegate {
public:
    void itemTouchBegan(ItemBase*, lark::Touch*) override { events.push_back("began"); }
    void itemTouchMoved(ItemBase*, lark::Touch*) override { events.push_back("moved"); }
    void itemTouchEnded(ItemBase*, lark::Touch*) override { events.push_back("ended"); }
    void itemTouchCancelled(ItemBase*, lark::Touch*) override { events.push_back("cancelled"); }
    void itemDropped(ItemBase*) override { events.push_back("dropped"); }
    void itemInterrupted(ItemBase*) override { events.push_back("interrupted"); }
    // Doubling the delta makes the delegate's work visible: an item that followed the finger by
    // itself would end at half the distance. The call is recorded even when nothing is moved.
    void itemMovedBy(ItemBase* item, lark::Vec2 delta) override {
        events.push_back("movedBy");
        if (moves) item->setPosition(item->position() + delta * 2);
    }
    int count(const std::string& what) const {
        int n = 0;
        // The comparison gives 0 or 1, so adding it counts the matches.
        for (const auto& e : events) n += e == what;
        return n;
    }
    std::vector<std::string> events;
    bool moves = false;
};

class MovableItemStage : public stage::GameStage {
protected:
    // Builds an item that is ready to drag and puts it on a running scene. The start location is
    // set to the same point as the position, so a glide home ends exactly at kHome. The delegate
    // stays the caller's own and must live as long as the item can call it.
    MovableItem* place(int endType, MovableItemDelegate* delegate = nullptr) {
        MovableItem* item = MovableItem::create(kPicture);
        // This can't be an ASSERT, which returns without a value and so doesn't fit a function
        // that returns the item.
        EXPECT_NE(item, nullptr);
        item->setPosition(kHome);
        item->setStartLocation(kHome);
        item->setTouchEndHandleType(endType);
        if (delegate) item->setMovableItemDelegate(delegate);
        item->setTouchable(true);
        auto* layer = lark::Layer::create();
        layer->addChild(item);
        auto* scene = lark::Scene::create();
        scene->addChild(layer);
        start(scene);
        return item;
    }
};

// One row of the table: restsAt is where the item lies once any glide is over, dropped how often
// itemDropped is heard, and state what getState gives at the end.
struct EndCase {
    const char* what;
    int type;
    bool withDelegate;
    lark::Vec2 restsAt;
    int dropped;
    int state;
};

TEST_F(MovableItemStage, EachWayOfEndingADrag) {
    // (612, 334), the resting place of each drag that doesn't glide home.
    const lark::Vec2 dropped = kHome + lark::Vec2(100, -50);
    const std::vector<EndCase> cases = {
        {"tell the delegate: it hears the drop, the item stays", MovableItem::kTellDelegate, true, dropped, 1,
         MovableItem::kMoving},
        {"tell the delegate, with none: the item just stays", MovableItem::kTellDelegate, false, dropped, 0,
         MovableItem::kMoving},
        {"inertia: nothing happens, the item stays", MovableItem::kInertia, true, dropped, 0, MovableItem::kMoving},
        {"back to the start: it glides home, then the delegate hears the drop", MovableItem::kBackToStart, true, kHome,
         1, MovableItem::kStill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new delegate for each case, so the counts below belong to one drag only.
        RecordingDelegate delegate;
        delegate.moves = false;
        MovableItem* item = place(c.type, c.withDelegate ? &delegate : nullptr);
        if (c.withDelegate) delegate.moves = true;   // the delegate moves it by twice the delta
        // Both kinds of drag must end at the same place. With a delegate the finger goes (50, -25)
        // and the delegate doubles it to (100, -50); without one the item follows the finger for
        // the full (100, -50).
        lark::Vec2 target = c.withDelegate ? kHome + lark::Vec2(50, -25) : dropped;
        drag(kHome.x, kHome.y, target.x, target.y, 0.25);
        // An item on its way home has no fixed place at the lift, so that case is checked only
        // after the wait.
        if (c.type != MovableItem::kBackToStart) {
            EXPECT_EQ(item->position(), c.restsAt) << "right at the lift";
        }
        seconds(0.3);   // the glide home takes 0.2 s
        EXPECT_NEAR(item->position().x, c.restsAt.x, 0.01f);
        EXPECT_NEAR(item->position().y, c.restsAt.y, 0.01f);
        EXPECT_EQ(delegate.count("dropped"), c.dropped);
        // The state goes back to kStill only with the return to the start. The other endings leave
        // it at kMoving even after the finger has lifted.
        EXPECT_EQ(item->getState(), c.state);
        if (c.withDelegate) {
            EXPECT_EQ(delegate.events.front(), "began");
            EXPECT_EQ(delegate.count("ended"), 1);
        }
    }
}

TEST_F(MovableItemStage, ADelegateMovesTheItemItselfDuringADrag) {
    RecordingDelegate delegate;   // does not move it
    MovableItem* item = place(MovableItem::kTellDelegate, &delegate);
    down(kHome.x, kHome.y);
    // Each of the five moves is a step of 10 and must give one movedBy and one moved, with no
    // steps joined or lost.
    for (int i = 1; i <= 5; ++i) move(kHome.x + 10 * i, kHome.y);
    EXPECT_EQ(item->position(), kHome) << "the item never moves itself while it has a delegate";
    EXPECT_EQ(delegate.count("movedBy"), 5);
    EXPECT_EQ(delegate.count("moved"), 5) << "listeners hear every move too";
    up(kHome.x + 50, kHome.y);
    // The drop is reported for the end of the drag, even though the item never left its place.
    EXPECT_EQ(delegate.count("dropped"), 1);
}

TEST_F(MovableItemStage, TheCentreStopsAtTheEdgeOfTheMoveRectangleAndEachRefusedStepIsLogged) {
    MovableItem* item = place(MovableItem::kInertia);
    // The rectangle spans x 400 to 600 and y 300 to 500. It limits the centre, not the picture's
    // edges, so at x = 600 the picture may reach 638.
    item->setMoveRect(lark::Rect(400, 300, 200, 200));   // the centre may go up to x = 600
    EXPECT_EQ(item->getmovableRect(), lark::Rect(400, 300, 200, 200));
    down(kHome.x, kHome.y);
    // The capture covers the moves alone: it starts after the press and ends before the lift, so
    // nothing logged by those two can alter the count.
    testing::internal::CaptureStderr();
    for (int i = 1; i <= 5; ++i) move(kHome.x + 30 * i, kHome.y);   // centre 542, 572, 602, ...
    std::string log = testing::internal::GetCapturedStderr();
    up(kHome.x + 150, kHome.y);
    // 512 + 30 + 30 = 572. The next step would reach 602, past 600, and is refused whole: the item
    // stays at 572 and isn't pulled up to the edge.
    EXPECT_EQ(item->position(), kHome + lark::Vec2(60, 0)) << "two steps taken, then refused";
    int refused = 0;
    // Searching on from at + 1 skips the match just found, so the loop moves forward and ends when
    // no match is left.
    for (size_t at = log.find("out of movable range"); at != std::string::npos;
         at = log.find("out of movable range", at + 1))
        ++refused;
    EXPECT_EQ(refused, 3) << log;
}

TEST_F(MovableItemStage, TheDefaultMoveRectangleIsTheVisibleScreen) {
    // The fit comes before the item is created, so the default rectangle is taken for this screen.
    // At a height of 768 a 16:9 screen is 768 * 1920 / 1080 = 1365.33 wide.
    fit(1920, 1080);
    MovableItem* item = MovableItem::create(kPicture);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getmovableRect(), lark::Rect(0, 128, 1365.3334f, 768));
}

TEST_F(MovableItemStage, AStartWithANegativeXLeavesTheItemWhereItWasDroppedButEndsTheDrag) {
    RecordingDelegate delegate;
    MovableItem* item = place(MovableItem::kBackToStart, &delegate);
    // This replaces the start that place() set. An x below zero means there is no home to glide
    // to, while the rest of the ending still runs: the state turns to kStill and the drop is
    // reported once.
    item->setStartLocation(lark::Vec2(-1, 384));
    item->setMovingName(kMovingPicture);
    delegate.moves = true;
    drag(kHome.x, kHome.y, kHome.x + 40, kHome.y + 40, 0.2);
    // Taken right at the lift and compared again after 0.5 s, which is longer than a glide of 0.2
    // s, so a late or slow return would show.
    lark::Vec2 dropped = item->position();
    EXPECT_NE(dropped, kHome);
    seconds(0.5);
    EXPECT_EQ(item->position(), dropped) << "no glide";
    EXPECT_EQ(item->getState(), MovableItem::kStill);
    EXPECT_EQ(delegate.count("dropped"), 1);
}

TEST_F(MovableItemStage, ThePictureChangesWhileDraggedAndTheSoundsStopAtTheEnd) {
    MovableItem* item = place(MovableItem::kBackToStart);
    item->setMovingName(kMovingPicture);
    item->setSelectSoundEffect(kPickSound);
    item->setMovingSoundEffect(kDragSound);
    // Kept to compare by pointer: the picture must change at the press and be this very texture
    // again at home.
    lark::Texture2D* still = item->texture();
    down(kHome.x, kHome.y);
    EXPECT_EQ(item->getState(), MovableItem::kMoving);
    EXPECT_NE(item->texture(), still) << "the moving picture";
    // An id of 0 means that no sound is held. The pick sound starts with the press, the drag sound
    // with the first move, and the lift sets both ids back to 0 before the glide is over.
    EXPECT_NE(item->getSelectSoundId(), 0u);
    move(kHome.x + 10, kHome.y);
    EXPECT_NE(item->getMovingSoundId(), 0u);
    up(kHome.x + 10, kHome.y);
    EXPECT_EQ(item->getSelectSoundId(), 0u);
    EXPECT_EQ(item->getMovingSoundId(), 0u);
    seconds(0.3);
    EXPECT_EQ(item->getState(), MovableItem::kStill);
    EXPECT_EQ(item->texture(), still) << "the still picture again at home";
    std::vector<std::string> sounds = traced("sound");
    // Exactly two entries, in this order, so neither the lift nor the glide plays anything more.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], kPickSound);
    EXPECT_EQ(sounds[1], kDragSound);
}

TEST_F(MovableItemStage, LosingTheFocusSendsTheItemHomeAndTellsTheDelegate) {
    RecordingDelegate delegate;
    MovableItem* item = place(MovableItem::kBackToStart, &delegate);
    delegate.moves = true;
    item->setMovingSoundEffect(kDragSound);
    down(kHome.x, kHome.y);
    move(kHome.x + 30, kHome.y);
    // The delegate doubled the step of 30, so the item is at x = 572. Without this check the
    // return to kHome below would prove nothing.
    ASSERT_NE(item->position(), kHome);
    lark::NotificationCenter::instance()->postNotification(Notifications::kGLViewWillLoseFocus);
    EXPECT_EQ(delegate.count("interrupted"), 1);
    // The drag sound stops at once, before the glide has had time to run.
    EXPECT_EQ(item->getMovingSoundId(), 0u);
    seconds(0.3);
    EXPECT_EQ(item->position(), kHome);
    EXPECT_EQ(item->getState(), MovableItem::kStill);
    // The touch itself is still open after the notification. Its cancel comes separately and the
    // delegate must hear that too, once.
    lark::TouchDispatcher::instance()->touchesCancelled(0, kHome);   // the finger is gone with the focus
    EXPECT_EQ(delegate.count("cancelled"), 1);
}

TEST_F(MovableItemStage, TouchesOutsideTheItemOrOnAnUntouchableOneAreNotTaken) {
    RecordingDelegate delegate;
    MovableItem* item = place(MovableItem::kTellDelegate, &delegate);
    // 60 from the centre is beyond the half width of 38, so the press misses and the lift after it
    // must stay unheard as well.
    down(kHome.x + 60, kHome.y);   // the picture is 76 wide
    up(kHome.x + 60, kHome.y);
    EXPECT_TRUE(delegate.events.empty());
    item->setTouchable(false);
    down(kHome.x, kHome.y);
    up(kHome.x, kHome.y);
    EXPECT_TRUE(delegate.events.empty());
}

TEST_F(MovableItemStage, AStartPositionIsKeptOnceUnlessForced) {
    // This item is never put on a stage: the start position and the polygon work without one.
    ItemBase* item = ItemBase::create(kPicture);
    ASSERT_NE(item, nullptr);
    item->setStartPos(lark::Vec2(10, 20));
    // The second call is ignored because a start is already kept. Only setStartPosForce replaces
    // it.
    item->setStartPos(lark::Vec2(30, 40));
    EXPECT_EQ(item->getStartPos(), lark::Vec2(10, 20));
    item->setStartPosForce(lark::Vec2(30, 40));
    EXPECT_EQ(item->getStartPos(), lark::Vec2(30, 40));
    RecordingDelegate listener;
    item->addItemTouchDelegate(&listener);
    item->addItemTouchDelegate(&listener);
    item->setPosition(kHome);
    Polygon corners = item->getPolygon();
    ASSERT_EQ(corners.getVecNum(), 4u);
    // The corners follow the item's position: 512 - 38 = 474 for the left edge at corner 0, and
    // 384 + 60 = 444 for the top edge at corner 2.
    EXPECT_EQ(corners.getVectAt(0).x, kHome.x - 38);
    EXPECT_EQ(corners.getVectAt(2).y, kHome.y + 60);
}

}  // namespace
