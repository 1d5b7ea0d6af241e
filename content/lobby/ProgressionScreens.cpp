// ProgressionScreens: the lobby's flag, talent, idle income, fast play and chapter quest screens.
#include "content/lobby/ProgressionScreens.h"

#include <string>

#include "content/lobby/LobbyParts.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiParts.h"
#include "economy/chapterquest/ChapterQuestEntry.h"
#include "economy/chapterquest/ChapterQuestPanel.h"
#include "economy/fastplay/FastPlayPanel.h"
#include "economy/flag/FlagItem.h"
#include "economy/flag/UIEnhanceFlag.h"
#include "economy/idle/IdleIncomeButton.h"
#include "economy/idle/IdleIncomePanel.h"
#include "economy/talent/UIEnhanceTalent.h"
#include "economy/talent/UITalentDetail.h"
#include "economy/talent/UITalentItem.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/playstate/AppServices.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/reddot/RedDotUI.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Content {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

const Color kRowColor = Color::FromBytes(40, 52, 74);
const Color kCloseColor = Color::FromBytes(180, 60, 60);

/// A full-screen panel root with a backdrop that closes it, a framed centre with a title and a
/// close button; gives the frame.
template <class Panel>
SceneObject& Framed(SceneObject& root, Panel& panel, glm::vec2 size, const char* titleKey) {
    // The root may arrive with or without a RectTransform; the check keeps a second one from being
    // added before the root is stretched over its parent.
    if (root.GetComponent<Engine::RectTransform>() == nullptr) {
        root.AddComponent<Engine::RectTransform>();
    }
    Ui::Rect(root).StretchToParent();
    // The panel component has to exist before this call, because both the backdrop and the close
    // button bind to its ClosePanel. The backdrop is made before the frame so that the frame, as a
    // later sibling, lies over it.
    Backdrop(root).AddComponent<Engine::Button>().onClick.Add(&panel, &Panel::ClosePanel);
    SceneObject& frame = Box(root, "Frame", {0.5f, 0.5f}, size);
    Ui::Plate(frame, kPanelColor);
    // The title is 200 narrower than the frame and centred, which leaves 100 free on each side.
    // The close button is 90 wide with its centre 55 from the right edge, so it covers 10 to 100
    // and ends just where the title begins.
    Caption(Box(frame, "Title", {0.5f, 1.0f}, {size.x - 200.0f, 100.0f}, {0.0f, -60.0f}),
            QuarnLocalization::Get(titleKey), 52, true);
    TextButton(frame, "Close", "X", {1.0f, 1.0f}, {90.0f, 90.0f}, kCloseColor, {-55.0f, -55.0f})
        .onClick.Add(&panel, &Panel::ClosePanel);
    return frame;
}

/// A stacked list filling a part of the frame.
SceneObject& List(SceneObject& frame, const std::string& name, glm::vec2 anchor, glm::vec2 size) {
    SceneObject& list = Box(frame, name, anchor, size);
    list.AddComponent<Engine::VerticalLayoutGroup>().spacing = 8.0f;
    return list;
}

/// A cover over an object that takes its presses (a locked row or a disabled reset).
SceneObject& Cover(SceneObject& object, const std::string& name, std::uint8_t alpha) {
    // Children lie over their earlier siblings, so a caller adds the cover after the controls it
    // has to hide; what is added later stays above it. Alpha sets how dark it is: 150 of 255 is
    // about 59 percent black, 225 about 88 percent.
    SceneObject& cover = Ui::Child(object, name);
    Ui::Rect(cover).StretchToParent();
    Ui::Plate(cover, Color::FromBytes(0, 0, 0, alpha));
    // Starts hidden. The caller keeps a pointer to the cover in its component, which can then
    // switch it on.
    cover.SetActive(false);
    return cover;
}

