// PlayerLifeChangeUIController: the hero's life-steal heals as floating numbers.
#include "run_ui/PlayerLifeChangeUIController.h"

#include "creatures/hero/BaseHero.h"
#include "run/GameManager.h"
#include "run/PlayData.h"

namespace Quarn::UI {

namespace {

// The daily challenges and the tower: no life steal there.
bool IsChallengeMode(Main::GameMode mode) {
    const int value = static_cast<int>(mode);
    return value >= 40 && value <= 44;
}

}  // namespace

void PlayerLifeChangeUIController::Init() {
    LifeChangeUIController::Init();
    OnReset();
    Game::GameManager* run = Game::GameManager::Instance();
    Creature::Hero::BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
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
    subscribed_ = nullptr;
}

void PlayerLifeChangeUIController::OnDestroy() {
    OnReset();
    LifeChangeUIController::OnDestroy();
}

void PlayerLifeChangeUIController::HeroShow(std::int64_t value) {
    Game::GameManager* run = Game::GameManager::Instance();
    if (run != nullptr && IsChallengeMode(run->CurMode())) {
        return;
    }
    ShowLifeChange(Game::DamageOrigin::Hero, static_cast<float>(value), false, false);
}

}  // namespace Quarn::UI
