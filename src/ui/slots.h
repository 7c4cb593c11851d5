#pragma once

#include <functional>
#include <vector>

#include "ui/layout.h"
#include "ui/node.h"

namespace qm::ui {

// Pooled list entries: views built from one description and refilled from the model, never
// made again for a refill. Paged, a fixed number of views shows one page of the items at a
// time; unpaged, there is a view per item, made as the list first grows and hidden when the
// list shrinks.
class Slots {
public:
    using MakeEntry = std::function<layout::Element(int slot)>;
    using FillEntry = std::function<void(Node& view, int item)>;

    // The views go under list (a row or column, usually); perPage 0 means unpaged.
    void Build(Node& list, MakeEntry make, const Theme& theme, int perPage = 0);
    // Shows itemCount items, refilling each shown view with fill(view, item); the other
    // views are hidden. The page is kept, or the last one when the list got shorter.
    void Show(int itemCount, FillEntry fill);
    // Shows the same items again (after the model changed).
    void Refresh();

    int page() const { return page_; }
    int pageCount() const;
    int perPage() const { return perPage_; }
    int itemCount() const { return items_; }
    // Turning a page shows it at once; false when there is no such page.
    bool SetPage(int page);
    bool NextPage() { return SetPage(page_ + 1); }
    bool PreviousPage() { return SetPage(page_ - 1); }

    int views() const { return static_cast<int>(views_.size()); }
    // A view by its position; null once the list is gone.
    Node* view(int slot) const;
    // The item a view shows (-1 when hidden), and the view showing an item (-1 when it is not
    // on the page).
    int ItemOf(int slot) const;
    int SlotOf(int item) const;

private:
    void Grow(int count);
    int First() const { return perPage_ > 0 ? page_ * perPage_ : 0; }

    NodeRef list_;
    MakeEntry make_;
    const Theme* theme_ = nullptr;
    FillEntry fill_;
    std::vector<NodeRef> views_;
    int perPage_ = 0;
    int page_ = 0;
    int items_ = 0;
};

}  // namespace qm::ui
