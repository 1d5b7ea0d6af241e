// AdServices: what one app run owns for advertisements and consent.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "framework/ads/AdSettings.h"

namespace Engine {
class AdCountdownView;
class AdPresenter;
class ConsentInformation;
class CountdownAdPresenter;
class HeadlessAdPresenter;
class RewardedAds;
class SceneObject;
class World;
}  // namespace Engine

namespace Quarn::Main {

/// The advertisement side of one app run: the presenter that puts advertisements and consent
/// forms on screen (headless: they end at once; in a window: a countdown drawn by an
/// `Engine::AdCountdownView` on a root object kept across scene loads), the rewarded
/// advertisement service and the consent service over the world's main-thread queue. The
/// constructor hands the services and the account settings to AdManager and PrivacyManager;
/// the destructor takes them back and removes the view's object.
///
/// Create it after the world and destroy it before the world (like the other queue-bound
/// services). The view's object is destroyed with it (at the end of the frame); the presenter
/// stays alive until then, so either order of destruction is safe.
class AdServices {
public:
    /// Reads the settings from the running game's data folder (AdSettings::DefaultFilePath).
    AdServices(Engine::World& world, bool headless);
    /// Uses the given settings.
    AdServices(Engine::World& world, bool headless, AdSettings settings);
    ~AdServices();
    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;

    /// The rewarded advertisement service.
    Engine::RewardedAds& Ads() { return *ads_; }
    /// The consent service.
    Engine::ConsentInformation& Consent() { return *consent_; }
    /// The presenter in use.
    Engine::AdPresenter& Presenter();
    /// The headless presenter, or null in a window.
    Engine::HeadlessAdPresenter* Headless() { return headless_.get(); }
    /// The countdown presenter, or null when headless.
    Engine::CountdownAdPresenter* Countdown() { return countdown_.get(); }
    /// The countdown's view, or null when headless (or once its object is gone).
    Engine::AdCountdownView* View() const;
    /// The settings in use.
    const AdSettings& Settings() const { return settings_; }

    /// The name of the view's root object.
    static constexpr const char* kViewObjectName = "AdCountdownView";

private:
    AdSettings settings_;
    std::unique_ptr<Engine::HeadlessAdPresenter> headless_;
    // Shared with the view's object, which may outlive this (see CountdownPresenterKeeper).
    std::shared_ptr<Engine::CountdownAdPresenter> countdown_;
    std::unique_ptr<Engine::RewardedAds> ads_;
    std::unique_ptr<Engine::ConsentInformation> consent_;
    Engine::Ref<Engine::SceneObject> viewObject_;
};

}  // namespace Quarn::Main
