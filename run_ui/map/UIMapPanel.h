// UIMapPanel: the run's area tree, with the path taken so far.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "run/world/AreaNode.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class RectTransform;
}

namespace Quarn::UI {

class AreaNodeTypeIconSelector;
class AreaNodeUI;

/// One row per layer of the run's area tree, each node with its id, level and event picture;
/// the nodes entered are coloured as visited, the last one as current, and the rows move so the
/// current layer is in sight. The rows are built at the first opening from the tree of that
/// moment and recoloured at every opening. The game is paused while it is open.
class UIMapPanel : public UIInGamePanel {
public:
    const AreaNodeTypeIconSelector* typeIconSelector = nullptr;
    std::vector<std::vector<Engine::Ref<AreaNodeUI>>> mapNodes;
    Engine::Ref<Engine::RectTransform> layerRoot;
    std::optional<Engine::ObjectTemplate> layerTemplate;
    std::optional<Engine::ObjectTemplate> nodeTemplate;
    /// One dot of the dotted lines that join each node to the nodes it leads to (none: no
    /// lines). The lines are laid once the rows are built, behind them.
    std::optional<Engine::ObjectTemplate> linkTemplate;
    float linkDotSpacing = 22.0f;
    float layerHeightRef = 150.0f;
    bool isCreated = false;
    /// Where the tree and the path come from (empty: the run's world generator and path
    /// recorder).
    std::function<const Game::AreaTree*()> treeSource;
    std::function<const std::vector<std::string>*()> pathSource;

    void CreateMapUI();
    void UpdateNodeColor();
    void MoveToCurrentLevel();
    /// Lays the dotted lines between the built nodes and the nodes they lead to.
    void LinkNodes();

protected:
    void AfterOpenPanel() override;

private:
    const Game::AreaTree* Tree() const;
    const std::vector<std::string>* Path() const;
};

}  // namespace Quarn::UI
