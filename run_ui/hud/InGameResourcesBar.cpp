// InGameResourcesBar: the run's gold, the player's gems and the pause button.
#include "run_ui/hud/InGameResourcesBar.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/values/NumberFormat.h"
#include "run/GameManager.h"

namespace Quarn::UI {

// Shows two currency amounts and hides itself with zero alpha until the run is ready. OnStart
// either calls OnGameInit directly or waits for the run's event. From then on value changes only
// set m_refresh, and OnUpdate writes both texts, makes the bar visible and rebuilds the layout
// once. With no run at start, no handler is attached and the bar stays transparent.
void InGameResourcesBar::OnStart() {
    if (m_canvasGroup) {
        m_canvasGroup->SetAlpha(0.0f);
    }
    run_ = Game::GameManager::Instance();
    Game::GameManager* run = run_.Get();
    if (run == nullptr) {
        return;
    }
    // The event may have fired before this bar started, and waiting for it then would leave the
    // bar hidden.
    if (run->isInited) {
        OnGameInit();
    } else {
        run->OnGameInit.Add(this, &InGameResourcesBar::OnGameInit);
    }
}

void InGameResourcesBar::Subscribe(bool add) {
    Game::GameManager* run = run_.Get();
    using Self = InGameResourcesBar;
    if (add) {
        if (run != nullptr) {
            run->m_PlayerData().InGameGold.OnValueUpdated.Add(this, &Self::SetNeedRefresh);
        }
        if (save_ != nullptr) {
            save_->Currency_Gem.OnValueUpdated.Add(this, &Self::SetNeedRefresh);
        }
    } else {
        if (run != nullptr) {
            run->m_PlayerData().InGameGold.OnValueUpdated.Remove(this, &Self::SetNeedRefresh);
        }
        if (save_ != nullptr) {
            save_->Currency_Gem.OnValueUpdated.Remove(this, &Self::SetNeedRefresh);
        }
    }
}

// The handler stays attached after its first call, so this can run again. The old subscriptions
// are removed while save_ still points to the save they were made on; otherwise one change could
// call back twice.
void InGameResourcesBar::OnGameInit() {
    m_refresh = true;
    if (subscribed_) {
        Subscribe(false);
    }
    save_ = Common::GameSaveManager::CurrentSave();
    Subscribe(true);
    subscribed_ = true;
}

void InGameResourcesBar::OnDestroy() {
    // Removed whether or not OnStart added it, since subscribed_ tracks only the currency
    // handlers.
    if (Game::GameManager* run = run_.Get()) {
        run->OnGameInit.Remove(this, &InGameResourcesBar::OnGameInit);
    }
    if (subscribed_) {
        // The save outlives the run scene: its handler must go with the bar.
        if (save_ != nullptr && save_ == Common::GameSaveManager::CurrentSave()) {
            save_->Currency_Gem.OnValueUpdated.Remove(this, &InGameResourcesBar::SetNeedRefresh);
        }
        if (Game::GameManager* run = run_.Get()) {
            run->m_PlayerData().InGameGold.OnValueUpdated.Remove(
                this, &InGameResourcesBar::SetNeedRefresh);
        }
    }
}

void InGameResourcesBar::SetNeedRefresh(std::int64_t /*value*/) {
    m_refresh = true;
}

void InGameResourcesBar::UpdateGold(std::int64_t value) {
    if (m_GoldText) {
        UpdateResources(*m_GoldText, value);
    }
}

// The argument is ignored and the amount is read from the save, which is why OnUpdate can pass 0.
void InGameResourcesBar::UpdateGem(std::int64_t /*value*/) {
    if (m_GemText && save_ != nullptr) {
        UpdateResources(*m_GemText, save_->Currency_Gem.Value());
    }
}

void InGameResourcesBar::UpdateResources(Engine::Text& label, std::int64_t amount) {
    label.SetText(Framework::NumberFormat::Format(amount, "N0"));
    m_rebuildLayout = true;
}

void InGameResourcesBar::UpdateResources(Engine::Text& label, const Framework::Decimal& amount) {
    label.SetText(Framework::NumberFormat::Format(amount, "N0"));
    m_rebuildLayout = true;
}

void InGameResourcesBar::UpdateResources(Engine::Text& label, float amount) {
    label.SetText(Framework::NumberFormat::Format(amount, "N0"));
    m_rebuildLayout = true;
}

void InGameResourcesBar::OnUpdate() {
    // The flag is lowered before the work, so a change reported during the redraw is kept for the
    // next frame.
    if (m_refresh) {
        m_refresh = false;
        if (m_canvasGroup) {
            m_canvasGroup->SetAlpha(1.0f);
        }
        if (Game::GameManager* run = run_.Get()) {
            UpdateGold(run->m_PlayerData().InGameGold.Value());
        }
        UpdateGem(0);
        m_rebuildLayout = true;
    }
    // Runs after the texts are written, because their new widths decide the layout. A direct call
    // to UpdateGold or UpdateGem also ends here, without a full refresh.
    if (m_rebuildLayout) {
        m_rebuildLayout = false;
        if (auto* rect = GetSceneObject().GetComponent<Engine::RectTransform>()) {
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
}

void InGameResourcesBar::OpenPausePanel() {
    Bus::Send<Bus::PauseMenu>();
}

}  // namespace Quarn::UI
