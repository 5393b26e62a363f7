// The table view: cells laid out from the top, made as they come into view, reused, touched.
#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"
#include "input/TouchDispatcher.h"
#include "ui/TableView.h"

namespace lark::test {
namespace {

// Cells constructed and not yet destroyed. SetUp sets it back to zero before it makes a table.
int gCellsAlive = 0;

struct CountedCell : TableViewCell {
    CountedCell() { ++gCellsAlive; }
    ~CountedCell() override { --gCellsAlive; }
    // The pool holds the new cell at first; a cell that the table does not keep dies when the pool
    // drains.
    static CountedCell* create() { return createAutoreleased<CountedCell>(); }
};

// 20 cells of 84 x 122, like a column of clothes icons.
struct Clothes : TableViewDataSource, TableViewDelegate {
    Size cellSizeForTable(TableView*) override { return {84, 122}; }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override {
        asked.push_back(idx);
        // With reuse off, the queue is never asked and each request builds a new cell. An empty
        // queue gives null, which also leads to a new cell.
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = CountedCell::create();
            ++made;
        }
        // The index is not set here. The table assigns it, also on reused cells, and the tests
        // read it back through idx().
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->idx()); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    unsigned count = 20;
    bool reuse = true;
    int made = 0;
    int scrolls = 0;
    // Records each request in order, whether a reused or a new cell answered it, while made counts
    // new cells alone.
    std::vector<unsigned> asked;
    std::vector<unsigned> touched;
};

class TableViewTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        gCellsAlive = 0;
        // The view covers x 100..184 and y 100..675 in the world; the touch points in the tests
        // are chosen from these ranges. One Clothes object serves as both data source and
        // delegate.
        table = TableView::create(&clothes, {84, 575});
        table->setPosition({100, 100});
        table->setDelegate(&clothes);
        stage_->addChild(table);
    }
    void TearDown() override {
        // The dispatcher is shared by the whole process, so an open touch or a leftover listener
        // would reach into the next test. Both are cleared before the stage goes down.
        TouchDispatcher::instance()->cancelAllTouches();
        TouchDispatcher::instance()->removeAllListeners();
        StageTest::TearDown();
    }
    std::vector<unsigned> cellsInView() const {
        std::vector<unsigned> in;
        // cellAtIndex gives null for a cell that is not in view, so walking over the indices
        // yields the visible ones in ascending order.
        for (unsigned i = 0; i < table->cellCount(); ++i)
            if (table->cellAtIndex(i)) in.push_back(i);
        return in;
    }
    // Begins and ends at one point without a move between, so the table sees a tap and not a drag.
    static void tap(Vec2 p) {
        TouchDispatcher::instance()->touchesBegan(0, p);
        TouchDispatcher::instance()->touchesEnded(0, p);
    }

    Clothes clothes;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, VerticalTableFillsFromTheTopAndStartsShowingTheFirstCells) {
    table->reloadData();
    EXPECT_EQ(table->contentSize(), Size(84, 2440));
    // The content is 20 * 122 = 2440 high and the view 575. To bring the content's top to the
    // view's top, its lower-left corner sits at 575 - 2440 = -1865.
    EXPECT_EQ(table->contentOffset(), Vec2(0, -1865));
    // 575 / 122 is about 4.7, so four full cells and part of a fifth are visible.
    EXPECT_EQ(cellsInView(), (std::vector<unsigned>{0, 1, 2, 3, 4}));
    // Cell 0's top edge is the view's top edge.
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->idx(), 0u);
    // The cell's top-left corner in its own space must land on the view's top-left corner in the
    // world.
    EXPECT_EQ(first->convertToWorldSpace({0, 122}), Vec2(100, 100 + 575));
}

TEST_F(TableViewTest, OffsetZeroShowsTheLastCells) {
    table->reloadData();
    table->setContentOffset({0, 0});
    EXPECT_EQ(cellsInView(), (std::vector<unsigned>{15, 16, 17, 18, 19}));
    // Filling from the top puts the last cell at the bottom of the container: 2440 - 20 * 122 = 0.
    EXPECT_EQ(table->cellAtIndex(19)->position(), Vec2(0, 0));
    EXPECT_GT(clothes.scrolls, 0);   // the delegate hears offsets too
}

struct LayoutCase {
    const char* what;
    ScrollView::Direction direction;
    TableView::VerticalFillOrder order;
    unsigned count;
    Vec2 cell0, cell1;   // lower-left corners in the container
    Vec2 offset;         // after reloadData
};

