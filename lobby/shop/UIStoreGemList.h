// UIStoreGemList: the store page's gem offers.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Quarn::Store {

class UIStoreGem;

/// Cell i shows gem product i of the store manager; a new day shows the daily counts full
/// again, a grant hides its first-purchase bonus and counts its purchase.
class UIStoreGemList : public Engine::Component {
public:
    std::vector<Engine::Ref<UIStoreGem>> gems;

    void OnStart() override;
    void OnDestroy() override;

    void Init();
    void Init(Event::EventArgs& args);
    void OnGetProduct(Event::EventArgs& args);

private:
    Event::SubscriptionList subscriptions_;
};

/// The store page: shows the gem offers, or the advertisement list while the player's
/// progress or the remote configuration keeps them away, and sets up both lists once per
/// lobby scene.
class UIStore : public Engine::Component {
public:
    Engine::Ref<UIStoreGemList> gemList;
    Engine::Ref<Engine::SceneObject> adList;
    std::vector<Engine::Ref<Engine::SceneObject>> gemObjects;

    void OnStart() override;
    /// Whether the gem offers are shown for the save's progress and the remote switches.
    static bool GemOffersShown();
};

}  // namespace Quarn::Store
