// UIScrollSlots: the scroll book's slot bar: slot states and the unlock flow.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/config/ScrollSlotsConfig.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Quarn::Lobby {

class UIScrollSlot;

/// The bar of book slots, one view per slot setting. It shows each slot's state in the
/// selected preset and runs the unlock flow: the unlock dialog (a timed unlock when none runs,
/// gems at once), the speed-up dialog of the running unlock (at most four advertisements of an
/// hour each, or gems for the rest), and the opening of a slot in every preset. What a slot
/// unlock changes in the save is written at once, together with the gems it cost.
/// Main thread.
class UIScrollSlots : public Engine::Component {
public:
    // --- set by the scene --------------------------------------------------------------
    Engine::Ref<Engine::SceneObject> m_slotsRoot;
    /// Builds one slot view under the root (its index given) and gives it.
    std::function<UIScrollSlot*(Engine::SceneObject& root, int index)> m_slotTemplate;
    /// The slot settings (null: the configuration assets').
    const Game::ScrollSlotsConfig* m_slotSettings = nullptr;
    /// Gems per minute of unlock time.
    float unlockGemPricePerMinute = 0.5f;

    std::vector<Engine::Ref<UIScrollSlot>> m_slots;

    /// The slot settings in slot order (empty without a configuration).
    const std::vector<Game::ScrollSlotSetting>& SlotSettings() const;

    void UpdateSlot(int idx);
    void UpdateAllSlot();
    UIScrollSlot* Slot(int idx) const;

    void OnClickUnlockSlot(Event::EventArgs& args);
    void OnClickUnlockingSlot(Event::EventArgs& args);
    void OnClickScrollInfo(Event::EventArgs& args);
    void StartTimeUnlockSlot(Event::EventArgs& args);
    void OnGemUnlockSlot(Event::EventArgs& args);
    void AdUnlock(Event::EventArgs& args);
    void UnlockSlotImmediately(Event::EventArgs& args);
    void OnUpdateSlot(Event::EventArgs& args);
    void OnGetProduct(Event::EventArgs& args);

    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void UpdateSlot(int idx, UIScrollSlot& view);
    /// The slot index of a payload, or -1 after an error line.
    int SlotIndex(const Event::EventArgs& args, const char* event) const;
    void UnlockSlot(int idx);

    Event::SubscriptionList subscriptions_;
    bool built_ = false;
};

/// Writes the save at once (a paid unlock or level-up must not be lost with the gems paid).
void SaveBookNow();

}  // namespace Quarn::Lobby
