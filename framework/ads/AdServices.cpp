// AdServices: what one app run owns for advertisements and consent.
#include "framework/ads/AdServices.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/ConsentInformation.h"
#include "engine/services/CountdownAdPresenter.h"
#include "engine/services/HeadlessAdPresenter.h"
#include "engine/services/RewardedAds.h"
#include "engine/ui/ads/AdCountdownView.h"
#include "framework/ads/AdManager.h"
#include "framework/ads/CountdownPresenterKeeper.h"
#include "framework/ads/PrivacyManager.h"

namespace Quarn::Main {

// Builds the advertisement side of an app run from the bottom up: settings, then a presenter, then
// the two services that share that presenter and the world's main-thread queue. The finished
// services are published as raw pointers through static setters of AdManager and PrivacyManager,
// while ownership stays here. The destructor withdraws those pointers in its body, before the
// members they point to are destroyed. This constructor only loads the settings file and delegates
// to the other one.
AdServices::AdServices(Engine::World& world, bool headless)
    : AdServices(world, headless, AdSettings::LoadFile(AdSettings::DefaultFilePath())) {}

AdServices::AdServices(Engine::World& world, bool headless, AdSettings settings)
    : settings_(std::move(settings)) {
    // One of headless_ and countdown_ is set and the other stays null. Presenter() chooses by
    // that, so this branch must run before the services below ask for it. Headless leaves
    // viewObject_ empty too, which makes View() return null.
    if (headless) {
        headless_ = std::make_unique<Engine::HeadlessAdPresenter>();
    } else {
        countdown_ = std::make_shared<Engine::CountdownAdPresenter>();
        // At the root and kept across loads: the overlay must fit the screen and outlive every
        // scene an advertisement can be asked from.
        Engine::SceneObject& object = world.CreateObject(kViewObjectName);
        object.MarkDontDestroyOnLoad();
        object.AddComponent<CountdownPresenterKeeper>(countdown_);
        object.AddComponent<Engine::AdCountdownView>(*countdown_);
        viewObject_ = &object;
    }
    ads_ = std::make_unique<Engine::RewardedAds>(world.GetMainThreadQueue(), Presenter());
    consent_ =
        std::make_unique<Engine::ConsentInformation>(world.GetMainThreadQueue(), Presenter());

    AdManager::UseService(ads_.get());
    AdManager::UseAdUnitId(settings_.adUnitId);
    PrivacyManager::UseService(consent_.get());
    PrivacyManager::UseTestDeviceIds(settings_.consentTestDeviceIds);
}

AdServices::~AdServices() {
    // The slot is cleared only while it still holds this object's service. If a test or a later
    // AdServices has registered its own, that one stays in place.
    if (AdManager::Service() == ads_.get()) {
        AdManager::UseService(nullptr);
    }
    if (PrivacyManager::Service() == consent_.get()) {
        PrivacyManager::UseService(nullptr);
    }
    // The object may already be gone, for example with its world's contents, and the reference
    // then yields null.
    if (Engine::SceneObject* object = viewObject_.Get()) {
        object->Destroy();
    }
}

Engine::AdPresenter& AdServices::Presenter() {
    if (headless_) {
        return *headless_;
    }
    return *countdown_;
}

Engine::AdCountdownView* AdServices::View() const {
    Engine::SceneObject* object = viewObject_.Get();
    return object != nullptr ? object->GetComponent<Engine::AdCountdownView>() : nullptr;
}

}  // namespace Quarn::Main
