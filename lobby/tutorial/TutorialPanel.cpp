// TutorialPanel: covers the lobby during a guided step, letting touches through only at the
// control the pointer shows.
#include "lobby/tutorial/TutorialPanel.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/events/BusEvents.h"
#include "lobby/tutorial/TutorialManager.h"

namespace Quarn::Tutorial {

// Guides one step at a time over a blocker that takes every touch except those on the target.
// Setup picks the step, PointAt fetches the control from TutorialManager and gives it to both the
// pointer and this filter, and bus events move the step on or end it. End closes the panel, and
// closing or destruction calls StepEnded, without which the manager would hold back all later
// steps. steps_ contains only the subscriptions of the current stage.
bool RaycastPassthroughFilter::IsRaycastLocationValid(glm::vec2 screenPoint,
                                                      const Engine::PerspectiveCamera*) const {
    const Engine::Image* target = targetImage.Get();
    // True keeps the hit on the blocker, so the whole screen is covered while there is no usable
    // target.
    if (target == nullptr) {
        return true;
    }
    const auto* rect = target->GetSceneObject().GetComponent<Engine::RectTransform>();
    const Engine::UiSystem* ui = Engine::UiSystem::For(GetWorld());
    if (rect == nullptr || ui == nullptr) {
        return true;
    }
    const std::optional<glm::vec2> local = ui->ScreenToLocal(*rect, screenPoint);
    // For a rectangle from (-50, -20) to (50, 20), the local point (10, 5) is let through and (60,
    // 5) is blocked. A point that cannot be converted is blocked too.
    return !(local && rect->GetRect().Contains(*local));
}

Engine::Image* TutorialPanel::CurrentTarget() const {
    const RaycastPassthroughFilter* filter = m_filter.Get();
    return filter != nullptr ? filter->targetImage.Get() : nullptr;
}

// The panel is reused, so a close request left from an earlier opening must not carry over.
void TutorialPanel::OnOpenPanel() {
    opening_ = true;
    closeWhenOpened_ = false;
}

// Carries out a close that End put off because the opening was still under way.
void TutorialPanel::AfterOpenPanel() {
    opening_ = false;
    if (closeWhenOpened_) {
        closeWhenOpened_ = false;
        ClosePanel();
    }
}

void TutorialPanel::OnDestroy() {
    UIPanel::OnDestroy();
    steps_.Clear();
    // A panel destroyed without closing must free the manager as well; the check covers a manager
    // that is already gone.
    if (TutorialManager::IsExist()) {
        TutorialManager::Instance()->StepEnded();
    }
}

void TutorialPanel::AfterClosePanel() {
    if (TutorialManager::IsExist()) {
        TutorialManager::Instance()->StepEnded();
    }
    steps_.Clear();
    if (RaycastPassthroughFilter* filter = m_filter.Get()) {
        // Clears the old target, so the next opening blocks everything until PointAt names a new
        // one.
        filter->SetTarget(nullptr);
    }
}

void TutorialPanel::End() {
    // Dropped first, so no later event can advance a step that is ending, even if the close itself
    // has to wait.
    steps_.Clear();
    if (opening_) {
        closeWhenOpened_ = true;
    } else {
        ClosePanel();
    }
}

void TutorialPanel::Setup(const std::string& key) {
    steps_.Clear();
    if (key == TutorialManager::kGoldUpgrade) {
        StartGoldUpgradeTutorial();
    } else if (key == TutorialManager::kStartBtn) {
        StartStartBtnTutorial();
    } else {
        End();
    }
}

void TutorialPanel::PlacePointer(Engine::RectTransform& pointer, Engine::Image& target) {
    auto* at = target.GetSceneObject().GetComponent<Engine::RectTransform>();
    Engine::RectTransform* parent = pointer.ParentRect();
    if (at == nullptr || parent == nullptr) {
        // Without a rectangle on either side there is no layout to measure, so the plain transform
        // position is copied.
        pointer.GetSceneObject().GetTransform().SetPosition(
            target.GetSceneObject().GetTransform().Position());
        return;
    }
    // A control's place is its laid-out rectangle: the pointer goes onto its middle, whatever
    // its pivot.
    if (&parent->Root() != &at->Root()) {
        // Coordinates under different roots cannot be compared, so here the target's position is
        // used and not its middle.
        pointer.SetPosition(at->Position());
        return;
    }
    const glm::vec2 inParent = parent->RootToLocal(at->LocalToRoot(at->GetRect().center()));
    // Moves by the difference, which leaves the pointer's anchors out of the sum: with the middle
    // at (120, 40), the pointer at (100, 0) and an anchored position of (10, -5), the result is
    // (30, 35).
    pointer.SetAnchoredPosition(pointer.AnchoredPosition() + (inParent - pointer.LocalPosition()));
}

bool TutorialPanel::PointAt(const std::string& key, const char* missingError) {
    Engine::Image* target =
        TutorialManager::IsExist() ? TutorialManager::Instance()->GetTarget(key) : nullptr;
    if (target == nullptr) {
        Engine::Log::Error("{}", missingError);
        End();
        return false;
    }
    if (Engine::RectTransform* pointer = m_pointer.Get()) {
        PlacePointer(*pointer, *target);
    }
    if (RaycastPassthroughFilter* filter = m_filter.Get()) {
        filter->SetTarget(target);
    }
    return true;
}

void TutorialPanel::StartGoldUpgradeTutorial() {
    // Subscribes only when the target was found; otherwise PointAt has already ended the step, and
    // a new subscription would outlast it.
    if (PointAt("Enhance", "❌ 找不到指定的教學目標：Enhance")) {
        steps_.Add(Bus::Subscribe<Bus::OnEnhanceGoldOpen>(
            this, &TutorialPanel::OnGoldUpgradeTutorialStep2));
    }
}

// Swaps the wait for the page to open for a wait for the upgrade itself. Until the next frame the
// filter still lets touches through at the first target.
void TutorialPanel::OnGoldUpgradeTutorialStep2(Event::EventArgs&) {
    steps_.Clear();
    steps_.Add(Bus::Subscribe<Bus::EnhanceGold>(this, &TutorialPanel::EndGoldUpgradeTutorial));
    PointAtUpgradeNextFrame().Detach();
}

Engine::Task<void> TutorialPanel::PointAtUpgradeNextFrame() {
    // The gold page lays its button out first.
    co_await Engine::NextFrame();
    // The result needs no check: on a missing button PointAt calls End, which also drops the
    // EnhanceGold subscription.
    PointAt("GoldUpgradeBtn", "❌ GoldUpgradeBtn 不存在");
}

void TutorialPanel::EndGoldUpgradeTutorial(Event::EventArgs&) {
    End();
}

void TutorialPanel::StartStartBtnTutorial() {
    if (PointAt("Start", "❌ 找不到指定的教學目標：Start")) {
        // Leaving the lobby is what completes this step, so it has a single stage.
        steps_.Add(Bus::Subscribe<Bus::OnLeaveLobby>(this, &TutorialPanel::EndStartTutorial));
    }
}

void TutorialPanel::EndStartTutorial(Event::EventArgs&) {
    End();
}

}  // namespace Quarn::Tutorial
