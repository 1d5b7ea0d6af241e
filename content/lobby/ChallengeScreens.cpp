// ChallengeScreens: the lobby's challenge page and the challenge panel's template.
#include "content/lobby/ChallengeScreens.h"

#include <array>
#include <string>

#include "content/lobby/LobbyParts.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiParts.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/ChallengeName.h"
#include "lobby/challenge/ChallengeItem.h"
#include "lobby/challenge/ChallengePanel.h"
#include "lobby/challenge/UIChallenge.h"

namespace Quarn::Content {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

const Color kTowerColor = Color::FromBytes(120, 70, 150);
// Read by position in Game::ChallengeName::Daily, together with the places array in
// BuildChallengePage. A name added to Daily needs a colour here and a place there, because
// operator[] on std::array does no bounds check.
const std::array<Color, 4> kDailyColors = {
    Color::FromBytes(60, 120, 80), Color::FromBytes(150, 90, 50), Color::FromBytes(60, 100, 150),
    Color::FromBytes(140, 60, 70)};

// Builds one card under page and returns its item, which belongs to the card's object, so a kept
// address is good only while the card exists. The id is stored in the item and also completes the
// text key and the badge key. With daily set, the card gains a ticket row and a badge, and its
// level text grows from 44 to 56.
Lobby::ChallengeItem& Card(SceneObject& page, const std::string& id, glm::vec2 anchor,
                           glm::vec2 size, const Color& color, bool daily) {
    SceneObject& cell = Box(page, "Card" + id, anchor, size);
    Ui::Plate(cell, color);
    auto& item = cell.AddComponent<Lobby::ChallengeItem>();
    item.challengeId = id;
    Caption(Box(cell, "Name", {0.5f, 0.75f}, {size.x - 20.0f, 80.0f}),
            QuarnLocalization::Get("Challenge_" + id), 44, true);
    // Built empty; the item keeps the address so that the level can be written in later.
    item.difficultyText = &Caption(Box(cell, "Level", {0.5f, 0.45f}, {size.x - 20.0f, 70.0f}), "",
                                   daily ? 56 : 44, true);
    // remainingTimesText is set only on this path, so on the tower's card it stays as
    // ChallengeItem initialises it. On a daily card 460 wide the row is 440, of which the label
    // (0.55 * 460 = 253) and the count (120) take 373.
    if (daily) {
        SceneObject& tickets = Box(cell, "Tickets", {0.5f, 0.15f}, {size.x - 20.0f, 60.0f});
        Caption(Box(tickets, "Label", {0.3f, 0.5f}, {size.x * 0.55f, 60.0f}),
                QuarnLocalization::Get("Challenge_Tickets"), 30);
        item.remainingTimesText =
            &Caption(Box(tickets, "Count", {0.8f, 0.5f}, {120.0f, 60.0f}), "", 36, true);
    }
    // Button and item sit on the same cell, so destroying the card removes the click handler along
    // with the object it calls.
    cell.AddComponent<Engine::Button>().onClick.Add(&item, &Lobby::ChallengeItem::OnClickChallenge);
    if (daily) {
        // This key joins its parts with a dot, while the text keys use an underscore, so the one
        // cannot stand in for the other.
        AddBadge(cell, "Challenge." + id);
    }
    return item;
}

// Builds the widgets on root and hands their addresses to the ChallengePanel component; texts made
// with "" stay blank until something writes to them. The app pointer is only stored here, so this
// function itself accepts null.
void BuildChallengePanel(SceneObject& root, Main::PlayState* app) {
    // The stretch below needs a RectTransform on the root. A root that already has one keeps it
    // instead of being given a second.
    if (root.GetComponent<Engine::RectTransform>() == nullptr) {
        root.AddComponent<Engine::RectTransform>();
    }
    Ui::Rect(root).StretchToParent();
    auto& panel = root.AddComponent<UI::ChallengePanel>();
    panel.app = app;
    // The backdrop is made before the frame, so the frame lies over it. A press beside the frame
    // closes the panel through the same method as the X button.
    Backdrop(root).AddComponent<Engine::Button>().onClick.Add(&panel,
                                                              &UI::ChallengePanel::ClosePanel);
    const glm::vec2 size{920.0f, 1400.0f};
    SceneObject& frame = Box(root, "Frame", {0.5f, 0.5f}, size);
    Ui::Plate(frame, kPanelColor);
    panel.m_title =
        &Caption(Box(frame, "Title", {0.5f, 1.0f}, {760.0f, 110.0f}, {0.0f, -70.0f}), "", 58, true);
    TextButton(frame, "Close", "X", {1.0f, 1.0f}, {90.0f, 90.0f}, Color::FromBytes(180, 60, 60),
               {-55.0f, -55.0f})
        .onClick.Add(&panel, &UI::ChallengePanel::ClosePanel);
    TextButton(frame, "Info", "?", {0.0f, 1.0f}, {90.0f, 90.0f}, kButtonColor, {55.0f, -55.0f})
        .onClick.Add(&panel, &UI::ChallengePanel::OnInfo);

    SceneObject& icon = Box(frame, "ChallengeIcon", {0.5f, 0.8f}, {260.0f, 200.0f});
    panel.m_challengeIcon = &Ui::Plate(icon, Color::FromBytes(255, 255, 255), false);
    // The keys are challenge ids as passed to Card, "Main" being the tower. The tower has a
    // picture here but no entry in the ticket table below, which matches its card having no ticket
    // row.
    panel.m_challengePictures = {{"Main", "challenge/tower"},
                                 {"Sub1", "challenge/sub1"},
                                 {"Sub2", "challenge/sub2"},
                                 {"Sub3", "challenge/sub3"},
                                 {"Sub4", "challenge/sub4"}};
    panel.m_ticketPictures = {{"Sub1", "challenge/ticket_sub1"},
                              {"Sub2", "challenge/ticket_sub2"},
                              {"Sub3", "challenge/ticket_sub3"},
                              {"Sub4", "challenge/ticket_sub4"}};

    SceneObject& level = Box(frame, "Level", {0.5f, 0.65f}, {700.0f, 100.0f});
    Caption(Box(level, "Label", {0.3f, 0.5f}, {300.0f, 90.0f}),
            QuarnLocalization::Get("Challenge_Level"), 40);
    panel.m_difficultyText =
        &Caption(Box(level, "Value", {0.6f, 0.5f}, {160.0f, 90.0f}), "", 56, true);
    Engine::Button& prev =
        TextButton(level, "Prev", "<", {0.0f, 0.5f}, {100.0f, 100.0f}, kButtonColor, {50.0f, 0.0f});
    prev.onClick.Add(&panel, &UI::ChallengePanel::OnPrevDifficulty);
    // The panel gets the arrow's whole object, not its Button, so switching it off takes the plate
    // and the "<" label with it. The next arrow is handled the same way.
    panel.m_prevBtn = &prev.GetSceneObject();
    Engine::Button& next = TextButton(level, "Next", ">", {1.0f, 0.5f}, {100.0f, 100.0f},
                                      kButtonColor, {-50.0f, 0.0f});
    next.onClick.Add(&panel, &UI::ChallengePanel::OnNextDifficulty);
    panel.m_nextBtn = &next.GetSceneObject();

    SceneObject& skillArea = Box(frame, "SkillArea", {0.5f, 0.52f}, {800.0f, 200.0f});
    SceneObject& skills = Box(skillArea, "Skills", {0.5f, 0.5f}, {800.0f, 200.0f});
    auto& skillLayout = skills.AddComponent<Engine::VerticalLayoutGroup>();
    skillLayout.spacing = 6.0f;
    // Three lines of 60 with two gaps of 6 come to 192, which fits the area's 200. A fourth line
    // would need 258, so the area has to grow with the count.
    for (int i = 0; i < 3; ++i) {
        SceneObject& line = Ui::Child(skills, "Skill" + std::to_string(i));
        Ui::Rect(line).SetSizeDelta({800.0f, 60.0f});
        panel.m_skill.emplace_back(&Caption(line, "", 34));
    }
    panel.m_skillRoot = &skills;

    Caption(Box(frame, "RewardTitle", {0.5f, 0.4f}, {700.0f, 70.0f}),
            QuarnLocalization::Get("Challenge_Rewards"), 40, true);
    SceneObject& rewards = Box(frame, "Rewards", {0.5f, 0.31f}, {840.0f, 160.0f});
    // At their own size, five reward cells take 5 * 150 + 4 * 12 = 798 of the row's 840; six would
    // need 960.
    auto& rewardLayout = rewards.AddComponent<Engine::HorizontalLayoutGroup>();
    rewardLayout.spacing = 12.0f;
    panel.m_rewardRoot = &rewards;
    // Makes one reward cell under the given parent and returns its UIItem, which BuildItemView
    // must have put on the object, or the result is null. It captures nothing, so it can be called
    // long after this function has returned.
    panel.m_itemFactory = [](SceneObject& parent) -> Common::UIItem* {
        SceneObject& item = Ui::Child(parent, "RewardItem");
        Ui::Rect(item).SetSizeDelta({150.0f, 150.0f});
        BuildItemView(item, true);
        return item.GetComponent<Common::UIItem>();
    };

    SceneObject& remain = Box(frame, "Remain", {0.5f, 0.2f}, {600.0f, 70.0f});
    // One handle for the ticket icon, label and count, so the three can be shown or hidden
    // together.
    panel.m_remainGroup = &remain;
    SceneObject& ticket = Box(remain, "TicketIcon", {0.15f, 0.5f}, {60.0f, 60.0f});
    panel.m_ticketIcon = &Ui::Plate(ticket, Color::FromBytes(240, 200, 80), false);
    Caption(Box(remain, "Label", {0.45f, 0.5f}, {300.0f, 70.0f}),
            QuarnLocalization::Get("Challenge_Tickets"), 34);
    panel.m_remainTimesText =
        &Caption(Box(remain, "Count", {0.82f, 0.5f}, {180.0f, 70.0f}), "", 38, true);

    // Holds frame by reference, so this helper must not outlive the function. Passing the same
    // point as both anchors pins the button there instead of stretching it with the frame.
    auto button = [&frame](const char* name, glm::vec2 anchor) {
        SceneObject& object = BuildBuyButton(frame, name);
        Ui::Rect(object).SetAnchors(anchor, anchor);
        return object.GetComponent<BuyButton::UIBuyButton>();
    };
    // No click handlers are added to these buttons here, unlike Close and Info; the panel only
    // receives their components.
    panel.m_challengeBtn = button("PlayChallengeButton", {0.7f, 0.08f});
    panel.m_fastClearBtn = button("SweepButton", {0.3f, 0.08f});
    panel.m_adBtn = button("AdRefillButton", {0.5f, 0.08f});
}

}  // namespace

