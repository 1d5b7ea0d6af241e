// AreaPortal: the portal group after an event area and its portals to the next layer's nodes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "run/world/EventType.h"

namespace Engine {
class Image;
class Text;
class Collider;
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

class AreaNode;

/// The colour portals to nodes of one event type have.
struct PortalData {
    EventType AreaType = EventType::Undefined;
    Engine::Color color = Engine::Color::White();
};

/// A portal template with the colour it takes.
struct PortalLook {
    const Engine::ObjectTemplate* portalTemplate = nullptr;
    Engine::Color color = Engine::Color::White();
};

/// A configuration asset: the portal templates (a lone one and one among several) and the
/// colours by event type.
struct AreaPortalSelector {
    std::vector<PortalData> portalDataList;
    Engine::ObjectTemplate singlePortal;
    Engine::ObjectTemplate branchPortal;

    /// The colour of the first entry of the type; opaque white without one.
    Engine::Color ColorOf(EventType type) const;
    /// The lone portal's template and colour for a node of the type.
    PortalLook GetSinglePortal(EventType type) const { return {&singlePortal, ColorOf(type)}; }
    /// The template and colour of a portal among several.
    PortalLook GetBranchPortal(EventType type) const { return {&branchPortal, ColorOf(type)}; }
};

/// The map icons of the event types (sprite keys); an empty key shows no icon.
struct AreaNodeTypeIconSelector {
    std::vector<std::pair<EventType, std::string>> icons;
    std::string GetIcon(EventType type) const;
};

/// On a portal's trigger volume: the hero's touch sends "TriggerNextArea" with the portal's node,
/// so the chosen node exists when it returns, and then runs the callback. Touches by anything
/// else do nothing.
class PortalCollider : public Engine::Component {
public:
    void SetUp(const AreaNode* node, std::function<void()> callback);
    /// Enables or disables the volume.
    void SetCollision(bool enabled);
    void OnTriggerEnter(Engine::Collider& other) override;

    std::function<void()> triggerCB;
    const AreaNode* nodeData = nullptr;
};

/// One portal: its door text, icon and colour, and its volume.
class NextAreaTrigger : public Engine::Component {
public:
    /// Points the portal at the node; a touch calls the callback, then hides this portal.
    void SetUp(const AreaNode* node, const std::string& icon, Engine::Color colour,
               std::function<void()> callback);
    /// Disables the portal's volume; the portal stays visible.
    void CloseCollision();
    /// The door text of an event type: its localized name, "???" for the others.
    static std::string GetDoorText(EventType type);
    void OnStart() override;

    /// The door text shown over the portal.
    std::string TMP;
    std::string portalIcon;
    /// Where the door text and the node's icon are drawn (set in the template), or null.
    Engine::Ref<Engine::Text> doorLabel;
    Engine::Ref<Engine::Image> iconRenderer;
    Engine::Ref<PortalCollider> portalCollider;
    /// Takes the portal's colour when present.
    Engine::Ref<Engine::Component> bgSprite;
    const AreaNode* m_areaNode = nullptr;
};

/// The portal group placed after an event area: one portal per linked node of the next layer,
/// spread over the lane. Touching one closes them all; the touched one is hidden.
class AreaTriggerGroupManager : public Engine::Component {
public:
    /// The lane's width the portals spread over.
    static constexpr float mapWidth = 2.0f;

    /// Builds the portals of the nodes, in order, replacing those of an earlier call.
    void Init(const std::vector<const AreaNode*>& nodes);
    /// Closes every portal of the group.
    void OnOneNodeTrigger();
    /// Destroys the portals the group made.
    void ResetCreatedObj();

    std::shared_ptr<const AreaPortalSelector> portalSelector;
    std::shared_ptr<const AreaNodeTypeIconSelector> iconSelector;
    std::vector<Engine::Ref<Engine::SceneObject>> createdAreaTriggerObjs;
};

}  // namespace Quarn::Game
