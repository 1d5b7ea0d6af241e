/*
 * Gives a body a two-state animator whose fire pose sounds the aim and then the shot. The state
 * machine is parsed once from inline JSON and shared by each body that asks for it, while the
 * sound handlers belong to the single animator. The function names in the JSON events must match
 * the names the handlers are registered under, or the pose stays silent.
 */
#include "content/run/enemies/RivalAnimator.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "creatures/enemy/controllers/BrotherMonsterController.h"
#include "creatures/enemy/controllers/NewMonsterAnimController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/anim/Animator.h"
#include "engine/render/anim/AnimatorControllerAsset.h"
#include "framework/audio/AudioManager.h"

namespace Quarn::Content {

namespace {

// The fire pose follows the aimed fire's cast: the marker shows after the 0.25 s turn, the
// fire drops one aim time (1 s) later.
std::shared_ptr<const Engine::AnimatorControllerAsset> RivalController() {
    static const auto asset = [] {
        const auto json = nlohmann::ordered_json::parse(R"({
            "defaultState": "Idle",
            "states": [
                {"name": "Idle", "length": 1.0, "loop": true},
                {"name": "Brother_Fire", "length": 1.5, "events": [
                    {"time": 0.25, "function": "PlayBroAimSound"},
                    {"time": 1.25, "function": "PlayBroFireSound"}]}
            ],
            "transitions": [{"from": "Brother_Fire", "to": "Idle", "exitTime": 1.0, "duration": 0}]
        })");
        std::string error;
        auto made = Engine::AnimatorControllerAsset::FromJson(json, error);
        // The null is kept in the static like a good asset, so a bad JSON is logged once and later
        // calls hand back the same null.
        if (made == nullptr) {
            Engine::Log::Error("[Content] the rival's animator is malformed: {}", error);
        }
        return made;
    }();
    return asset;
}

// Takes a pointer to the play method so that both events share one existence check; without an
// audio manager the event passes silently.
void Sound(void (Audio::AudioManager::*play)()) {
    if (Audio::AudioManager::IsExist()) {
        (Audio::AudioManager::Instance()->*play)();
    }
}

}  // namespace

void AddRivalAnimator(Engine::SceneObject& root, Creature::Enemy::BrotherMonsterController& rival) {
    auto& animator = root.AddComponent<Engine::Animator>();
    animator.SetController(RivalController());
    animator.AddEventHandler("PlayBroAimSound", [](const Engine::AnimationEvent&) {
        Sound(&Audio::AudioManager::PlayBroAimSound);
    });
    animator.AddEventHandler("PlayBroFireSound", [](const Engine::AnimationEvent&) {
        Sound(&Audio::AudioManager::PlayBroFireSound);
    });
    auto& binder = root.AddComponent<Creature::Enemy::NewMonsterAnimController>();
    binder.animator = &animator;
    binder.idleState = "Idle";
    rival.newAnimController = &binder;
}

}  // namespace Quarn::Content
