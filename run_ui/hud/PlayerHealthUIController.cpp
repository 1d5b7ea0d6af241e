// PlayerHealthUIController: the hero's health number, raised and enlarged in boss fights.
#include "run_ui/hud/PlayerHealthUIController.h"

#include <algorithm>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/text/UnitTool.h"
#include "run/GameManager.h"
#include "run_ui/hud/BossArea.h"

namespace Quarn::UI {

// Keeps a health label current and slides it between a normal and a boss position. Health changes
// only store the value and set a flag, and OnLateUpdate writes the text, while boss events go
// straight to MoveTo. Init stores the run, subscribes and writes the first value; it does not
// unsubscribe, so OnReset must come between two Inits. The stored run is what the handlers are
// later removed from.
void PlayerHealthUIController::Subscribe(bool add) {
    Game::GameManager* run = run_.Get();
    if (run == nullptr) {
        return;
    }
    using Self = PlayerHealthUIController;
    if (add) {
        run->OnBigBossMeet.Add(this, &Self::OnBossMeet);
        run->OnBigBossDeath.Add(this, &Self::OnAreaBossDeath);
        run->m_PlayerData().Health.OnValueUpdated.Add(this, &Self::UpdateText);
    } else {
        run->OnBigBossMeet.Remove(this, &Self::OnBossMeet);
        run->OnBigBossDeath.Remove(this, &Self::OnAreaBossDeath);
        run->m_PlayerData().Health.OnValueUpdated.Remove(this, &Self::UpdateText);
    }
}

void PlayerHealthUIController::Init(Game::GameManager& run) {
    ChangeToNormalView();
    run_ = &run;
    Subscribe(true);
    // The event reports only later changes, so the starting health is read and written here
    // directly.
    currentHP = run.m_PlayerData().Health.Value();
    if (healthLabel) {
        healthLabel->SetText(Utility::UnitTool::ToQty(currentHP));
    }
    ChangeToNormalView();
}

void PlayerHealthUIController::OnReset() {
    Subscribe(false);
    // A change still waiting from the old run is dropped, so OnLateUpdate doesn't write it.
    _hpDirty = false;
}

void PlayerHealthUIController::OnDestroy() {
    OnReset();
}

void PlayerHealthUIController::UpdateText(std::int64_t value) {
    currentHP = value;
    _hpDirty = true;
}

void PlayerHealthUIController::OnLateUpdate() {
    if (!_hpDirty) {
        return;
    }
    _hpDirty = false;
    if (healthLabel) {
        healthLabel->SetText(Utility::UnitTool::ToQty(currentHP));
    }
}

// Meeting a beaten boss leaves the label where it is.
void PlayerHealthUIController::OnBossMeet(Game::BaseEnemy* enemy) {
    if (!IsBeatenBoss(enemy)) {
        ChangeToBossView();
    }
}

void PlayerHealthUIController::OnAreaBossDeath(Game::BaseEnemy* /*boss*/) {
    ChangeToNormalView();
}

void PlayerHealthUIController::ChangeToNormalView() {
    MoveTo(normalViewYPos, normalViewScale);
}

void PlayerHealthUIController::ChangeToBossView() {
    MoveTo(bossViewYPos, bossViewScale);
}

void PlayerHealthUIController::MoveTo(float y, float scale) {
    // Recorded before the early returns, so TargetY is right even without a label.
    targetY_ = y;
    Engine::Text* label = healthLabel.Get();
    if (label == nullptr) {
        return;
    }
    auto* rect = label->GetSceneObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    Engine::SceneObject* object = &label->GetSceneObject();
    // Stops the move in progress before starting another. Otherwise a boss dying within changeTime
    // would leave two pairs of tweens pulling the label towards 550 and 250 at once.
    Engine::Tweens::Kill(*object);
    // The tweens outlive this call, so they capture a handle and check it on each use; a raw
    // pointer would dangle once the label is destroyed.
    Engine::Ref<Engine::RectTransform> handle(rect);
    Engine::Tweens::To([handle] { return handle ? handle->AnchoredPosition() : glm::vec2{}; },
                       [handle](glm::vec2 at) {
                           if (handle) {
                               handle->SetAnchoredPosition(at);
                           }
                       },
                       glm::vec2{0.0f, y}, changeTime)
        .SetTarget(object);
    // Runs beside the move for the same changeTime. Only x is read because both axes are set to
    // the same scale; with the defaults it goes from 1.0 to 1.1 when a boss is met.
    Engine::Tweens::To([handle] { return handle ? handle->LocalScale().x : 1.0f; },
                       [handle](float s) {
                           if (handle) {
                               handle->SetLocalScale({s, s});
                           }
                       },
                       scale, changeTime)
        .SetTarget(object);
}

}  // namespace Quarn::UI
