// Engine::RecycledView: the template pools shared by the recycled list and grid views.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class LoopListItem;
class RectTransform;
class SceneObject;
class ScrollRect;

/// Holds named row templates (builder functions that fill a fresh row object, since rows are
/// made in code) and a pool of idle rows per template. Sits on the scroll view's object and
/// moves rows inside its content. Only the rows in view exist as active objects, so a list
/// of thousands of entries costs as many objects as fit on screen.
class RecycledView : public Component {
public:
    using Builder = std::function<void(SceneObject& row)>;

    /// Registers a template: rows made from it get a RectTransform of this size and are
    /// then passed to build.
    void AddTemplate(const std::string& name, float width, float height, Builder build);
    /// A row of the template for the item the provider is being asked for: an idle pooled
    /// one when there is one, else a new one. nullptr (and an error) for an unknown template.
    LoopListItem* NewListViewItem(const std::string& templateName);
    /// Rows made so far (shown and pooled).
    int CreatedItemCount() const { return created_; }
    /// Rows shown now.
    int ShownItemCount() const { return static_cast<int>(shown_.size()); }
    /// The shown row of an item index, or nullptr.
    LoopListItem* GetShownItemByIndex(int index) const;

protected:
    struct Template {
        float width = 100.0f;
        float height = 100.0f;
        Builder build;
        std::vector<Ref<LoopListItem>> pool;
    };

    /// Height of the first template added (the size assumed for rows not yet made).
    float DefaultHeight() const { return defaultHeight_; }
    ScrollRect* Scroll() const;
    RectTransform* Content() const;
    const Template* FindTemplate(const std::string& name) const;
    /// Returns a shown row to its pool.
    void Recycle(LoopListItem& item);
    /// Recycles every shown row.
    void RecycleAll();

    std::map<int, Ref<LoopListItem>> shown_;

private:
    std::map<std::string, Template> templates_;
    int created_ = 0;
    float defaultHeight_ = -1.0f;
};

}  // namespace Engine
