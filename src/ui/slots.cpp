/*
 * Keeps a pool of views under one list node and maps model items onto them. Show stores the count
 * and the fill callback and clamps the page, then Refresh fills the views in range and hides the
 * rest. Build must come first, as Grow makes nothing without a list and a maker.
 */
#include "ui/slots.h"

#include <algorithm>

#include "core/util/log.h"

namespace qm::ui {

void Slots::Build(Node& list, MakeEntry make, const Theme& theme, int perPage) {
    list_ = NodeRef(list);
    make_ = std::move(make);
    theme_ = &theme;
    perPage_ = std::max(0, perPage);
    views_.clear();
    Grow(perPage_);
    for (const NodeRef& v : views_)
        v->visible = false;
}

void Slots::Grow(int count) {
    Node* list = list_.get();
    if (!list || !make_) return;
    while (views() < count) {
        Node& view = layout::Build(*list, make_(views()), *theme_);
        views_.emplace_back(view);
    }
}

int Slots::pageCount() const {
    // Rounds up: 7 items at 3 per page give (7 + 2) / 3 = 3 pages. An empty list still has one
    // page, so the clamp in Show has a valid range.
    if (perPage_ <= 0) return 1;
    return std::max(1, (items_ + perPage_ - 1) / perPage_);
}

void Slots::Show(int itemCount, FillEntry fill) {
    items_ = std::max(0, itemCount);
    fill_ = std::move(fill);
    page_ = std::clamp(page_, 0, pageCount() - 1);
    Refresh();
}

void Slots::Refresh() {
    if (!list_) {
        log::Error("列表已不存在，无法刷新");
        return;
    }
    if (perPage_ == 0) Grow(items_);
    const int first = First();
    for (int slot = 0; slot < views(); ++slot) {
        Node* v = view(slot);
        if (!v) continue;
        const int item = first + slot;
        const bool shown = item < items_ && (perPage_ == 0 || slot < perPage_);
        v->visible = shown;
        if (shown && fill_) fill_(*v, item);
    }
}

bool Slots::SetPage(int page) {
    if (page < 0 || page >= pageCount()) return false;
    page_ = page;
    Refresh();
    return true;
}

Node* Slots::view(int slot) const {
    if (slot < 0 || slot >= views()) return nullptr;
    return views_[static_cast<std::size_t>(slot)].get();
}

int Slots::ItemOf(int slot) const {
    const Node* v = view(slot);
    if (!v || !v->visible) return -1;
    return First() + slot;
}

int Slots::SlotOf(int item) const {
    // A slot outside the pool or hidden makes ItemOf return -1.
    const int slot = item - First();
    return ItemOf(slot) == item ? slot : -1;
}

}  // namespace qm::ui
