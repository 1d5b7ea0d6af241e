// UIMapPanel: the run's area tree, with the path taken so far.
#include "run_ui/map/UIMapPanel.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "run/GameManager.h"
#include "run/world/AreaPathRecorder.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/map/AreaNodeTypeIconSelector.h"
#include "run_ui/map/AreaNodeUI.h"

namespace Quarn::UI {

const Game::AreaTree* UIMapPanel::Tree() const {
    if (treeSource) {
        return treeSource();
    }
    if (!Game::GameManager::IsExist()) {
        return nullptr;
    }
    Game::WorldGenerator* world = Game::GameManager::Instance()->GetWorldGenerator();
    return world != nullptr ? &world->Map() : nullptr;
}

const std::vector<std::string>* UIMapPanel::Path() const {
    if (pathSource) {
        return pathSource();
    }
    Game::AreaPathRecorder* recorder = Game::AreaPathRecorder::Instance();
    return recorder != nullptr ? &recorder->TraveledNodeIDList() : nullptr;
}

void UIMapPanel::AfterOpenPanel() {
    UIInGamePanel::AfterOpenPanel();
    if (!isCreated) {
        CreateMapUI();
    }
    UpdateNodeColor();
    MoveToCurrentLevel();
}

void UIMapPanel::CreateMapUI() {
    mapNodes.clear();
    const Game::AreaTree* tree = Tree();
    if (tree == nullptr || !layerRoot || !layerTemplate || !nodeTemplate) {
        Engine::Log::Error("UIMapPanel: no area tree or no templates; the map stays empty");
        return;
    }
    for (const std::vector<Game::AreaNode>& layer : *tree) {
        Engine::SceneObject* row =
            layerTemplate->Instantiate(GetWorld(), &layerRoot->GetSceneObject());
        if (row == nullptr) {
            continue;
        }
        row->SetActive(true);
        std::vector<Engine::Ref<AreaNodeUI>>& nodes = mapNodes.emplace_back();
        for (size_t i = 0; i < layer.size(); ++i) {
            Engine::SceneObject* object = nodeTemplate->Instantiate(GetWorld(), row);
            AreaNodeUI* node = object != nullptr ? object->GetComponent<AreaNodeUI>() : nullptr;
            if (node == nullptr) {
                continue;
            }
            const std::string* icon = typeIconSelector != nullptr
                                          ? typeIconSelector->GetIconByAreaType(layer[i].EventType)
                                          : nullptr;
            object->SetActive(true);
            node->SetUp(layer[i], static_cast<int>(i), icon);
            node->MarkUnvisited();
            nodes.emplace_back(node);
        }
    }
    isCreated = true;
}

void UIMapPanel::UpdateNodeColor() {
    const std::vector<std::string>* path = Path();
    if (path == nullptr || path->empty()) {
        return;
    }
    const std::string& current = path->back();
    for (const auto& layer : mapNodes) {
        for (const Engine::Ref<AreaNodeUI>& node : layer) {
            if (!node) {
                continue;
            }
            if (node->NodeID() == current) {
                node->MarkCurrent();
            } else if (std::find(path->begin(), path->end(), node->NodeID()) != path->end()) {
                node->MarkVisited();
            }
        }
    }
}

void UIMapPanel::MoveToCurrentLevel() {
    const std::vector<std::string>* path = Path();
    if (path == nullptr || path->empty() || !isCreated || !layerRoot) {
        return;
    }
    const std::string& current = path->back();
    const std::string layerText = current.substr(0, current.find('_'));
    int layer = 0;
    const auto [end, error] =
        std::from_chars(layerText.data(), layerText.data() + layerText.size(), layer);
    if (error != std::errc{} || end != layerText.data() + layerText.size()) {
        Engine::Log::Error("UIMapPanel: the node id \"{}\" names no layer; the map stays", current);
        return;
    }
    layerRoot->SetAnchoredPosition(
        {0.0f, layerHeightRef * static_cast<float>(static_cast<int>(mapNodes.size()) - layer)});
}

}  // namespace Quarn::UI
