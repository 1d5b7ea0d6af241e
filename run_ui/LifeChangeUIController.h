// LifeChangeUIController: floating numbers of one creature's health changes.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "creatures/DamageOrigin.h"
#include "creatures/enemy/ui/ILifeChangeDisplay.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Task.h"
#include "engine/core/Random.h"
#include "engine/render/Color.h"
#include "run_ui/BaseUIController.h"
#include "run_ui/DamageColorManager.h"

namespace Quarn::UI {

/// Shows each health change as a number above its creature. Ordinary and critical changes of
/// one source are summed over checkDmgInterval seconds of game time (so the sum waits while
/// the game is paused) and shown as one number per (source, critical) in the order the pairs
/// first came; hyper-critical changes show at once, in magenta, from their own template.
/// While the run's damage statistics are on show, the numbers take their source's colour.
/// Numbers come from the run's pool of number texts (none without it): under textRoot, or
/// under the pool's own root when that is null (an enemy's numbers outlive its body).
class LifeChangeUIController : public BaseUIController, public Creature::ILifeChangeDisplay {
public:
    const DamageColorManager* colorManager = nullptr;
    bool use2DText = false;
    std::optional<Engine::ObjectTemplate> playerTextTemplate;
    std::optional<Engine::ObjectTemplate> hyperCritTemplate;
    /// Where new numbers are made (null: under the pool's own root).
    Engine::Ref<Engine::SceneObject> textRoot;
    glm::vec3 originPos{1.0f, 2.5f, 0.0f};
    glm::vec3 offset{0.1f, 0.5f, 0.1f};
    Engine::Color originColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 critOriginPos{2.0f, 2.5f, 0.0f};
    glm::vec3 critOffset{0.2f, 0.6f, 0.1f};
    Engine::Color critOriginColor{0.0f, 0.0f, 0.0f, 1.0f};
    float originScale = 0.25f;
    float finalScale = 1.0f;
    float scaleTime = 0.4f;
    float existTime = 0.7f;
    float startFadeTime = 0.5f;
    float fadeTime = 0.25f;
    float checkDmgInterval = 0.15f;

    /// Forgets pending sums.
    void Init(Game::GameManager& run) override;
    /// Shows (or starts summing) one change: negative for damage, positive for healing.
    void ShowLifeChange(Game::DamageOrigin origin, float buffValue, bool isCrit,
                        bool isHyperCrit) override;
    /// Shows the pending sums at once: the summing wait ends with the body.
    void OnDisable() override;
    /// The object of one number, or null without a template or a pool.
    virtual Engine::SceneObject* GetTextFromPool(bool isHyperCrit);

    /// The number's text: the amount with its k/m/b unit, "+" for gains, "!" or "!!" behind.
    static std::string GetStr(float value, bool isCrit, bool isHyperCrit);
    Engine::Color GetColor(Game::DamageOrigin origin, bool isCrit, bool isHyperCrit) const;

    bool IsChecking() const { return isChecking; }

protected:
    /// Where the numbers start from: the controller's world position.
    virtual glm::vec3 Origin() const;

private:
    void ShowText(Game::DamageOrigin origin, bool isCrit, bool isHyperCrit, float value);
    Engine::Task<void> CollapseAfterInterval();

    bool isChecking = false;
    std::vector<std::pair<std::pair<Game::DamageOrigin, bool>, float>> dmgCollapseDict;
    // The list a finished collapse showed, kept so the next one's sums reuse its room.
    std::vector<std::pair<std::pair<Game::DamageOrigin, bool>, float>> shownCollapse_;
    // The end points' jitter: its own fixed seed, so a replay draws the same.
    Engine::Random jitter_{0x51F7u};
};

}  // namespace Quarn::UI
