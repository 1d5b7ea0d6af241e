// Engine::LoopGridView: a grid that makes cells only for the rows in view.
#pragma once

#include <functional>
#include <glm/vec2.hpp>

#include "engine/ui/widgets/RecycledView.h"

namespace Engine {

/// A recycled grid on a vertical scroll view: items fill rows of columnCount cells (0: as
/// many as fit the viewport's width), top-left first; only the rows overlapping the viewport
/// have cells, asked from the provider with the item index, row and column.
class LoopGridView : public RecycledView {
public:
    using ItemProvider =
        std::function<LoopListItem*(LoopGridView& grid, int itemIndex, int row, int column)>;

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    float paddingLeft = 0.0f;
    float paddingTop = 0.0f;
    int columnCount = 0;

    /// Sets the provider and the item count, and shows the top.
    void Initialize(int itemCount, ItemProvider provider);
    /// Changes the item count; with resetPosition the grid scrolls to the top.
    void SetListItemCount(int itemCount, bool resetPosition = true);
    int ItemCount() const { return count_; }
    /// Columns in use.
    int Columns() const;
    /// Brings the shown cells in line with the scroll position (run each frame).
    void UpdateView();
    void OnLateUpdate() override { UpdateView(); }

private:
    ItemProvider provider_;
    int count_ = 0;
};

}  // namespace Engine