// Makes one new reward view under parent on each call and gives its UIItem. The idle income panel
// receives this function as its item template, so the signature has to fit m_uiItemTemplate.
Common::UIItem* ItemView(SceneObject& parent) {
    SceneObject& item = Ui::Child(parent, "Reward");
    Ui::Rect(item).SetSizeDelta({150.0f, 150.0f});
    BuildItemView(item, false);
    return item.GetComponent<Common::UIItem>();
}

// Builds one row and hands its widgets to a FlagItem as plain pointers into the scene objects. The
// index goes into the object's name but not into the item, so the item's place in m_flagItems is
// the link to its table entry that is made here.
void BuildFlagRow(SceneObject& list, Lobby::UIEnhanceFlag& panel, std::size_t index,
                  Engine::Input* input) {
    SceneObject& row = Ui::Child(list, "Flag" + std::to_string(index));
    Ui::Rect(row).SetSizeDelta({900.0f, 300.0f});
    Ui::Plate(row, kRowColor, false);
    auto& item = row.AddComponent<Lobby::FlagItem>();
    item.input = input;
    item.m_flagText = &Caption(Box(row, "Value", {0.3f, 0.72f}, {500.0f, 110.0f}), "", 36, true);
    item.m_nextLevelText = &Caption(Box(row, "Next", {0.3f, 0.3f}, {500.0f, 90.0f}), "", 28);
    TextButton(row, "Info", "?", {0.62f, 0.72f}, {70.0f, 70.0f}, kButtonColor)
        .onClick.Add(&item, &Lobby::FlagItem::OnClickInfo);
    SceneObject& buy = BuildBuyButton(row, "UpgradeButton");
    // Equal minimum and maximum anchors pin the button to a point and leave its size alone. In a
    // row of 900 by 300 this point is 747 from the left and 186 from the bottom, above the smaller
    // button at 54.
    Ui::Rect(buy).SetAnchors({0.83f, 0.62f}, {0.83f, 0.62f});
    item.m_btnUpgrade = buy.GetComponent<BuyButton::UIBuyButton>();
    Engine::Button& toMax =
        TextButton(row, "UpgradeToMax", "", {0.83f, 0.18f}, {260.0f, 70.0f}, kPlayColor);
    toMax.onClick.Add(&item, &Lobby::FlagItem::OnClickUpgradeToMax);
    item.m_upgradeToMaxBtn = &toMax.GetSceneObject();
    // TextButton gives the button and not its label, so the text is looked up among the button's
    // children. The button itself starts hidden, with an empty caption.
    item.m_upgradeToMaxTxt = toMax.GetSceneObject().GetComponentInChildren<Engine::Text>(true);
    toMax.GetSceneObject().SetActive(false);
    // Added after the texts and both buttons so that it lies over them; the requirement text is a
    // child of the cover and therefore appears and disappears with it.
    SceneObject& lock = Cover(row, "Lock", 170);
    item.m_lockInfo = &Caption(Box(lock, "Requirement", {0.5f, 0.5f}, {800.0f, 100.0f}), "", 34);
    item.m_lock = &lock;
    SceneObject& dot = Box(row, "RedDot", {1.0f, 1.0f}, {36.0f, 36.0f}, {-24.0f, -24.0f});
    Ui::Plate(dot, Color::FromBytes(230, 40, 40), false);
    // The component sits on the row and merely points at the dot. Hiding the dot therefore does
    // not deactivate the object that carries the component.
    item.m_RedDot = &row.AddComponent<RedDot::RedDotUI>();
    item.m_RedDot->redDotIndicator = &dot;
    panel.m_flagItems.emplace_back(&item);
}

