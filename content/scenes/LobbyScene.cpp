// LobbyScene: the content of the "Lobby" scene.
#include "content/scenes/LobbyScene.h"

#include <array>
#include <string>

#include "content/lobby/ChallengeScreens.h"
#include "content/lobby/LobbyPanelTemplates.h"
#include "content/lobby/LobbyParts.h"
#include "content/lobby/LobbyScreenParts.h"
#include "content/lobby/PeripheryTemplates.h"
#include "content/lobby/PetPanelTemplates.h"
#include "content/lobby/ProgressionScreens.h"
#include "content/lobby/QuestScreens.h"
#include "content/lobby/ScrollBookScreens.h"
#include "content/lobby/ShopScreens.h"
#include "content/lobby/StoreScreens.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/ui/UiParts.h"
#include "economy/enhance/EnhanceGoldItem.h"
#include "economy/enhance/EnhanceGoldPanel.h"
#include "economy/enhance/UIEnhanceGold.h"
#include "economy/enhance/UIEnhanceMain.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/audio/ButtonScaleSoundEffect.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/playstate/AppServices.h"
#include "framework/playstate/PlayState.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/widgets/LateRebuildLayout.h"
#include "framework/widgets/QuarnGridLayoutGroup.h"
#include "framework/widgets/TextSizeFitter.h"
#include "framework/widgets/ToggleObjSwitch.h"
#include "lobby/MainPanelController.h"
#include "lobby/account/DiscordBtn.h"
#include "lobby/pages/LobbyDownBarBtn.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/play/UIPlayGame.h"
#include "lobby/reddot/RedDotUI.h"
#include "lobby/startup/LobbyEvent.h"
#include "lobby/unlock/FunctionSwitch.h"
#include "lobby/unlock/SystemUnlocker.h"
#include "lobby/unlock/UILock.h"

