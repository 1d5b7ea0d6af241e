// AreaNodeUI: one node of the map panel.
#include "run_ui/map/AreaNodeUI.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "run/world/AreaNode.h"

namespace Quarn::UI {

// Copies a node's id, level and position in its layer into the view, then lets the Mark methods
// recolour the background. Each widget is optional and is skipped when unset. SetUp chooses no
// colour, so the caller has to mark the node afterwards.
void AreaNodeUI::SetUp(const Game::AreaNode& data, int index, const std::string* iconSprite) {
    if (areaDesc) {
        areaDesc->SetText(fmt::format("({})\n{}", data.ID, data.Level));
    }
    nodeID = data.ID;
    layerIdx = data.Level;
    orderIdx = index;
    if (typeIcon) {
        typeIcon->GetSceneObject().SetActive(iconSprite != nullptr);
        if (iconSprite != nullptr) {
            typeIcon->SetSprite(*iconSprite);
        }
    }
}

void AreaNodeUI::Paint(const Engine::Color& color) {
    if (nodeBG) {
        nodeBG->SetColor(color);
    }
}

// Without a background this returns a default-built colour, which need not match any of the three
// state colours.
Engine::Color AreaNodeUI::Shade() const {
    return nodeBG ? nodeBG->GetColor() : Engine::Color{};
}

void AreaNodeUI::MarkUnvisited() {
    Paint(unvisitedColor);
}

void AreaNodeUI::MarkVisited() {
    Paint(visitedColor);
}

void AreaNodeUI::MarkCurrent() {
    Paint(currentColor);
}

}  // namespace Quarn::UI
