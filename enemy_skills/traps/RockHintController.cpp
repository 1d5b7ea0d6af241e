/*
 * Fades four shapes in, one after another, from a coroutine that OnStart launches and does not
 * await. StartShow makes every part transparent, then starts one tween per part with a wait of
 * fadeTime between them. It is static and holds the component through a Ref, so the sequence
 * simply ends if the hint goes away during a wait.
 */
#include "enemy_skills/traps/RockHintController.h"

#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ShapeRenderer.h"

namespace Quarn::Game {

namespace {

void FadeIn(const Engine::Ref<Engine::ShapeRenderer>& part, float seconds) {
    Engine::ShapeRenderer* shown = part.Get();
    if (shown == nullptr) {
        return;
    }
    Engine::Tweens::Fade([shown] { return shown->color.a; },
                         [shown](float alpha) { RockHintController::SetAlpha(shown, alpha); }, 1.0f,
                         seconds, &shown->GetSceneObject());
}

}  // namespace

void RockHintController::OnStart() {
    StartShow(Engine::Ref<RockHintController>(this)).Detach();
}

void RockHintController::SetAlpha(Engine::ShapeRenderer* part, float alpha) {
    if (part != nullptr) {
        part->color.a = alpha;
    }
}

void RockHintController::ResetStatus() {
    for (Engine::ShapeRenderer* part : {arrow1.Get(), arrow2.Get(), arrow3.Get(), rockIcon.Get()}) {
        SetAlpha(part, 0.0f);
    }
}

Engine::Task<void> RockHintController::StartShow(Engine::Ref<RockHintController> hint) {
    if (!hint) {
        co_return;
    }
    hint->ResetStatus();
    // Copied along with the part references, so later changes to these fields do not alter a
    // running sequence. A missing part still takes up its turn.
    const float fade = hint->fadeTime;
    const Engine::Ref<Engine::ShapeRenderer> order[] = {hint->rockIcon, hint->arrow3, hint->arrow2,
                                                        hint->arrow1};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        FadeIn(order[i], fade);
        // At 0.2 the fades start at about 0, 0.2, 0.4 and 0.6 seconds.
        if (i + 1 == std::size(order)) {
            break;
        }
        co_await Engine::Delay(fade);
        if (!hint) {
            co_return;
        }
    }
}

}  // namespace Quarn::Game
