// RivalAnimator: the rival companion's animator, whose fire pose sounds its aim and its fire.
#pragma once

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Creature::Enemy {
class BrotherMonsterController;
}  // namespace Quarn::Creature::Enemy

namespace Quarn::Content {

/// The name of the rival's one skill, which is also its fire pose.
inline constexpr const char* kRivalFireSkill = "Brother_Fire";

/// Gives the rival's body an animator that the rival's casts drive: the fire pose plays the
/// audio manager's aim sound when the marker appears and its fire sound when the fire drops
/// (the aimed fire plays no sound of its own), then goes back to idle.
void AddRivalAnimator(Engine::SceneObject& root, Creature::Enemy::BrotherMonsterController& rival);

}  // namespace Quarn::Content
