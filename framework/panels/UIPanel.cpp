// UIPanel: the base of every full-screen or pop-up panel (fade in and out, input blocking).
#include "framework/panels/UIPanel.h"

#include <algorithm>
#include <glm/vec3.hpp>

#include "engine/async/Awaitables.h"
#include "engine/async/EndCancelled.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Quarn::UI {

// The coroutines below are the panel's own: they end at their wait when it is destroyed, so
// code after a co_await always finds it alive. After a cancelled (quiet) wait it is dying, and
// isDestroy says whether OnDestroy has already wound the opening or closing up.

bool UIPanel::IsOpen() const {
    return GetSceneObject().ActiveInHierarchy();
}

Engine::CanvasGroup* UIPanel::GetCanvasGroup() {
    if (isDestroy) {
        return nullptr;
    }
    if (Engine::CanvasGroup* cached = m_canvasGroup.Get()) {
        return cached;
    }
    Engine::CanvasGroup* group = GetSceneObject().GetComponent<Engine::CanvasGroup>();
    if (group == nullptr) {
        group = &GetSceneObject().AddComponent<Engine::CanvasGroup>();
    }
    m_canvasGroup = group;
    return group;
}

bool UIPanel::Gone() const {
    return isDestroy;
}

Engine::Task<void> UIPanel::OpenPanel() {
    const Engine::CancellationToken token = DestroyToken();
    const bool scaling = scaleOpen && scaleRoot;
    if (scaleOpen && !scaleRoot) {
        Engine::Log::Error("UIPanel {}: scaleOpen is set without a scaleRoot; opening unscaled",
                           GetSceneObject().Name());
    }

    if (isFirstOpen || !IsOpen()) {
        if (Engine::CanvasGroup* group = GetCanvasGroup()) {
            group->SetAlpha(0.0f);
            // A canvas group starts interactable; a panel takes input only once it is open.
            group->interactable = false;
        }
    }
    if (scaling) {
        scaleRoot->GetTransform().SetLocalScale(glm::vec3(scaleStartSize));
    }
    if (isFirstOpen) {
        // A freshly made panel gets one frame to lay itself out before it shows.
        auto firstFrame = Engine::NextFrame(token).Quietly();
        if (!co_await firstFrame) {
            co_await Engine::EndCancelled();  // destroyed before it showed
            co_return;
        }
        isFirstOpen = false;
    }

    GetSceneObject().SetActive(true);
    if (Engine::CanvasGroup* group = GetCanvasGroup()) {
        group->blocksRaycasts = true;
    }
    OnOpenPanel();

    if (scaling) {
        // A tween still running from an earlier opening is left to finish on its own.
        m_tween = Engine::Tweens::Scale(scaleRoot->GetTransform(), 1.0f, scaleTime)
                      .SetEase(scaleType)
                      .SetUnscaled();
    }

    auto fade = FadeCanvasGroup(1.0f, token);
    auto fadeIn = fade.Quietly();
    if (!co_await fadeIn) {
        co_await Engine::EndCancelled();  // destroyed while fading in: the opening never ends
        co_return;
    }

    if (scaleOpen && !token.IsCancelled()) {
        ++pendingOpenEnds_;
        auto rest = Engine::Delay(std::max(0.0f, scaleTime - fadeDuration),
                                  Engine::TimeMode::Unscaled, token)
                        .Quietly();
        const bool cancelled = !co_await rest;
        if (isDestroy) {
            co_return;  // the destruction has ended this opening
        }
        --pendingOpenEnds_;
        if (cancelled) {
            Engine::Log::Warning("⚠️ OpenPanel 動畫取消");
        }
    }

    if (!token.IsCancelled()) {
        if (Engine::CanvasGroup* group = GetCanvasGroup()) {
            group->interactable = true;
        }
    }
    AfterOpenPanel();
}

void UIPanel::ClosePanel() {
    RunClose().Detach();
}

Engine::Task<void> UIPanel::RunClose() {
    const Engine::CancellationToken token = DestroyToken();
    if (Engine::CanvasGroup* group = GetCanvasGroup()) {
        group->interactable = false;
    }
    OnClosePanel();

    ++pendingCloses_;
    // Destroyed while fading out, the fade gives false: nothing is left to hide, and the
    // destruction ends the close.
    auto fade = FadeCanvasGroup(0.0f, token);
    auto fadeOut = fade.Quietly();
    co_await fadeOut;
    if (isDestroy) {
        co_return;  // the destruction has run AfterClosePanel
    }
    --pendingCloses_;

    if (!isDestroy && !token.IsCancelled()) {
        if (Engine::CanvasGroup* group = GetCanvasGroup()) {
            group->blocksRaycasts = false;
        }
        GetSceneObject().SetActive(false);
    }
    AfterClosePanel();
}

Engine::Task<bool> UIPanel::FadeCanvasGroup(float endAlpha, Engine::CancellationToken token) {
    Engine::Ref<Engine::CanvasGroup> group(GetCanvasGroup());
    if (!group) {
        co_return true;
    }
    const Engine::Time& time = GetWorld().GetTime();
    const float duration = fadeDuration;
    const float startAlpha = group->Alpha();
    const double start = time.realtimeSinceStartup;
    const double end = start + duration;

    while (time.realtimeSinceStartup < end) {
        if (!group || token.IsCancelled() || Gone()) {
            co_return true;  // the alpha stays where it is
        }
        const float progress = std::clamp(
            static_cast<float>((time.realtimeSinceStartup - start) / duration), 0.0f, 1.0f);
        group->SetAlpha(startAlpha + progress * (endAlpha - startAlpha));
        auto nextFrame = Engine::NextFrame(token).Quietly();
        if (!co_await nextFrame) {
            co_return false;
        }
    }
    if (group && !token.IsCancelled() && !Gone()) {
        group->SetAlpha(endAlpha);
    }
    co_return true;
}

void UIPanel::OnDestroy() {
    isDestroy = true;
    m_tween.Kill(false);
    m_tween = {};
    // The component dies with its object, so the openings and closes still under way end
    // here, openings first since a close's end is always the last word.
    for (; pendingOpenEnds_ > 0; --pendingOpenEnds_) {
        Engine::Log::Warning("⚠️ OpenPanel 動畫取消");
        AfterOpenPanel();
    }
    for (; pendingCloses_ > 0; --pendingCloses_) {
        AfterClosePanel();
    }
}

}  // namespace Quarn::UI
