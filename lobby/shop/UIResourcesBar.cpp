// UIResourcesBar: the lobby's bar of currencies and stamina with the recovery countdown.
#include "lobby/shop/UIResourcesBar.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/ads/AdManager.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/values/NumberFormat.h"
#include "lobby/StaminaManager.h"
#include "lobby/account/AccountText.h"

namespace Quarn::Lobby {

namespace {

// Shows currency and stamina values of the current save in text labels and runs the stamina
// recovery countdown. The save's change events only raise a flag per label; OnUpdate then reads
// the values, writes the flagged labels and rebuilds the layout on the following update. The
// stamina flag also starts or stops the countdown, and a tick that finds a recovery due raises
// that flag again, so the new value passes through the same path. UIProfile and GAIDShower stand
// apart and fill one label each.
constexpr float kTickSeconds = 0.125f;

using Bar = UIResourcesBar;

/// The ten attributes the bar hears, with their handlers; applied to add or remove.
template <class Apply>
void ForEachHeard(Common::GameSave& save, Apply apply) {
    // Adding and removing share this list, so the two sets of subscriptions cannot drift apart. A
    // new label needs its attribute here as well as a flag and an entry in OnUpdate.
    apply(save.Currency_Gold.OnValueUpdated, &Bar::UpdateGold);
    apply(save.Currency_Gem.OnValueUpdated, &Bar::UpdateGem);
    apply(save.CurrentStamina.OnValueUpdated, &Bar::UpdateEnergy);
    apply(save.Card_Month_Timestamp.OnValueUpdated, &Bar::UpdateEnergy);
    apply(save.PermanentMaxStamina.OnValueUpdated, &Bar::UpdateEnergy);
    apply(save.Currency_FlagLeaf.OnValueUpdated, &Bar::UpdateFlagLeaf);
    apply(save.Currency_FlagStone.OnValueUpdated, &Bar::UpdateFlagStone);
    apply(save.Currency_ScrollStone.OnValueUpdated, &Bar::UpdateScrollStone);
    apply(save.Currency_PetFood.OnValueUpdated, &Bar::UpdatePetFood);
    apply(save.Currency_PetGachaCoin.OnValueUpdated, &Bar::UpdatePetGachaCoin);
}

}  // namespace

void UIResourcesBar::OnStart() {
    // Raised flags make the first OnUpdate that finds a save fill every label, since no change
    // event announces the values already there.
    m_UpdateGold = m_UpdateGem = m_UpdateStamina = m_UpdateFlagStone = m_UpdateFlagLeaf =
        m_UpdateScrollStone = m_UpdatePetFood = m_UpdatePetGachaCoin = true;
    m_heard = Common::GameSaveManager::CurrentSave();
    if (m_heard != nullptr) {
        ForEachHeard(*m_heard, [this](auto& event, auto method) { event.Add(this, method); });
    }
}

void UIResourcesBar::OnDestroy() {
    CancelCountdown();
    // The remembered pointer is compared before it is used: a save that is no longer the current
    // one may be gone, and its events must not be touched.
    if (m_heard != nullptr && m_heard == Common::GameSaveManager::CurrentSave()) {
        ForEachHeard(*m_heard, [this](auto& event, auto method) { event.Remove(this, method); });
    }
    m_heard = nullptr;
}

void UIResourcesBar::UpdateResources(Engine::Text* target, std::int64_t amount) {
    if (target == nullptr) {
        return;
    }
    target->SetText(Framework::NumberFormat::Format(amount, "N0"));
    m_rebuildLayout = true;
}

void UIResourcesBar::UpdateResources(Engine::Text* target, std::int64_t amount,
                                     std::int64_t maxAmount) {
    if (target == nullptr) {
        return;
    }
    // An amount of 12 with a maximum of 30 reads "12 / 30".
    target->SetText(Framework::NumberFormat::Format(amount, "N0") + " / " +
                    Framework::NumberFormat::Format(maxAmount, "N0"));
    m_rebuildLayout = true;
}

void UIResourcesBar::OnUpdate() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    // Last frame's labels: their cells take the new widths now, not at the frame's layout.
    if (m_rebuildLayout) {
        // Lowered before the labels below are written, so a write later in this update raises it
        // again for the next one.
        m_rebuildLayout = false;
        if (auto* rect = GetSceneObject().GetComponent<Engine::RectTransform>()) {
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
    struct Shown {
        // A reference, so lowering it in the loop lowers the bar's own flag and not a copy.
        bool& dirty;
        const Engine::Ref<Engine::Text>& label;
        std::int64_t value;
    };
    const Shown shown[] = {
        {m_UpdateGold, m_GoldText, save->Currency_Gold.Value()},
        {m_UpdateGem, m_GemText, save->Currency_Gem.Value()},
        {m_UpdateFlagLeaf, m_FlagLeafText, save->Currency_FlagLeaf.Value()},
        {m_UpdateFlagStone, m_FlagStoneText, save->Currency_FlagStone.Value()},
        {m_UpdatePetFood, m_PetFoodText, save->Currency_PetFood.Value()},
        {m_UpdatePetGachaCoin, m_PetGachaCoinText, save->Currency_PetGachaCoin.Value()},
        {m_UpdateScrollStone, m_ScrollStoneText, save->Currency_ScrollStone.Value()}};
    for (const Shown& entry : shown) {
        if (entry.dirty) {
            // Lowered even if the label is missing; UpdateResources then returns early and nothing
            // is retried each frame.
            entry.dirty = false;
            UpdateResources(entry.label.Get(), entry.value);
        }
    }
    if (m_UpdateStamina) {
        // Must be lowered before StartCountdown, whose immediate tick may raise it again; lowering
        // it afterwards would lose that request.
        m_UpdateStamina = false;
        const std::int64_t max = save->CurrentMaxStamina();
        // At 29 of 30 the countdown runs; at 30 of 30, or above the maximum, it stops and its
        // label is hidden.
        m_isCountingDown = save->CurrentStamina.Value() < max;
        if (m_isCountingDown) {
            StartCountdown();
        } else {
            CancelCountdown();
        }
        if (Engine::Text* countdown = m_EnergyCountDown.Get()) {
            countdown->GetSceneObject().SetActive(m_isCountingDown);
        }
        UpdateResources(m_EnergyText.Get(), save->CurrentStamina.Value(), max);
    }
    if (m_counting) {
        // Unscaled time keeps the countdown moving while the game's time scale is slowed or zero.
        m_sinceTick += GetWorld().GetTime().unscaledDeltaTime;
        if (m_sinceTick >= kTickSeconds) {
            // The excess is dropped: frames of 0.05 s tick at 0.15 s and count from zero again.
            // The shown time does not drift, because each tick asks the stamina manager for it.
            m_sinceTick = 0.0f;
            UpdateEnergyCountDown();
        }
    }
}

void UIResourcesBar::StartCountdown() {
    CancelCountdown();
    m_counting = true;
    m_sinceTick = 0.0f;
    UpdateEnergyCountDown();  // the first tick runs at once
}

void UIResourcesBar::CancelCountdown() {
    // Only the ticking stops; m_isCountingDown keeps the result of the last stamina comparison,
    // which IsCountingDown reports.
    m_counting = false;
}

void UIResourcesBar::UpdateEnergyCountDown() {
    Game::StaminaManager* stamina = Game::StaminaManager::Instance();
    const std::int32_t seconds = stamina->GetSecondsUntilNextRecovery();
    // Zero seconds still counts as waiting; only a negative value means a recovery is due. The
    // raised flag lets the next stamina pass rewrite the label and end the countdown if stamina is
    // full.
    if (seconds < 0) {
        stamina->UpdateStamina();
        m_UpdateStamina = true;
    }
    if (Engine::Text* countdown = m_EnergyCountDown.Get()) {
        countdown->SetText(Framework::TimeManager::GetCountDownStringWithoutUnit(seconds));
    }
}

void UIResourcesBar::OnClickStamina() {
    Bus::Send<Bus::OnClickStamina>();
}

void UIProfile::OnStart() {
    UpdatePlayerName();
    m_heard = Common::GameSaveManager::CurrentSave();
    if (m_heard != nullptr) {
        m_heard->PlayerName.OnValueUpdated.Add(this, &UIProfile::OnPlayerNameChanged);
    }
}

void UIProfile::OnDestroy() {
    // Same guard as in the bar: only the save that is still current is asked to remove the
    // handler.
    if (m_heard != nullptr && m_heard == Common::GameSaveManager::CurrentSave()) {
        m_heard->PlayerName.OnValueUpdated.Remove(this, &UIProfile::OnPlayerNameChanged);
    }
    m_heard = nullptr;
}

void UIProfile::UpdatePlayerName() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (Engine::Text* label = m_PlayerName.Get(); label != nullptr && save != nullptr) {
        // A name without a value gives an empty label. The name is player text, so it is escaped
        // before it reaches a label that may read markup.
        label->SetText(EscapeRichText(save->PlayerName.Value().value_or(std::string())));
    }
}

void GAIDShower::OnStart() {
    if (Engine::Text* label = GAIDText.Get()) {
        label->SetText(Main::AdManager::GetGAID());
    }
}

}  // namespace Quarn::Lobby