void BuildFlagPanel(SceneObject& root, Engine::Input* input) {
    auto& panel = root.AddComponent<Lobby::UIEnhanceFlag>();
    SceneObject& frame = Framed(root, panel, {960.0f, 1500.0f}, "Flag_Title");
    SceneObject& list = List(frame, "Flags", {0.5f, 0.52f}, {900.0f, 1100.0f});
    // Without a table there are no rows, but the frame and the reset button are still built. Rows
    // are appended in ascending order, so m_flagItems[i] belongs to flagDatas[i]; building them in
    // another order would break that match.
    const Game::EnhanceFlagConfig* table = Lobby::UIEnhanceFlag::Config();
    const std::size_t rows = table != nullptr ? table->flagDatas.size() : 0;
    for (std::size_t i = 0; i < rows; ++i) {
        BuildFlagRow(list, panel, i, input);
    }
    Engine::Button& reset = TextButton(frame, "ResetButton", QuarnLocalization::Get("Flag_Reset"),
                                       {0.5f, 0.0f}, {360.0f, 110.0f}, kButtonColor, {0.0f, 90.0f});
    reset.onClick.Add(&panel, &Lobby::UIEnhanceFlag::OnReset);
    // The panel gets two handles on the reset button: its own image, and a grey cover that starts
    // hidden. The cover is a child of the button, so it follows the button's size and visibility.
    panel.m_RestButtonImg = reset.GetSceneObject().GetComponent<Engine::Image>();
    panel.m_RestButtonEffect = &Cover(reset.GetSceneObject(), "Grey", 150);
}

// Adds one selectable cell for a talent. The talent's key serves twice, as the object's name and
// as the localisation key of the caption, so renaming a key changes both.
void BuildTalentItem(SceneObject& list, Lobby::UIEnhanceTalent& panel,
                     const Game::TalentConfig& talent) {
    SceneObject& cell = Ui::Child(list, talent.talentKey);
    Ui::Rect(cell).SetSizeDelta({900.0f, 130.0f});
    Ui::Plate(cell, kRowColor);
    auto& item = cell.AddComponent<Lobby::UITalentItem>();
    item.m_talentConfig = talent;
    Caption(Box(cell, "Name", {0.3f, 0.5f}, {500.0f, 80.0f}),
            QuarnLocalization::Get(talent.talentKey), 38, true);
    item.m_level = &Caption(Box(cell, "Level", {0.8f, 0.5f}, {220.0f, 80.0f}), "", 36);
    SceneObject& selected = Box(cell, "Selected", {0.03f, 0.5f}, {20.0f, 110.0f});
    Ui::Plate(selected, kPlayColor, false);
    item.m_selected = &selected;
    auto& toggle = cell.AddComponent<Engine::Toggle>();
    item.m_toggle = &toggle;
    // The lock's cover takes the presses: a locked talent cannot be chosen.
    SceneObject& lock = Cover(cell, "Lock", 225);
    item.m_lockText = &Caption(Box(lock, "Requirement", {0.5f, 0.5f}, {860.0f, 90.0f}), "", 32);
    item.m_lock = &lock;
    // Has to run before the append below: the list is still empty just for the first cell, and
    // that cell's toggle becomes the default. If no talent gets a cell, m_defaultToggle is not
    // assigned here.
    if (panel.m_talentItems.empty()) {
        panel.m_defaultToggle = &toggle;
    }
    panel.m_talentItems.emplace_back(&item);
}

