// Engine::LoopListView: a vertical list that makes rows only for the items in view.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/widgets/RecycledView.h"

namespace Engine {

/// A recycled list on a scroll view: the content is as tall as all rows together, but only
/// the rows overlapping the viewport exist; the provider is asked for a row (usually through
/// NewListViewItem) whenever an index scrolls into view, and rows scrolled out return to their
/// pool. Rows stretch across the content's width, top to bottom, itemSpacing apart. A row's
/// height is its template's until the provider gives a row of another height. The provider
/// may return nullptr to leave an index empty.
class LoopListView : public RecycledView {
public:
    using ItemProvider = std::function<LoopListItem*(LoopListView& list, int index)>;

    float itemSpacing = 0.0f;

    /// Sets the provider and the item count, and shows the top.
    void Initialize(int itemCount, ItemProvider provider);
    /// Changes the item count; with resetPosition the list scrolls to the top.
    void SetListItemCount(int itemCount, bool resetPosition = true);
    int ItemCount() const { return static_cast<int>(sizes_.size()); }
    /// Scrolls so that item index is at the top, offset units below the viewport's top edge.
    void MovePanelToItemIndex(int index, float offset = 0.0f);
    /// Asks the provider again for every shown row.
    void RefreshAllShownItems();
    /// Brings the shown rows in line with the scroll position (run each frame).
    void UpdateView();
    /// The top of item index inside the content.
    float ItemOffset(int index) const;

    void OnLateUpdate() override { UpdateView(); }

private:
    void Recompute();
    float DefaultSize() const;

    ItemProvider provider_;
    std::vector<float> sizes_;
    std::vector<float> offsets_;
    float total_ = 0.0f;
};

}  // namespace Engine
