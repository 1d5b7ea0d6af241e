// UIScrollSlots: the scroll book's slot bar: slot states and the unlock flow.
#include "lobby/scrollbook/UIScrollSlots.h"

#include <fmt/format.h>

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "framework/buybuttons/ButtonColor.h"
#include "framework/clock/TimeManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/scrollbook/UIScrollSlot.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/core/ScrollBookPresetEvents.h"
#include "scrolls/core/ScrollBookPresetRules.h"

namespace Quarn::Lobby {

namespace {

using BuyButton::ButtonColor;
using Dialog::DialogButtonSetting;
using Dialog::UIDialog;
using Localization::QuarnLocalization;
namespace Book = Game::ScrollBook;

// Null while the resource manager does not exist. OnClickScrollInfo stops on that, while
// UpdateSlot passes it on to the state evaluation.
const Game::ScrollContainer* Catalogue() {
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollContainer()
                                            : nullptr;
}

std::int32_t Now() {
    return Framework::TimeManager::Instance()->GetCurrentTimestamp();
}

/// A dialog action that runs then closes the dialog.
std::function<void(UIDialog*)> ThenClose(std::function<void()> action) {
    // The returned callback owns the action, so it can run long after this call. The action runs
    // first and the dialog closes second; an empty action just closes.
    return [action = std::move(action)](UIDialog* dialog) {
        if (action) {
            action();
        }
        if (dialog != nullptr) {
            dialog->ClosePanel();
        }
    };
}

void CloseOnly(UIDialog* dialog) {
    if (dialog != nullptr) {
        dialog->ClosePanel();
    }
}

}  // namespace

// Does nothing when there is no current keeper. The unlock flow calls it after a start, an
// accepted advertisement speed-up and an opening, so that this progress does not wait for a later
// save.
void SaveBookNow() {
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
}

// The bar's own config wins, and the resource manager's is asked for only when none is set. The
// result is a reference, so the empty fallback is static to outlive the call; with it the range
// checks treat the bar as having no slots.
const std::vector<Game::ScrollSlotSetting>& UIScrollSlots::SlotSettings() const {
    static const std::vector<Game::ScrollSlotSetting> kNone;
    const Game::ScrollSlotsConfig* config = m_slotSettings;
    if (config == nullptr && Res::ResourcesManager::IsExist()) {
        config = Res::ResourcesManager::Instance()->ScrollSlotsConfig();
    }
    return config != nullptr ? config->m_slotSettings : kNone;
}

// Null covers a negative index, one past the built slots and one whose template gave no view, so
// callers need a single test.
UIScrollSlot* UIScrollSlots::Slot(int idx) const {
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_slots.size()) {
        return nullptr;
    }
    return m_slots[static_cast<std::size_t>(idx)].Get();
}

// The order matters: the stored unlock is checked, the handlers are subscribed, the slots are
// built and drawn, and only then does built_ let OnEnable send its refreshes.
void UIScrollSlots::OnStart() {
    const std::vector<Game::ScrollSlotSetting>& settings = SlotSettings();
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        const std::int32_t running = save->ScrollBook_UnlockingIdx.Value();
        // The size is cast to signed so that -1, no unlock running, is not compared as a huge
        // unsigned number. With 5 settings a stored 4 or -1 stays, and a stored 5 is dropped.
        if (running >= static_cast<std::int32_t>(settings.size())) {
            // A slot that does not exist would block every further timed unlock.
            Engine::Log::Error(
                "[UIScrollSlots] slot {} is unlocking but there is no such slot; "
                "the unlock is dropped",
                running);
            save->ScrollBook_UnlockingIdx.SetValue(-1);
            save->ScrollBook_UnlockingTimestamp.SetValue(-1);
        }
    }
    // Heard before the slots are built: a slot whose unlock ran out while the game was closed
    // asks to be opened as it is first drawn.
    using Self = UIScrollSlots;
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_ClickUnlock>(this, &Self::OnClickUnlockSlot));
    subscriptions_.Add(
        Bus::Subscribe<Bus::ScrollBook_ClickUnlocking>(this, &Self::OnClickUnlockingSlot));
    subscriptions_.Add(
        Bus::Subscribe<Bus::ScrollBook_ClickInfoBySlot>(this, &Self::OnClickScrollInfo));
    subscriptions_.Add(
        Bus::Subscribe<Bus::ScrollBook_StartTimeUnlock>(this, &Self::StartTimeUnlockSlot));
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_GemUnlock>(this, &Self::OnGemUnlockSlot));
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_AdUnlock>(this, &Self::AdUnlock));
    subscriptions_.Add(
        Bus::Subscribe<Bus::ScrollBook_UnlockSlotImmediately>(this, &Self::UnlockSlotImmediately));
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_UpdateSlot>(this, &Self::OnUpdateSlot));
    subscriptions_.Add(Bus::Subscribe<Bus::OnGetProduct>(this, &Self::OnGetProduct));
    m_slots.clear();
    if (m_slotsRoot && m_slotTemplate) {
        for (std::size_t i = 0; i < settings.size(); ++i) {
            const int index = static_cast<int>(i);
            UIScrollSlot* view = m_slotTemplate(*m_slotsRoot, index);
            // Stored before it is drawn, and even when null. Entry i thus stays slot i, and an
            // unlock that has run out can find its view through Slot while that view is still
            // being drawn.
            m_slots.emplace_back(view);
            if (view == nullptr) {
                continue;
            }
            view->GetSceneObject().SetName(fmt::format("ScrollSlot_{}", index));
            view->SetupBasic(index, settings[i].slotType, settings[i].unlockSeconds);
            UpdateSlot(index, *view);
        }
    }
    built_ = true;
    OnEnable();
}

