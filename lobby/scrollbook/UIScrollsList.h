// UIScrollsList: the scroll book's list of every scroll, by kind, and equipping.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/config/ScrollSlotsConfig.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/vocab/ScrollType.h"

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::Lobby {
class UIScrollItem;
}

namespace Quarn::UI {

/// Every scroll of the catalogue in five sections (Normal, Rare, Epic, Legendary, Curse),
/// each sorted by name, owned or not. It equips an owned scroll into the first free unlocked
/// slot of its kind in the selected preset and takes it out again, redraws the slots it
/// changed, browses the detail panel through the catalogue, and refreshes its items at most
/// once a frame however often it is asked. Main thread.
class UIScrollsList : public Engine::Component {
public:
    // --- set by the scene --------------------------------------------------------------
    /// One anchor per kind, by the kind's value.
    std::vector<Engine::Ref<Engine::RectTransform>> scrollTypeAnchors;
    /// The five section roots, in kind order.
    std::vector<Engine::Ref<Engine::SceneObject>> scrollItemRoots;
    /// Builds one list item under a section root.
    std::function<Lobby::UIScrollItem*(Engine::SceneObject& root)> scrollItemTemplate;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    std::vector<Game::ScrollType> excludeScrollTypes;
    /// The slot settings (null: the configuration assets').
    const Game::ScrollSlotsConfig* slotsConfig = nullptr;

    // --- state -------------------------------------------------------------------------
    std::map<Game::ScrollType, std::vector<const Game::ScrollData*>> m_allScrolls;
    std::map<Game::ScrollType, std::vector<Engine::Ref<Lobby::UIScrollItem>>> m_allScrollsItem;
    bool needUpdate = false;

    const std::vector<Game::ScrollSlotSetting>& SlotSettings() const;

    void UpdateScrollByType(Game::ScrollType type);
    void UpdateAllScroll();
    void OnScrollToType(Event::EventArgs& args);
    void OnClickUseScroll(Event::EventArgs& args);
    void OnClickRemoveScroll(Event::EventArgs& args);
    void NeedUpdateAllScroll(Event::EventArgs& args);
    void ShowNextScroll(Event::EventArgs& args);
    void ShowPrevScroll(Event::EventArgs& args);
    void OnRefreshAllEquipSlot(Event::EventArgs& args);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Browse(const Event::EventArgs& args, int step);

    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::UI
