/*
 * A press starts a coroutine that clicks at once and then repeats on game time, checking once per
 * frame. Release and destruction both cancel it, and isPressed and the token tell it to stop.
 */
#include "framework/widgets/RepeatButton.h"

#include "engine/async/Awaitables.h"
#include "engine/core/World.h"

namespace Quarn::Extensions {

void RepeatButton::OnPointerClick(Engine::PointerEventData& /*data*/) {
    // The presses were raised while held; a release must not add one.
}

void RepeatButton::OnPointerDown(Engine::PointerEventData& data) {
    Button::OnPointerDown(data);
    isPressed = true;
    // A second press during a running routine must not start another, or the clicks would double.
    if (!IsRepeating()) {
        pressCancel_ = std::make_unique<Engine::CancellationSource>();
        pressCoroutine.emplace(
            PressRoutine(Engine::Ref<RepeatButton>(this), pressCancel_->Token()));
    }
}

void RepeatButton::OnPointerUp(Engine::PointerEventData& data) {
    Button::OnPointerUp(data);
    isPressed = false;
    // Cancelling here lets a quick new press start a fresh routine with its own first wait.
    StopRoutine();
}

void RepeatButton::OnDestroy() {
    StopRoutine();
    Button::OnDestroy();
}

void RepeatButton::StopRoutine() {
    if (pressCancel_ != nullptr) {
        pressCancel_->Cancel();
        pressCancel_.reset();
    }
    if (pressCoroutine) {
        pressCoroutine->Detach();  // it ends at its next wait, cancelled
        pressCoroutine.reset();
    }
}

Engine::Task<void> RepeatButton::PressRoutine(Engine::Ref<RepeatButton> self,
                                              Engine::CancellationToken token) {
    bool first = true;
    while (self && self->isPressed && !token.IsCancelled()) {
        const double now = self->GetWorld().GetTime().time;
        if (first) {
            first = false;
            // With the default waits, a press at 10.0 clicks then and next from 10.45.
            self->nextPressTime = now + self->firstWaitTime;
            self->Click();
        } else if (now >= self->nextPressTime) {
            // Counting from this frame rather than the missed due time avoids a burst after a slow
            // frame. It is set before Click, whose handlers may destroy the button.
            self->nextPressTime = now + self->repeatRate;
            self->Click();
        }
        auto wait = Engine::NextFrame(token).Quietly();
        if (!co_await wait) {
            co_return;
        }
    }
}

}  // namespace Quarn::Extensions
