// UITalentDetail: the talent panel's detail view of the selected talent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/tables/TalentConfig.h"

namespace Engine {
class Text;
}

namespace Quarn::Lobby {

class UITalentItem;

/// The talent's level, its per-level effects with what the next level adds, and its milestones
/// (reached ones bright); the cost turns red without a talent point.
class UITalentDetail : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_level;
    Engine::Ref<Engine::Text> m_talentName;
    Engine::Ref<Engine::Text> m_talentDescription;
    Engine::Ref<Engine::Text> m_talentLvEffect;
    Engine::Ref<Engine::Text> m_cost;
    Engine::Ref<Engine::SceneObject> m_upgradeBtn;
    Engine::Ref<Engine::SceneObject> m_lock;
    Engine::Ref<Engine::SceneObject> m_full;
    Game::TalentConfig m_talentConfig;

    void Setup(const UITalentItem& item);
    void UpdateStatus();
    static bool IsResourcesEnough();
};

}  // namespace Quarn::Lobby
