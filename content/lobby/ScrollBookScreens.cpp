// ScrollBookScreens: the lobby's scroll book page: preset tabs, slot bar and the book list.
#include "content/lobby/ScrollBookScreens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "content/lobby/LobbyParts.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiParts.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "framework/config/ResourcesManager.h"
#include "framework/items/UIItem.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/reddot/RedDotUI.h"
#include "lobby/scrollbook/ScrollBookRedDots.h"
#include "lobby/scrollbook/UIScrollItem.h"
#include "lobby/scrollbook/UIScrollPresetManager.h"
#include "lobby/scrollbook/UIScrollPresetOption.h"
#include "lobby/scrollbook/UIScrollSlot.h"
#include "lobby/scrollbook/UIScrollSlots.h"
#include "lobby/scrollbook/UIScrollsList.h"
#include "scrolls/ScrollContainer.h"

namespace Quarn::Content {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

// Five columns of 200 take 1000 of the list's 1040, which leaves a margin of 20 on each side.
constexpr int kColumns = 5;
constexpr float kCell = 200.0f;
constexpr float kRow = 230.0f;
constexpr float kHeader = 80.0f;
constexpr float kListWidth = 1040.0f;
// The position in this array is the book kind's number: BuildList casts the index to ScrollType,
// and BuildSlot fills its frame and icon lists in the same order. The names also form localization
// keys, object names and frame file names, so reordering or renaming an entry reaches all of
// these.
constexpr const char* kSectionNames[] = {"Normal", "Rare", "Epic", "Legendary", "Curse"};
// Used both for the bar's width and for the slot size computed in BuildSlot, so the two stay in
// step.
constexpr float kSlotBarWidth = 1060.0f;
// One colour for each entry of kSectionNames, read with the same index; a new section needs a
// colour here too.
const Color kSectionColors[] = {Color::FromBytes(120, 130, 140), Color::FromBytes(70, 140, 220),
                                Color::FromBytes(160, 80, 210), Color::FromBytes(240, 170, 40),
                                Color::FromBytes(200, 50, 60)};

/// A badge under object, dark until its key lights.
RedDot::RedDotUI& Badge(SceneObject& object, const char* name, glm::vec2 anchor,
                        const Color& color) {
    // The component sits on a holder that stays active and just the dot below it is switched. Were
    // the component on the dot, hiding the dot would switch off the component as well. The holder
    // covers the whole object, so the anchor picks a point on the object itself.
    SceneObject& holder = Ui::Child(object, name);
    Ui::Rect(holder).StretchToParent();
    SceneObject& dot = Box(holder, "Dot", anchor, {36.0f, 36.0f});
    Ui::Plate(dot, color, false);
    dot.SetActive(false);
    auto& badge = holder.AddComponent<RedDot::RedDotUI>();
    badge.redDotIndicator = &dot;
    return badge;
}

/// A pop-up of buttons above a slot or an item, closed until a tap opens it.
SceneObject& Popup(SceneObject& owner, const char* name, int buttons) {
    // The box is anchored to the owner's top edge and lifted by half its own height plus 10, so
    // its lower edge is 10 above the owner for any number of buttons. With two it is 180 high, its
    // centre is 100 up, and it covers 10 to 190.
    SceneObject& popup =
        Box(owner, name, {0.5f, 1.0f}, {200.0f, 90.0f * buttons}, {0.0f, 45.0f * buttons + 10.0f});
    Ui::Plate(popup, kPanelColor);
    popup.SetActive(false);
    return popup;
}

// Places one button in a pop-up, with row counted from the top starting at 0. The rows argument
// has to equal the button count given to Popup, or the buttons will not fill the box evenly.
Engine::Button& PopupButton(SceneObject& popup, const char* name, const char* labelKey, int row,
                            int rows) {
    // With two rows this gives 0.75 and 0.25, which is 135 and 45 in a box 180 high, so buttons of
    // 76 have 14 between them. A single row gives 0.5.
    const float y = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(rows);
    return TextButton(popup, name, QuarnLocalization::Get(labelKey), {0.5f, y}, {180.0f, 76.0f},
                      kButtonColor);
}

// Builds the slot at index out of count and connects its parts to the UIScrollSlot component,
// which gets a field for each overlay, pop-up and badge it has to switch. The count must be above
// zero, since both position and size divide by it.
Lobby::UIScrollSlot* BuildSlot(SceneObject& root, int index, int count) {
    const float x = (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
    // The slots share the bar's width: more slots fit by growing smaller, with room between
    // them (and at the bar's ends) for the badges on their corners.
    const float side = std::min(160.0f, kSlotBarWidth / static_cast<float>(count) - 24.0f);
    // The cap holds up to five slots: 1060 / 5 - 24 = 188 is cut to 160 and the scale is 1. Six
    // slots give about 152.7 and a scale of 0.95. The lock's parts are multiplied by it so that
    // they shrink with the slot.
    const float scale = side / 160.0f;
    SceneObject& object = Box(root, fmt::format("ScrollSlot_{}", index), {x, 0.5f}, {side, side});
    auto& slot = object.AddComponent<Lobby::UIScrollSlot>();
    slot.m_frame = &Ui::Plate(object, Color::FromBytes(60, 70, 90));
    SceneObject& icon = Box(object, "KindIcon", {0.5f, 0.5f}, {90.0f, 90.0f});
    slot.m_icon = &Ui::Plate(icon, Color::White(), false);
    // Both lists receive one key per kind in the order of kSectionNames, so a kind's number can
    // index either. Frame and icon use the same file.
    for (const char* kind : kSectionNames) {
        // The frames' files are named in lower case ("frames/normal.png").
        std::string key = std::string("frames/") + kind;
        // The characters pass through unsigned char because tolower is undefined for negative
        // values, which a plain char can hold.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        slot.m_scrollTypeFrames.push_back(key);
        slot.m_scrollTypeIcons.push_back(key);
    }
    SceneObject& item = Ui::Child(object, "Item");
    BuildItemView(item, false);
    item.SetActive(false);
    slot.m_uiItem = item.GetComponent<Common::UIItem>();
    // This overlay is left active while the item, the padlock and the unlocking overlay start
    // hidden, so a new slot looks locked until the component sets its state.
    SceneObject& lock = Ui::Child(object, "Lock");
    Ui::Rect(lock).StretchToParent();
    Ui::Plate(lock, Color::FromBytes(0, 0, 0, 150), false);
    slot.m_lockText = &Caption(Box(lock, "Text", {0.5f, 0.3f}, {side, 80.0f * scale}), "", 26);
    slot.m_lock = &lock;
    SceneObject& blocked = Box(object, "Blocked", {0.5f, 0.75f}, {60.0f * scale, 60.0f * scale});
    LockSymbol(blocked, "Padlock", {0.5f, 0.5f}, {56.0f * scale, 56.0f * scale});
    blocked.SetActive(false);
    slot.m_lockBlocked = &blocked;
    SceneObject& unlocking = Ui::Child(object, "Unlocking");
    Ui::Rect(unlocking).StretchToParent();
    Ui::Plate(unlocking, Color::FromBytes(20, 60, 120, 170), false);
    slot.m_unlockingText = &Caption(Box(unlocking, "Text", {0.5f, 0.5f}, {side, 120.0f}), "", 26);
    unlocking.SetActive(false);
    slot.m_unlocking = &unlocking;
    // The whole slot is one button. The pop-ups built below are handed to the component that
    // receives the click, one each for a locked slot, a slot with a scroll and a slot being
    // unlocked.
    object.AddComponent<Engine::Button>().onClick.Add(&slot, &Lobby::UIScrollSlot::OnClick);

    SceneObject& locked = Popup(object, "PopupLocked", 1);
    PopupButton(locked, "UnlockButton", "ScrollBook_Unlock", 0, 1)
        .onClick.Add(&slot, &Lobby::UIScrollSlot::OnClickUnlock);
    slot.m_clickOnLocked = &locked;
    SceneObject& filled = Popup(object, "PopupScroll", 2);
    PopupButton(filled, "InfoButton", "ScrollBook_Info", 0, 2)
        .onClick.Add(&slot, &Lobby::UIScrollSlot::OnClickInfo);
    PopupButton(filled, "RemoveButton", "ScrollBook_Remove", 1, 2)
        .onClick.Add(&slot, &Lobby::UIScrollSlot::OnClickRemove);
    slot.m_clickOnScroll = &filled;
    SceneObject& running = Popup(object, "PopupUnlocking", 1);
    PopupButton(running, "SpeedUpButton", "ScrollBook_UnlockNow", 0, 1)
        .onClick.Add(&slot, &Lobby::UIScrollSlot::OnClickSpeedUp);
    slot.m_clickOnUnlocking = &running;

    // The three badges take different corners, so they can be lit together without covering each
    // other. No key is set while building; the slot reaches its badges through these fields.
    slot.m_RedDot = &Badge(object, "SlotBadge", {1.0f, 1.0f}, Color::FromBytes(230, 40, 40));
    slot.m_RedDot_Upgradable =
        &Badge(object, "UpgradableBadge", {0.0f, 1.0f}, Color::FromBytes(60, 200, 80));
    slot.m_RedDot_CoinNotEnough =
        &Badge(object, "CopiesBadge", {0.0f, 0.0f}, Color::FromBytes(240, 200, 60));
    return &slot;
}

// Adds one book cell to a section's root and returns its component. The place in the grid comes
// from the number of children already there, so the root must hold nothing but cells, and cells
// must be added in the order they should appear.
Lobby::UIScrollItem* BuildItem(SceneObject& root) {
    // Read before the new cell is added, so the first cell gets 0.
    const int index = static_cast<int>(root.Children().size());
    // Cell 7 falls in column 2 and row 1, so its centre is at x = 200 * 2.5 = 500 and y = -230 *
    // 1.5 = -345.
    const float x = kCell * (static_cast<float>(index % kColumns) + 0.5f);
    const float y = -kRow * (static_cast<float>(index / kColumns) + 0.5f);
    SceneObject& object = Ui::Child(root, fmt::format("Scroll_{}", index));
    Engine::RectTransform& rect = Ui::Rect(object);
    // Positions are measured from the root's top-left corner, where going down means a negative y.
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetSizeDelta({kCell, kRow});
    rect.SetAnchoredPosition({x, y});
    // The item view draws without taking touches: the cell's clear plate takes them, else a
    // tap would reach the list behind it.
    Ui::Plate(object, Color::FromBytes(0, 0, 0, 0));
    auto& item = object.AddComponent<Lobby::UIScrollItem>();
    SceneObject& view = Ui::Child(object, "Item");
    BuildItemView(view, false);
    item.m_uiItem = view.GetComponent<Common::UIItem>();
    object.AddComponent<Engine::Button>().onClick.Add(&item, &Lobby::UIScrollItem::OnClick);

    // There is one pop-up for each relation the player can have to a book. Info is in all three;
    // an owned book adds equipping, and an equipped one has removal in that place.
    SceneObject& owned = Popup(object, "PopupOwned", 2);
    PopupButton(owned, "InfoButton", "ScrollBook_Info", 0, 2)
        .onClick.Add(&item, &Lobby::UIScrollItem::OnClickInfo);
    PopupButton(owned, "UseButton", "ScrollBook_Equip", 1, 2)
        .onClick.Add(&item, &Lobby::UIScrollItem::OnClickUse);
    item.m_clickOwned = &owned;
    SceneObject& notOwned = Popup(object, "PopupNotOwned", 1);
    PopupButton(notOwned, "InfoButton", "ScrollBook_Info", 0, 1)
        .onClick.Add(&item, &Lobby::UIScrollItem::OnClickInfo);
    item.m_clickNotOwned = &notOwned;
    SceneObject& equipped = Popup(object, "PopupEquipped", 2);
    PopupButton(equipped, "InfoButton", "ScrollBook_Info", 0, 2)
        .onClick.Add(&item, &Lobby::UIScrollItem::OnClickInfo);
    PopupButton(equipped, "RemoveButton", "ScrollBook_Remove", 1, 2)
        .onClick.Add(&item, &Lobby::UIScrollItem::OnClickRemove);
    item.m_clickEquipped = &equipped;
    // Cells touch each other, so the badges sit inside the cell and not on its corners as on a
    // slot. At 0.9 of 200 the centre is 180, and the 36-wide dot ends at 198, before the neighbour
    // begins.
    item.m_RedDot_Upgradable =
        &Badge(object, "UpgradableBadge", {0.9f, 0.9f}, Color::FromBytes(60, 200, 80));
    item.m_RedDot_CoinNotEnough =
        &Badge(object, "CopiesBadge", {0.1f, 0.9f}, Color::FromBytes(240, 200, 60));
    return &item;
}

// Builds one tab for each preset the save can hold, taking the number from GameSave so that the
// tabs follow the save. The tabs are appended to the manager in order, so position i in its
// options is preset i.
void BuildTabs(SceneObject& page) {
    SceneObject& tabs = Box(page, "PresetTabs", {0.5f, 0.885f}, {900.0f, 90.0f});
    auto& manager = tabs.AddComponent<Lobby::UIScrollPresetManager>();
    const int count = Common::GameSave::kScrollBookPresetCount;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // The label's pattern is loaded at run time, so it has to go through fmt::runtime, and a
        // malformed text throws here instead of failing to compile. The player sees numbers from
        // 1, while object names and option positions count from 0.
        Engine::Button& button = TextButton(
            tabs, fmt::format("PresetTab_{}", i),
            fmt::format(fmt::runtime(QuarnLocalization::Get("ScrollBook_Preset")), i + 1),
            {x, 0.5f}, {270.0f, 80.0f}, kButtonColor);
        // No click handler is added here. The option gets its button and its mark, and the manager
        // gets the option.
        auto& option = button.GetSceneObject().AddComponent<Lobby::UIScrollPresetOption>();
        option.button = &button;
        SceneObject& mark = Box(button.GetSceneObject(), "Selected", {0.5f, 0.0f}, {250.0f, 10.0f});
        Ui::Plate(mark, kPlayColor, false);
        // Every mark starts hidden, so no tab looks chosen until one is switched on.
        mark.SetActive(false);
        option.clickEffect = &mark;
        manager.options.emplace_back(&option);
    }
}

/// The section heights of the catalogue's book kinds, from the top of the list.
float BuildList(SceneObject& page) {
    // Lays out the headers and the empty item roots. The cells come later, when the list calls
    // BuildItem for a root, so the heights here must already leave room for them.
    SceneObject& view = Box(page, "ScrollList", {0.5f, 0.36f}, {kListWidth, 1040.0f});
    Ui::Plate(view, Color::FromBytes(16, 22, 32));
    view.AddComponent<Engine::RectMask>();
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    SceneObject& content = Ui::Child(view, "Content");
    Engine::RectTransform& contentRect = Ui::Rect(content);
    // The content hangs from the top of the view and spans its width; its height is set at the
    // end, once the sections have been added up.
    contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect.SetPivot({0.5f, 1.0f});
    scroll.content = &contentRect;
    scroll.viewport = &Ui::Rect(view);
    auto& list = content.AddComponent<UI::UIScrollsList>();
    list.scrollRect = &scroll;
    list.scrollItemTemplate = &BuildItem;
    // Kinds from 5 up to and including Immortal have no section, so the list is told to leave them
    // out. The 5 is the number of entries in kSectionNames and has to move with it.
    for (int kind = 5; kind <= static_cast<int>(Game::ScrollType::Immortal); ++kind) {
        list.excludeScrollTypes.push_back(static_cast<Game::ScrollType>(kind));
    }
    // Without a resources manager the catalogue is null and each count is 0. The five headers are
    // still built, directly below one another, for a total height of 5 * 80 = 400.
    const Game::ScrollContainer* catalogue =
        Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollContainer()
                                         : nullptr;
    // The distance from the top of the content to the next section; it grows downwards, so
    // positions use its negative.
    float top = 0.0f;
    for (std::size_t section = 0; section < std::size(kSectionNames); ++section) {
        const auto type = static_cast<Game::ScrollType>(section);
        SceneObject& header = Ui::Child(content, fmt::format("Section_{}", kSectionNames[section]));
        Engine::RectTransform& headerRect = Ui::Rect(header);
        headerRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        headerRect.SetPivot({0.5f, 1.0f});
        headerRect.SetSizeDelta({0.0f, kHeader});
        headerRect.SetAnchoredPosition({0.0f, -top});
        Ui::Plate(header, kSectionColors[section], false);
        ChildCaption(
            header,
            QuarnLocalization::Get(std::string("ScrollBook_Section_") + kSectionNames[section]), 40,
            true);
        // The anchors and the item roots each get one entry per pass, so the same index gives a
        // kind's header and its cells.
        list.scrollTypeAnchors.emplace_back(&headerRect);
        const int count = catalogue != nullptr ? catalogue->GetScrollCount(type) : 0;
        // Rounds up, so that a part-filled row counts in full: 11 books give 15 / 5 = 3 rows, 10
        // give 14 / 5 = 2, and none give 0.
        const int rows = (count + kColumns - 1) / kColumns;
        SceneObject& root = Ui::Child(content, fmt::format("Items_{}", kSectionNames[section]));
        Engine::RectTransform& rootRect = Ui::Rect(root);
        rootRect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rootRect.SetPivot({0.0f, 1.0f});
        // The size uses the same cell, row and column constants as BuildItem, which keeps the last
        // row above the next header.
        rootRect.SetSizeDelta({kCell * kColumns, kRow * static_cast<float>(rows)});
        rootRect.SetAnchoredPosition({(kListWidth - kCell * kColumns) / 2.0f, -(top + kHeader)});
        list.scrollItemRoots.emplace_back(&root);
        // A section with 7 books has two rows and takes 80 + 460 = 540.
        top += kHeader + kRow * static_cast<float>(rows);
    }
    contentRect.SetSizeDelta({0.0f, top});
    return top;
}

}  // namespace

