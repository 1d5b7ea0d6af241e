/*
 * Places a row of portals, one for each following node, and reports which one the hero walks into.
 * The group's Init creates each portal from a template and passes its node, icon and colour to
 * NextAreaTrigger, which hands the node and a hiding callback to its PortalCollider. A touch runs
 * back the other way: the bus event goes out first, then the group closes its volumes, then the
 * touched portal hides. Nodes are held as raw pointers and must outlive the portals. SetUp has to
 * come before OnStart, which reads the node for the door text.
 */
#include "run/world/AreaPortal.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/text/QuarnLocalization.h"
#include "run/world/AreaEvents.h"
#include "run/world/AreaNode.h"

namespace Quarn::Game {

Engine::Color AreaPortalSelector::ColorOf(EventType type) const {
    for (const PortalData& data : portalDataList) {
        if (data.AreaType == type) {
            return data.color;
        }
    }
    return Engine::Color::White();
}

// The first pair of the type wins. A type without a pair gives an empty key, which makes
// NextAreaTrigger::SetUp hide the icon.
std::string AreaNodeTypeIconSelector::GetIcon(EventType type) const {
    for (const auto& [eventType, icon] : icons) {
        if (eventType == type) {
            return icon;
        }
    }
    return {};
}

// --- portal collider ---------------------------------------------------------------------

void PortalCollider::SetUp(const AreaNode* node, std::function<void()> callback) {
    nodeData = node;
    triggerCB = std::move(callback);
}

void PortalCollider::SetCollision(bool enabled) {
    if (auto* volume = GetSceneObject().GetComponent<Engine::Collider>()) {
        volume->SetEnabled(enabled);
    }
}

void PortalCollider::OnTriggerEnter(Engine::Collider& other) {
    // The hero component is looked for on the touching collider's own object.
    if (other.GetSceneObject().GetComponent<BaseHero>() == nullptr) {
        return;
    }
    // The volume may have been closed by another portal's touch earlier in this step.
    auto* volume = GetSceneObject().GetComponent<Engine::Collider>();
    if (volume != nullptr && !volume->Enabled()) {
        return;
    }
    Bus::Send<Bus::TriggerNextArea>(nodeData);
    if (triggerCB) {
        // Copied: the callback hides this portal, which may end this component's hooks.
        std::function<void()> callback = triggerCB;
        callback();
    }
}

// --- portal ------------------------------------------------------------------------------

void NextAreaTrigger::SetUp(const AreaNode* node, const std::string& icon, Engine::Color colour,
                            std::function<void()> callback) {
    m_areaNode = node;
    portalIcon = icon;
    if (Engine::Image* image = iconRenderer.Get()) {
        image->SetSprite(icon);
        // Switches the icon's whole object, so a later SetUp with a non-empty key shows it again.
        image->GetSceneObject().SetActive(!icon.empty());
        if (auto* rect = image->GetSceneObject().GetComponent<Engine::RectTransform>()) {
            rect->SetSizeDelta({64.0f, 64.0f});
        }
    }
    if (PortalCollider* volume = portalCollider.Get()) {
        // The callback keeps a Ref and asks it again at the touch, because the event or the
        // group's callback may have removed the portal by then.
        const Engine::Ref<Engine::SceneObject> self(&GetSceneObject());
        volume->SetUp(node, [callback = std::move(callback), self] {
            if (callback) {
                callback();
            }
            if (Engine::SceneObject* portal = self.Get()) {
                portal->SetActive(false);
            }
        });
        // Opens the volume again, so a portal that CloseCollision had shut can be touched after a
        // new SetUp.
        volume->SetCollision(true);
    }
    // bgSprite may hold a component of another kind; the cast then gives null and the colour is
    // left alone.
    if (auto* shape = dynamic_cast<Engine::ShapeRenderer*>(bgSprite.Get())) {
        shape->color = colour;
    }
}

void NextAreaTrigger::CloseCollision() {
    if (PortalCollider* volume = portalCollider.Get()) {
        volume->SetCollision(false);
    }
}

void NextAreaTrigger::OnStart() {
    if (m_areaNode != nullptr) {
        TMP = GetDoorText(m_areaNode->EventType);
        if (Engine::Text* label = doorLabel.Get()) {
            label->SetText(TMP);
        }
    }
}

// The keys are spelled out because they do not always match the enumerator: BlackSmith uses
// "Game_Blacksmith", with a small s.
std::string NextAreaTrigger::GetDoorText(EventType type) {
    switch (type) {
        case EventType::BossNormal:
            return Localization::QuarnLocalization::Get("Game_BossNormal");
        case EventType::BossElite:
            return Localization::QuarnLocalization::Get("Game_BossElite");
        case EventType::BossLegend:
            return Localization::QuarnLocalization::Get("Game_BossLegend");
        case EventType::BossLevel:
            return Localization::QuarnLocalization::Get("Game_BossLevel");
        case EventType::MassiveEnemy:
            return Localization::QuarnLocalization::Get("Game_MassiveEnemy");
        case EventType::ChestEnemy:
            return Localization::QuarnLocalization::Get("Game_ChestEnemy");
        case EventType::Merchant:
            return Localization::QuarnLocalization::Get("Game_Merchant");
        case EventType::Devil:
            return Localization::QuarnLocalization::Get("Game_Devil");
        case EventType::Angel:
            return Localization::QuarnLocalization::Get("Game_Angel");
        case EventType::BlackSmith:
            return Localization::QuarnLocalization::Get("Game_Blacksmith");
        default:
            return "???";
    }
}

// --- portal group ------------------------------------------------------------------------

void AreaTriggerGroupManager::Init(const std::vector<const AreaNode*>& nodes) {
    // Runs before the early return, so an empty node list or a missing selector still clears the
    // earlier portals.
    ResetCreatedObj();
    const std::size_t count = nodes.size();
    if (count == 0 || portalSelector == nullptr) {
        return;
    }
    const float groupZ = GetTransform().Position().z;
    const float step = mapWidth / static_cast<float>(count);
    const Engine::Ref<AreaTriggerGroupManager> self(this);
    for (std::size_t i = 0; i < count; ++i) {
        const AreaNode* node = nodes[i];
        // A null node still gets a portal, with the look and icon of Undefined.
        const EventType type = node != nullptr ? node->EventType : EventType::Undefined;
        // The choice goes by the number of nodes passed in, not of portals made: with two nodes
        // both use the branch template, even if one of them cannot be created.
        const PortalLook look = count == 1 ? portalSelector->GetSinglePortal(type)
                                           : portalSelector->GetBranchPortal(type);
        if (look.portalTemplate == nullptr || !look.portalTemplate->IsValid()) {
            continue;
        }
        Engine::SceneObject* portal =
            look.portalTemplate->Instantiate(GetWorld(), &GetSceneObject());
        if (portal == nullptr) {
            continue;
        }
        // Each portal stands in the middle of its own equal slice, with the row centred on x = 0.
        // With mapWidth 2, one node gives x = 0, and two give a step of 1 and x = -0.5 and 0.5.
        // The slot comes from i, so a skipped node leaves a gap and the others keep their places.
        const float x = step * (static_cast<float>(i) + 0.5f) - mapWidth / 2.0f;
        portal->GetTransform().SetPosition(glm::vec3(x, 0.0f, groupZ));
        if (auto* trigger = portal->GetComponent<NextAreaTrigger>()) {
            const std::string icon = iconSelector != nullptr ? iconSelector->GetIcon(type) : "";
            trigger->SetUp(node, icon, look.color, [self] {
                if (AreaTriggerGroupManager* group = self.Get()) {
                    group->OnOneNodeTrigger();
                }
            });
        }
        // Activated last, when the position, node and callback are already in place.
        portal->SetActive(true);
        createdAreaTriggerObjs.emplace_back(portal);
    }
}

// Covers the touched portal as well. Closing the volumes makes a second touch in the same step
// stop at the Enabled check in PortalCollider, so just one node is chosen.
void AreaTriggerGroupManager::OnOneNodeTrigger() {
    for (const auto& entry : createdAreaTriggerObjs) {
        if (Engine::SceneObject* portal = entry.Get()) {
            if (auto* trigger = portal->GetComponent<NextAreaTrigger>()) {
                trigger->CloseCollision();
            }
        }
    }
}

void AreaTriggerGroupManager::ResetCreatedObj() {
    for (const auto& entry : createdAreaTriggerObjs) {
        if (Engine::SceneObject* portal = entry.Get()) {
            portal->Destroy();
        }
    }
    createdAreaTriggerObjs.clear();
}

}  // namespace Quarn::Game
