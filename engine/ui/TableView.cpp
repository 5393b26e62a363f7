/*
 * Lays out a scrolling column or row of cells and keeps cells in the container only for the part
 * in view. reloadData asks the data source for the count and sizes and turns them into running
 * edge positions in starts_, which the geometry methods read. A scroll reaches layoutCells through
 * scrolled: it finds the visible range, recycles the cells outside it, then asks the data source
 * for each index that lacks a cell. cellsUsed_ must stay sorted by index, because lookups and
 * inserts use binary search.
 */
#include "ui/TableView.h"

#include <algorithm>

#include "base/Log.h"

namespace lark {

TableViewCell* TableViewCell::create() { return createAutoreleased<TableViewCell>(); }

namespace {
bool byIndex(const TableViewCell* cell, unsigned idx) { return cell->idx() < idx; }
}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize, Node* container) {
    return createAutoreleasedWith<TableView>([&](TableView& o) {
        if (!o.initWithViewSize(viewSize, container)) return false;
        o.dataSource_ = dataSource;
        return true;
    });
}

TableView::~TableView() {
    for (TableViewCell* cell : cellsUsed_) cell->release();
    for (TableViewCell* cell : cellsFreed_) cell->release();
}

bool TableView::initWithViewSize(Size viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    ScrollView::setDirection(Direction::Vertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    if (!starts_.empty()) reloadData();
}

void TableView::setDirection(Direction direction) {
    if (direction == this->direction()) return;
    ScrollView::setDirection(direction);
    if (!starts_.empty()) reloadData();
}

// --- layout -------------------------------------------------------------------------------

void TableView::reloadData() {
    recycleAll();
    cellCount_ = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    // One edge more than there are cells, so starts_.back() is the total length and is valid even
    // with zero cells.
    starts_.assign(static_cast<size_t>(cellCount_) + 1, 0.0f);
    bool vertical = isVerticalLayout();
    for (unsigned i = 0; i < cellCount_; ++i) {
        Size size = dataSource_->tableCellSizeForIndex(this, i);
        // A negative size counts as 0, which keeps the edges in ascending order for the binary
        // searches. Heights 40, 60 and 50 give the edges 0, 40, 100, 150.
        starts_[i + 1] = starts_[i] + std::max(0.0f, vertical ? size.height : size.width);
    }
    Size view = viewSize();
    float extent = std::max(starts_.back(), vertical ? view.height : view.width);
    setContentSize(vertical ? Size(view.width, extent) : Size(extent, view.height));
    Vec2 first(0, 0);
    if (vertical && fillOrder_ == VerticalFillOrder::TopDown) first.y = minContainerOffset().y;
    setContentOffset(first, false);   // lays the cells out
}

Vec2 TableView::offsetFromIndex(unsigned idx) const {
    if (idx >= cellCount_) return {};
    if (!isVerticalLayout()) return {starts_[idx], 0};
    if (fillOrder_ == VerticalFillOrder::BottomUp) return {0, starts_[idx]};
    // Distances run down from the top but y runs up, so the lower-left corner is at the cell's far
    // edge. With a content height of 400 and cells 50 high, index 0 lies at y 350.
    return {0, contentSize().height - starts_[idx + 1]};
}

unsigned TableView::indexAtDistance(float distance) const {
    // The cell whose span [start, next start) holds the distance.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), distance);
    // upper_bound finds the first edge beyond the distance, and the cell is one before it. With
    // edges 0, 40, 100, 150, a distance of 40 finds edge 2 and so index 1. Callers rule out an
    // empty table first.
    auto idx = static_cast<long>(it - starts_.begin()) - 1;
    return static_cast<unsigned>(std::min(std::max(idx, 0L), static_cast<long>(cellCount_) - 1));
}

unsigned TableView::indexFromOffset(Vec2 p) const {
    if (cellCount_ == 0) return TableViewCell::kInvalidIndex;
    float d = !isVerticalLayout() ? p.x
              : fillOrder_ == VerticalFillOrder::BottomUp ? p.y
                                                          : contentSize().height - p.y;
    if (d < 0 || d >= starts_.back()) return TableViewCell::kInvalidIndex;
    return indexAtDistance(d);
}

bool TableView::visibleRange(unsigned& first, unsigned& last) const {
    if (cellCount_ == 0) return false;
    float zoom = zoomScale();
    if (zoom <= 0) return false;
    Vec2 offset = contentOffset();
    Size view = viewSize();
    float lo, hi;
    if (!isVerticalLayout()) {
        lo = -offset.x / zoom;
        hi = lo + view.width / zoom;
    } else {
        float y0 = -offset.y / zoom, y1 = y0 + view.height / zoom;
        if (fillOrder_ == VerticalFillOrder::BottomUp) {
            lo = y0, hi = y1;
        } else {
            float h = contentSize().height;
            // A top-down table mirrors the range: content height 1000, view height 200 and offset
            // y -800 at zoom 1 give y0 800 and y1 1000, so lo is 0 and hi is 200.
            lo = h - y1, hi = h - y0;
        }
    }
    if (hi <= 0 || lo >= starts_.back()) return false;
    first = indexAtDistance(std::max(lo, 0.0f));
    // A cell that only touches the far edge is not in view.
    auto it = std::lower_bound(starts_.begin(), starts_.end(), hi);
    // With edges 0, 50, 100, 150 and hi 100, lower_bound finds edge 2, so the last index is 1 and
    // not the cell that starts at 100.
    auto beyond = static_cast<long>(it - starts_.begin()) - 1;
    last = static_cast<unsigned>(std::min(std::max(beyond, 0L), static_cast<long>(cellCount_) - 1));
    return first <= last;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    auto it = std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), idx, byIndex);
    return it != cellsUsed_.end() && (*it)->idx() == idx ? *it : nullptr;
}

