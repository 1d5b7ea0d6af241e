// BuffItem: a pickup that gives the hero one buff for the rest of the run.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "run/RunForward.h"
#include "run/buffs/BuffData.h"

namespace Quarn::Game {

/// Carries one buff (an ability key and a value) under a label in the colour of the table entry
/// it was drawn from. Touched by the hero it applies the buff through the hero sheet, announces
/// the pickup and removes itself, once: a second contact in the same frame gives nothing.
/// Buff chests carry one; the flag gates' items derive from it.
class BuffItem : public Engine::Component {
public:
    std::string buffKey;
    float buffValue = 0.0f;
    /// The label shown over the item, as rich text ("<color=#104EFF>...").
    std::string itemLabel;
    /// Where the label is drawn (set by the template; may be absent).
    Engine::Ref<Engine::Text> labelText;
    /// The run the buff goes to, handed in by whoever places the item.
    Engine::Ref<GameManager> gameManager;

    /// Takes the entry's key and value and asks for the label to be written.
    void Setup(const BuffData& buff);
    /// Applies the buff and raises the run's pickup event with the source "BuffItem".
    virtual void GivePlayerBuff();

    const BuffData& BuffEntry() const { return m_buffData; }
    bool IsUsed() const { return used_; }

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    /// Writes the label of the buff entry.
    virtual void RefreshLabel();

    BuffData m_buffData;
    bool m_needRefresh = false;

private:
    bool used_ = false;
};

}  // namespace Quarn::Game
