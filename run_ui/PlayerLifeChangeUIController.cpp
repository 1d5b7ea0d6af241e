// PlayerLifeChangeUIController: the hero's life-steal heals as floating numbers.
#include "run_ui/PlayerLifeChangeUIController.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "run/GameManager.h"
#include "run/PlayData.h"

namespace Quarn::UI {

namespace {

// The daily challenges and the tower: no life steal there.
bool IsChallengeMode(Main::GameMode mode) {
    const int value = static_cast<int>(mode);
    // Both ends are included: 40 and 44 match, 39 and 45 do not. The test rests on the enum's
    // numeric values, so renumbering the modes changes its result.
    return value >= 40 && value <= 44;
}

}  // namespace

// Can run again for a restart: OnReset first takes the handler off the former hero, or one that
// stayed the same would report each heal twice.
void PlayerLifeChangeUIController::Init(Game::GameManager& run) {
    LifeChangeUIController::Init(run);
    OnReset();
    run_ = &run;
    Creature::Hero::BaseHero* hero = run.GameData().Hero();
    // subscribed_ is still null from OnReset here, so OnLateUpdate leaves textRoot alone too.
    if (hero == nullptr) {
        return;
    }
    hero->OnLifeSteal.Add(this, &PlayerLifeChangeUIController::HeroShow);
    subscribed_ = hero;
}

void PlayerLifeChangeUIController::OnReset() {
    if (Creature::Hero::BaseHero* hero = subscribed_.Get()) {
        hero->OnLifeSteal.Remove(this, &PlayerLifeChangeUIController::HeroShow);
    }
    // Clearing the reference makes a second call do nothing, so OnDestroy can call this after a
    // normal reset.
    subscribed_ = nullptr;
}

void PlayerLifeChangeUIController::OnLateUpdate() {
    Engine::Renderer* renderer = Engine::Renderer::For(GetWorld());
    const Creature::Hero::BaseHero* hero = subscribed_.Get();
    Engine::RectTransform* rect =
        textRoot ? textRoot->GetComponent<Engine::RectTransform>() : nullptr;
    if (renderer == nullptr || hero == nullptr || rect == nullptr) {
        return;
    }
    const Engine::PerspectiveCamera& camera = renderer->Camera();
    const glm::vec3 head =
        hero->GetSceneObject().GetTransform().Position() + glm::vec3{0.0f, headHeight, 0.0f};
    // Taken once, before the first SetPosition below moves the rectangle; read later, it would
    // give a place that already follows the hero.
    if (!home_) {
        home_ = rect->AnchoredPosition();
    }
    const auto point = camera.WorldToScreen(head);
    // The point is tested first because the projection may yield none.
    const bool onScreen = point && point->pixel.x >= 0.0f && point->pixel.y >= 0.0f &&
                          point->pixel.x <= static_cast<float>(camera.viewport.x) &&
                          point->pixel.y <= static_cast<float>(camera.viewport.y);
    // In a viewport 1080 pixels high, a head at y = 200 from the top is placed at 1080 - 200 =
    // 880.
    if (onScreen) {
        // Camera pixels run from the top; an overlay canvas places by pixels from the bottom.
        rect->SetPosition(
            {point->pixel.x, static_cast<float>(camera.viewport.y) - point->pixel.y, 0.0f});
    } else if (rect->AnchoredPosition() != *home_) {
        // A hero the camera does not show still gets its numbers seen, where they rest.
        rect->SetAnchoredPosition(*home_);
    }
}

void PlayerLifeChangeUIController::OnDestroy() {
    // The hero's event holds a handler bound to this object, so it is removed before the object
    // goes.
    OnReset();
    LifeChangeUIController::OnDestroy();
}

void PlayerLifeChangeUIController::HeroShow(std::int64_t value) {
    Game::GameManager* run = run_.Get();
    // The mode is read at each heal, not stored at Init. If the run is gone, the heal is still
    // shown.
    if (run != nullptr && IsChallengeMode(run->CurMode())) {
        return;
    }
    // Goes through the summing like other ordinary changes: heals of 3 and 4 within one interval
    // show as a single 7.
    ShowLifeChange(Game::DamageOrigin::Hero, static_cast<float>(value), false, false);
}

}  // namespace Quarn::UI
