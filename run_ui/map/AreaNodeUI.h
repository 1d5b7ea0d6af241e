// AreaNodeUI: one node of the map panel.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Quarn::Game {
class AreaNode;
}

namespace Quarn::UI {

/// A node of the area tree on the map: its id and level, its event's picture, and a
/// background coloured as unvisited, visited or current.
class AreaNodeUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> areaDesc;
    Engine::Ref<Engine::Image> nodeBG;
    Engine::Ref<Engine::Image> typeIcon;
    int layerIdx = 0;
    int orderIdx = 0;
    Engine::Color visitedColor = Engine::Color::FromBytes(120, 120, 130);
    Engine::Color unvisitedColor = Engine::Color::FromBytes(60, 70, 96);
    Engine::Color currentColor = Engine::Color::FromBytes(255, 210, 74);

    const std::string& NodeID() const { return nodeID; }
    /// Shows the node; a null picture hides the icon.
    void SetUp(const Game::AreaNode& data, int index, const std::string* iconSprite);
    void MarkUnvisited();
    void MarkVisited();
    void MarkCurrent();
    void OnClickAreaNodeUI() {}
    /// The background's colour now.
    Engine::Color Shade() const;

private:
    void Paint(const Engine::Color& color);
    std::string nodeID;
};

}  // namespace Quarn::UI
