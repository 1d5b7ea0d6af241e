// RunScrollViews: the scrolling lists of the run's panels.
#include "content/run_ui/RunScrollViews.h"

#include "content/ui/UiParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/ScrollRect.h"

namespace Quarn::Content {

namespace {

// Builds vertically scrolling lists from a clipped viewport and a content object that grows with
// its entries. Both public builders go through Viewport for the shared frame, then put their own
// layout group on the content, so a caller only adds entries under the returned content. The
// fitter takes the content's height from that layout group, and the ScrollRect moves the content
// inside the mask.
ScrollingList Viewport(Engine::SceneObject& parent, std::string name, glm::vec2 position,
                       glm::vec2 size) {
    ScrollingList list;
    Engine::SceneObject& view = Ui::Placed(parent, std::move(name), position, size);
    view.AddComponent<Engine::RectMask>();
    // Clear, but there to take the drags between the entries.
    Ui::Plate(view, Engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    Engine::SceneObject& content = Ui::Child(view, "Content");
    Engine::RectTransform& rect = Ui::Rect(content);
    // Anchors and pivot both sit on the viewport's top edge, so added height goes downwards and
    // the first entry stays at the top.
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    // With the x anchors stretched, a width of 0 here means exactly the viewport's width. The
    // height is only a start value until the fitter replaces it.
    rect.SetSizeDelta({0.0f, size.y});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    auto& fitter = content.AddComponent<Engine::ContentSizeFitter>();
    fitter.verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    scroll.content = &rect;
    scroll.viewport = &Ui::Rect(view);
    list.viewport = &view;
    list.content = &content;
    list.scroll = &scroll;
    return list;
}

}  // namespace

ScrollingList ScrollingGrid(Engine::SceneObject& parent, std::string name, glm::vec2 position,
                            glm::vec2 size, glm::vec2 cellSize, glm::vec2 spacing) {
    ScrollingList list = Viewport(parent, std::move(name), position, size);
    auto& grid = list.content->AddComponent<Engine::GridLayoutGroup>();
    grid.cellSize = cellSize;
    grid.spacing = spacing;
    grid.childAlignment = Engine::TextAnchor::UpperCenter;
    return list;
}

ScrollingList ScrollingColumn(Engine::SceneObject& parent, std::string name, glm::vec2 position,
                              glm::vec2 size, float spacing) {
    ScrollingList list = Viewport(parent, std::move(name), position, size);
    auto& column = list.content->AddComponent<Engine::VerticalLayoutGroup>();
    column.spacing = spacing;
    column.childAlignment = Engine::TextAnchor::UpperCenter;
    // With control and expansion off, the column only places its entries, so each entry has to
    // bring its own width and height.
    column.childControlWidth = false;
    column.childControlHeight = false;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    return list;
}

}  // namespace Quarn::Content
