// LifeChangeUIController: floating numbers of one creature's health changes.
#include "run_ui/LifeChangeUIController.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/text/UnitTool.h"
#include "run/pools/HealthChangeManager.h"
#include "run/stats/DamageStatistic.h"
#include "run_ui/HealthChangeUI.h"

namespace Quarn::UI {

// Adds up one creature's health changes and turns them into floating numbers. ShowLifeChange adds
// ordinary and critical changes to a pending list and starts one wait per batch, while
// hyper-critical ones go straight to ShowText. The pending list is emptied either by
// CollapseAfterInterval when the wait ends or by OnDisable when the object stops first. Both paths
// swap in the spare list, lower isChecking and send each sum through ShowText, which takes a
// pooled object and gives it text, colour and a path.
void LifeChangeUIController::Init(Game::GameManager& /*run*/) {
    dmgCollapseDict.clear();
    isChecking = false;
}

// Only gains get a sign here; zero and losses keep the text ToQty returns. The hyper-critical mark
// wins over the critical one, so a change with both flags ends in two exclamation marks, not
// three.
std::string LifeChangeUIController::GetStr(float value, bool isCrit, bool isHyperCrit) {
    std::string text = Utility::UnitTool::ToQty(value);
    if (value > 0.0f) {
        text.insert(0, "+");
    }
    if (isHyperCrit) {
        text += "!!";
    } else if (isCrit) {
        text += "!";
    }
    return text;
}

Engine::Color LifeChangeUIController::GetColor(Game::DamageOrigin origin, bool isCrit,
                                               bool isHyperCrit) const {
    Engine::Color color = isCrit ? critOriginColor : originColor;
    if (isHyperCrit) {
        color = Engine::Color{1.0f, 0.0f, 1.0f, 1.0f};
    }
    const Utility::DamageStatistic* statistics =
        Utility::DamageStatistic::IsExist() ? Utility::DamageStatistic::Instance() : nullptr;
    // While the statistics are open, the source's colour replaces whatever was picked above,
    // magenta included. Critical numbers then move halfway towards critOriginColor: a red part of
    // 1.0 against 0.0 there gives 0.5.
    if (statistics != nullptr && statistics->IsOpen()) {
        color = colorManager != nullptr ? colorManager->GetColor(origin)
                                        : DamageColorManager{}.GetColor(origin);
        if (isCrit || isHyperCrit) {
            color = Engine::Color{color.r + (critOriginColor.r - color.r) * 0.5f,
                                  color.g + (critOriginColor.g - color.g) * 0.5f,
                                  color.b + (critOriginColor.b - color.b) * 0.5f,
                                  color.a + (critOriginColor.a - color.a) * 0.5f};
        }
    }
    return color;
}

void LifeChangeUIController::ShowLifeChange(Game::DamageOrigin origin, float buffValue, bool isCrit,
                                            bool isHyperCrit) {
    if (isHyperCrit) {
        ShowText(origin, isCrit, true, buffValue);
        return;
    }
    const std::pair<Game::DamageOrigin, bool> key{origin, isCrit};
    bool found = false;
    // A linear search keeps the pairs in the order they first came. Two plain changes of -5 and -7
    // from one origin become a single -12, while a critical one from that origin gets its own
    // entry.
    for (auto& [pending, sum] : dmgCollapseDict) {
        if (pending == key) {
            sum += buffValue;
            found = true;
            break;
        }
    }
    if (!found) {
        dmgCollapseDict.emplace_back(key, buffValue);
    }
    // Later changes join the batch already waiting and do not extend its wait.
    if (!isChecking) {
        CollapseAfterInterval();
    }
}

Engine::Task<void> LifeChangeUIController::CollapseAfterInterval() {
    isChecking = true;
    // Game time: the sum waits while the game is paused; the object's end cancels it (and
    // OnDisable shows the sums).
    auto wait = Engine::Delay(checkDmgInterval).Quietly();
    // A cancelled wait touches neither the list nor the flag; showing the sums is then left to
    // OnDisable.
    if (!co_await wait) {
        co_return;
    }
    // The batch is moved out and the flag lowered before anything is shown, so a change arriving
    // meanwhile would go into the other list and start its own wait.
    auto pending = std::move(dmgCollapseDict);
    dmgCollapseDict = std::move(shownCollapse_);
    dmgCollapseDict.clear();
    isChecking = false;
    for (const auto& [key, sum] : pending) {
        ShowText(key.first, key.second, false, sum);
    }
    pending.clear();
    shownCollapse_ = std::move(pending);
}

void LifeChangeUIController::OnDisable() {
    // A body going back to its pool ends the summing wait with it: the pending sums (the
    // killing blow's among them) show now, where the body fell.
    if (!isChecking) {
        return;
    }
    auto pending = std::move(dmgCollapseDict);
    dmgCollapseDict = std::move(shownCollapse_);
    dmgCollapseDict.clear();
    isChecking = false;
    for (const auto& [key, sum] : pending) {
        ShowText(key.first, key.second, false, sum);
    }
    pending.clear();
    shownCollapse_ = std::move(pending);
}

glm::vec3 LifeChangeUIController::Origin() const {
    return GetSceneObject().GetTransform().Position();
}

Engine::SceneObject* LifeChangeUIController::GetTextFromPool(bool isHyperCrit) {
    const std::optional<Engine::ObjectTemplate>& source =
        isHyperCrit ? hyperCritTemplate : playerTextTemplate;
    if (!source || !Game::HealthChangeManager::IsExist()) {
        return nullptr;
    }
    return Game::HealthChangeManager::Instance()->GetText(*source, textRoot.Get());
}

void LifeChangeUIController::ShowText(Game::DamageOrigin origin, bool isCrit, bool isHyperCrit,
                                      float value) {
    Engine::SceneObject* object = GetTextFromPool(isHyperCrit);
    if (object == nullptr) {
        return;
    }
    const Engine::Color color = GetColor(origin, isCrit, isHyperCrit);
    const std::string text = GetStr(value, isCrit, isHyperCrit);
    object->SetActive(true);
    auto* number = object->GetComponent<HealthChangeUI>();
    if (number == nullptr) {
        Engine::Log::Error("HealthChangeUI == null ???");
        return;
    }
    number->Init(finalScale, scaleTime, existTime, 0.0f, fadeTime, originScale, startFadeTime);
    number->SetText(text, color);
    if (use2DText) {
        object->SetAsLastSibling();
    }
    const glm::vec3 p = Origin();
    // The end point follows isCrit alone. With the default offsets and p at zero, a plain number
    // ends near (1.1, 3.0, 0.1) before jitter and starts 40% of the way there, near (0.44, 1.2,
    // 0.04).
    glm::vec3 end = isCrit ? p + critOriginPos + critOffset : p + originPos + offset;
    end += glm::vec3(jitter_.Range(-0.2f, 0.2f), jitter_.Range(-0.09f, 0.09f),
                     jitter_.Range(-0.015f, 0.015f));
    number->StartAnim(0.6f * p + 0.4f * end, end, 0.0f);
}

}  // namespace Quarn::UI
