// Engine::LoopListItem: one reusable row or cell of a recycled list or grid.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine {

/// Marks a row (or grid cell) object made by a recycled view: which template it came from
/// and which item it shows now. Rows scrolled out of view go back to their template's pool
/// and are handed out again by NewListViewItem for other indices.
class LoopListItem : public Component {
public:
    int ItemIndex() const { return itemIndex_; }
    int Row() const { return row_; }
    int Column() const { return column_; }
    const std::string& TemplateName() const { return templateName_; }
    /// Free for the provider to use (for example a data id).
    int userIntData = 0;

private:
    friend class RecycledView;
    friend class LoopListView;
    friend class LoopGridView;
    int itemIndex_ = -1;
    int row_ = -1;
    int column_ = -1;
    std::string templateName_;
};

}  // namespace Engine
