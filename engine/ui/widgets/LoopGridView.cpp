/*
 * Sizes the scroll content for all rows but asks the provider for cells only where a row overlaps
 * the viewport. Each UpdateView derives the scroll distance from the content and view bounds,
 * recycles the cells that left, then fills the gaps. shown_ maps item indices to live cells and
 * carries over between calls, so a cell that stays in view is not asked for again.
 */
#include "engine/ui/widgets/LoopGridView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/LoopListItem.h"
#include "engine/ui/widgets/ScrollRect.h"

namespace Engine {

// The last column needs no spacing after it, so one spacing is added before dividing. A width of
// 320 with padding 10, cells of 100 and spacing 5 gives 315 / 105 = 3. The result is at least 1,
// which the row divisions rely on.
int LoopGridView::Columns() const {
    if (columnCount > 0) {
        return columnCount;
    }
    ScrollRect* scroll = Scroll();
    const float width = scroll != nullptr ? scroll->ViewBounds().width : 0.0f;
    const float stride = cellSize.x + spacing.x;
    return stride > 0
               ? std::max(1,
                          static_cast<int>(std::floor((width - paddingLeft + spacing.x) / stride)))
               : 1;
}

void LoopGridView::Initialize(int itemCount, ItemProvider provider) {
    provider_ = std::move(provider);
    SetListItemCount(itemCount, true);
}

void LoopGridView::SetListItemCount(int itemCount, bool resetPosition) {
    count_ = std::max(0, itemCount);
    RecycleAll();
    const int columns = Columns();
    // Rounds up, so 10 items in 3 columns make 4 rows.
    const int rows = (count_ + columns - 1) / columns;
    if (RectTransform* content = Content()) {
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        // With anchors and pivot at the top edge, the anchored y is the distance scrolled, and 0
        // shows the first row.
        content->SetPivot({0.5f, 1.0f});
        // No spacing follows the last row: padding 10 and 4 rows of 100 with spacing 5 give 10 +
        // 420 - 5 = 425.
        const float height =
            rows > 0 ? paddingTop + rows * (cellSize.y + spacing.y) - spacing.y : 0.0f;
        content->SetSizeDelta({content->SizeDelta().x, height});
        if (resetPosition) {
            content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
        }
    }
    UpdateView();
}

void LoopGridView::UpdateView() {
    ScrollRect* scroll = Scroll();
    if (scroll == nullptr || Content() == nullptr || !provider_) {
        return;
    }
    const Engine::Rect view = scroll->ViewBounds();
    const float scrolled = scroll->ContentBounds().yMax() - view.yMax();
    const float strideY = cellSize.y + spacing.y;
    const int columns = Columns();
    const int rows = (count_ + columns - 1) / columns;
    auto rowTop = [&](int row) { return paddingTop + row * strideY; };
    // With 250 scrolled, padding 10 and a stride of 105, floor(240 / 105) gives row 2. Content
    // pulled below the top gives a negative value, which is raised to 0.
    const int firstRow =
        strideY > 0 ? std::max(0, static_cast<int>(std::floor((scrolled - paddingTop) / strideY)))
                    : 0;
    auto rowVisible = [&](int row) {
        return rowTop(row) < scrolled + view.height && rowTop(row) + cellSize.y > scrolled;
    };
    // Leaving cells are recycled before new ones are requested, so the provider can reuse them in
    // the same pass. An entry whose object is gone is just erased.
    for (auto it = shown_.begin(); it != shown_.end();) {
        LoopListItem* item = it->second.Get();
        if (item == nullptr || it->first >= count_ || !rowVisible(it->first / columns)) {
            if (item != nullptr) {
                Recycle(*item);
            }
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = firstRow; row < rows && rowTop(row) < scrolled + view.height; ++row) {
        // The first row may have only its spacing left in view, in which case it gets no cells.
        if (!rowVisible(row)) {
            continue;
        }
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            if (index >= count_ || shown_.count(index) != 0) {
                continue;
            }
            LoopListItem* item = provider_(*this, index, row, column);
            // The index stays out of shown_, so the provider is asked again on the next update.
            if (item == nullptr) {
                continue;
            }
            item->itemIndex_ = index;
            item->row_ = row;
            item->column_ = column;
            auto* rt = item->GetSceneObject().GetComponent<RectTransform>();
            rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            rt->SetPivot({0.0f, 1.0f});
            rt->SetSizeDelta(cellSize);
            // Rows go down while y points up, hence the negative row top.
            rt->SetAnchoredPosition(
                {paddingLeft + column * (cellSize.x + spacing.x), -rowTop(row)});
            shown_[index] = item;
        }
    }
}

}  // namespace Engine
