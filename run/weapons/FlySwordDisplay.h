// The flying sword's displays: the cooldown fill on the blade, the charge effects and the
// vertical bounds of a weapon's cooldown shader.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace Engine {
class FxRenderer;
class ParticleSystem;
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

class FlySword;

/// Writes the cooldown progress ("_Progress", 1 - remaining / full) into the blade's own
/// material, between the blade's lower and upper bound ("_YMin", "_YMax").
class FlySwordCDShower : public Engine::Component {
public:
    Engine::Ref<FlySword> handler;
    Engine::Ref<Engine::FxRenderer> swordRenderer;

    /// The fill for that remaining and full cooldown. A cooldown of unknown or no length (a
    /// resumed run's restored cooldown, a zero cooldown) has no ratio: it shows as just begun
    /// while time remains and as full once none does.
    static float Progress(float current, float full);

    void OnStart() override;
    void OnDestroy() override;
    void OnCoolDownUpdate(float current, float full);

private:
    bool hooked_ = false;
};

/// Colours the charge particles by the sword's state (cooling or ready) and shows the thunder
/// glow exactly while the flight carries thunder; with visual effects off the glow is left
/// alone.
class FlySwordChargeFXController : public Engine::Component {
public:
    Engine::Ref<FlySword> flySword;
    Engine::Ref<Engine::SceneObject> FXObj;
    Engine::Ref<Engine::ParticleSystem> ps;
    Engine::Color cdColor1{0.4f, 0.4f, 0.5f, 1.0f};
    Engine::Color cdColor2{0.2f, 0.2f, 0.3f, 1.0f};
    Engine::Color readyColor1{0.5f, 0.9f, 1.0f, 1.0f};
    Engine::Color readyColor2{1.0f, 1.0f, 1.0f, 1.0f};

    void OnStart() override;
    void OnDestroy() override;
    void OnCoolDownStart();
    void OnCoolDownFinish();
    void OnDecideThunder(bool isThunder);

private:
    bool hooked_ = false;
};

/// Sets a weapon material's vertical bounds from the renderer on its object.
class CooldownEffect : public Engine::Component {
public:
    Engine::Ref<Engine::FxRenderer> weaponRenderer;

    void OnStart() override;
};

/// Writes "_YMin" and "_YMax" of the renderer's local bounds into its own material.
void SetVerticalBounds(Engine::FxRenderer& renderer);

}  // namespace Quarn::Game
