// QuestScreens: the quest panel's template.
#include "content/lobby/QuestScreens.h"

#include <string>
#include <utility>

#include "content/lobby/LobbyParts.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiParts.h"
#include "economy/questpanel/MilestoneQuestUI.h"
#include "economy/questpanel/MilestoneRewardUIItem.h"
#include "economy/questpanel/QuestPanel.h"
#include "economy/questpanel/QuestUIEntry.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Content {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

/// A bar whose fill follows the slider's value; presses do not move it.
Engine::Slider& Bar(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 size) {
    SceneObject& bar = Box(parent, name, anchor, size);
    Ui::Plate(bar, Color::FromBytes(20, 26, 40), false);
    // The slider resizes the inner fill, so the bar's own plate stays at full width behind it as
    // the empty part of the track.
    SceneObject& fillArea = Ui::Child(bar, "FillArea");
    Ui::Rect(fillArea).StretchToParent();
    SceneObject& fill = Ui::Child(fillArea, "Fill");
    Ui::Rect(fill).StretchToParent();
    Ui::Plate(fill, kPlayColor, false);
    auto& slider = bar.AddComponent<Engine::Slider>();
    slider.fillRect = &Ui::Rect(fill);
    slider.SetInteractable(false);
    return slider;
}

// Builds one milestone track on the frame and returns its component, so that BuildQuestPanel can
// keep it as the daily or the weekly one. The two differ here just by name, height and badge key.
// Texts start blank or at "0" and no reward is made yet; the track gets a root and a template to
// make them with.
UI::MilestoneQuestUI& Track(SceneObject& frame, const std::string& name, float y,
                            const char* badgeKey) {
    SceneObject& root = Box(frame, name, {0.5f, y}, {880.0f, 250.0f});
    Ui::Plate(root, Color::FromBytes(36, 48, 70), false);
    auto& track = root.AddComponent<UI::MilestoneQuestUI>();
    track.mileStoneTitle =
        &Caption(Box(root, "Title", {0.3f, 0.85f}, {500.0f, 60.0f}), "", 36, true);
    track.mileStonePoint =
        &Caption(Box(root, "Points", {0.08f, 0.35f}, {120.0f, 80.0f}), "0", 44, true);
    track.progressBar = &Bar(root, "Bar", {0.5f, 0.3f}, {600.0f, 30.0f});
    // The rewards stand along the bar, the last one clear of the claim button.
    SceneObject& rewards = Box(root, "Rewards", {0.44f, 0.55f}, {500.0f, 10.0f});
    // The root spans about 137 to 637 of the track's 880, so a 70-wide reward centred on its right
    // end stops near 672, short of the claim button's left edge at about 684.
    track.rewardItemRoot = &rewards;
    // The lambda captures nothing, so it can be called long after Track has returned. Each call
    // adds one reward under the parent it is given and returns the component for the caller to
    // fill.
    track.rewardItemTemplate = [](SceneObject& parent) {
        SceneObject& item = Ui::Child(parent, "Reward");
        // Narrower than the gap between two goals, so the weekly track's rewards stand apart.
        Ui::Rect(item).SetSizeDelta({70.0f, 70.0f});
        auto& reward = item.AddComponent<UI::MilestoneRewardUIItem>();
        // The item's view is drawn on a child, so that the goal under it stands on the track,
        // not hanging out of the view's plate.
        SceneObject& view = Ui::Child(item, "View");
        Ui::Rect(view).StretchToParent();
        BuildItemView(view, true);  // a press on a reward claims the track
        // This has to follow BuildItemView, which puts the UIItem on the view. The next line uses
        // it and its amount text without a null check, so both must be there.
        reward.rewardItem = view.GetComponent<Common::UIItem>();
        reward.rewardItem->m_itemAmount->SetFontSize(13.0f);
        // The goal stands under the reward, on the bar's side.
        reward.milestoneLabel =
            &Caption(Box(item, "Goal", {0.5f, 0.0f}, {70.0f, 30.0f}, {0.0f, -18.0f}), "", 20);
        // The shade is a child of the view, not of the item, so it covers the picture and leaves
        // the goal's label readable.
        SceneObject& mask = Ui::Child(view, "Claimed");
        Ui::Rect(mask).StretchToParent();
        Ui::Plate(mask, Color::FromBytes(0, 0, 0, 150), false);
        // The shade and the tick both start hidden; a new reward shows neither until one is
        // switched on through the reward's fields.
        mask.SetActive(false);
        reward.mask = &mask;
        SceneObject& mark = Box(view, "Tick", {1.0f, 1.0f}, {30.0f, 30.0f}, {-15.0f, -15.0f});
        Ui::Plate(mark, Color::FromBytes(80, 200, 110), false);
        mark.SetActive(false);
        reward.mark = &mark;
        Engine::Button* press = view.GetComponent<Engine::Button>();
        // The item view may already carry a button, so one is added only when the lookup finds
        // none. The click handler then sits on a single button either way.
        if (press == nullptr) {
            press = &view.AddComponent<Engine::Button>();
        }
        press->onClick.Add(&reward, &UI::MilestoneRewardUIItem::OnClick);
        return &reward;
    };
    Engine::Button& all =
        TextButton(root, "ReceiveAll", "", {0.88f, 0.3f}, {180.0f, 80.0f}, kPlayColor);
    // The handler is bound to this track and not to the panel, so the daily and weekly buttons
    // each claim for their own track.
    all.onClick.Add(&track, &UI::MilestoneQuestUI::OnClickReceive);
    track.receiveAllBtn = &all;
    // The button was made with an empty caption, so this field is the way to its text. The next
    // line relies on TextButton having created a Text below the button.
    track.receiveBtnLabel = all.GetSceneObject().GetComponentInChildren<Engine::Text>(true);
    track.receiveBtnLabel->SetFontSize(30.0f);
    AddBadge(all.GetSceneObject(), badgeKey, 24.0f, -4.0f);
    return track;
}

