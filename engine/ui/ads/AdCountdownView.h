// Engine::AdCountdownView: draws the countdown advertisement presenter over everything.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine {

class Button;
class CountdownAdPresenter;
class SceneObject;
class Text;

/// The window face of `CountdownAdPresenter`. It builds, under its own object, a screen-overlay
/// canvas sorted above every other canvas, and each frame shows what the presenter holds: while
/// an advertisement is up, a dark full-screen panel with the title "Advertisement", the serving
/// network, the whole seconds left and a close button "X" (closing early forfeits the reward);
/// while a consent form waits, a panel with a short notice and an "Accept" button. Both panels
/// are raycast targets across the whole screen, so nothing behind them receives pointers while
/// they show; with nothing to show the canvas holds no targets at all.
///
/// It advances the presenter with the unscaled delta, so an advertisement runs out while the
/// game is paused at time scale 0, and declares itself attached while enabled, so consent forms
/// wait for the player's answer. Put it on a root object kept across scene loads (a nested
/// canvas would not fit the screen). The presenter must outlive the view.
class AdCountdownView : public Component {
public:
    /// Sorting order of the overlay canvas: above every canvas the game makes.
    static constexpr int kSortingOrder = 30000;

    /// Draws presenter, which must outlive this component.
    explicit AdCountdownView(CountdownAdPresenter& presenter);

    /// Whether the advertisement panel is showing.
    bool AdPanelShowing() const;
    /// Whether the consent panel is showing.
    bool ConsentPanelShowing() const;
    /// The close button of the advertisement panel (for scripted players).
    Button& CloseButton() const { return *closeButton_; }
    /// The accept button of the consent panel (for scripted players).
    Button& AcceptButton() const { return *acceptButton_; }
    /// The seconds-left label (whole seconds, rounded up).
    const Text& SecondsLabel() const { return *secondsText_; }
    /// The network label.
    const Text& NetworkLabel() const { return *networkText_; }

    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build();
    void Refresh();

    CountdownAdPresenter& presenter_;
    // The view's own subtree: it dies with this component's object, never before it.
    SceneObject* overlay_ = nullptr;
    SceneObject* adPanel_ = nullptr;
    SceneObject* consentPanel_ = nullptr;
    Text* networkText_ = nullptr;
    Text* secondsText_ = nullptr;
    Button* closeButton_ = nullptr;
    Button* acceptButton_ = nullptr;
    int shownSeconds_ = -1;
};

}  // namespace Engine