TEST_F(TableViewTest, CellsAreLaidOutByDirectionAndFillOrder) {
    // Top down, cell 0 starts at 2440 - 122 = 2318 and cell 1 one height lower. Two cells are only
    // 244 high, so the container takes the view's height instead: 575 - 122 = 453. Horizontally
    // the step is the cell width, 84.
    const LayoutCase cases[] = {
        {"top down", ScrollView::Direction::Vertical, TableView::VerticalFillOrder::TopDown, 20, {0, 2318},
         {0, 2196}, {0, -1865}},
        {"bottom up", ScrollView::Direction::Vertical, TableView::VerticalFillOrder::BottomUp, 20, {0, 0},
         {0, 122}, {0, 0}},
        {"short table top down: still from the view's top", ScrollView::Direction::Vertical,
         TableView::VerticalFillOrder::TopDown, 2, {0, 453}, {0, 331}, {0, 0}},
        {"horizontal", ScrollView::Direction::Horizontal, TableView::VerticalFillOrder::TopDown, 20, {0, 0},
         {84, 0}, {0, 0}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        clothes.count = c.count;
        table->setDirection(c.direction);
        table->setVerticalFillOrder(c.order);
        // The cases share one table, so the count, direction and fill order are all set before the
        // reload that lays the cells out again.
        table->reloadData();
        EXPECT_EQ(table->offsetFromIndex(0), c.cell0);
        EXPECT_EQ(table->offsetFromIndex(1), c.cell1);
        EXPECT_EQ(table->contentOffset(), c.offset);
        ASSERT_NE(table->cellAtIndex(0), nullptr);
        EXPECT_EQ(table->cellAtIndex(0)->position(), c.cell0);
        // A point one unit inside cell 1, clear of the edges it shares with its neighbours.
        EXPECT_EQ(table->indexFromOffset(c.cell1 + Vec2(1, 1)), 1u);
    }
}

TEST_F(TableViewTest, CellsLeavingTheViewAreReusedForThoseComingIn) {
    table->reloadData();
    int madeAtStart = clothes.made;
    // Steps of 61 are half a cell, so no cell is jumped over. The last step stops at -35, which is
    // why offset 0 is set separately afterwards.
    for (float y = -1865; y <= 0; y += 61) table->setContentOffset({0, y});
    table->setContentOffset({0, 0});
    EXPECT_EQ(cellsInView(), (std::vector<unsigned>{15, 16, 17, 18, 19}));
    // Up to six cells can overlap the view when both ends cut through one, against five at the
    // start. The limit allows one more than that; without reuse, the 15 cells scrolled in would
    // each be new.
    EXPECT_LE(clothes.made, madeAtStart + 2);
    EXPECT_EQ(table->cellsInViewCount(), 5u);
    // A reused cell must carry the index of its new place, not the one it had before.
    for (unsigned i : cellsInView()) EXPECT_EQ(table->cellAtIndex(i)->idx(), i);
}

TEST_F(TableViewTest, CellsThatAreNeverReusedDoNotPileUp) {
    clothes.reuse = false;
    table->reloadData();
    for (int pass = 0; pass < 3; ++pass)
        for (float y = -1865; y <= 0; y += 61) table->setContentOffset({0, pass % 2 ? -1865 - y : y});
    // New cells are autoreleased, so the pool has to let go of them before the count shows what
    // the table itself still holds.
    AutoreleasePool::current().drain();
    EXPECT_LE(gCellsAlive, 5 + 8);
}

TEST_F(TableViewTest, TapOnACellTellsTheDelegateWhichCell) {
    table->reloadData();
    tap({140, 100 + 575 - 10});   // in cell 0
    // 130 below the view's top is 8 past the first cell's height of 122, so just inside cell 1.
    tap({140, 100 + 575 - 130});  // in cell 1
    EXPECT_EQ(clothes.touched, (std::vector<unsigned>{0, 1}));

    table->setContentOffset({0, 0});
    tap({140, 110});              // cell 19 at the bottom
    EXPECT_EQ(clothes.touched, (std::vector<unsigned>{0, 1, 19}));
}

TEST_F(TableViewTest, DragCancelOrTapBesideTheTableTouchesNoCell) {
    table->reloadData();
    auto* d = TouchDispatcher::instance();
    d->touchesBegan(0, {140, 300});
    d->touchesMoved(0, {140, 320});
    // The touch moved up by 20 and became a drag: the content follows the finger, and lifting it
    // over a cell selects nothing.
    d->touchesEnded(0, {140, 320});
    tap({300, 300});   // beside the table
    d->touchesBegan(0, {140, 300});
    d->touchesCancelled(0, {140, 300});
    EXPECT_TRUE(clothes.touched.empty());
    // The drag alone moved the content, from -1865 to -1845. The tap beside the table and the
    // cancelled touch left it there.
    EXPECT_EQ(table->contentOffset(), Vec2(0, -1845));
}

TEST_F(TableViewTest, ReloadAsksForTheCellsInViewAgain) {
    table->reloadData();
    clothes.asked.clear();
    clothes.count = 3;
    table->reloadData();
    // Three cells are 366 high and fit the view, so all of them are asked for. Cells already shown
    // are asked for again too, since the data may have changed.
    EXPECT_EQ(clothes.asked, (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(table->cellsInViewCount(), 3u);
    clothes.count = 0;
    table->reloadData();
    EXPECT_EQ(table->cellsInViewCount(), 0u);
    // The point is inside the table, where a cell was before the reload, so a stale cell would
    // show up as a touch.
    tap({140, 600});
    EXPECT_TRUE(clothes.touched.empty());
}

}  // namespace
}  // namespace lark::test
