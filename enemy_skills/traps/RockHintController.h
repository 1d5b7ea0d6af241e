// RockHintController: the arrow hint on the ground that announces a rolling rock.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class ShapeRenderer;
}  // namespace Engine

namespace Quarn::Game {

/// Shows itself when it is made: the rock icon first, then the arrows from the third to the
/// first, each fading in over fadeTime of game time after the one before.
class RockHintController : public Engine::Component {
public:
    void OnStart() override;

    /// The fades, one after the other.
    static Engine::Task<void> StartShow(Engine::Ref<RockHintController> hint);
    /// Every part transparent.
    void ResetStatus();
    /// Keeps the part's colour and sets its alpha.
    static void SetAlpha(Engine::ShapeRenderer* part, float alpha);

    Engine::Ref<Engine::ShapeRenderer> arrow1;
    Engine::Ref<Engine::ShapeRenderer> arrow2;
    Engine::Ref<Engine::ShapeRenderer> arrow3;
    Engine::Ref<Engine::ShapeRenderer> rockIcon;
    float fadeTime = 0.2f;
};

}  // namespace Quarn::Game