// Puts title, tabs, slot bar and list on a new page. The slots are not built here: the bar's
// component gets a template for them, along with the settings it needs.
SceneObject& AddScrollBookPage(Engine::Scene& scene, SceneObject& pages) {
    SceneObject& page = Ui::Child(pages, "ScrollBookPage");
    Ui::Rect(page).StretchToParent();
    Caption(Box(page, "Title", {0.5f, 0.96f}, {900.0f, 90.0f}),
            QuarnLocalization::Get("ScrollBook_Title"), 56, true);
    BuildTabs(page);
    SceneObject& bar = Box(page, "ScrollSlots", {0.5f, 0.77f}, {kSlotBarWidth, 200.0f});
    auto& slots = bar.AddComponent<Lobby::UIScrollSlots>();
    slots.m_slotsRoot = &bar;
    const Game::ScrollSlotsConfig* config =
        Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollSlotsConfig()
                                         : nullptr;
    // A missing config counts as no slots, and the gem price then keeps the component's own
    // default.
    const int count = config != nullptr ? static_cast<int>(config->m_slotSettings.size()) : 0;
    if (config != nullptr) {
        slots.unlockGemPricePerMinute = config->unlockGemPricePerMinute;
    }
    // The count is captured by value because the template outlives this call. BuildSlot needs it
    // to share out the bar's width.
    slots.m_slotTemplate = [count](SceneObject& root, int index) {
        return BuildSlot(root, index, count);
    };
    BuildList(page);
    // The badge rules get an object of their own in the scene and not one under the page, so they
    // do not depend on the page being shown.
    scene.CreateObject("ScrollBookRedDots").AddComponent<Lobby::ScrollBookRedDots>();
    return page;
}

}  // namespace Quarn::Content
