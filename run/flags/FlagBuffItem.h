// FlagBuffItem: one flag of a flag-gate group, carrying one bonus.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "run/buffs/BuffData.h"

namespace Engine {
class Collider;
}

namespace Quarn::Flag {

class FlagGroupManager;

/// A flag of a group: its trigger volume is the collider on its own object, its label shows
/// the bonus in the bonus's colour. Any body that touches the volume settles the group; only
/// a body that carries the hero gets the bonus, applied to the hero's sheet for the rest of
/// the run and announced as a pick-up from "FlagBuffItem".
class FlagBuffItem : public Engine::Component {
public:
    // --- set by the template ----------------------------------------------------------------
    /// The flag's index within its group's list.
    std::int32_t groupIdx = 0;
    /// The label over the flag (may be absent).
    Engine::Ref<Engine::Text> itemLabel;

    // --- the dealt bonus --------------------------------------------------------------------
    std::string buffKey;
    float buffValue = 0.0f;
    Game::BuffData m_buffData;

    /// Binds the flag to its group, turns its volume on and shows the bonus.
    void Init(FlagGroupManager* group, const Game::BuffData& buffData);
    /// Takes the bonus's key and value and asks for the label to be rewritten.
    void Setup(const Game::BuffData& buff);
    /// Applies the bonus to the hero's sheet and announces the pick-up.
    virtual void GivePlayerBuff();

    /// Turns the flag's trigger volume on or off (nothing without a collider).
    void SetVolumeEnabled(bool enabled);
    /// The group the flag was last bound to (null before its first Init).
    FlagGroupManager* Handler() const;
    /// The label text of the current bonus.
    std::string LabelText() const;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<FlagGroupManager> handler_;
    bool m_needRefresh = false;
};

}  // namespace Quarn::Flag
