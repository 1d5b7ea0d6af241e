// UITalentItem: one talent's toggle on the talent panel: its level and its requirement lock.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/tables/TalentConfig.h"

namespace Engine {
class Text;
class Toggle;
class ToggleGroup;
}  // namespace Engine

namespace Quarn::Lobby {

/// Locked (grey level, the requirement shown) while the required talent is below its level.
class UITalentItem : public Engine::Component {
public:
    Game::TalentConfig m_talentConfig;
    Engine::Ref<Engine::SceneObject> m_selected;
    Engine::Ref<Engine::SceneObject> m_lock;
    Engine::Ref<Engine::Text> m_lockText;
    Engine::Ref<Engine::Text> m_level;
    Engine::Ref<Engine::Toggle> m_toggle;
    std::function<void(const std::string&)> onSelectTalent;

    void Setup(Engine::ToggleGroup* toggleGroup, bool isOn,
               std::function<void(const std::string&)> onSelect);
    void UpdateStatus();
    void SetLock(bool isLock);
    /// Bound to the toggle's change.
    void OnSelected(bool isSelected);
    const Game::TalentConfig& TalentConfig() const { return m_talentConfig; }
    bool IsLocked() const { return locked_; }

    /// The saved level of a talent (0 without a save or an entry).
    static int SavedLevel(const std::string& talentKey);

private:
    bool locked_ = false;
    bool bound_ = false;
};

}  // namespace Quarn::Lobby