// Places the parts from top to bottom in a frame 1600 high: points and total level around 1440,
// the talent list from 846 to 1266, the detail from 148 to 748 and the reset button from 20 to
// 110. A taller part has to be checked against its neighbours.
void BuildTalentPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::UIEnhanceTalent>();
    SceneObject& frame = Framed(root, panel, {960.0f, 1600.0f}, "Talent_Title");
    Caption(Box(frame, "PointsLabel", {0.2f, 0.9f}, {320.0f, 50.0f}, {0.0f, 20.0f}),
            QuarnLocalization::Get("Talent_Points"), 28);
    panel.m_talentPointText = &Caption(
        Box(frame, "Points", {0.2f, 0.9f}, {320.0f, 60.0f}, {0.0f, -25.0f}), "0", 44, true);
    Engine::Button& total =
        TextButton(frame, "TotalLevel", "", {0.68f, 0.9f}, {440.0f, 80.0f}, kButtonColor);
    total.onClick.Add(&panel, &Lobby::UIEnhanceTalent::OnClickTotalLevel);
    panel.m_talentLevel = total.GetSceneObject().GetComponentInChildren<Engine::Text>(true);
    panel.m_talentLevel->SetFontSize(30.0f);
    // Hangs outside the button: anchored to its right edge, 56 wide and shifted by 34, the badge
    // covers 6 to 62 beyond that edge. That ends near 935 of the frame's 960.
    SceneObject& badge =
        Box(total.GetSceneObject(), "TotalOnButton", {1.0f, 0.5f}, {56.0f, 44.0f}, {34.0f, 0.0f});
    Ui::Plate(badge, kPlayColor, false);
    panel.m_talentButtonLevel = &ChildCaption(badge, "", 26, true);
    SceneObject& list = List(frame, "Talents", {0.5f, 0.66f}, {900.0f, 420.0f});
    panel.m_toggleGroup = &list.AddComponent<Engine::ToggleGroup>();
    // The manager's existence is tested before Instance() is used. Without it the panel is still
    // built, with an empty list; null entries among the configurations are skipped and get no
    // cell.
    if (Res::ResourcesManager::IsExist()) {
        for (const auto& talent : Res::ResourcesManager::Instance()->TalentConfigs()) {
            if (talent != nullptr) {
                BuildTalentItem(list, panel, *talent);
            }
        }
    }
    SceneObject& detailRoot = Box(frame, "Detail", {0.5f, 0.28f}, {900.0f, 600.0f});
    Ui::Plate(detailRoot, kRowColor, false);
    auto& detail = detailRoot.AddComponent<Lobby::UITalentDetail>();
    detail.m_talentName =
        &Caption(Box(detailRoot, "Name", {0.3f, 0.9f}, {500.0f, 70.0f}), "", 40, true);
    detail.m_level = &Caption(Box(detailRoot, "Level", {0.8f, 0.9f}, {220.0f, 70.0f}), "", 36);
    detail.m_talentDescription =
        &Caption(Box(detailRoot, "Effects", {0.5f, 0.65f}, {860.0f, 180.0f}), "", 30);
    detail.m_talentLvEffect =
        &Caption(Box(detailRoot, "Milestones", {0.5f, 0.38f}, {860.0f, 160.0f}), "", 28);
    Engine::Button& upgrade = TextButton(detailRoot, "TalentUpgradeButton",
                                         QuarnLocalization::Get("Lobby_Talent_Upgrade"),
                                         {0.5f, 0.1f}, {360.0f, 100.0f}, kPlayColor);
    // The press goes to the panel, not to the detail, although the button lies inside the detail.
    // The detail just keeps the button's object, next to the texts it is given.
    upgrade.onClick.Add(&panel, &Lobby::UIEnhanceTalent::OnTalentUpgrade);
    detail.m_upgradeBtn = &upgrade.GetSceneObject();
    // The cost is a child of the button, so hiding the button hides the cost too. Its centre is 24
    // above the button's top edge and it is 40 high, so it covers 4 to 44 above the button.
    detail.m_cost = &Caption(
        Box(upgrade.GetSceneObject(), "Cost", {0.5f, 1.0f}, {340.0f, 40.0f}, {0.0f, 24.0f}),
        QuarnLocalization::Get("Talent_Cost"), 26);
    SceneObject& unavailable = Cover(detailRoot, "Unavailable", 170);
    Caption(unavailable, QuarnLocalization::Get("Lobby_ComingSoon"), 36);
    detail.m_lock = &unavailable;
    // Has the same anchor and size as the upgrade button, so it can stand in the button's place.
    // It starts hidden, and being made after the unavailable cover it lies above that cover.
    SceneObject& full = Box(detailRoot, "Full", {0.5f, 0.1f}, {360.0f, 100.0f});
    Caption(full, QuarnLocalization::Get("Lobby_Common_FullLevel"), 34);
    full.SetActive(false);
    detail.m_full = &full;
    panel.m_talentDetail = &detail;
    TextButton(frame, "ResetButton", QuarnLocalization::Get("Talent_Reset"), {0.5f, 0.0f},
               {300.0f, 90.0f}, kButtonColor, {0.0f, 65.0f})
        .onClick.Add(&panel, &Lobby::UIEnhanceTalent::OnTalentReset);
}

void BuildIdleIncomePanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::IdleIncomePanel>();
    SceneObject& frame = Framed(root, panel, {900.0f, 900.0f}, "OfflineIncome_Title");
    panel.m_collectionTimeText =
        &Caption(Box(frame, "Time", {0.5f, 0.76f}, {820.0f, 80.0f}), "", 48, true);
    panel.m_maxCollectionTimeText =
        &Caption(Box(frame, "Limit", {0.5f, 0.66f}, {820.0f, 60.0f}), "", 32);
    SceneObject& rewards = Box(frame, "Rewards", {0.5f, 0.45f}, {820.0f, 160.0f});
    // Size control and forced expansion are off in both directions, so the layout leaves each
    // reward at the 150 by 150 set in ItemView and gathers them in the middle. Four rewards take 4
    // * 150 + 3 * 24 = 672 of the 820.
    auto& row = rewards.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = 24.0f;
    row.childControlWidth = false;
    row.childControlHeight = false;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    row.childAlignment = Engine::TextAnchor::MiddleCenter;
    // The root and the template belong together: the root is the parent for new views, and the
    // function makes one view under the parent it is given. No reward is created while the panel
    // is being built.
    panel.m_rewardItemRoot = &rewards;
    panel.m_uiItemTemplate = &ItemView;
    SceneObject& collect = BuildBuyButton(frame, "CollectButton");
    Ui::Rect(collect).SetAnchors({0.5f, 0.14f}, {0.5f, 0.14f});
    panel.m_collectButton = collect.GetComponent<BuyButton::UIBuyButton>();
}

void BuildFastPlayPanel(SceneObject& root, Main::PlayState* app) {
    auto& panel = root.AddComponent<Lobby::FastPlayPanel>();
    panel.app = app;
    SceneObject& frame = Framed(root, panel, {900.0f, 900.0f}, "FastPlay_Title");
    Caption(Box(frame, "BestLabel", {0.5f, 0.78f}, {820.0f, 60.0f}),
            QuarnLocalization::Get("FastPlay_BestRecord"), 32);
    panel.m_bestRecord = &Caption(Box(frame, "Best", {0.5f, 0.7f}, {820.0f, 70.0f}), "", 48, true);
    // In the frame's 900, the text covers 170 to 730. The two steppers, centred on 108 and 792 and
    // 100 wide, cover 58 to 158 and 742 to 842, which leaves a gap of 12 on both sides.
    panel.multiplierText =
        &Caption(Box(frame, "Multiplier", {0.5f, 0.5f}, {560.0f, 80.0f}), "", 40, true);
    StepperButton(frame, "Less", "<", {0.12f, 0.5f}, {100.0f, 100.0f}, kButtonColor)
        .onClick.Add(&panel, &Lobby::FastPlayPanel::OnDecreaseMultiplier);
    StepperButton(frame, "More", ">", {0.88f, 0.5f}, {100.0f, 100.0f}, kButtonColor)
        .onClick.Add(&panel, &Lobby::FastPlayPanel::OnIncreaseMultiplier);
    SceneObject& start = BuildBuyButton(frame, "StartButton");
    Ui::Rect(start).SetAnchors({0.5f, 0.18f}, {0.5f, 0.18f});
    panel.m_StartBtn = start.GetComponent<BuyButton::UIBuyButton>();
}

