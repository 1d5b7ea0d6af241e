// EnemyProcessSteps: the steps that the enemy skill processes share.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace Engine {
class AudioClip;
class ObjectTemplate;
class SceneObject;
}  // namespace Engine

namespace Quarn::Creature {
class Creature;
}  // namespace Quarn::Creature

namespace Quarn::Game::EnemySteps {

// The hero a step reads is the hero of the run the casting creature fights in.

/// The hero's position: the run's hero node, else the hero creature; the origin without a run.
glm::vec3 HeroPosition(const Creature::Creature& caster);
/// Whether there is a hero to aim at.
bool HasHero(const Creature::Creature& caster);

/// An enemy already behind the hero (its z below the hero's) casts nothing; equal z is not
/// behind.
bool IsBehindHero(const Creature::Creature& creature);

/// A process time at the creature's action speed: time / action coefficient.
float ActionDelay(float seconds, const Creature::Creature& creature);

/// Whether the creature still exists and is active and enabled. A dead enemy goes back to its
/// pool deactivated rather than destroyed, so this is what stops a cast whose enemy died.
bool IsAlive(const Engine::Ref<Creature::Creature>& creature);

/// Whether the creature is an enemy with a projectile shoot origin.
bool HasShootOrigin(const Creature::Creature& creature);
/// The enemy's projectile shoot origin when it has one, else the creature's position.
glm::vec3 ShootOrigin(const Creature::Creature& creature);

/// The vector divided by its length, or zero for a length of 0.00001 or less.
glm::vec3 NormalizeOrZero(const glm::vec3& v);

/// Where a cast puts what it makes: the node holding the creature while the creature is in
/// play, else (it died and its pool parked it inactive) the run's cast-object node, so that a
/// cast running on after its caster's death still makes live objects.
Engine::SceneObject* CastParent(const Creature::Creature& creature);

/// Makes a projectile template under the cast's parent (CastParent), at position; null when
/// the template is unset or fails to build.
Engine::SceneObject* CreateProjectileObject(const Engine::ObjectTemplate& projectile,
                                            Creature::Creature& creature,
                                            const glm::vec3& position);

/// The hero creature's own position (the origin without a hero); the hero node's position
/// and this are the same point in play.
glm::vec3 HeroCreaturePosition(const Creature::Creature& caster);

/// A share of the hero's current health added to every projectile of a cast: health x share in
/// 32-bit float, rounded half to even; 0 without a hero.
std::int64_t HealthShareExtra(const Creature::Creature& caster, float share);

/// A ground warning: the template laid flat at (x, 0.1, z) under the run's cast-object node.
/// Not recorded; it removes itself. Null when unset.
Engine::SceneObject* GroundHint(const Engine::ObjectTemplate& hint, Creature::Creature& creature,
                                float x, float z);

/// The clip of a process's shot-sound key, loaded by the audio of the world the audio manager
/// plays in. Clips live only as long as the audio that loaded them, so the shared process
/// assets keep the key and each shot looks its clip up anew. Null for an empty key, without the
/// start scene's audio manager (nothing would hear it) or when the key has no file (logged once).
std::shared_ptr<Engine::AudioClip> ShotClip(const std::string& key);

/// A process's shot sound through the audio manager, at most once per 0.1 s per clip: extra
/// pitch 0 on the game-clock source, any other on the pitch source. Nothing without a clip.
void PlayShotSound(const std::string& key, float volume, float extraPitch);

}  // namespace Quarn::Game::EnemySteps
