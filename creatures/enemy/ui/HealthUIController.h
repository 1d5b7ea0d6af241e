// HealthUIController: the health label that floats with an enemy.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace Engine

namespace Quarn::Enemy {
class EnemyIconSet;
}  // namespace Quarn::Enemy

namespace Quarn::Creature {

class Creature;

/// The enemy's current health as a compact number, beside an icon of its kind. The enemy binds
/// it at every initialisation, so a pooled enemy's label hears only its new life. Health
/// changes only mark the text: it is rebuilt once, after the frame's updates, however many hits
/// the frame brought.
class HealthUIController : public Engine::Component {
public:
    /// Binds the label to the creature: its one listener of the health-label event, showing the
    /// full health at once.
    void Init(Creature* handler, std::int64_t fullHP);
    /// The creature's health changed; the text follows after this frame.
    void OnHealthChanged(std::int64_t newHP);
    /// Shows the icon of the kind (an EnemyType value), or hides the icon slot without one.
    void SetEnemyIcon(int enemyType);

    void OnLateUpdate() override;

    std::int64_t CurrentHP() const { return currentHP; }
    /// How often the text was rebuilt (a label that refreshes per hit would be a fault).
    int Refreshes() const { return refreshes_; }

    Engine::Ref<Engine::Text> healthTMP;
    std::shared_ptr<const Quarn::Enemy::EnemyIconSet> enemyIconSO;
    Engine::Ref<Engine::Image> enemyIcon;
    Engine::Ref<Engine::RectTransform> root;

private:
    void ShowHealth();
    void RebuildLayout();

    std::int64_t currentHP = 0;
    bool _hpDirty = false;
    int refreshes_ = 0;
};

}  // namespace Quarn::Creature