// Makes one new quest row per call and gives its entry, with the widgets already wired. The
// chapter quest panel receives this function as its entry template; the title and the reward's
// content are not filled here.
UI::ChapterQuestEntry* ChapterQuestRow(SceneObject& parent) {
    SceneObject& row = Ui::Child(parent, "ChapterQuest");
    Ui::Rect(row).SetSizeDelta({880.0f, 150.0f});
    Ui::Plate(row, kRowColor, false);
    auto& entry = row.AddComponent<UI::ChapterQuestEntry>();
    SceneObject& item = Box(row, "Reward", {0.1f, 0.5f}, {120.0f, 120.0f});
    BuildItemView(item, false);
    entry.uiItem = item.GetComponent<Common::UIItem>();
    // The title keeps clear of the reward on its left and of the claim button on its right.
    entry.title = &Caption(Box(row, "Title", {0.466f, 0.5f}, {500.0f, 130.0f}), "", 30);
    // With a row 880 wide, the reward ends at 148, the title runs from about 160 to 660 and this
    // button starts near 676. Widening one of them uses up gaps of 12 to 16.
    Engine::Button& take = TextButton(row, "Take", QuarnLocalization::Get("Quest_Claim"),
                                      {0.87f, 0.5f}, {180.0f, 90.0f}, kPlayColor);
    take.onClick.Add(&entry, &UI::ChapterQuestEntry::OnClickTakeReward);
    entry.takeRewardBtn = &take.GetSceneObject();
    // Added last so that it darkens the whole row, claim button included. Its text has the anchor
    // and size of that button, so the claimed mark appears right over it.
    SceneObject& done = Cover(row, "Completed", 150);
    Caption(Box(done, "Text", {0.87f, 0.5f}, {180.0f, 90.0f}),
            QuarnLocalization::Get("Quest_Claimed"), 30);
    entry.completedMask = &done;
    return &entry;
}

void BuildChapterQuestPanel(SceneObject& root, Main::PlayState* app) {
    auto& panel = root.AddComponent<UI::ChapterQuestPanel>();
    panel.app = app;
    SceneObject& frame = Framed(root, panel, {940.0f, 1200.0f}, "ChapterQuest_PanelTitle");
    panel.chapterTitle =
        &Caption(Box(frame, "Chapter", {0.5f, 0.86f}, {600.0f, 80.0f}), "", 42, true);
    // These two buttons get no press handler here; the panel receives the Button components
    // themselves. Each also carries its own badge, so the two directions are marked separately.
    panel.previousChapterButton =
        &TextButton(frame, "PreviousChapter", "<", {0.1f, 0.86f}, {100.0f, 100.0f}, kButtonColor);
    panel.nextChapterButton =
        &TextButton(frame, "NextChapter", ">", {0.9f, 0.86f}, {100.0f, 100.0f}, kButtonColor);
    AddBadge(panel.previousChapterButton->GetSceneObject(), "Battle.ChapterQuestLeft", 24.0f,
             -4.0f);
    AddBadge(panel.nextChapterButton->GetSceneObject(), "Battle.ChapterQuestRight", 24.0f, -4.0f);
    // The list starts empty. The panel gets the parent and the row factory as a pair, so rows can
    // be made once a chapter is known.
    panel.entryRoot = &List(frame, "Quests", {0.5f, 0.42f}, {880.0f, 880.0f});
    panel.entryTemplate = &ChapterQuestRow;
}

}  // namespace