void UIScrollSlots::OnEnable() {
    if (!built_) {
        return;  // the first enabling comes before the bar is built; its start sends these
    }
    Bus::Send<Bus::ScrollBook_RefreshList>();
    Bus::Send<Bus::UpdateRedDot>(std::string("ScrollBook"));
    Bus::Send<Bus::UpdateRedDot>(std::string("AllSlots"));
}

void UIScrollSlots::OnDestroy() {
    // The handlers were subscribed with this object's address, so the bus must let go of them
    // before the object is gone.
    subscriptions_.Clear();
}

// Works the state out afresh from the save, the settings and the catalogue, and keeps no copy
// here. Without a save the slot keeps the look it has.
void UIScrollSlots::UpdateSlot(int idx, UIScrollSlot& view) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    const Book::SlotView state = Book::EvaluateSlot(*save, SlotSettings(), idx, Catalogue());
    view.SetStatus(state.state, state.scroll);
    // SetStatus sends this only when the state changes. Replacing one scroll with another leaves
    // the slot Selected, so the badges depend on this send.
    Bus::Send<Bus::UpdateRedDot>(std::string("ScrollBook"));
}

void UIScrollSlots::UpdateSlot(int idx) {
    UIScrollSlot* view = Slot(idx);
    if (idx < 0 || static_cast<std::size_t>(idx) >= SlotSettings().size() || view == nullptr) {
        Engine::Log::Error("[UIScrollSlots] UpdateSlot idx out of range");
        return;
    }
    UpdateSlot(idx, *view);
}

// Walks the settings and not the views, so a slot without a view is logged by UpdateSlot and
// passed over.
void UIScrollSlots::UpdateAllSlot() {
    for (std::size_t i = 0; i < SlotSettings().size(); ++i) {
        UpdateSlot(static_cast<int>(i));
    }
}

// Reads the first event argument as an index, either an int or a string holding a whole decimal
// number. A missing or unusable argument is logged and gives -1, which the handlers refuse through
// Slot or their own sign test.
int UIScrollSlots::SlotIndex(const Event::EventArgs& args, const char* event) const {
    if (!args.empty()) {
        // any_cast matches the exact type and converts nothing, so a sender must pass an int; a
        // std::size_t would end in the error below.
        if (const auto* number = std::any_cast<int>(&args[0])) {
            return *number;
        }
        if (const auto* text = std::any_cast<std::string>(&args[0])) {
            int value = 0;
            const char* end = text->data() + text->size();
            auto [at, error] = std::from_chars(text->data(), end, value);
            // The whole text must be used up: "3" gives 3, while "3a" stops at the letter and is
            // refused, as is a number too large for an int.
            if (error == std::errc() && at == end) {
                return value;
            }
        }
    }
    Engine::Log::Error("[UIScrollSlots] {} needs a slot index", event);
    return -1;
}