// Builds one quest row and returns its entry; the panel receives this function as its row
// template. The claim button, the claimed caption and the go button share one spot on the right.
// All three are left active here, so the entry has to choose which one shows.
UI::QuestUIEntry* Row(SceneObject& parent) {
    SceneObject& row = Ui::Child(parent, "Quest");
    // The list's layout does not control height, so this size decides the spacing: 110 plus the 6
    // between rows makes 116 a row, and the 860-high window shows seven rows and part of an
    // eighth.
    Ui::Rect(row).SetSizeDelta({880.0f, 110.0f});
    Ui::Plate(row, Color::FromBytes(40, 52, 74), false);
    auto& entry = row.AddComponent<UI::QuestUIEntry>();
    entry.questName = &Caption(Box(row, "Name", {0.29f, 0.7f}, {490.0f, 50.0f}), "", 32, true);
    entry.progressBar = &Bar(row, "Bar", {0.3f, 0.28f}, {420.0f, 24.0f});
    entry.progressLabel = &Caption(Box(row, "Progress", {0.62f, 0.28f}, {140.0f, 40.0f}), "", 28);
    entry.rewardDesc = &Caption(Box(row, "Reward", {0.66f, 0.7f}, {140.0f, 50.0f}), "", 30);
    Engine::Button& claim = TextButton(row, "Claim", QuarnLocalization::Get("Quest_Claim"),
                                       {0.88f, 0.5f}, {170.0f, 80.0f}, kPlayColor);
    claim.onClick.Add(&entry, &UI::QuestUIEntry::OnClick);
    entry.canReceiveBtn = &claim.GetSceneObject();
    SceneObject& claimed = Box(row, "Claimed", {0.88f, 0.5f}, {170.0f, 80.0f});
    Caption(claimed, QuarnLocalization::Get("Quest_Claimed"), 30);
    entry.hasReceivedBtn = &claimed;
    Engine::Button& go = TextButton(row, "Go", QuarnLocalization::Get("Quest_Go"), {0.88f, 0.5f},
                                    {170.0f, 80.0f}, kButtonColor);
    go.onClick.Add(&entry, &UI::QuestUIEntry::OnClickGo);
    entry.notYetBtn = &go.GetSceneObject();
    return &entry;
}

