// Engine::AdCountdownView: draws the countdown advertisement presenter over everything.
#include "engine/ui/ads/AdCountdownView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/services/CountdownAdPresenter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"

namespace Engine {

namespace {

constexpr Color kBackdrop = Color::FromBytes(12, 12, 16, 240);
constexpr Color kButtonColor = Color::FromBytes(70, 70, 80);
constexpr Color kAcceptColor = Color::FromBytes(40, 120, 220);
constexpr Color kLabelColor = Color::White();
constexpr Color kDimLabelColor = Color::FromBytes(190, 190, 200);

// The consent notice of the stand-in; a real consent platform brings its own wording.
constexpr const char* kConsentNotice =
    "This game shows advertisements. Our advertising partners may use data from this device "
    "to choose and measure them.";

RectTransform& AddRect(SceneObject& parent, const std::string& name) {
    SceneObject& object = parent.GetWorld().CreateObject(name, &parent);
    return object.AddComponent<RectTransform>();
}

// A full-screen panel that catches every pointer behind it.
SceneObject& AddBackdrop(SceneObject& parent, const std::string& name) {
    RectTransform& rect = AddRect(parent, name);
    rect.StretchToParent();
    auto& image = rect.GetSceneObject().AddComponent<Image>();
    image.SetColor(kBackdrop);
    image.raycastTarget = true;
    return rect.GetSceneObject();
}

// A label centred at a position (canvas units from the parent's centre).
Text& AddLabel(SceneObject& parent, const std::string& name, const std::string& text,
               glm::vec2 center, glm::vec2 size, float fontSize, const Color& color) {
    RectTransform& rect = AddRect(parent, name);
    rect.SetAnchoredPosition(center);
    rect.SetSizeDelta(size);
    auto& label = rect.GetSceneObject().AddComponent<Text>();
    label.SetRichText(false);  // network names and notices are shown as written
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(color);
    label.raycastTarget = false;
    return label;
}

Button& AddButton(SceneObject& parent, const std::string& name, const std::string& caption,
                  const Color& color, float fontSize) {
    RectTransform& rect = AddRect(parent, name);
    auto& image = rect.GetSceneObject().AddComponent<Image>();
    image.SetColor(color);
    auto& button = rect.GetSceneObject().AddComponent<Button>();
    Text& label =
        AddLabel(rect.GetSceneObject(), "Label", caption, {0, 0}, {0, 0}, fontSize, kLabelColor);
    label.Rect().StretchToParent();
    return button;
}

}  // namespace

AdCountdownView::AdCountdownView(CountdownAdPresenter& presenter) : presenter_(presenter) {
    Build();
}

void AdCountdownView::Build() {
    SceneObject& host = GetSceneObject();
    overlay_ = &host.GetWorld().CreateObject("AdOverlay", &host);
    auto& canvas = overlay_->AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = kSortingOrder;
    canvas.overrideSorting = true;  // stays on top even if the host ends up under a canvas

    adPanel_ = &AddBackdrop(*overlay_, "AdPanel");
    AddLabel(*adPanel_, "Title", "Advertisement", {0, 620}, {1000, 120}, 72, kLabelColor);
    networkText_ = &AddLabel(*adPanel_, "Network", "", {0, 500}, {1000, 80}, 40, kDimLabelColor);
    secondsText_ = &AddLabel(*adPanel_, "Seconds", "", {0, 0}, {600, 300}, 200, kLabelColor);
    closeButton_ = &AddButton(*adPanel_, "Close", "X", kButtonColor, 64);
    RectTransform& close = *closeButton_->GetSceneObject().GetComponent<RectTransform>();
    close.SetAnchors({1, 1}, {1, 1});
    close.SetPivot({1, 1});
    close.SetAnchoredPosition({-40, -40});
    close.SetSizeDelta({140, 140});
    closeButton_->onClick.Add([this] { presenter_.CloseEarly(); });
    adPanel_->SetActive(false);

    // Above the advertisement panel: a form that waits blocks the screen until answered.
    consentPanel_ = &AddBackdrop(*overlay_, "ConsentPanel");
    AddLabel(*consentPanel_, "Notice", kConsentNotice, {0, 200}, {900, 500}, 44, kLabelColor);
    acceptButton_ = &AddButton(*consentPanel_, "Accept", "Accept", kAcceptColor, 52);
    RectTransform& accept = *acceptButton_->GetSceneObject().GetComponent<RectTransform>();
    accept.SetAnchoredPosition({0, -250});
    accept.SetSizeDelta({420, 140});
    acceptButton_->onClick.Add([this] { presenter_.AnswerConsentForm(); });
    consentPanel_->SetActive(false);
}

bool AdCountdownView::AdPanelShowing() const {
    return adPanel_->ActiveInHierarchy();
}

bool AdCountdownView::ConsentPanelShowing() const {
    return consentPanel_->ActiveInHierarchy();
}

void AdCountdownView::OnEnable() {
    presenter_.SetViewAttached(true);
    Refresh();
}

void AdCountdownView::OnUpdate() {
    // Real time: the advertisement runs out while the game is paused.
    presenter_.Update(GetWorld().GetTime().unscaledDeltaTime);
    Refresh();
}

void AdCountdownView::OnLateUpdate() {
    // Presentations started by tasks or the main-thread queue show in the same frame.
    Refresh();
}

void AdCountdownView::OnDisable() {
    presenter_.SetViewAttached(false);
    adPanel_->SetActive(false);
    consentPanel_->SetActive(false);
}

void AdCountdownView::OnDestroy() {
    // Nothing will count the advertisement down any more: end it rather than leave its
    // caller waiting for an outcome for ever.
    presenter_.CloseEarly();
}

void AdCountdownView::Refresh() {
    const auto& current = presenter_.Current();
    if (current) {
        networkText_->SetText(current->ad.network);
        const int seconds = static_cast<int>(std::ceil(current->secondsLeft));
        if (seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            secondsText_->SetText(std::to_string(seconds));
        }
    } else {
        shownSeconds_ = -1;
    }
    if (adPanel_->ActiveSelf() != current.has_value()) {
        adPanel_->SetActive(current.has_value());
    }
    const bool consent = presenter_.ConsentFormShowing();
    if (consentPanel_->ActiveSelf() != consent) {
        consentPanel_->SetActive(consent);
    }
}

}  // namespace Engine