void UIScrollSlots::OnClickUnlockSlot(Event::EventArgs& args) {
    const int idx = SlotIndex(args, "ScrollBook_ClickUnlock");
    const UIScrollSlot* view = Slot(idx);
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (view == nullptr || save == nullptr || !Dialog::DialogManager::IsExist()) {
        return;
    }
    const int price = Book::UnlockGemPrice(unlockGemPricePerMinute, view->unlockSeconds);
    // Only the index is captured, not the view, because the button may be pressed much later and
    // the handlers look the slot up again.
    auto gemUnlock = [idx] { Bus::Send<Bus::ScrollBook_GemUnlock>(idx); };
    std::vector<DialogButtonSetting> buttons;
    // A negative index means no timed unlock is running, so both the timed start and the gem
    // purchase are offered. Otherwise only the gem purchase is, because one timed unlock can run
    // at a time.
    if (save->ScrollBook_UnlockingIdx.Value() < 0) {
        buttons.emplace_back(QuarnLocalization::Get("ScrollBook_StartUnlock"),
                             ThenClose([idx] { Bus::Send<Bus::ScrollBook_StartTimeUnlock>(idx); }),
                             ButtonColor::Blue);
        buttons.emplace_back("Currency_Gem", Framework::Decimal(price),
                             fmt::format("IdleFullUnlockSlot_{}", idx), ThenClose(gemUnlock),
                             ButtonColor::Yellow, QuarnLocalization::Get("ScrollBook_UnlockNow"));
        Dialog::DialogManager::Instance()->Show(
            QuarnLocalization::Get("ScrollBook_TitleUnlock"),
            fmt::format(fmt::runtime(QuarnLocalization::Get("ScrollBook_AskUnlock")),
                        Framework::TimeManager::GetCountDownString(view->unlockSeconds)),
            &CloseOnly, std::move(buttons));
        return;
    }
    // The label tells the purchases apart: slot 2 gives "BusyFullUnlockSlot_2" here,
    // "IdleFullUnlockSlot_2" when nothing is unlocking and "CurrentUnlockSlot_2" for the slot that
    // is.
    buttons.emplace_back("Currency_Gem", Framework::Decimal(price),
                         fmt::format("BusyFullUnlockSlot_{}", idx), ThenClose(gemUnlock),
                         ButtonColor::Yellow);
    Dialog::DialogManager::Instance()->Show(QuarnLocalization::Get("Common_Hint"),
                                            QuarnLocalization::Get("ScrollBook_OtherIsUnlocking"),
                                            &CloseOnly, std::move(buttons));
}

void UIScrollSlots::OnClickUnlockingSlot(Event::EventArgs& args) {
    const int idx = SlotIndex(args, "ScrollBook_ClickUnlocking");
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (Slot(idx) == nullptr || save == nullptr || !Dialog::DialogManager::IsExist()) {
        return;
    }
    // Taken once as the dialog opens, so the gem price below is based on the seconds left at this
    // moment and not on the time of the press.
    const std::int32_t remaining = save->ScrollBook_UnlockingTimestamp.Value() - Now();
    const int used = save->ScrollBook_UnlockingSpeedUpTimes.Value();
    const std::string adText = fmt::format(
        "{}\n({}/{})", QuarnLocalization::Get("ScrollBook_AdSpeedUp"), used, Book::kAdSpeedUps);
    std::vector<DialogButtonSetting> buttons;
    if (used < Book::kAdSpeedUps) {
        buttons.emplace_back(true, ThenClose([idx] { Bus::Send<Bus::ScrollBook_AdUnlock>(idx); }),
                             ButtonColor::Blue, std::nullopt, adText);
    } else {
        // No action: the dialog shows the button unavailable.
        buttons.emplace_back(true, std::function<void(UIDialog*)>(), ButtonColor::Gray,
                             std::nullopt, adText);
    }
    buttons.emplace_back(
        "Currency_Gem",
        Framework::Decimal(Book::SpeedUpGemPrice(unlockGemPricePerMinute, remaining)),
        fmt::format("CurrentUnlockSlot_{}", idx),
        ThenClose([idx] { Bus::Send<Bus::ScrollBook_GemUnlock>(idx); }), ButtonColor::Yellow,
        QuarnLocalization::Get("ScrollBook_UnlockNow"));
    Dialog::DialogManager::Instance()->Show(QuarnLocalization::Get("Common_OhShit"),
                                            QuarnLocalization::Get("ScrollBook_CurrentUnlocking"),
                                            &CloseOnly, std::move(buttons));
}