// Adds the screen component to page and fills in its pointers to the cards and the rank text,
// which live as children of the same page.
void BuildChallengePage(SceneObject& page) {
    auto& screen = page.AddComponent<Lobby::UIChallenge>();
    Caption(Box(page, "Title", {0.5f, 0.93f}, {900.0f, 110.0f}),
            QuarnLocalization::Get("Lobby_Page_Challenge"), 62, true);
    screen.permanentChallenge =
        &Card(page, "Main", {0.5f, 0.74f}, {940.0f, 300.0f}, kTowerColor, false);
    SceneObject& rank = Box(page, "TowerRank", {0.5f, 0.58f}, {900.0f, 70.0f});
    Caption(Box(rank, "Label", {0.32f, 0.5f}, {500.0f, 70.0f}),
            QuarnLocalization::Get("Challenge_TowerRank"), 36);
    // The dash stands in the rank's place until a value is written.
    screen.m_rankTxt = &Caption(Box(rank, "Value", {0.8f, 0.5f}, {240.0f, 70.0f}), "-", 40, true);
    // Filled row by row from the top left, so the order of names in Daily decides where each card
    // lands: the second name goes top right, the third bottom left.
    const std::array<glm::vec2, 4> places = {glm::vec2{0.27f, 0.4f}, glm::vec2{0.73f, 0.4f},
                                             glm::vec2{0.27f, 0.15f}, glm::vec2{0.73f, 0.15f}};
    // The bound is the size of Daily, not of places or kDailyColors, so Daily may hold at most
    // four names. Cards are appended in that order, which keeps dailyChallenges[i] matched to
    // Daily[i].
    for (std::size_t i = 0; i < Game::ChallengeName::Daily.size(); ++i) {
        screen.dailyChallenges.emplace_back(&Card(page, std::string(Game::ChallengeName::Daily[i]),
                                                  places[i], {460.0f, 330.0f}, kDailyColors[i],
                                                  true));
    }
}

// The builder keeps a copy of the app pointer for later use, so the PlayState must still exist
// whenever the panel is made.
void RegisterChallengeTemplates(Engine::TemplateRegistry& templates, Main::PlayState* app) {
    templates.Register("ChallengePanel",
                       [app](SceneObject& root) { BuildChallengePanel(root, app); });
}

}  // namespace Quarn::Content
