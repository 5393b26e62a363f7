#pragma once
// A scroll view of cells in one column (vertical) or one row (horizontal), asked from a
// data source as they come into view.
//
// Data source: how many cells, the size of each (by default one size for all), and the cell
// for an index. Only the cells in view exist in the container; a cell that leaves the view
// is taken out and kept for reuse, and `dequeueCell()` hands such a cell back to the data
// source (or null: then it makes a new one). Each cell is placed by its lower-left corner
// and knows its index (`idx()`).
//
// Tables are vertical unless told otherwise. Nothing is asked of the data source before the
// first `reloadData()`.
//
// Order: vertically, index 0 is at the top by default (`VerticalFillOrder::TopDown`) or at
// the bottom (`BottomUp`); horizontally, index 0 is at the left. The content spans at least
// the view, so a short table still starts at the top. `reloadData()` asks everything again
// and shows index 0 (for a top-down table: the most negative offset, the top of the content).
//
// A touch that ends without having moved beyond the tap slop (see ScrollView) and inside
// the view counts as a touch on the cell under it: the delegate's `tableCellTouched`.
//
// Ownership: the table owns the cells in view (as children of the container) and the cells
// kept for reuse. The data source and the delegate are only pointed to.
//
//     struct Clothes : lark::TableViewDataSource, lark::TableViewDelegate { ... };
//     auto* table = lark::TableView::create(&clothes, {84, 575});
//     table->setDelegate(&clothes);
//     table->reloadData();
//     frame->addChild(table);
#include <vector>

#include "ui/ScrollView.h"

namespace lark {

class TableView;

class TableViewCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = static_cast<unsigned>(-1);
    static TableViewCell* create();

    unsigned idx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    /// Made ready for reuse (index cleared). Subclasses may clear more.
    virtual void reset() { idx_ = kInvalidIndex; }

private:
    unsigned idx_ = kInvalidIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// The size of every cell (used when `tableCellSizeForIndex` is not overridden).
    virtual Size cellSizeForTable(TableView*) { return {}; }
    virtual Size tableCellSizeForIndex(TableView* table, unsigned) { return cellSizeForTable(table); }
    /// A cell for `idx`: one from `table->dequeueCell()` or a new one (autoreleased).
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    /// `cell` leaves the view and waits for reuse.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, Size viewSize, Node* container = nullptr);
    ~TableView() override;
    bool initWithViewSize(Size viewSize, Node* container) override;

    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDelegate* tableDelegate() const { return tableDelegate_; }
    /// Also the scroll view's delegate (it hears scrollViewDidScroll).
    void setDelegate(TableViewDelegate* delegate);

    VerticalFillOrder verticalFillOrder() const { return fillOrder_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    void setDirection(Direction direction) override;

    /// Asks the data source again, lays the content out and shows index 0.
    void reloadData();
    /// A cell kept for reuse (autoreleased), or null.
    TableViewCell* dequeueCell();
    /// The cell in view for `idx`, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    /// Cells in the container now.
    size_t cellsInViewCount() const { return cellsUsed_.size(); }
    unsigned cellCount() const { return cellCount_; }
    /// The lower-left corner of cell `idx` in the container.
    Vec2 offsetFromIndex(unsigned idx) const;
    /// The index of the cell under a container point, or kInvalidIndex.
    unsigned indexFromOffset(Vec2 containerPoint) const;

    void onTouchEnded(Touch* touch) override;

protected:
    void scrolled() override;

private:
    void layoutCells();
    void recycle(size_t usedIndex);
    void recycleAll();
    bool isVerticalLayout() const { return direction() != Direction::Horizontal; }
    /// Index range [first, last] whose cells meet [lo, hi] along the layout axis.
    bool visibleRange(unsigned& first, unsigned& last) const;
    unsigned indexAtDistance(float distance) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    unsigned cellCount_ = 0;
    std::vector<float> starts_;               // cellCount_ + 1 edges along the axis
    std::vector<TableViewCell*> cellsUsed_;   // sorted by index; children of the container
    std::vector<TableViewCell*> cellsFreed_;  // retained, waiting for reuse
    bool laying_ = false;
};

}  // namespace lark
