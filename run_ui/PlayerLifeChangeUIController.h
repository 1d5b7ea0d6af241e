// PlayerLifeChangeUIController: the hero's life-steal heals as floating numbers.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "run_ui/LifeChangeUIController.h"

namespace Quarn::Creature::Hero {
class BaseHero;
}

namespace Quarn::UI {

/// Floats each life-steal heal of the run's hero as a "+" number, like the other heals, from
/// Init (the run's start and every restart) until OnReset. The daily and tower challenges
/// allow no life steal, so they show none.
class PlayerLifeChangeUIController : public LifeChangeUIController {
public:
    /// Subscribes to the life steal of the run's hero (when there is a run and a hero).
    void Init() override;
    /// Drops the subscription.
    void OnReset() override;
    /// Shows one life-steal heal.
    void HeroShow(std::int64_t value);

    void OnDestroy() override;

protected:
    /// The hero's numbers are placed in textRoot's own space: they start at its origin (the
    /// hero's place on the screen) and drift by originPos and offset in interface units.
    glm::vec3 Origin() const override { return glm::vec3{0.0f}; }

private:
    Engine::Ref<Creature::Hero::BaseHero> subscribed_;
};

}  // namespace Quarn::UI
