// UIMapPanel: the run's area tree, with the path taken so far.
#include "run_ui/map/UIMapPanel.h"

#include <algorithm>
#include <charconv>
#include <glm/geometric.hpp>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "run/GameManager.h"
#include "run/world/AreaPathRecorder.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/map/AreaNodeTypeIconSelector.h"
#include "run_ui/map/AreaNodeUI.h"

namespace Quarn::UI {

// Builds the map rows from the area tree once, then on each opening recolours the nodes along the
// travelled path and shifts the rows to the current layer. AfterOpenPanel drives that order:
// colouring and scrolling both read mapNodes, which CreateMapUI fills. Tree and Path supply the
// data, and either may yield null, in which case the step that needs it is skipped. LinkNodes runs
// at the end of the build because it measures the placed nodes.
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
    // A set source replaces the recorder entirely: if it returns null, the recorder is not tried.
    if (pathSource) {
        return pathSource();
    }
    Game::AreaPathRecorder* recorder = Game::AreaPathRecorder::Instance();
    return recorder != nullptr ? &recorder->TraveledNodeIDList() : nullptr;
}

void UIMapPanel::AfterOpenPanel() {
    UIInGamePanel::AfterOpenPanel();
    // isCreated stays false when the build gives up for lack of a tree or templates, so the next
    // opening tries again.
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
        // This reference is good only within the current pass, since the next emplace_back may
        // move the rows.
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
            // The index is the node's place in the tree's layer. It can differ from its place in
            // nodes once a failed instantiation has been skipped.
            node->SetUp(layer[i], static_cast<int>(i), icon);
            // UpdateNodeColor never paints the unvisited colour, so the nodes off the path get
            // theirs here.
            node->MarkUnvisited();
            nodes.emplace_back(node);
        }
    }
    isCreated = true;
    LinkNodes();
}

void UIMapPanel::LinkNodes() {
    const Game::AreaTree* tree = Tree();
    if (tree == nullptr || !layerRoot || !linkTemplate) {
        return;
    }
    // Behind the rows and out of their layout, fixed at the rows' top, where they start.
    Engine::SceneObject& links = GetWorld().CreateObject("Links", &layerRoot->GetSceneObject());
    auto& linksRect = links.AddComponent<Engine::RectTransform>();
    linksRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    linksRect.SetPivot({0.5f, 1.0f});
    // With zero size, the centre and the top pivot of this object are the same point. The dots
    // below depend on that: anchored at its centre, they can take positions in its local space
    // directly.
    linksRect.SetSizeDelta({0.0f, 0.0f});
    links.AddComponent<Engine::LayoutElement>().ignoreLayout = true;
    linksRect.SetAsFirstSibling();
    // The new rows have to be laid out now, because the node positions are read further down in
    // this same call.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*layerRoot);

    std::map<std::string, const AreaNodeUI*> byId;
    for (const auto& layer : mapNodes) {
        for (const Engine::Ref<AreaNodeUI>& node : layer) {
            if (node) {
                // Should two nodes share an id, the later one takes the entry and the lines go to
                // it.
                byId[node->NodeID()] = node.Get();
            }
        }
    }
    // A node's centre in the lines' space; the nodes, drawn over the lines, hide their ends.
    const auto place = [&linksRect](const AreaNodeUI& node) {
        // The nodes and the lines have different parents, so the centre goes up to the root space
        // and back down into that of the links.
        const auto* rect = node.GetSceneObject().GetComponent<Engine::RectTransform>();
        return linksRect.RootToLocal(rect->LocalToRoot(rect->GetRect().center()));
    };
    for (const std::vector<Game::AreaNode>& layer : *tree) {
        for (const Game::AreaNode& from : layer) {
            const auto start = byId.find(from.ID);
            if (start == byId.end()) {
                continue;
            }
            for (const std::string& nextId : from.NextNodeIDList) {
                const auto end = byId.find(nextId);
                if (end == byId.end()) {
                    continue;
                }
                const glm::vec2 a = place(*start->second);
                const glm::vec2 b = place(*end->second);
                const float length = glm::length(b - a);
                // This counts gaps, not dots. A length of 100 at spacing 22 gives 4 gaps and so 5
                // dots, 25 apart with both ends included. The minimum of 1 keeps the division
                // below from having a zero divisor when nodes are closer than one spacing.
                const int dots = std::max(1, static_cast<int>(length / linkDotSpacing));
                for (int i = 0; i <= dots; ++i) {
                    Engine::SceneObject* dot = linkTemplate->Instantiate(GetWorld(), &links);
                    if (dot == nullptr) {
                        continue;
                    }
                    dot->SetActive(true);
                    auto* dotRect = dot->GetComponent<Engine::RectTransform>();
                    dotRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                    dotRect->SetAnchoredPosition(
                        a + (b - a) * (static_cast<float>(i) / static_cast<float>(dots)));
                }
            }
        }
    }
}

void UIMapPanel::UpdateNodeColor() {
    const std::vector<std::string>* path = Path();
    if (path == nullptr || path->empty()) {
        // With no path yet, the nodes keep the colours they already have.
        return;
    }
    const std::string& current = path->back();
    for (const auto& layer : mapNodes) {
        for (const Engine::Ref<AreaNodeUI>& node : layer) {
            if (!node) {
                continue;
            }
            // The current node is on the path too, so it must be tested before the visited check
            // or it would be painted as visited.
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
    // The layer is the part of the id before the first underscore: "3_1" gives "3". Without an
    // underscore the whole id is taken.
    const std::string layerText = current.substr(0, current.find('_'));
    int layer = 0;
    const auto [end, error] =
        std::from_chars(layerText.data(), layerText.data() + layerText.size(), layer);
    // The whole text must be a number, so "3a" is refused although from_chars reads the 3; empty
    // text fails as well.
    if (error != std::errc{} || end != layerText.data() + layerText.size()) {
        Engine::Log::Error("UIMapPanel: the node id \"{}\" names no layer; the map stays", current);
        return;
    }
    // With 10 rows of height 150, layer 3 puts the root at 150 * 7 = 1050. The row count is cast
    // to int first because an unsigned subtraction would wrap for a layer beyond the count.
    layerRoot->SetAnchoredPosition(
        {0.0f, layerHeightRef * static_cast<float>(static_cast<int>(mapNodes.size()) - layer)});
}

}  // namespace Quarn::UI