// Turns a slot into the scroll it holds in the selected preset and sends the same event as a tap
// on info in the list, so both end in one place. An empty slot or an unknown name shows nothing.
void UIScrollSlots::OnClickScrollInfo(Event::EventArgs& args) {
    const int idx = SlotIndex(args, "ScrollBook_ClickInfoBySlot");
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const Game::ScrollContainer* catalogue = Catalogue();
    if (idx < 0 || save == nullptr || catalogue == nullptr) {
        return;
    }
    const Framework::NullableText name = Book::SelectedPreset(*save).GetValueOrDefault(idx);
    if (!name || name->empty()) {
        return;
    }
    if (const Game::ScrollData* scroll = catalogue->GetScroll(*name)) {
        Bus::Send<Bus::ScrollBook_ClickInfoByScroll>(scroll);
    }
}

void UIScrollSlots::StartTimeUnlockSlot(Event::EventArgs& args) {
    const int idx = SlotIndex(args, "ScrollBook_StartTimeUnlock");
    UIScrollSlot* view = Slot(idx);
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (view == nullptr || save == nullptr) {
        return;
    }
    // Tested again although the dialog offers the start only when idle: another unlock may have
    // begun while the dialog was open, and starting here would overwrite it.
    if (save->ScrollBook_UnlockingIdx.Value() >= 0) {
        Engine::Log::Error("[UIScrollSlots] slot {} cannot start unlocking while slot {} does", idx,
                           save->ScrollBook_UnlockingIdx.Value());
        return;
    }
    // The record is written before the view changes, because SetStatus with Unlocking ticks at
    // once and reads the completion time from the save.
    Book::StartTimeUnlock(*save, idx, view->unlockSeconds, Now());
    SaveBookNow();
    view->SetStatus(UIScrollSlot::SlotState::Unlocking, nullptr);
}

// Only forwards the index, so a gem unlock and a timer that runs out share the same path: record,
// save and redraw.
void UIScrollSlots::OnGemUnlockSlot(Event::EventArgs& args) {
    const int idx = SlotIndex(args, "ScrollBook_GemUnlock");
    if (idx >= 0) {
        Bus::Send<Bus::ScrollBook_UnlockSlotImmediately>(idx);
    }
}

void UIScrollSlots::AdUnlock(Event::EventArgs& args) {
    const int idx = SlotIndex(args, "ScrollBook_AdUnlock");
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (idx < 0 || save == nullptr) {
        return;
    }
    // Saved only when the speed-up was accepted. The slot is not redrawn here, since its timer
    // reads the completion time again at its next tick.
    if (Book::AdSpeedUp(*save, idx)) {
        SaveBookNow();
    }
}

// Checks the index against the settings and not the built views, so that an unlock can be handled
// while the bar is still being built. A negative index was refused earlier and is not logged
// again.
void UIScrollSlots::UnlockSlotImmediately(Event::EventArgs& args) {
    const int idx = SlotIndex(args, "ScrollBook_UnlockSlotImmediately");
    if (idx < 0 || static_cast<std::size_t>(idx) >= SlotSettings().size()) {
        if (idx >= 0) {
            Engine::Log::Error("[UIScrollSlots] UpdateSlot idx out of range");
        }
        return;
    }
    UnlockSlot(idx);
}

// The save is changed first, because UpdateSlot evaluates the slot from it; redrawing earlier
// would show the old state.
void UIScrollSlots::UnlockSlot(int idx) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    Book::UnlockSlot(*save, idx);
    SaveBookNow();
    UpdateSlot(idx);
    // The next slot may not be built yet (an unlock that ran out opens as the bar is built).
    if (static_cast<std::size_t>(idx + 1) < m_slots.size()) {
        // The neighbour is evaluated again because its own state may have changed with this
        // opening. While slot 2 is being built the list holds 3 entries, so 3 < 3 fails and slot 3
        // is left to the build loop.
        UpdateSlot(idx + 1);
    }
}

void UIScrollSlots::OnUpdateSlot(Event::EventArgs& args) {
    const int idx = SlotIndex(args, "ScrollBook_UpdateSlot");
    if (idx >= 0) {
        UpdateSlot(idx);
    }
}

void UIScrollSlots::OnGetProduct(Event::EventArgs& args) {
    const std::string* key = Bus::Payload<Bus::OnGetProduct, 0>(args);
    if (key == nullptr) {
        Engine::Log::Error("[UIScrollSlots] OnGetProduct needs a product key");
        return;
    }
    // This product can change the state of more than one slot, so the whole bar is evaluated
    // again; other products leave it alone.
    if (*key == "card_lifetime") {
        UpdateAllSlot();
    }
}

}  // namespace Quarn::Lobby
