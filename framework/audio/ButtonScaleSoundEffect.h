// ButtonScaleSoundEffect: a button's press animation and click sound.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/async/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class RectTransform;
class Selectable;
}  // namespace Engine

namespace Quarn::Main {

/// Which interface sound a button makes on release.
enum class SoundType : std::int32_t {
    click = 0,
    close = 1,
    select = 2,
    money = 3,
    harvestClose = 4
};

/// Gives a button a press animation (it shrinks while held, on the real clock so it also moves
/// while the game is paused) and a click sound on release through the audio manager's
/// real-clock path. A press that turns into a drag (a list being scrolled) plays no sound.
///
/// Add it to the button's object before the button itself: the pointer's press and release go
/// to the first component of the object that takes them, and the button still gets its click.
class ButtonScaleSoundEffect : public Engine::Component,
                               public Engine::PointerDownHandler,
                               public Engine::PointerUpHandler,
                               public Engine::DragHandler {
public:
    bool useScale = true;
    float scaleDownSize = 0.9f;
    /// Seconds of the shrink and of the way back.
    float scaleDuration = 0.1f;
    bool useSound = true;
    SoundType soundType = SoundType::click;
    /// The target's scale when the component started.
    glm::vec3 originalScale{1.0f};
    /// The button's control (taken at start).
    Engine::Ref<Engine::Selectable> button;
    /// Set while the current press is a drag.
    bool isDragging = false;
    /// The rectangle to scale; the component's own object when not set.
    Engine::Ref<Engine::RectTransform> targetTrans;

    /// Takes the object's control, turns its own tint off and remembers the target's scale
    /// (at start, so that the control added after it and an authored target are there).
    void OnStart() override;
    /// Kills a running scale tween.
    void OnDestroy() override;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData&) override {}
    void OnEndDrag(Engine::PointerEventData&) override {}

private:
    bool Usable() const;
    void ScaleTo(const glm::vec3& scale);
    void PlaySound() const;

    Engine::Tween m_tween;
    bool hasButton_ = false;
};

}  // namespace Quarn::Main