namespace Quarn::Content {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

// Heights are in canvas reference units, where the screen is 1920 high: 1920 - 200 - 220 leaves
// 1500 for a page. BuildLobbyScene shrinks the pages' parent by the same two bar heights, so a
// change to a bar here resizes the pages as well, and the battle page's fractions, which divide by
// kPageHeight, follow it.
constexpr float kTopBarHeight = 200.0f;
constexpr float kDownBarHeight = 220.0f;
constexpr float kPageHeight = 1920.0f - kTopBarHeight - kDownBarHeight;
// The battle page's bands, in units above the page's bottom edge (or below its top).
constexpr float kGridTop = 10.0f;
constexpr glm::vec2 kGridGap{15.0f, 12.0f};
// The card's top is measured down from the page's top, and the button grid has to end above it.
// The grid starts at 10 and has two gaps of 12, so its three rows fit as long as kBattleCell.y is
// at most (340 - 10 - 24) / 3 = 102.
constexpr float kCardTop = 340.0f;
constexpr float kCardHeight = 180.0f;
// Turns the card's distance from the top into a height above the page's bottom, with a gap of 20
// under the card: 1500 - 340 - 180 - 20 = 960. With kPreviewBottom at 400, the hero's window is
// 560 units high.
constexpr float kPreviewTop = kPageHeight - kCardTop - kCardHeight - 20.0f;
constexpr float kPreviewBottom = 400.0f;
const Color kPageColor = Color::FromBytes(28, 44, 36);

/// A lock on object that follows the system's record: while the system is closed a clear
/// cover over the whole object takes its presses and tells the player how to open it, and
/// the padlock sits in its top-right corner, where the object's label leaves room.
void AddLock(SceneObject& object, Lobby::UnlockSys system, Engine::Component* behaviour) {
    constexpr float size = kBattleLockSize;
    SceneObject& cover = Ui::Child(object, "Lock");
    Ui::Rect(cover).StretchToParent();
    // The alpha is zero, so the plate draws nothing and is there just to be pressed.
    Ui::Plate(cover, Color::FromBytes(0, 0, 0, 0));
    // Half the padlock plus 4 units, taken inward from the corner anchor, leaves a 4-unit gap
    // between the symbol and the object's top and right edges.
    const float margin = size / 2.0f + 4.0f;
    LockSymbol(cover, "Padlock", {1.0f, 1.0f}, {size, size}, {-margin, -margin});
    // The lock component goes on the object itself and the cover is handed to it, so the lock does
    // not sit inside the thing it shows and hides.
    auto& lock = object.AddComponent<Lobby::UILock>();
    lock.m_lockKey = system;
    lock.m_lockObj = &cover;
    // The behaviour is what the lock governs besides the cover. The callers in this file pass the
    // object's Button, which must therefore exist before AddLock is called.
    lock.m_lockBehaviour = behaviour;
    cover.AddComponent<Engine::Button>().onClick.Add(&lock, &Lobby::UILock::OnLockClicked);
}

// Adds a child that fills its parent. Sibling order is creation order, and BuildLobbyScene later
// copies the children of "Pages" into the main control's page list in that order, so the order of
// these calls decides a page's number.
SceneObject& Page(SceneObject& pages, const std::string& name) {
    SceneObject& page = Ui::Child(pages, name);
    Ui::Rect(page).StretchToParent();
    return page;
}

/// A plate behind a page's content; on the battle page a band of it, above or below the
/// hero's preview, which stays clear so that the world camera's picture shows through.
void PageBackground(SceneObject& page, const std::string& name, float bottom, float top) {
    SceneObject& plate = Ui::Child(page, name);
    Engine::RectTransform& rect = Ui::Rect(plate);
    // The vertical limits are fractions of the page's height, not units, so callers divide by
    // kPageHeight. With a size delta of zero the plate fits the band between the anchors exactly.
    rect.SetAnchors({0.0f, bottom}, {1.0f, top});
    rect.SetSizeDelta({0.0f, 0.0f});
    // Moves the plate behind its siblings. BuildLobbyScene calls this for pages that already have
    // their content, which the plate would cover if it stayed last.
    rect.SetAsFirstSibling();
    Ui::Plate(plate, kPageColor, false);
}

/// The battle page from the top down: the grid of the page's buttons, the chapter card, the
/// clear window of the hero's preview, the chapter chooser and PLAY. Gives the grid, which the
/// other builders of the page fill.
SceneObject& BuildBattlePage(SceneObject& page, Main::PlayState* app) {
    // The page's controller is created first because the texts, the picture and the button
    // handlers below are all wired to it.
    auto& play = page.AddComponent<Lobby::UIPlayGame>();
    play.app = app;
    // The two bands run from 960 / 1500 = 0.64 up to the top and from the bottom up to 400 / 1500,
    // about 0.27. What lies between them gets no plate.
    PageBackground(page, "BackgroundTop", kPreviewTop / kPageHeight, 1.0f);
    PageBackground(page, "BackgroundBottom", 0.0f, kPreviewBottom / kPageHeight);

    SceneObject& grid = Ui::Child(page, "ButtonGrid");
    Engine::RectTransform& gridRect = Ui::Rect(grid);
    gridRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    gridRect.SetPivot({0.5f, 1.0f});
    // Sized for exactly three columns and three rows of kBattleCell with two gaps each way. A
    // tenth button would start a fourth row that hangs out of this rectangle towards the chapter
    // card.
    gridRect.SetSizeDelta(
        {3.0f * kBattleCell.x + 2.0f * kGridGap.x, 3.0f * kBattleCell.y + 2.0f * kGridGap.y});
    gridRect.SetAnchoredPosition({0.0f, -kGridTop});
    // An incomplete last row of buttons sits centred under the full ones.
    auto& layout = grid.AddComponent<UI::QuarnGridLayoutGroup>();
    layout.cellSize = kBattleCell;
    layout.spacing = kGridGap;
    layout.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Must agree with the three columns that the grid's width above was worked out for.
    layout.constraintCount = 3;
    layout.childAlignment = Engine::TextAnchor::UpperCenter;

    // The box is placed by its centre, hence the half height: the centre is 340 + 90 = 430 below
    // the page's top, and the card covers 340 to 520.
    SceneObject& card = Box(page, "ChapterCard", {0.5f, 1.0f}, {1040.0f, kCardHeight},
                            {0.0f, -(kCardTop + kCardHeight / 2.0f)});
    Ui::Plate(card, Color::FromBytes(24, 34, 52), false);
    // The picture spans 10 to 234 units from the card's left edge. The texts are centred at 0.61 *
    // 1040 = 634 and are 760 wide, so they start near 254 and end near 1014, clear of the picture
    // and inside the card.
    SceneObject& picture =
        Box(card, "ChapterPicture", {0.0f, 0.5f}, {224.0f, 168.0f}, {122.0f, 0.0f});
    play.gameModeBG = &Ui::Plate(picture, Color::FromBytes(255, 255, 255), false);
    // The title and the progress line start empty; the controller gets pointers to them so that it
    // can fill them in.
    play.gameModeTitle =
        &Caption(Box(card, "ChapterTitle", {0.61f, 0.7f}, {760.0f, 80.0f}), "", 48, true);
    play.gameModeProgress =
        &Caption(Box(card, "ChapterProgress", {0.61f, 0.27f}, {760.0f, 60.0f}), "", 34);

    // An empty rectangle over the same window the two background bands leave open. It gets no
    // plate, because one would hide the world camera's picture.
    SceneObject& preview = Ui::Child(page, "HeroPreview");
    Engine::RectTransform& previewRect = Ui::Rect(preview);
    previewRect.SetAnchors({0.0f, kPreviewBottom / kPageHeight}, {1.0f, kPreviewTop / kPageHeight});
    previewRect.SetSizeDelta({0.0f, 0.0f});

    // Centred 335 units up and 100 high, the button covers 285 to 385, just under the preview's
    // lower edge at 400. PLAY below it covers 70 to 250.
    TextButton(page, "ChapterButton", QuarnLocalization::Get("Lobby_ChooseChapter"), {0.5f, 0.0f},
               {560.0f, 100.0f}, kButtonColor, {0.0f, 335.0f})
        .onClick.Add(&play, &Lobby::UIPlayGame::OnClickGameModeBtn);
    Engine::Button& start = TextButton(page, "PlayButton", QuarnLocalization::Get("Lobby_Play"),
                                       {0.5f, 0.0f}, {620.0f, 180.0f}, kPlayColor, {0.0f, 160.0f});
    start.onClick.Add(&play, &Lobby::UIPlayGame::Play);
    // The cost sits under the word, each in its own band of the button.
    Inset(*start.GetSceneObject().FindChild("Label"), 10.0f, 64.0f, 10.0f, 10.0f);
    Caption(Box(start.GetSceneObject(), "Cost", {0.5f, 0.0f}, {400.0f, 50.0f}, {0.0f, 36.0f}),
            QuarnLocalization::Get("Lobby_PlayCost"), 32);

    // The page's buttons that open panels: each asks the hub for its panel.
    struct GridEntry {
        const char* name;
        const char* labelKey;
        // A pointer to a member of the page's controller, so one loop can wire buttons that call
        // different methods on the same play object.
        void (Lobby::UIPlayGame::*action)();
        Lobby::UnlockSys system;
        // Null means the button carries no red-dot badge.
        const char* badgeKey;
    };
    const GridEntry entries[] = {
        {"ChapterQuestButton", "Sys_ChapterRewards", &Lobby::UIPlayGame::OnClickChapterQuest,
         Lobby::UnlockSys::ChapterRewards, "Battle.ChapterQuest"},
        {"IdleIncomeButton", "Sys_OfflineIncome", &Lobby::UIPlayGame::OnClickOfflineIncome,
         Lobby::UnlockSys::OfflineIncome, nullptr},
        {"FastPlayButton", "Sys_FastPlay", &Lobby::UIPlayGame::OnClickFastPlay,
         Lobby::UnlockSys::FastPlay, nullptr}};
    for (const GridEntry& entry : entries) {
        Engine::Button& button =
            GridButton(grid, entry.name, QuarnLocalization::Get(entry.labelKey), kButtonColor);
        button.onClick.Add(&play, entry.action);
        // The button's handler is bound once here and stays bound while the system is closed; it
        // is the lock's cover, lying over the button, that takes the press then.
        AddLock(button.GetSceneObject(), entry.system, &button);
        if (entry.badgeKey != nullptr) {
            AddBadge(button.GetSceneObject(), entry.badgeKey);
        }
    }
    // Built apart from the table because its press sends a bus event instead of calling a method
    // of the page's controller. It is the fourth button of the grid; the builders that
    // BuildLobbyScene calls afterwards add theirs behind it.
    Engine::Button& quests =
        GridButton(grid, "QuestButton", QuarnLocalization::Get("Sys_Quest"), kButtonColor);
    SendOnClick<Bus::OpenQuest>(quests);
    AddLock(quests.GetSceneObject(), Lobby::UnlockSys::Quest, &quests);
    AddBadge(quests.GetSceneObject(), "Quest");
    return grid;
}

// Builds the gold page in three parts: a grid of tiles made from the configuration, the upgrade
// button with its fast toggle, and a hidden result panel on top. The UIEnhanceGold component gets
// pointers to the parts it drives, while captions that never change are set here and forgotten.
void BuildGoldPage(SceneObject& page) {
    auto& gold = page.AddComponent<Lobby::UIEnhanceGold>();
    Caption(Box(page, "Title", {0.5f, 0.92f}, {900.0f, 110.0f}),
            QuarnLocalization::Get("EnhanceGold_Title"), 62, true);
    gold.m_upgradeTimes = &Caption(Box(page, "Times", {0.4f, 0.86f}, {560.0f, 70.0f}), "", 40);
    // Three tiles of 300 with two gaps of 24 take 948 of the 960 units, so a row holds three
    // tiles. Three rows take 618 of the 820 units of height.
    SceneObject& grid = Box(page, "Tiles", {0.5f, 0.55f}, {960.0f, 820.0f});
    auto& layout = grid.AddComponent<UI::QuarnGridLayoutGroup>();
    layout.cellSize = {300.0f, 190.0f};
    layout.spacing = {24.0f, 24.0f};
    layout.childAlignment = Engine::TextAnchor::UpperCenter;
    const Game::EnhanceGoldConfig* config = Lobby::UIEnhanceGold::Config();
    // Without a configuration there are no rows, so the page is still built in full but its grid
    // has no tiles and m_items stays empty.
    const std::size_t rows = config != nullptr ? config->enhanceDatas.size() : 0;
    for (std::size_t i = 0; i < rows; ++i) {
        SceneObject& tile = Ui::Child(grid, "Tile" + std::to_string(i));
        auto& item = tile.AddComponent<Lobby::EnhanceGoldItem>();
        item.m_bg = &Ui::Plate(tile, Color::FromBytes(46, 64, 96));
        // Both state objects fill the tile and are left active here; the item holds them and picks
        // between them. The name and the level belong to the tile and not to either state, and
        // they come after the dark "Locked" plate, so they are drawn over it and stay readable.
        SceneObject& unlocked = Ui::Child(tile, "Unlocked");
        Ui::Rect(unlocked).StretchToParent();
        item.m_unlocked = &unlocked;
        SceneObject& locked = Ui::Child(tile, "Locked");
        Ui::Rect(locked).StretchToParent();
        Ui::Plate(locked, Color::FromBytes(0, 0, 0, 120), false);
        item.m_locked = &locked;
        item.m_itemName = &Caption(Box(tile, "Name", {0.5f, 0.62f}, {280.0f, 90.0f}), "", 36, true);
        item.m_lv = &Caption(Box(tile, "Level", {0.5f, 0.25f}, {280.0f, 60.0f}), "", 34);
        tile.AddComponent<Engine::Button>().onClick.Add(&item,
                                                        &Lobby::EnhanceGoldItem::OnIconClicked);
        // Tiles are added in row order, so the position in m_items equals the row's position in
        // enhanceDatas. Keep the two in step if rows are ever skipped.
        gold.m_items.emplace_back(&item);
    }
    // Created after the tiles, so it is drawn over them; the alpha of 160 lets the tile underneath
    // show through.
    SceneObject& highlight = Box(grid, "Highlight", {0.5f, 0.5f}, {310.0f, 200.0f});
    gold.m_highlight = &Ui::Plate(highlight, Color::FromBytes(255, 220, 90, 160), false);
    // BuildBuyButton gives back the whole object, so the anchors are reset here for this page, and
    // the component that does the buying is looked up on it for the controller.
    SceneObject& button = BuildBuyButton(page, "UpgradeButton");
    Ui::Rect(button).SetAnchors({0.5f, 0.14f}, {0.5f, 0.14f});
    gold.m_upgradeBtn = button.GetComponent<BuyButton::UIBuyButton>();
    AddBadge(button, "Enhance.Gold");

    SceneObject& fast = Box(page, "FastToggle", {0.85f, 0.86f}, {220.0f, 70.0f});
    Ui::Plate(fast, kButtonColor);
    ChildCaption(fast, QuarnLocalization::Get("EnhanceGold_Fast"), 30);
    gold.m_fastAnim = &fast.AddComponent<Engine::Toggle>();
    // The toggle starts off; its mark shows which way it is set.
    SceneObject& offMark = Box(fast, "FastOff", {0.0f, 0.5f}, {36.0f, 36.0f}, {30.0f, 0.0f});
    Ui::Plate(offMark, Color::FromBytes(230, 230, 230), false);
    SceneObject& onMark = Box(fast, "FastOn", {0.0f, 0.5f}, {36.0f, 36.0f}, {30.0f, 0.0f});
    Ui::Plate(onMark, Color::FromBytes(70, 170, 80), false);
    // Sets by hand the state that matches a toggle which starts off; ToggleObjSwitch holds both
    // marks for the changes that come later.
    onMark.SetActive(false);
    auto& marks = fast.AddComponent<UI::ToggleObjSwitch>();
    marks.m_OnObjs.emplace_back(&onMark);
    marks.m_OffObjs.emplace_back(&offMark);

    // The result panel covers the gold page, and closes itself when the page is left.
    SceneObject& result = Ui::Child(page, "EnhanceGoldPanel");
    Ui::Rect(result).StretchToParent();
    auto& panel = result.AddComponent<Lobby::EnhanceGoldPanel>();
    // A press on the backdrop, outside the frame, closes the panel just as OK does. The frame is
    // created after the backdrop and has a plate of its own, so it lies in front.
    Backdrop(result).AddComponent<Engine::Button>().onClick.Add(
        &panel, &Lobby::EnhanceGoldPanel::ClosePanel);
    SceneObject& frame = Box(result, "Frame", {0.5f, 0.5f}, {820.0f, 640.0f});
    Ui::Plate(frame, kPanelColor);
    SceneObject& tile = Box(frame, "Tile", {0.5f, 0.7f}, {300.0f, 190.0f});
    // This copy of a tile is for display: it gets no button, and m_unlocked and m_locked stay
    // unset, so code that runs on this item cannot count on them.
    auto& shown = tile.AddComponent<Lobby::EnhanceGoldItem>();
    shown.m_bg = &Ui::Plate(tile, Color::FromBytes(46, 64, 96), false);
    // A name of two lines above the level, apart from it.
    shown.m_itemName = &Caption(Box(tile, "Name", {0.5f, 0.73f}, {280.0f, 90.0f}), "", 36, true);
    shown.m_lv = &Caption(Box(tile, "Level", {0.5f, 0.22f}, {280.0f, 56.0f}), "", 34);
    panel.m_enhanceGoldItem = &shown;
    // The old value, the arrow and the new value sit centred side by side, each value as wide
    // as its text (wrapping past its limit). The values' fitters size them inside the row's
    // pass, after the row placed them, so the row is laid out again late in every frame.
    SceneObject& values = Box(frame, "Values", {0.5f, 0.35f}, {780.0f, 80.0f});
    auto& row = values.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = 24.0f;
    row.childAlignment = Engine::TextAnchor::MiddleCenter;
    // The row places its children but does not size them. With width control on, it would compete
    // with the values' fitters, and with forced expansion on, it would spread the three parts
    // apart instead of keeping them together in the middle.
    row.childControlWidth = false;
    row.childControlHeight = false;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    values.AddComponent<Framework::LateRebuildLayout>();
    // Makes one value text as a child of the row. The row shows its children from left to right in
    // creation order, so the old value, the arrow and the new value must be created in that order.
    const auto value = [&values](const char* name, bool bold) -> Engine::Text& {
        Engine::Text& text =
            Caption(Box(values, name, {0.5f, 0.5f}, {300.0f, 80.0f}), "", 44, bold);
        text.GetSceneObject().AddComponent<UI::TextSizeFitter>().maxWidth = 300.0f;
        return text;
    };
    panel.m_oldValue = &value("Old", false);
    SceneObject& arrow = Box(values, "Arrow", {0.5f, 0.5f}, {100.0f, 80.0f});
    Caption(arrow, ">>", 48, true);
    panel.m_midArrow = &arrow;
    panel.m_newValue = &value("New", true);
    TextButton(frame, "OK", QuarnLocalization::Get("Common_OK"), {0.5f, 0.0f}, {360.0f, 110.0f},
               kPlayColor, {0.0f, 90.0f})
        .onClick.Add(&panel, &Lobby::EnhanceGoldPanel::ClosePanel);
    // Closed until an upgrade has something to show. This comes last, once the panel is wired, and
    // the pointer kept in m_upgradePanel stays good while the object is inactive.
    result.SetActive(false);
    gold.m_upgradePanel = &panel;
}

/// The enhancement page: the gold page, and the mastery page that waits for its screen.
void BuildEnhancePage(SceneObject& page) {
    SceneObject& gold = Page(page, "GoldPage");
    BuildGoldPage(gold);
    // Hands over this file's own AddLock as a function, so the locks on those buttons are made the
    // same way as the others in the lobby. A change to AddLock's parameters has to be matched in
    // AddFlagAndTalentButtons.
    AddFlagAndTalentButtons(gold, &AddLock);
    SceneObject& mastery = Page(page, "MasteryPage");
    Caption(Box(mastery, "Text", {0.5f, 0.55f}, {860.0f, 200.0f}),
            QuarnLocalization::Get("Lobby_ComingSoon"), 42);
    auto& main = page.AddComponent<Lobby::UIEnhanceMain>();
    main.m_goldPage = &gold;
    main.m_masteryPage = &mastery;
    // The gold and mastery pages both fill the same parent, so one of them has to be off; the gold
    // page is the one shown at first.
    mastery.SetActive(false);
}

// This page has no controller: its three buttons send bus events, and whoever listens opens the
// matching panel. The centres are 0.14 of the page apart, which is 210 units on a page of 1500, so
// buttons 140 high leave gaps of 70.
void BuildSettingsPage(SceneObject& page) {
    Caption(Box(page, "Title", {0.5f, 0.85f}, {900.0f, 110.0f}),
            QuarnLocalization::Get("Setting_Title"), 62, true);
    SendOnClick<Bus::OpenLang>(TextButton(page, "Language",
                                          QuarnLocalization::Get("Setting_Language"), {0.5f, 0.66f},
                                          {640.0f, 140.0f}, kButtonColor));
    SendOnClick<Bus::OpenTransferData>(TextButton(page, "Transfer",
                                                  QuarnLocalization::Get("Setting_TransferDevice"),
                                                  {0.5f, 0.52f}, {640.0f, 140.0f}, kButtonColor));
    Engine::Button& community =
        TextButton(page, "Community", QuarnLocalization::Get("Discord_Title"), {0.5f, 0.38f},
                   {640.0f, 140.0f}, kButtonColor);
    SendOnClick<Bus::OpenDiscord>(community);
    community.GetSceneObject().AddComponent<Lobby::DiscordBtn>();
}

// One button of the bottom bar. The index is the number of the page it opens, counted in the order
// in which BuildLobbyScene creates the pages.
struct BarEntry {
    const char* name;
    const char* labelKey;
    int index;
};

void BuildDownBar(SceneObject& canvas, Lobby::UIMainControl& control) {
    SceneObject& bar = Ui::Child(canvas, "DownBar");
    Engine::RectTransform& rect = Ui::Rect(bar);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // With the pivot on the lower edge, the bar grows upwards from the bottom of the screen by
    // kDownBarHeight.
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({0.0f, kDownBarHeight});
    Ui::Plate(bar, Color::FromBytes(18, 24, 36));
    // The table runs from left to right on screen. Its first five numbers are written out, while
    // the chain of checks at the end of the loop compares them with the constants of
    // UIMainControl, so the two have to agree.
    const std::array<BarEntry, 6> entries = {
        {{"StoreButton", "Lobby_Page_Store", 0},
         {"SettingsButton", "Lobby_Page_Settings", 1},
         {"BattleButton", "Lobby_Page_Battle", 2},
         {"EnhanceButton", "Lobby_Page_Enhance", 3},
         {"ChallengeButton", "Lobby_Page_Challenge", 4},
         {"ScrollBookButton", "Lobby_Page_ScrollBook", kScrollBookPage}}};
    // The reference width shared by six buttons is 180 each, less 6 for a gap, which gives 174.
    // Both this and the positions use the table's size, so an added entry narrows and shifts the
    // others by itself.
    const float cellWidth = 1080.0f / static_cast<float>(entries.size()) - 6.0f;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The centre of the i-th of equal slots, as a fraction of the bar: the first is 0.5 / 6,
        // about 0.083, or 90 units of 1080.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(entries.size());
        SceneObject& cell = Box(bar, entries[i].name, {x, 0.5f}, {cellWidth, 200.0f});
        auto& barButton = cell.AddComponent<Lobby::LobbyDownBarBtn>();
        barButton.index = entries[i].index;
        barButton.bg = &Ui::Plate(cell, Color::FromBytes(40, 52, 74));
        // The selected icon grows in place, inside its frame, which stands clear of the name.
        barButton.targetAnchorPos = barButton.originAnchorPos;
        SceneObject& iconRoot = Box(cell, "IconRoot", {0.5f, 0.62f}, {70.0f, 70.0f});
        Ui::Plate(iconRoot, Color::FromBytes(90, 130, 190), false);
        barButton.iconRoot = &Ui::Rect(iconRoot);
        // The icon is 50 units in a frame of 70, so it can grow to 1.4 times its size before it
        // crosses the frame's edge.
        SceneObject& icon = Box(iconRoot, "Icon", {0.5f, 0.5f}, {50.0f, 50.0f});
        PageIcon(icon, entries[i].index);
        barButton.iconImage = &Ui::Rect(icon);
        SceneObject& label =
            Box(cell, "PageLabel", {0.5f, 0.0f}, {cellWidth, 60.0f}, {0.0f, 36.0f});
        Caption(label, QuarnLocalization::Get(entries[i].labelKey), 34, true);
        // The name starts hidden, and the bar button holds the object so that it can switch it on.
        label.SetActive(false);
        barButton.pageLabel = &label;
        // A page is chosen, not a thing done: the select sound (before the button, so the press
        // reaches the effect first).
        cell.AddComponent<Main::ButtonScaleSoundEffect>().soundType = Main::SoundType::select;
        auto& press = cell.AddComponent<Engine::Button>();
        press.onClick.Add(&barButton, &Lobby::LobbyDownBarBtn::OnClick);
        control.m_downBarBtns.emplace_back(&barButton);
        // Extras depend on the page. The settings button gets neither a lock nor a badge, and the
        // store and the battle page get a badge but no lock, so these three can be pressed from
        // the start as far as locks go.
        if (entries[i].index == Lobby::UIMainControl::kStorePage) {
            // The store sells for money: a remote switch can keep it away for a while.
            cell.AddComponent<Lobby::FunctionSwitch>().switchName = "iap";
            AddBadge(cell, "Store");
        } else if (entries[i].index == Lobby::UIMainControl::kBattlePage) {
            AddBadge(cell, "Battle");
        } else if (entries[i].index == Lobby::UIMainControl::kEnhancePage) {
            AddLock(cell, Lobby::UnlockSys::GoldUpgrade, &press);
            AddBadge(cell, "Enhance");
        } else if (entries[i].index == Lobby::UIMainControl::kChallengePage) {
            AddLock(cell, Lobby::UnlockSys::Challenge, &press);
            AddBadge(cell, "Challenge");
        } else if (entries[i].index == kScrollBookPage) {
            AddLock(cell, Lobby::UnlockSys::ScrollBook, &press);
            AddBadge(cell, "ScrollBook");
        }
    }
}

}  // namespace

