// TutorialPanel: covers the lobby during a guided step, letting touches through only at the
// control the pointer shows.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Quarn::Tutorial {

/// On the panel's full-screen blocker: refuses the hit (so the touch reaches what lies below)
/// exactly inside the target image's rectangle.
class RaycastPassthroughFilter : public Engine::Component, public Engine::RaycastFilter {
public:
    Engine::Ref<Engine::Image> targetImage;

    void SetTarget(Engine::Image* image) { targetImage = image; }
    bool IsRaycastLocationValid(glm::vec2 screenPoint,
                                const Engine::PerspectiveCamera* camera) const override;
};

/// One reused panel of the hub. A step whose target is missing (never announced, or its object
/// gone) ends at once with a console error, so nothing stays blocked; the step stays recorded.
class TutorialPanel : public UI::UIPanel {
public:
    Engine::Ref<Engine::RectTransform> m_pointer;
    Engine::Ref<RaycastPassthroughFilter> m_filter;

    /// "GoldUpgrade" or "StartBtn" starts that step; any other key closes the panel. Called by
    /// the hub once the opening has started.
    void Setup(const std::string& key);
    void StartGoldUpgradeTutorial();
    void OnGoldUpgradeTutorialStep2(Event::EventArgs& args);
    void EndGoldUpgradeTutorial(Event::EventArgs& args);
    void StartStartBtnTutorial();
    void EndStartTutorial(Event::EventArgs& args);

    /// The image pointed at now (null between steps).
    Engine::Image* CurrentTarget() const;

    void OnDestroy() override;

protected:
    void OnOpenPanel() override;
    void AfterOpenPanel() override;
    void AfterClosePanel() override;

private:
    /// Points at the target of key; false (after the error line and the close) when missing.
    bool PointAt(const std::string& key, const char* missingError);
    /// Puts the pointer onto the middle of the target's rectangle.
    static void PlacePointer(Engine::RectTransform& pointer, Engine::Image& target);
    /// Closes now, or as soon as the opening under way has ended.
    void End();
    Engine::Task<void> PointAtUpgradeNextFrame();

    bool opening_ = false;
    bool closeWhenOpened_ = false;
    Event::SubscriptionList steps_;
};

}  // namespace Quarn::Tutorial