// Fills the root of a new quest panel. The QuestPanel component is added before the parts, because
// the backdrop and the close button both bind to it.
void BuildQuestPanel(SceneObject& root) {
    // The root may arrive without a RectTransform, and the stretch below needs one; an existing
    // one is kept.
    if (root.GetComponent<Engine::RectTransform>() == nullptr) {
        root.AddComponent<Engine::RectTransform>();
    }
    Ui::Rect(root).StretchToParent();
    auto& panel = root.AddComponent<UI::QuestPanel>();
    // The backdrop is itself a button, so a press beside the frame closes the panel through the
    // same method as the "X". It is created before the frame, which therefore lies over it.
    Backdrop(root).AddComponent<Engine::Button>().onClick.Add(&panel, &UI::QuestPanel::ClosePanel);
    SceneObject& frame = Box(root, "Frame", {0.5f, 0.5f}, {940.0f, 1600.0f});
    Ui::Plate(frame, kPanelColor);
    Caption(Box(frame, "Title", {0.5f, 1.0f}, {640.0f, 100.0f}, {0.0f, -60.0f}),
            QuarnLocalization::Get("Quest_Title"), 56, true);
    TextButton(frame, "Close", "X", {1.0f, 1.0f}, {90.0f, 90.0f}, Color::FromBytes(180, 60, 60),
               {-55.0f, -55.0f})
        .onClick.Add(&panel, &UI::QuestPanel::ClosePanel);
    panel.resetLabel = &Caption(Box(frame, "Reset", {0.5f, 0.9f}, {760.0f, 50.0f}), "", 30);
    // Heights are fractions of the 1600-high frame: 0.8 and 0.63 put the centres at 1280 and 1008,
    // 272 apart, which leaves 22 between two tracks of 250.
    panel.milestoneDaily = &Track(frame, "DailyTrack", 0.8f, "Quest.ReceiveAllDaily");
    panel.milestoneWeekly = &Track(frame, "WeeklyTrack", 0.63f, "Quest.ReceiveAllWeek");
    // The quests scroll in their own window: rows keep their height however many there are.
    SceneObject& view = Box(frame, "QuestScroll", {0.5f, 0.28f}, {880.0f, 860.0f});
    // Without the mask, rows scrolled out of the window would be drawn over the tracks above it.
    view.AddComponent<Engine::RectMask>();
    Ui::Plate(view, Color::FromBytes(0, 0, 0, 0));
    SceneObject& list = Ui::Child(view, "Quests");
    Engine::RectTransform& listRect = Ui::Rect(list);
    // The list hangs from the window's top edge with its pivot there, so it grows downwards as
    // rows are added and the first row stays at the top.
    listRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    listRect.SetPivot({0.5f, 1.0f});
    listRect.SetSizeDelta({0.0f, 0.0f});
    auto& layout = list.AddComponent<Engine::VerticalLayoutGroup>();
    layout.spacing = 6.0f;
    layout.childControlHeight = false;
    // With forced expansion a short list would be spread over the spare height; switched off, the
    // rows stay packed.
    layout.childForceExpandHeight = false;
    // The fitter takes the list's height from its rows, which gives the scroll view its range. Ten
    // rows need 10 * 110 + 9 * 6 = 1154, more than the window's 860, so they scroll.
    list.AddComponent<Engine::ContentSizeFitter>().verticalFit =
        Engine::ContentSizeFitter::FitMode::PreferredSize;
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    scroll.content = &listRect;
    scroll.viewport = &Ui::Rect(view);
    // No row is built here; the panel gets the place for rows and the function that makes one.
    panel.entryRoot = &list;
    panel.entryTemplate = &Row;
}

}  // namespace

void RegisterQuestTemplates(Engine::TemplateRegistry& templates) {
    templates.Register("QuestPanel", BuildQuestPanel);
}

}  // namespace Quarn::Content
