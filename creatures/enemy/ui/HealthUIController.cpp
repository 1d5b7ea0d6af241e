// HealthUIController: the health label that floats with an enemy.
#include "creatures/enemy/ui/HealthUIController.h"

#include "creatures/Creature.h"
#include "creatures/enemy/ui/EnemyIconSet.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/text/UnitTool.h"

namespace Quarn::Creature {

// Carries an enemy's health to its label in two steps: the event handler stores the number and
// sets a flag, and the late update turns a set flag into one text refresh and one layout rebuild.
// Binding draws the full health directly and leaves the flag clear, so a change still pending from
// the last life is dropped. A missing text, image or root skips just the step that needs it.
void HealthUIController::Init(Creature* handler, std::int64_t fullHP) {
    currentHP = fullHP;
    _hpDirty = false;
    if (handler != nullptr) {
        // The last life's listeners (this label's and any other's) go with it.
        handler->OnHealthUIUpdate.Clear();
        handler->OnHealthUIUpdate.Add(this, &HealthUIController::OnHealthChanged);
    }
    ShowHealth();
}

void HealthUIController::OnHealthChanged(std::int64_t newHP) {
    currentHP = newHP;
    _hpDirty = true;
}

void HealthUIController::OnLateUpdate() {
    if (!_hpDirty) {
        return;
    }
    _hpDirty = false;
    ShowHealth();
    RebuildLayout();
}

void HealthUIController::ShowHealth() {
    ++refreshes_;
    if (Engine::Text* text = healthTMP.Get()) {
        text->SetText(Utility::UnitTool::ToQty(currentHP));
    }
}

void HealthUIController::SetEnemyIcon(int enemyType) {
    const auto type = static_cast<Quarn::Enemy::EnemyType>(enemyType);
    // A named string keeps both branches lvalues of one type, so icon refers to the set's own key
    // without a copy.
    const std::string none;
    const std::string& icon = enemyIconSO != nullptr ? enemyIconSO->GetIcon(type) : none;
    if (Engine::Image* image = enemyIcon.Get()) {
        // Without a key the old sprite stays on the image, hidden with its slot.
        if (!icon.empty()) {
            image->SetSprite(icon);
        }
        image->GetSceneObject().SetActive(!icon.empty());
    }
    RebuildLayout();
}

void HealthUIController::RebuildLayout() {
    if (Engine::RectTransform* rect = root.Get()) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

}  // namespace Quarn::Creature
