// PlayerLifeChangeUIController: the hero's life-steal heals as floating numbers.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/Ref.h"
#include "run_ui/LifeChangeUIController.h"

namespace Quarn::Creature::Hero {
class BaseHero;
}

namespace Quarn::UI {

/// Floats each life-steal heal of the run's hero as a "+" number, like the other heals, from
/// Init (the run's start and every restart) until OnReset. The daily and tower challenges
/// allow no life steal, so they show none. The numbers live on the interface under textRoot,
/// which follows the hero's place on the screen.
class PlayerLifeChangeUIController : public LifeChangeUIController {
public:
    /// Subscribes to the life steal of the run's hero (when the run has a hero).
    void Init(Game::GameManager& run) override;
    /// Drops the subscription.
    void OnReset() override;
    /// Shows one life-steal heal.
    void HeroShow(std::int64_t value);

    /// Keeps textRoot over the hero's head on the screen (when the world is drawn and the hero
    /// is on it; otherwise where it was built).
    void OnLateUpdate() override;
    void OnDestroy() override;

    /// How far above the hero's feet, in world units, its numbers start.
    float headHeight = 0.9f;

protected:
    /// The hero's numbers are placed in textRoot's own space: they start at its origin (the
    /// hero's place on the screen) and drift by originPos and offset in interface units.
    glm::vec3 Origin() const override { return glm::vec3{0.0f}; }

private:
    Engine::Ref<Creature::Hero::BaseHero> subscribed_;
    // The run it was started with, whose mode decides whether heals show.
    Engine::Ref<Game::GameManager> run_;
    // Where textRoot was built: the numbers' place while the hero is off the screen.
    std::optional<glm::vec2> home_;
};

}  // namespace Quarn::UI
