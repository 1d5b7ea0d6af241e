/*
 * Shows a vertical list whose row heights become known only when the provider builds a row. sizes_
 * holds the measured heights, with -1 for rows not yet seen; Recompute turns them into the row
 * tops in offsets_ and the content height in total_. UpdateView reads those to find the visible
 * rows, and runs Recompute again when a new row's height differs from the stored one, so offsets
 * settle as the list scrolls.
 */
#include "engine/ui/widgets/LoopListView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/LoopListItem.h"
#include "engine/ui/widgets/ScrollRect.h"

namespace Engine {

float LoopListView::DefaultSize() const {
    return DefaultHeight() >= 0.0f ? DefaultHeight() : 100.0f;
}

void LoopListView::Initialize(int itemCount, ItemProvider provider) {
    provider_ = std::move(provider);
    SetListItemCount(itemCount, true);
}

void LoopListView::SetListItemCount(int itemCount, bool resetPosition) {
    itemCount = std::max(0, itemCount);
    // Rows that remain keep their measured heights; added ones start as unmeasured. This must
    // precede Recompute, which in turn must precede the move, since the move reads offsets_ and
    // total_.
    sizes_.resize(static_cast<size_t>(itemCount), -1.0f);
    RecycleAll();
    Recompute();
    if (resetPosition) {
        MovePanelToItemIndex(0, 0.0f);
    }
    UpdateView();
}

// Unmeasured rows count with the default size. A row of 50 and an unmeasured one at 100 with
// spacing 10 get tops 0 and 60, and the total is 160 because the last spacing is taken off.
void LoopListView::Recompute() {
    offsets_.resize(sizes_.size());
    float y = 0.0f;
    for (size_t i = 0; i < sizes_.size(); ++i) {
        offsets_[i] = y;
        y += (sizes_[i] < 0 ? DefaultSize() : sizes_[i]) + itemSpacing;
    }
    total_ = sizes_.empty() ? 0.0f : y - itemSpacing;
    if (RectTransform* content = Content()) {
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({content->SizeDelta().x, total_});
    }
}

float LoopListView::ItemOffset(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= offsets_.size()) {
        return 0.0f;
    }
    return offsets_[static_cast<size_t>(index)];
}

// A positive offset leaves that much room above the item, and an index out of range counts as top
// 0. The clamp stops at the list's end: with a total of 1000 and a view of 400, an item at 800
// scrolls to 600.
void LoopListView::MovePanelToItemIndex(int index, float offset) {
    RectTransform* content = Content();
    ScrollRect* scroll = Scroll();
    if (content == nullptr || scroll == nullptr) {
        return;
    }
    const float view = scroll->ViewBounds().height;
    const float maxScroll = std::max(0.0f, total_ - view);
    const float scrolled = std::clamp(ItemOffset(index) - offset, 0.0f, maxScroll);
    content->SetAnchoredPosition({content->AnchoredPosition().x, scrolled});
}

// Recycling first makes the provider fill the visible rows anew; measured heights are kept.
void LoopListView::RefreshAllShownItems() {
    RecycleAll();
    UpdateView();
}

void LoopListView::UpdateView() {
    RectTransform* content = Content();
    ScrollRect* scroll = Scroll();
    if (content == nullptr || scroll == nullptr || !provider_) {
        return;
    }
    const Engine::Rect view = scroll->ViewBounds();
    const Engine::Rect bounds = scroll->ContentBounds();
    const float scrolled = bounds.yMax() - view.yMax();
    const float viewHeight = view.height;
    // Both comparisons are strict, so a row that only touches an edge of the view is not shown.
    auto visible = [&](size_t i) {
        const float top = offsets_[i];
        const float size = sizes_[i] < 0 ? DefaultSize() : sizes_[i];
        return top < scrolled + viewHeight && top + size > scrolled;
    };
    for (auto it = shown_.begin(); it != shown_.end();) {
        LoopListItem* item = it->second.Get();
        if (item == nullptr || it->first >= ItemCount() ||
            !visible(static_cast<size_t>(it->first))) {
            if (item != nullptr) {
                Recycle(*item);
            }
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    // First visible index by binary search over the row tops.
    size_t first = static_cast<size_t>(
        std::upper_bound(offsets_.begin(), offsets_.end(), scrolled) - offsets_.begin());
    first = first > 0 ? first - 1 : 0;
    bool sizesChanged = false;
    for (size_t i = first; i < sizes_.size() && offsets_[i] < scrolled + viewHeight; ++i) {
        if (!visible(i) || shown_.count(static_cast<int>(i)) != 0) {
            continue;
        }
        LoopListItem* item = provider_(*this, static_cast<int>(i));
        // A row the provider declines stays empty and is requested again on the next update.
        if (item == nullptr) {
            continue;
        }
        item->itemIndex_ = static_cast<int>(i);
        item->row_ = static_cast<int>(i);
        item->column_ = 0;
        auto* rt = item->GetSceneObject().GetComponent<RectTransform>();
        // Read before the anchors and size are set below, so it is the height the provider gave
        // the row.
        const float height = rt->SizeDelta().y;
        if (sizes_[i] != height) {
            sizes_[i] = height;
            sizesChanged = true;
        }
        rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        // With anchors stretched across the content, a width delta of 0 makes the row as wide as
        // the content.
        rt->SetSizeDelta({0.0f, height});
        rt->SetAnchoredPosition({0.0f, -offsets_[i]});
        shown_[static_cast<int>(i)] = item;
    }
    // Left until the loop is over, so the tops used by visible() and the loop test do not shift
    // while rows are being added.
    if (sizesChanged) {
        // Later rows move; place them again next frame from the corrected offsets.
        Recompute();
        for (auto& [index, ref] : shown_) {
            if (LoopListItem* item = ref.Get()) {
                item->GetSceneObject().GetComponent<RectTransform>()->SetAnchoredPosition(
                    {0.0f, -offsets_[static_cast<size_t>(index)]});
            }
        }
    }
}

}  // namespace Engine
