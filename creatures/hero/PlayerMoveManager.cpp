/*
 * Turns pointer or key input into a sideways step once per frame, adds the forward step, and then
 * publishes the node's net displacement. Drags and keys both end in SteerBy, which applies
 * obstacles, lane limits and the walk animation. The isPause and isBoss flags hold back only the
 * forward step, and the boss flag follows the run's events hooked at start. Displacement is
 * measured against lastPos, so a change of position made elsewhere between frames is reported too
 * unless lastPos is refreshed.
 */
#include "creatures/hero/PlayerMoveManager.h"

#include <algorithm>
#include <cmath>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/anim/Animator.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "framework/events/BusEvents.h"
#include "run/GameManager.h"
#include "run/pets/PetManager.h"

namespace Quarn::Creature::Enemy {

namespace {

// Lengthens the ray and is then taken off the hit point, so an obstacle just beyond the step
// counts too. A step of 0.05 casts 0.15, and a hit at 0.12 leaves the node only 0.02 further on.
constexpr float kObstacleGap = 0.1f;

// Compares enum values as a range, so every mode numbered from Sub1 to Main counts as a challenge.
// Reordering the enum changes the answer.
bool IsChallengeMode(Main::GameMode mode) {
    const auto value = static_cast<int>(mode);
    return value >= static_cast<int>(Main::GameMode::Sub1) &&
           value <= static_cast<int>(Main::GameMode::Main);
}

}  // namespace

float PlayerMoveManager::speedForward() const {
    Game::GameManager* manager = gameManager.Get();
    if (manager == nullptr) {
        return 0.0f;
    }
    Game::PlayerData& sheet = manager->m_PlayerData();
    return sheet.SpeedForward.Value() * sheet.SpeedForwardMulti.Value();
}

Engine::Animator* PlayerMoveManager::HeroAnimator() {
    if (!m_HeroAnimator) {
        m_HeroAnimator = GetSceneObject().GetComponentInChildren<Engine::Animator>();
    }
    return m_HeroAnimator.Get();
}

// The run must be set by now, since its three events are hooked only here.
void PlayerMoveManager::OnStart() {
    obstacleLayer = Engine::PhysicsLayers::GetMask({"Obstacle"});
    if (Game::GameManager* manager = gameManager.Get()) {
        manager->OnBigBossMeet.Add(this, &PlayerMoveManager::OnBossMeet);
        manager->OnBigBossDeath.Add(this, &PlayerMoveManager::OnBossDeath);
        manager->OnGameRestart.Add(this, &PlayerMoveManager::OnGameRestart);
    }
    subscriptions_.Add(
        Bus::Subscribe<Bus::Named<"TriggerNextArea">>(this, &PlayerMoveManager::PlayerSpeedUp));
    // Makes the first onMove report that frame's movement and not the distance from the origin.
    lastPos = GetTransform().Position();
}

void PlayerMoveManager::OnDestroy() {
    subscriptions_.Clear();
}

void PlayerMoveManager::OnUpdate() {
    // Leaves before onMove and lastPos are touched, so any movement made meanwhile is reported in
    // the first frame that has an animator.
    if (HeroAnimator() == nullptr) {
        return;
    }
    Engine::UiSystem* ui = Engine::UiSystem::For(GetWorld());
    if (ui != nullptr) {
        const Engine::Input& input = ui->GetInput();
        if (input.GetPointerHeld()) {
            const glm::vec2 at = input.PointerPosition();
            MoveObject(glm::vec3(at.x, at.y, 0.0f));
        } else if (input.TouchCount() == 0) {
            // Nothing is pressed: the anchor is dropped and the walk flags are cleared first,
            // because SteerByKeys may set them again in this same frame.
            MoveObject(std::nullopt);
            SetWalking(false, false);
            SetPetsWalking(false);
            SteerByKeys();
        } else {
            const Engine::PointerState& touch = input.GetTouch(0);
            if (touch.held && (touch.delta.x != 0.0f || touch.delta.y != 0.0f)) {
                MoveObject(glm::vec3(touch.position.x, touch.position.y, 0.0f));
            }
        }
    }
    if (!isPause && !isBoss) {
        MoveForward();
    }
    // Read after both steps, so listeners get sideways and forward movement in one event.
    const glm::vec3 position = GetTransform().Position();
    onMove.Invoke(position - lastPos);
    lastPos = position;
}

bool PlayerMoveManager::CanSteer() const {
    const Game::GameManager* manager = gameManager.Get();
    return manager == nullptr || !IsChallengeMode(manager->CurMode());
}

void PlayerMoveManager::MoveObject(std::optional<glm::vec3> input) {
    if (!input || GetWorld().GetTime().timeScale == 0.0f) {
        lastTouchPosX.reset();
        return;
    }
    const float x = input->x;
    if (!lastTouchPosX) {
        lastTouchPosX = x;
        return;
    }
    if (!CanSteer()) {
        return;
    }
    Engine::UiSystem* ui = Engine::UiSystem::For(GetWorld());
    const float screenWidth = ui != nullptr ? static_cast<float>(ui->ScreenSize().x) : 0.0f;
    // Avoids a division by zero, and moving the anchor along prevents a jump once the width is
    // known.
    if (screenWidth <= 0.0f) {
        lastTouchPosX = x;
        return;
    }
    // With a width of 1080, a lane from -0.5 to 0.5 and speed 1, a drag of 108 pixels gives 0.1 *
    // 1 * 2 = 0.2.
    const float delta =
        speedHorizontal * ((x - *lastTouchPosX) / screenWidth * (rightLimit - leftLimit) * 2.0f);
    SteerBy(delta);
    lastTouchPosX = x;
}

void PlayerMoveManager::SteerByKeys() {
    Engine::UiSystem* ui = Engine::UiSystem::For(GetWorld());
    if (ui == nullptr || !CanSteer()) {
        return;
    }
    const Engine::Time& time = GetWorld().GetTime();
    if (time.timeScale == 0.0f) {
        return;
    }
    const Engine::Input& input = ui->GetInput();
    const bool left = input.GetKey(Engine::Key::Left) || input.GetKey(Engine::Key::A);
    const bool right = input.GetKey(Engine::Key::Right) || input.GetKey(Engine::Key::D);
    // Left and right held together cancel out and steer nothing.
    const float direction = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    if (direction == 0.0f) {
        return;
    }
    // Scaled by the frame time so that speed does not depend on frame rate: with a lane 1 wide and
    // speed 1, a frame of 0.02 s moves the node 0.03.
    SteerBy(speedHorizontal * direction * keySteerSpeed * (rightLimit - leftLimit) *
            time.deltaTime);
}

void PlayerMoveManager::SteerBy(float delta) {
    Engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec3 direction(delta > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    Engine::RaycastHit hit;
    float x = position.x + delta;
    if (obstacleLayer != 0 &&
        Engine::PhysicsWorld::Of(GetWorld())
            .Raycast(position, direction, hit, std::abs(delta) + kObstacleGap, obstacleLayer)) {
        // A node already closer than the gap is pushed back: at x = 0, stepping right with a hit
        // at 0.05, it lands on -0.05.
        x = delta > 0.0f ? hit.point.x - kObstacleGap : hit.point.x + kObstacleGap;
    }
    // Clamped after the obstacle check, so the lane limits have the last word.
    x = std::clamp(x, leftLimit, rightLimit);
    transform.SetPosition(glm::vec3(x, position.y, position.z));
    SetWalking(delta<0.0f, delta> 0.0f);
    // A zero step clears the hero's walk flags but leaves the pets as they are; OnUpdate stops
    // them on release.
    if (delta != 0.0f) {
        SetPetsWalking(true);
    }
}

void PlayerMoveManager::SetPetsWalking(bool walking) {
    Game::GameManager* manager = gameManager.Get();
    if (Game::PetManager* pets = manager != nullptr ? manager->GetPetManager() : nullptr) {
        pets->SetPetMoving(walking);
    }
}

void PlayerMoveManager::SetWalking(bool left, bool right) {
    if (Engine::Animator* animator = HeroAnimator()) {
        animator->SetBool("WalkRight", right);
        animator->SetBool("WalkLeft", left);
    }
}

void PlayerMoveManager::MoveForward() {
    const Game::GameManager* manager = gameManager.Get();
    if (manager != nullptr && manager->CurMode() == Main::GameMode::Main) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    position.z += speedForward() * GetWorld().GetTime().deltaTime;
    transform.SetPosition(position);
}

void PlayerMoveManager::MoveBackward() {
    Engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    position.z -= speedForward() * GetWorld().GetTime().deltaTime;
    transform.SetPosition(position);
}

void PlayerMoveManager::ResetToInitPosition() {
    GetTransform().SetPosition(initPosition);
}

// Raises the sheet value before the multiplier applies: with SpeedForwardMulti at 2, each area
// adds 0.02 to the actual speed.
void PlayerMoveManager::PlayerSpeedUp(Event::EventArgs& /*args*/) {
    if (Game::GameManager* manager = gameManager.Get()) {
        Game::FloatStat& speed = manager->m_PlayerData().SpeedForward;
        speed = speed.Value() + nextAreaSpeedUp;
    }
}

void PlayerMoveManager::OnBossMeet(Game::BaseEnemy* enemy) {
    if (enemy == nullptr) {
        return;  // the zone's boss is already dead (or not made yet): nothing stands in the way
    }
    Game::GameManager* manager = gameManager.Get();
    if (manager != nullptr) {
        // A boss whose area is already in the beaten record does not stop the hero again.
        const std::vector<std::string>& beaten = *manager->GameData().BeatBossRecord();
        if (std::find(beaten.begin(), beaten.end(), enemy->AreaID) != beaten.end()) {
            return;
        }
    }
    isBoss = true;
}

void PlayerMoveManager::OnBossDeath(Game::BaseEnemy* /*enemy*/) {
    isBoss = false;
}

// Taking lastPos afresh keeps any repositioning done before this call out of the next onMove. The
// speed reset is for the gains PlayerSpeedUp wrote to the sheet.
void PlayerMoveManager::OnGameRestart() {
    isPause = false;
    isBoss = false;
    lastPos = GetTransform().Position();
    if (Game::GameManager* manager = gameManager.Get()) {
        manager->m_PlayerData().SpeedForward.Reset();
    }
}

}  // namespace Quarn::Creature::Enemy