void BuildLobbyScene(Engine::Scene& scene, const Main::AppServices& services,
                     Main::PlayState* app) {
    Engine::TemplateRegistry* templates = services.templates;
    // The panels' templates are registered before any part of the scene is built. Without a
    // registry this step is skipped, and the null pointer is passed on to the panel hub and to the
    // hero's builder below.
    if (templates != nullptr) {
        RegisterLobbyPanelTemplates(*templates, services);
        RegisterChallengeTemplates(*templates, app);
        RegisterQuestTemplates(*templates);
        RegisterPetPanelTemplates(*templates, services, app);
        RegisterProgressionTemplates(*templates, services, app);
        RegisterPeripheryTemplates(*templates, services, app);
        RegisterShopTemplates(*templates);
    }
    SceneObject& canvasObject = scene.CreateObject("LobbyCanvas");
    canvasObject.AddComponent<Engine::RectTransform>();
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::ScreenSpaceOverlay;
    canvas.referenceResolution = {1080.0f, 1920.0f};

    SceneObject& pages = Ui::Child(canvasObject, "Pages");
    Engine::RectTransform& pagesRect = Ui::Rect(pages);
    pagesRect.StretchToParent();
    // Between the bars: the height shrinks by both, the centre moves by half their difference.
    pagesRect.SetSizeDelta({0.0f, -(kDownBarHeight + kTopBarHeight)});
    pagesRect.SetAnchoredPosition({0.0f, (kDownBarHeight - kTopBarHeight) / 2.0f});
    auto& control = canvasObject.AddComponent<Lobby::UIMainControl>();
    SceneObject& store = Page(pages, "StorePage");
    AddScrollChests(BuildStorePage(store), services);
    SceneObject& settings = Page(pages, "SettingsPage");
    BuildSettingsPage(settings);
    AddSettingsButton(settings);
    SceneObject& battle = Page(pages, "BattlePage");
    // The grid is handed on to four more builders, here and after the top bar. They add to the
    // same grid, so the order of these calls matters for the order of its buttons.
    SceneObject& battleGrid = BuildBattlePage(battle, app);
    AddIdleIncomeFill(battleGrid);
    AddShopButtons(battleGrid);
    BuildEnhancePage(Page(pages, "EnhancePage"));
    BuildChallengePage(Page(pages, "ChallengePage"));
    AddScrollBookPage(scene, pages);
    // Runs after the last page is added, since a page created later would be missing from
    // m_uiPages. The backgrounds go under the single pages and not under "Pages", so the list
    // being walked does not change. The battle page is left out because a full plate would cover
    // its window on the hero.
    for (SceneObject* page : pages.Children()) {
        control.m_uiPages.emplace_back(page);
        if (page != &battle) {
            PageBackground(*page, "Background", 0.0f, 1.0f);
        }
    }

    SceneObject& top = Ui::Child(canvasObject, "TopBar");
    Engine::RectTransform& topRect = Ui::Rect(top);
    topRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    topRect.SetPivot({0.5f, 1.0f});
    topRect.SetSizeDelta({0.0f, kTopBarHeight});
    Ui::Plate(top, Color::FromBytes(18, 24, 36));
    // Has to come before the next line: the bar has no children until now, and "PlayerName" is
    // looked up on it and used without a check.
    BuildResourceBar(top);
    AddPeripheryButtons(battleGrid, *top.FindChild("PlayerName"));
    AddPetButton(battleGrid);

    BuildDownBar(canvasObject, control);

    // Created after the pages and both bars, so the panels the hub puts under it are drawn above
    // all of them.
    SceneObject& panels = Ui::Child(canvasObject, "Panels");
    Ui::Rect(panels).StretchToParent();
    auto& hub = scene.CreateObject("MainPanelController").AddComponent<Main::MainPanelController>();
    hub.templates = templates;
    hub.browser = services.browser;
    hub.SetPanelParent(&panels);
    scene.CreateObject("SystemUnlocker").AddComponent<Lobby::SystemUnlocker>();
    scene.CreateObject("LobbyRules").AddComponent<LobbyRules>();
    auto& lobbyEvent = scene.CreateObject("LobbyEvent").AddComponent<Lobby::LobbyEvent>();
    lobbyEvent.browser = services.browser;
    lobbyEvent.app = app;
    // The hero's preview shows, and plays, only with the battle page: each return to the page
    // enables it again, so it reads what the other pages changed.
    SceneObject& hero = BuildLobbyHero(scene, templates);
    // The stage's objects and the hero live in the scene and not under the battle page, so
    // switching the page off would not reach them. Listing them in m_battlePageExtra lets the main
    // control switch them together with the page.
    for (SceneObject* object : BuildLobbyStage(scene, hero)) {
        control.m_battlePageExtra.emplace_back(object);
    }
    control.m_battlePageExtra.emplace_back(&hero);
    AddLobbyRedDot(scene, app);
    // Called at the end, when the canvas already holds the pages, both bars and the panels'
    // parent.
    AddTutorialTargets(canvasObject);
}

}  // namespace Quarn::Content