// The delegate is called while the cell still has its index and parent, but cellAtIndex no longer
// finds it by then.
void TableView::recycle(size_t usedIndex) {
    TableViewCell* cell = cellsUsed_[usedIndex];
    cellsUsed_.erase(cellsUsed_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    // Data sources that always make new cells would otherwise pile them up here.
    if (cellsFreed_.size() <= cellsUsed_.size() + 2)
        cellsFreed_.push_back(cell);   // keeps the reference cellsUsed_ had
    else
        cell->release();
}

// Works from the back, so no entry shifts. The limit in recycle shrinks along with cellsUsed_:
// from five used cells and none kept, four are kept and the fifth is released.
void TableView::recycleAll() {
    while (!cellsUsed_.empty()) recycle(cellsUsed_.size() - 1);
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFreed_.empty()) return nullptr;
    TableViewCell* cell = cellsFreed_.back();
    cellsFreed_.pop_back();
    cell->autorelease();
    return cell;
}

void TableView::layoutCells() {
    // laying_ stops a callback of the data source or delegate that scrolls the table from starting
    // a second pass over cellsUsed_ in the middle of this one.
    if (laying_ || !container()) return;
    laying_ = true;
    unsigned first = 0, last = 0;
    bool any = visibleRange(first, last);
    // Backwards, because recycle erases at i and moves later entries down. This comes before new
    // cells are asked for, so dequeueCell can hand these out in the same pass.
    for (size_t i = cellsUsed_.size(); i-- > 0;) {
        unsigned idx = cellsUsed_[i]->idx();
        if (!any || idx < first || idx > last) recycle(i);
    }
    if (any && dataSource_) {
        for (unsigned idx = first; idx <= last; ++idx) {
            auto at = std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), idx, byIndex);
            if (at != cellsUsed_.end() && (*at)->idx() == idx) continue;
            TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
            if (!cell) {
                log("TableView: the data source gave no cell for index %u", idx);
                continue;
            }
            cell->setIdx(idx);
            cell->setPosition(offsetFromIndex(idx));
            if (cell->parent() != container()) {
                if (cell->parent()) cell->removeFromParentAndCleanup(false);
                container()->addChild(cell);
            }
            cell->retain();
            // The data source may have changed the list; find the place again.
            at = std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), idx, byIndex);
            cellsUsed_.insert(at, cell);
        }
    }
    laying_ = false;
}

void TableView::scrolled() {
    layoutCells();
    ScrollView::scrolled();
}

// --- touches ------------------------------------------------------------------------------

void TableView::onTouchEnded(Touch* touch) {
    // Read before the base class handles the end of the touch, so nothing it changes can affect
    // the answer.
    bool tap = isClaimed(touch) && !isTouchMoved(touch);
    ScrollView::onTouchEnded(touch);
    if (!tap || !tableDelegate_ || !isShownOnScreen()) return;
    Vec2 point = touch->location();
    if (!viewRect().containsPoint(point)) return;
    TableViewCell* cell = cellAtIndex(indexFromOffset(container()->convertToNodeSpace(point)));
    if (cell) tableDelegate_->tableCellTouched(this, cell);
}

}  // namespace lark
