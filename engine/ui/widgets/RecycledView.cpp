/*
 * Hands out list rows from per-template pools and takes them back, so that scrolling reuses
 * objects. A row is taken from its template's pool, or built under the scroll view's content when
 * the pool is empty. Recycling switches it off and files it under the template name it carries.
 * The code here empties the map of shown rows but does not add to it; that is left to the derived
 * views.
 */
#include "engine/ui/widgets/RecycledView.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/LoopListItem.h"
#include "engine/ui/widgets/ScrollRect.h"

namespace Engine {

void RecycledView::AddTemplate(const std::string& name, float width, float height, Builder build) {
    Template& t = templates_[name];
    t.width = width;
    t.height = height;
    t.build = std::move(build);
    // Negative means not set yet, so the first template added decides and later ones leave it
    // alone: heights 80 then 120 give 80.
    if (defaultHeight_ < 0.0f) {
        defaultHeight_ = height;
    }
}

ScrollRect* RecycledView::Scroll() const {
    return GetSceneObject().GetComponent<ScrollRect>();
}

RectTransform* RecycledView::Content() const {
    ScrollRect* scroll = Scroll();
    return scroll != nullptr ? scroll->content.Get() : nullptr;
}

const RecycledView::Template* RecycledView::FindTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

LoopListItem* RecycledView::NewListViewItem(const std::string& templateName) {
    auto it = templates_.find(templateName);
    RectTransform* content = Content();
    if (it == templates_.end() || content == nullptr) {
        Log::Error("ui: recycled view has no template \"{}\" (or no content)", templateName);
        return nullptr;
    }
    Template& t = it->second;
    while (!t.pool.empty()) {
        LoopListItem* item = t.pool.back().Get();
        t.pool.pop_back();
        // A pooled row may have been destroyed meanwhile; its dead reference is dropped and the
        // next one tried.
        if (item != nullptr) {
            item->GetSceneObject().SetActive(true);
            return item;
        }
    }
    SceneObject& row = GetScene().CreateObject(templateName, &content->GetSceneObject());
    auto& rt = row.AddComponent<RectTransform>();
    rt.SetSizeDelta({t.width, t.height});
    auto& item = row.AddComponent<LoopListItem>();
    item.templateName_ = templateName;
    if (t.build) {
        t.build(row);
    }
    ++created_;
    return &item;
}

LoopListItem* RecycledView::GetShownItemByIndex(int index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.Get();
}

// Leaves the row's entry in shown_, so a caller that recycles a single row has to erase that entry
// itself.
void RecycledView::Recycle(LoopListItem& item) {
    item.GetSceneObject().SetActive(false);
    item.itemIndex_ = -1;
    auto it = templates_.find(item.templateName_);
    if (it != templates_.end()) {
        it->second.pool.emplace_back(&item);
    }
}

void RecycledView::RecycleAll() {
    for (auto& [index, ref] : shown_) {
        if (LoopListItem* item = ref.Get()) {
            Recycle(*item);
        }
    }
    shown_.clear();
}

}  // namespace Engine
