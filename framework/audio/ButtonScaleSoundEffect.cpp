/*
 * Animates a button's press and asks the audio manager for its release sound. OnStart takes the
 * control and stores the resting scale, which the later scalings start from. A press shrinks the
 * target, a release restores it and plays the sound, and a drag in between cancels both release
 * effects through isDragging.
 */
#include "framework/audio/ButtonScaleSoundEffect.h"

#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/audio/AudioManager.h"

namespace Quarn::Main {

void ButtonScaleSoundEffect::OnStart() {
    Engine::Selectable* control = GetSceneObject().GetComponent<Engine::Selectable>();
    if (control == nullptr) {
        // hasButton_ stays false here, so Usable refuses every later press and drag.
        Engine::Log::Error("no button component！");
        return;
    }
    hasButton_ = true;
    button = control;
    // The press animation replaces the control's own tint.
    control->pressedColor = control->normalColor;
    control->disabledColor = control->normalColor;
    Engine::Transform& target =
        targetTrans ? targetTrans.Get()->GetTransform() : GetSceneObject().GetTransform();
    // Both directions are computed from this stored scale, so presses do not add up: at 0.9 a
    // second press goes to 0.9 again, not 0.81.
    originalScale = target.LocalScale();
}

void ButtonScaleSoundEffect::OnDestroy() {
    m_tween.Kill();
}

bool ButtonScaleSoundEffect::Usable() const {
    // The control is held by Ref and may be destroyed after the start, so it is checked on each
    // use.
    const Engine::Selectable* control = button.Get();
    return hasButton_ && control != nullptr && control->IsActiveAndEnabled() &&
           control->IsInteractable();
}

void ButtonScaleSoundEffect::ScaleTo(const glm::vec3& scale) {
    // A quick release can come before the shrink has finished; without this, two tweens would
    // write the same scale.
    m_tween.Kill();
    Engine::Transform& target =
        targetTrans ? targetTrans.Get()->GetTransform() : GetSceneObject().GetTransform();
    m_tween = Engine::Tweens::Scale(target, scale, scaleDuration)
                  .SetEase(Engine::Ease::OutQuad)
                  .SetUnscaled();
}

void ButtonScaleSoundEffect::OnPointerDown(Engine::PointerEventData&) {
    if (!Usable()) {
        return;
    }
    // Clears a flag left by an earlier drag, which would otherwise swallow the release of this
    // press.
    isDragging = false;
    if (useScale) {
        ScaleTo(originalScale * scaleDownSize);
    }
}

void ButtonScaleSoundEffect::OnBeginDrag(Engine::PointerEventData&) {
    if (Usable()) {
        isDragging = true;
    }
}

void ButtonScaleSoundEffect::OnPointerUp(Engine::PointerEventData&) {
    // Checked before Usable, so the flag is cleared even if the control was disabled during the
    // drag.
    if (isDragging) {
        // A drag keeps the pressed scale until the next press and release.
        isDragging = false;
        return;
    }
    if (!Usable()) {
        return;
    }
    if (useScale) {
        ScaleTo(originalScale);
    }
    if (useSound) {
        PlaySound();
    }
}

void ButtonScaleSoundEffect::PlaySound() const {
    // Found, never created: a button in a scene without the start scene's manager is silent.
    Audio::AudioManager* audio = Framework::BaseMonoSingleton<Audio::AudioManager>::Instance();
    if (audio == nullptr) {
        return;
    }
    switch (soundType) {
        case SoundType::click:
            audio->PlayBtnClickSound();
            break;
        case SoundType::close:
            audio->PlayBtnCloseSound();
            break;
        case SoundType::select:
            audio->PlayBtnSelectSound();
            break;
        case SoundType::money:
            audio->PlayBtnMoneySound();
            break;
        // Deliberately has its own empty case: this type animates without a sound.
        case SoundType::harvestClose:
            break;
    }
}

}  // namespace Quarn::Main