// Connects each panel name to the builder that fills its root object. The names have to match
// those used to open the panels. Builders that need the input or the app root get it through a
// lambda; the other two are registered directly.
void RegisterProgressionTemplates(Engine::TemplateRegistry& templates,
                                  const Main::AppServices& services, Main::PlayState* app) {
    // Captures the input pointer by value, so the builder holds no reference to services. A later
    // change of services.input does not reach it, and the input object has to outlive the
    // registered template.
    templates.Register("UIEnhanceFlag", [input = services.input](SceneObject& root) {
        BuildFlagPanel(root, input);
    });
    templates.Register("UIEnhanceTalent", BuildTalentPanel);
    templates.Register("IdleIncomePanel", BuildIdleIncomePanel);
    templates.Register("FastPlayPanel",
                       [app](SceneObject& root) { BuildFastPlayPanel(root, app); });
    templates.Register("ChapterQuestPanel",
                       [app](SceneObject& root) { BuildChapterQuestPanel(root, app); });
}

// The lock function is called without a check, so it must not be empty: an empty std::function
// throws, and by then the flag button already exists on the page.
void AddFlagAndTalentButtons(SceneObject& goldPage, const LockButton& lock) {
    Engine::Button& flags = TextButton(goldPage, "FlagButton", QuarnLocalization::Get("Sys_Flag"),
                                       {0.2f, 0.04f}, {300.0f, 100.0f}, kButtonColor);
    // A press just sends a bus event, so the page needs no pointer to the panel. The lock then
    // receives both the button's object and its Button component.
    SendOnClick<Bus::OpenFlagPanel>(flags);
    lock(flags.GetSceneObject(), Lobby::UnlockSys::Flag, &flags);
    AddBadge(flags.GetSceneObject(), "Enhance.Flag");
    Engine::Button& talents =
        TextButton(goldPage, "TalentButton", QuarnLocalization::Get("Sys_Talent"), {0.8f, 0.04f},
                   {300.0f, 100.0f}, kButtonColor);
    SendOnClick<Bus::OpenTalentPanel>(talents);
    lock(talents.GetSceneObject(), Lobby::UnlockSys::Talent, &talents);
    AddBadge(talents.GetSceneObject(), "Enhance.Talent");
}

// Adds to a button that must already be in the grid. Direct children are searched by name, the
// last match wins if names repeat, and without a match the grid stays unchanged.
void AddIdleIncomeFill(SceneObject& battleGrid) {
    SceneObject* button = nullptr;
    for (SceneObject* child : battleGrid.Children()) {
        button = child->Name() == "IdleIncomeButton" ? child : button;
    }
    if (button == nullptr) {
        return;
    }
    auto& fill = button->AddComponent<Lobby::IdleIncomeButton>();
    // Under the label, left of the corner where "Full" shows.
    SceneObject& bar = Box(*button, "Fill", {0.5f, 0.0f}, {232.0f, 14.0f}, {-22.0f, 12.0f});
    constexpr int kSegments = 8;
    // Each segment is centred in its eighth of the bar. At 232 wide an eighth is 29, so segment 0
    // is centred on 14.5 and segment 7 on 217.5, and a width of 24 leaves gaps of 5. They enter
    // objs from left to right.
    for (int i = 0; i < kSegments; ++i) {
        SceneObject& segment =
            Box(bar, "Segment" + std::to_string(i),
                {(static_cast<float>(i) + 0.5f) / kSegments, 0.5f}, {24.0f, 12.0f});
        Ui::Plate(segment, kPlayColor, false);
        fill.objs.emplace_back(&segment);
    }
    // The shift is half the mark's own width, which puts its right edge flush with the button's
    // right edge whatever kBattleLockSize is.
    SceneObject& full = Box(*button, "Full", {1.0f, 0.0f}, {kBattleLockSize + 8.0f, 36.0f},
                            {-(kBattleLockSize + 8.0f) / 2.0f, 22.0f});
    Caption(full, QuarnLocalization::Get("Lobby_Battle_IdleReward_Full"), 20, true);
    fill.fullObj = &full;
    // Comes last because the segments and the full mark have to be handed over first. Neither is
    // hidden above, so their first state is left to this call.
    fill.Redraw();
}

}  // namespace Quarn::Content
