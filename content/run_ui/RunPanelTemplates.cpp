// RunPanelTemplates: the run panels and the floating number, built in code.
#include "content/run_ui/RunPanelTemplates.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "content/run_ui/HudTemplates.h"
#include "content/run_ui/NpcPanelTemplates.h"
#include "content/run_ui/RunMapTemplates.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiPalette.h"
#include "content/ui/UiParts.h"
#include "creatures/enemy/BaseEnemy.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/ScrollType.h"
#include "run/pools/AutoDestroy.h"
#include "run_ui/DamageColorManager.h"
#include "run_ui/HealthChangeUI.h"
#include "run_ui/LifeChangeUIController.h"
#include "run_ui/PlayerLifeChangeUIController.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIRevivePanel.h"
#include "run_ui/UISelectEventPanel.h"
#include "run_ui/UIYouAreDeadPanel.h"

namespace Quarn::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::TextAnchor;
using Ui::Bind;
using Ui::Child;
using Ui::kAccent;
using Ui::kAction;
using Ui::kDismiss;
using Ui::kPanel;
using Ui::kShade;
using Ui::Label;
using Ui::Placed;
using Ui::Plate;
using Ui::Rect;
using Ui::ShadedPanel;

// Builds the run's choice, game-over, death and revive panels with their cards, and the floating
// numbers. BuildRunPanels is the entry: it fills the registry if needed, creates the canvas and
// the manager, adds the readouts, and then adds the parent that opened panels go under. The panels
// themselves are built later from the registry by key. Both choice panels pass through
// BuildChoicePanel, which fills an already added component, and then extend the body it made. The
// level marks and damage colours are built once on first use and shared by address.
constexpr int kLevelMarks = 7;  // the weapon chains have seven levels
// Where the camera keeps the hero on the 1080x1920 canvas, from its centre.
constexpr glm::vec2 kHeroNumbersAt{0.0f, -260.0f};

// A row that centres children of their own size (cards, reward items).
void CentredRow(SceneObject& object, float spacing) {
    // With control and expansion off, the row only places its children and never resizes them, so
    // each child must bring its own size. The weapon card changes the alignment afterwards for its
    // level marks.
    auto& row = object.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = spacing;
    row.childAlignment = TextAnchor::MiddleCenter;
    row.childControlWidth = false;
    row.childControlHeight = false;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
}

// A bold localized text filling a plate (a text needs an object of its own).
void Caption(SceneObject& plate, const char* key, float fontSize) {
    SceneObject& text = Child(plate, "Label");
    Rect(text).StretchToParent();
    Label(text, Localization::QuarnLocalization::Get(key), fontSize, TextAnchor::MiddleCenter,
          true);
}

// A frame of four bars along the edges of parent (the chosen card's outline).
SceneObject& Outline(SceneObject& parent, const Color& color, float thickness) {
    SceneObject& outline = Child(parent, "Outline");
    Rect(outline).StretchToParent();
    // The anchor pairs are the top, bottom, left and right edges, each as a minimum and a maximum
    // corner.
    const glm::vec2 anchors[4][2] = {{{0.0f, 1.0f}, {1.0f, 1.0f}},
                                     {{0.0f, 0.0f}, {1.0f, 0.0f}},
                                     {{0.0f, 0.0f}, {0.0f, 1.0f}},
                                     {{1.0f, 0.0f}, {1.0f, 1.0f}}};
    for (const auto& [min, max] : anchors) {
        SceneObject& bar = Child(outline, "Edge");
        Rect(bar).SetAnchors(min, max);
        // A bar whose anchors share one height runs across. Its size delta is then 0 along the
        // stretched axis, meaning full length, and the thickness on the other. With a thickness of
        // 12 the top bar gets {0, 12} and the left bar {12, 0}.
        const bool across = min.y == max.y;
        Rect(bar).SetSizeDelta(across ? glm::vec2{0.0f, thickness} : glm::vec2{thickness, 0.0f});
        Plate(bar, color, false);
    }
    return outline;
}

// Makes an empty centred text on its own object. Callers set the words at once or keep the address
// for the panel to fill.
Engine::Text& PlacedLabel(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size,
                          float fontSize, bool bold = false) {
    SceneObject& object = Placed(parent, std::move(name), position, size);
    return Label(object, "", fontSize, TextAnchor::MiddleCenter, bold);
}

// A flat button with a centred label; returns the button.
Engine::Button& TextButton(SceneObject& parent, std::string name, glm::vec2 position,
                           glm::vec2 size, const Color& color, Engine::Text** label) {
    // The label starts empty and is reached only through the label argument. A caller that passes
    // null gets a button without words, while one that passes an address can use the pointer as
    // soon as this returns.
    SceneObject& object = Placed(parent, std::move(name), position, size);
    Plate(object, color);
    auto& button = object.AddComponent<Engine::Button>();
    SceneObject& text = Child(object, "Label");
    Rect(text).StretchToParent();
    Engine::Text& caption = Label(text, "", 44.0f, TextAnchor::MiddleCenter, true);
    if (label != nullptr) {
        *label = &caption;
    }
    return button;
}

// --- cards ----------------------------------------------------------------------------------

template <class Card>
Card& BuildCard(SceneObject& root) {
    // The root arrives without a rectangle, so this comes first and fixes the card's size at 300
    // by 600, which the card rows rely on. Card may be any component that has the fields filled
    // here.
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({300.0f, 600.0f});
    Engine::Image& bg = Plate(root, Color::FromBytes(30, 30, 30));
    auto& card = root.AddComponent<Card>();
    card.itemBG = &bg;
    // The whole card is the button, so a press anywhere on its background can select it.
    card.selectBtn = &root.AddComponent<Engine::Button>();

    // Built before the name, view and description, so those are drawn over the frame. It stays
    // hidden until the card is chosen.
    SceneObject& outline = Outline(root, kAccent, 12.0f);
    outline.SetActive(false);
    card.selectOutline = &outline;

    // Heights run from the centre of the card: the name spans 192 to 288, the item view 75 to 185
    // and the description -205 to 65. The strip below -205 stays free, and the weapon card puts
    // its level marks there.
    card.itemName = &PlacedLabel(root, "Name", {0.0f, 240.0f}, {280.0f, 96.0f}, 34.0f, true);
    // The scroll's own view; the card's press selects, so the view takes none.
    SceneObject& item = Placed(root, "UIItem", {0.0f, 130.0f}, {110.0f, 110.0f});
    BuildItemView(item, false);
    // Repeated after BuildItemView so that the view ends at this size whatever the call sets.
    Rect(item).SetSizeDelta({110.0f, 110.0f});
    card.uiItem = item.GetComponent<Common::UIItem>();
    Engine::Text& desc = PlacedLabel(root, "Desc", {0.0f, -70.0f}, {270.0f, 270.0f}, 30.0f);
    desc.SetColor(Color::FromBytes(225, 225, 225));
    card.itemDescription = &desc;
    return card;
}

// The weapon cards' level marks by kind: the kind's frame for a level, a grey slot for none.
const Item::ItemSpriteConfig& LevelMarkSprites() {
    // Built on the first call and kept until the program ends, so a card can hold a plain pointer
    // to it.
    static const Item::ItemSpriteConfig marks = [] {
        Item::ItemSpriteConfig made;
        // Walks the kinds by number, which requires them to run without gaps from 0 and to end
        // with Immortal. A kind added after Immortal would get no marks unless this bound moves
        // too.
        for (int value = 0; value <= static_cast<int>(Game::ScrollType::Immortal); ++value) {
            const std::string name = Game::ToString(static_cast<Game::ScrollType>(value));
            std::string lower = name;
            // The lower-case copy is for the picture's path only; the ids keep the name's own
            // case. A kind named "Immortal" gives "Immortal_Point" with "frames/immortal", and
            // "Immortal_BG" with the grey slot. The character is taken as unsigned because
            // std::tolower is undefined for negative values.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            Item::ItemSpriteConfig::ItemSetting point;
            point.itemID = name + "_Point";
            point.itemImg = "frames/" + lower;
            made.items.push_back(point);
            Item::ItemSpriteConfig::ItemSetting slot;
            slot.itemID = name + "_BG";
            slot.itemImg = "ui/button_gray";
            made.items.push_back(slot);
        }
        made.unknownItemSetting.itemImg = "frames/normal";
        return made;
    }();
    return marks;
}

// Starts from the common card and adds the row of level marks under the description.
void BuildWeaponCard(SceneObject& root) {
    auto& card = BuildCard<UI::TalentScrollItem>(root);
    card.pointConfig = &LevelMarkSprites();
    constexpr float kMark = 32.0f;
    constexpr float kGap = 10.0f;
    // Seven marks and the six gaps between them: 7 x 32 + 6 x 10 = 284, which fits the card's
    // width of 300. More levels would need smaller marks.
    const float width = kLevelMarks * kMark + (kLevelMarks - 1) * kGap;
    SceneObject& marks = Placed(root, "Marks", {0.0f, -250.0f}, {width, 40.0f});
    // The empty slots stay where they are; the reached marks and then the next ones fill them
    // from the left, since the row skips the hidden ones: the next level shows after the last
    // one reached, whatever the level.
    for (int i = 0; i < kLevelMarks; ++i) {
        // The first centre is half a mark in from the left end: (32 - 284) / 2 = -126. Each next
        // one is 42 further, so mark 3 is at 0 and mark 6 at 126.
        const glm::vec2 at{(kMark - width) / 2.0f + (kMark + kGap) * static_cast<float>(i), 0.0f};
        SceneObject& empty = Placed(marks, "Empty" + std::to_string(i), at, {kMark, kMark});
        Plate(empty, Color::FromBytes(80, 80, 80), false);
        card.emptyLevelIcon.emplace_back(&empty);
    }
    // Added after the empty slots, so the filled marks are drawn on top of them.
    SceneObject& filled = Child(marks, "Filled");
    Rect(filled).StretchToParent();
    CentredRow(filled, kGap);
    // Left alignment puts the first visible mark over empty slot 0, and the same mark size and gap
    // keep the rest over their slots. Centred, a short row would float between the slots.
    filled.GetComponent<Engine::HorizontalLayoutGroup>()->childAlignment = TextAnchor::MiddleLeft;
    // All the reach marks are created before the next marks, and the row follows that order. With
    // three reached and one next visible, they cover slots 0 to 2 and slot 3. Fourteen marks exist
    // in all but the row has room for seven, so no more than seven should be visible at once.
    for (auto* list : {&card.reachLevelIcon, &card.nextLevelIcon}) {
        const bool reached = list == &card.reachLevelIcon;
        for (int i = 0; i < kLevelMarks; ++i) {
            SceneObject& mark = Child(filled, (reached ? "Reach" : "Next") + std::to_string(i));
            Rect(mark).SetSizeDelta({kMark, kMark});
            Plate(mark, reached ? kAccent : Color::FromBytes(90, 220, 120), false);
            mark.SetActive(false);  // shown by the card's level, none before
            list->emplace_back(&mark);
        }
    }
}

// --- choice panels ---------------------------------------------------------------------------

template <class Panel>
Panel& BuildChoice(SceneObject& root, Engine::ObjectTemplate card) {
    // The component is added first because BuildChoicePanel fills it. That call takes a
    // UISelectEventPanel, so Panel must derive from it; the returned reference has the full type,
    // for the fields that only the derived panel has.
    auto& panel = root.AddComponent<Panel>();
    BuildChoicePanel(root, panel, std::move(card));
    return panel;
}

void BuildSelectEventPanel(SceneObject& root) {
    auto& panel = BuildChoice<UI::UISelectEventPanel>(root, ScrollCardTemplate());
    // The body is not returned by the shared builder, so it is taken as the root's second child.
    // This depends on the order in which the shaded panel creates its children.
    SceneObject& body = *root.GetChild(1);
    SceneObject& all = BuildBuyButton(body, "AllSelectBtn");
    Rect(all).SetAnchoredPosition({0.0f, -330.0f});
    // Centred at -330 and 100 high, the button spans -380 to -280: its top meets the lower edge of
    // the 600 high cards and its bottom the top of the confirm button. There is no room to make it
    // taller.
    Rect(all).SetSizeDelta({420.0f, 100.0f});
    panel.allSelectBtn = all.GetComponent<BuyButton::UIBuyButton>();
    // Starts hidden; the panel holds the button's component and can show it when the offer allows.
    all.SetActive(false);
    PlacedLabel(body, "Title", {0.0f, 440.0f}, {900.0f, 120.0f}, 64.0f, true)
        .SetText(Localization::QuarnLocalization::Get("UISelectEventPanel_Title"));
}

// The weapon choice differs from the scroll choice in its cards, which carry level marks, in its
// two alternative titles and in its refresh button.
void BuildSelectWeaponPanel(SceneObject& root) {
    auto& panel = BuildChoice<UI::UISelectWeaponPanel>(
        root, Engine::ObjectTemplate("TalentScrollItem", &BuildWeaponCard));
    SceneObject& body = *root.GetChild(1);
    Engine::Text& lvUp =
        PlacedLabel(body, "TitleLvUp", {0.0f, 440.0f}, {900.0f, 120.0f}, 64.0f, true);
    lvUp.SetText(Localization::QuarnLocalization::Get("UISelectWeaponPanel_LevelUp"));
    lvUp.SetColor(kAccent);
    // Both titles occupy the same place and neither is hidden here, so the panel must show one and
    // hide the other through the two pointers below.
    Engine::Text& init =
        PlacedLabel(body, "TitleInitBuff", {0.0f, 440.0f}, {900.0f, 120.0f}, 64.0f, true);
    init.SetText(Localization::QuarnLocalization::Get("UISelectWeaponPanel_InitBuff"));
    init.SetColor(kAccent);
    panel.m_TitleLvUp = &lvUp.GetSceneObject();
    panel.m_TitleInitBuff = &init.GetSceneObject();
    SceneObject& refresh = BuildBuyButton(body, "RefreshBtn");
    // Between the cards and the confirm button, touching neither.
    Rect(refresh).SetAnchoredPosition({0.0f, -334.0f});
    Rect(refresh).SetSizeDelta({420.0f, 80.0f});
    // The panel holds the same button twice: as an object, to show or hide it, and as a component,
    // to work with the purchase.
    panel.RefreshBtn = &refresh;
    panel.uiBuyButton = refresh.GetComponent<BuyButton::UIBuyButton>();
    refresh.SetActive(false);
}

// --- end of run -----------------------------------------------------------------------------

}  // namespace

// Returns a fresh template on each call, always under the same key. It holds only the builder, so
// no card is made until the template is used.
Engine::ObjectTemplate ScrollCardTemplate() {
    return Engine::ObjectTemplate("SelectScrollItem",
                                  [](SceneObject& card) { BuildCard<UI::SelectScrollItem>(card); });
}

// Fills the parts common to all choice panels. The component must already be on the root, and the
// root is left inactive. Callers that add to the panel find the body as the root's second child.
void BuildChoicePanel(SceneObject& root, UI::UISelectEventPanel& panel,
                      Engine::ObjectTemplate card) {
    SceneObject& body = ShadedPanel(root, {1020.0f, 1100.0f}, kPanel);
    panel.scaleOpen = true;
    // The opening scale applies to the body and not to the root, so the shade behind it keeps its
    // size.
    panel.scaleRoot = &Rect(body);

    // Room for three cards: 3 x 300 + 2 x 20 = 940 of 980 units.
    SceneObject& cards = Placed(body, "Cards", {0.0f, 20.0f}, {980.0f, 620.0f});
    CentredRow(cards, 20.0f);
    panel.buffItemRoot = &cards;
    panel.buffItemTemplate = std::move(card);

    // A glow round the confirm button while no card is chosen: the choice comes first.
    SceneObject& glow = Placed(body, "ConfirmEffect", {0.0f, -440.0f}, {450.0f, 150.0f});
    // The accent colour at 45 percent opacity. The glow is 30 units larger than the button each
    // way, leaving a 15 unit rim, and it is created first so that the button is drawn over it.
    panel.confirmBtnEffect = &Plate(glow, Color{kAccent.r, kAccent.g, kAccent.b, 0.45f}, false);
    Engine::Text* label = nullptr;
    Engine::Button& confirm =
        TextButton(body, "Confirm", {0.0f, -440.0f}, {420.0f, 120.0f}, kAction, &label);
    panel.confirmBtn = &confirm;
    // The caption is left empty here; the panel receives the text itself and can change its words.
    panel.confirmBtnLabel = label;
    Bind(confirm, panel, &UI::UISelectEventPanel::OnClickConfirmBtn);
    root.SetActive(false);
}

// The caller adds the component and passes it in. An empty itemView is accepted and stored as it
// is, leaving the panel without a reward card to build from.
void BuildGameOverPanel(SceneObject& root, UI::UIGameOverPanel& panel,
                        std::optional<Engine::ObjectTemplate> itemView) {
    SceneObject& body = ShadedPanel(root, {1000.0f, 1300.0f}, kPanel);
    panel.scaleOpen = true;
    panel.scaleRoot = &Rect(body);

    // The win and lose banners share one place and both start active, so the panel has to hide the
    // one that does not apply.
    SceneObject& win = Placed(body, "WinBg", {0.0f, 480.0f}, {1000.0f, 200.0f});
    Plate(win, Color::FromBytes(150, 100, 20), false);
    Caption(win, "UIGameOverPanel_Win", 72.0f);
    SceneObject& lose = Placed(body, "LoseBg", {0.0f, 480.0f}, {1000.0f, 200.0f});
    Plate(lose, Color::FromBytes(110, 40, 50), false);
    Caption(lose, "UIGameOverPanel_Lose", 72.0f);
    panel.m_winBg = &win;
    panel.m_loseBg = &lose;
    // The status banner's edge under whichever background shows.
    SceneObject& status = Placed(body, "Status", {0.0f, 480.0f}, {1000.0f, 200.0f});
    SceneObject& edge = Child(status, "Edge");
    Rect(edge).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    Rect(edge).SetSizeDelta({0.0f, 8.0f});
    Plate(edge, kAccent, false);
    panel.m_status = &status;

    panel.m_scoreTitle = &PlacedLabel(body, "ScoreTitle", {0.0f, 300.0f}, {900.0f, 80.0f}, 48.0f);
    Engine::Text& score =
        PlacedLabel(body, "Score", {0.0f, 170.0f}, {300.0f, 180.0f}, 140.0f, true);
    score.SetColor(kAccent);
    panel.m_score = &score;
    // The score goes into the plain text above; no digit pictures are supplied by this builder.
    panel.m_scoreDigitSprites = false;
    // Sits to the right of the score: it starts at x = 170, and the score's box ends at 150.
    // Hidden until there is a record to announce.
    SceneObject& best = Placed(body, "BestRecord", {300.0f, 200.0f}, {260.0f, 70.0f});
    Plate(best, Color::FromBytes(220, 60, 60), false);
    Caption(best, "UIGameOverPanel_NewBest", 36.0f);
    best.SetActive(false);
    panel.m_bestRecord = &best;

    PlacedLabel(body, "RewardsTitle", {0.0f, 20.0f}, {900.0f, 70.0f}, 44.0f)
        .SetText(Localization::QuarnLocalization::Get("UIGameOverPanel_Rewards"));
    SceneObject& items = Placed(body, "Items", {0.0f, -140.0f}, {940.0f, 200.0f});
    CentredRow(items, 16.0f);
    panel.m_itemRoot = &items;
    // The panel takes over the view and makes the reward cards from it under the rows built here.
    panel.m_uiItemTemplate = std::move(itemView);

    Engine::Text* doubleLabel = nullptr;
    Engine::Button& doubleReward =
        TextButton(body, "DoubleReward", {0.0f, -300.0f}, {520.0f, 110.0f}, kAccent, &doubleLabel);
    // TextButton has set doubleLabel by now, so it can be used without a null check.
    doubleLabel->SetText(Localization::QuarnLocalization::Get("UIGameOverPanel_DoubleReward"));
    doubleLabel->SetColor(Color::FromBytes(40, 30, 10));
    Bind(doubleReward, panel, &UI::UIGameOverPanel::OnDoubleReward);
    panel.m_doubleRewardBtn = &doubleReward.GetSceneObject();

    // Shares the button's height on the body and starts hidden, so the bonus rewards can take the
    // button's place once it is gone. Showing both would draw the area over the button.
    SceneObject& bonus = Placed(body, "DoubleRewardArea", {0.0f, -300.0f}, {940.0f, 200.0f});
    PlacedLabel(bonus, "Title", {-400.0f, 0.0f}, {160.0f, 60.0f}, 40.0f, true)
        .SetText(Localization::QuarnLocalization::Get("UIGameOverPanel_Bonus"));
    // The bonus title ends at x = -320 and this row starts at 80 - 380 = -300, which keeps 20
    // units between them.
    SceneObject& bonusItems = Placed(bonus, "Items", {80.0f, 0.0f}, {760.0f, 200.0f});
    CentredRow(bonusItems, 16.0f);
    panel.m_bonusItemRoot = &bonusItems;
    panel.m_doubleRewardArea = &bonus;
    bonus.SetActive(false);

    Engine::Text* restartLabel = nullptr;
    // Restart and home mirror each other at x of -230 and 230; at 400 wide they leave 60 units
    // between them.
    Engine::Button& restart =
        TextButton(body, "Restart", {-230.0f, -480.0f}, {400.0f, 130.0f}, kAction, &restartLabel);
    restartLabel->SetText(Localization::QuarnLocalization::Get("UIGameOverPanel_Restart"));
    Bind(restart, panel, &UI::UIGameOverPanel::OnRestart);
    Engine::Text* homeLabel = nullptr;
    Engine::Button& home = TextButton(body, "Home", {230.0f, -480.0f}, {400.0f, 130.0f},
                                      Color::FromBytes(40, 120, 55), &homeLabel);
    homeLabel->SetText(Localization::QuarnLocalization::Get("UIGameOverPanel_Home"));
    Bind(home, panel, &UI::UIGameOverPanel::OnHome);
    root.SetActive(false);
}

namespace {

// --- death and revive -----------------------------------------------------------------------

void BuildYouAreDeadPanel(SceneObject& root) {
    SceneObject& body = ShadedPanel(root, {900.0f, 1000.0f}, kPanel);
    auto& panel = root.AddComponent<UI::UIYouAreDeadPanel>();
    // The title is left empty, so the panel must write it before it is seen.
    panel.titleLabel = &PlacedLabel(body, "Title", {0.0f, 350.0f}, {820.0f, 140.0f}, 72.0f, true);
    panel.titleLabel->SetColor(Color::FromBytes(240, 90, 90));

    SceneObject& ad = BuildBuyButton(body, "ADReviveBtn");
    Rect(ad).SetAnchoredPosition({0.0f, 120.0f});
    Rect(ad).SetSizeDelta({520.0f, 150.0f});
    // Neither revive button gets a handler here. The panel receives the components and deals with
    // the two offers through them.
    panel.ADReviveBtn = ad.GetComponent<BuyButton::UIBuyButton>();
    SceneObject& gem = BuildBuyButton(body, "GemReviveBtn");
    Rect(gem).SetAnchoredPosition({0.0f, -80.0f});
    Rect(gem).SetSizeDelta({520.0f, 150.0f});
    panel.GemReviveBtn = gem.GetComponent<BuyButton::UIBuyButton>();

    Engine::Text* giveUpLabel = nullptr;
    Engine::Button& giveUp =
        TextButton(body, "GiveUp", {0.0f, -330.0f}, {420.0f, 120.0f}, kDismiss, &giveUpLabel);
    // Unlike the buttons of the game-over panel, this one gets no words here. The panel keeps the
    // text and can change it while open.
    panel.giveUpLabel = giveUpLabel;
    Bind(giveUp, panel, &UI::UIYouAreDeadPanel::OnGiveUp);
    root.SetActive(false);
}

// The two messages are left for the panel to write, while the button's caption is fixed during the
// build. Continue does nothing more than close the panel.
void BuildRevivePanel(SceneObject& root) {
    SceneObject& body = ShadedPanel(root, {900.0f, 700.0f}, kPanel);
    auto& panel = root.AddComponent<UI::UIRevivePanel>();
    panel.reviveMsg =
        &PlacedLabel(body, "ReviveMsg", {0.0f, 150.0f}, {820.0f, 160.0f}, 64.0f, true);
    panel.reviveMsg->SetColor(kAccent);
    panel.continueMsg = &PlacedLabel(body, "ContinueMsg", {0.0f, -20.0f}, {820.0f, 120.0f}, 44.0f);
    Engine::Text* okLabel = nullptr;
    Engine::Button& ok =
        TextButton(body, "Continue", {0.0f, -230.0f}, {380.0f, 120.0f}, kAction, &okLabel);
    okLabel->SetText(Localization::QuarnLocalization::Get("UIRevivePanel_Continue"));
    Bind(ok, panel, &UI::UIPanel::ClosePanel);
    root.SetActive(false);
}

// How long a number lives: the controllers' default fade start plus fade.
constexpr float kNumberLifetime = 0.75f;

// One builder serves four kinds of number. hyperCrit only enlarges the text; onInterface decides
// whether it needs a canvas of its own and how it moves.
void BuildFloatingNumber(SceneObject& root, bool hyperCrit, bool onInterface) {
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({360.0f, 100.0f});
    if (!onInterface) {
        // Over an enemy in the world: a small canvas of its own, a hundredth of a unit a pixel.
        auto& canvas = root.AddComponent<Engine::Canvas>();
        canvas.renderMode = Engine::CanvasRenderMode::WorldSpace;
        // At this scale the 360 by 100 box covers 3.6 by 1 world units.
        canvas.worldUnitsPerUnit = 0.01f;
    }
    Engine::Text& label =
        Label(root, "", hyperCrit ? 72.0f : 56.0f, TextAnchor::MiddleCenter, true);
    // A number must not catch presses meant for whatever lies beneath it.
    label.raycastTarget = false;
    auto& number = root.AddComponent<UI::HealthChangeUI>();
    number.Label = &label;
    // On the interface the number moves by its anchored position; a number in the world has its
    // own canvas and does not.
    number.moveAnchored = onInterface;
    // The self-return timer of the run's number pool: game time, like the number's tweens.
    auto& back = root.AddComponent<Game::AutoDestroy>();
    // Must cover the whole fade: a shorter time would cut a number off while visible, a longer one
    // would keep a faded number out of the pool.
    back.destroyTime = kNumberLifetime;
    back.ignoreTimeScale = false;
}

// The hero's life-steal numbers: on the run's canvas, over the place where the camera keeps
// the hero, drifting up and to the right in interface units.
void BuildHeroNumbers(SceneObject& canvas, UI::UIManager& manager) {
    SceneObject& root = Child(canvas, "HeroNumbers");
    // A zero size turns the node into a point, so the numbers' offsets count from the hero's
    // place.
    Rect(root).SetSizeDelta({0.0f, 0.0f});
    Rect(root).SetAnchoredPosition(kHeroNumbersAt);
    auto& numbers = root.AddComponent<UI::PlayerLifeChangeUIController>();
    numbers.textRoot = &root;
    numbers.playerTextTemplate = FloatingNumberTemplate(false, true);
    numbers.use2DText = true;
    // Relative to the node: a number starts at (40, -260 + 140), that is (40, -120) from the
    // canvas centre.
    numbers.originPos = {40.0f, 140.0f, 0.0f};
    numbers.offset = {10.0f, 40.0f, 0.0f};
    // Critical amounts look and move like ordinary ones here. The copies are taken after the
    // ordinary values are set; moving them up would copy the defaults.
    numbers.critOriginPos = numbers.originPos;
    numbers.critOffset = numbers.offset;
    numbers.originColor = Color::FromBytes(96, 230, 120);
    numbers.critOriginColor = numbers.originColor;
    // The manager stores the address, so the component has to stay alive as long as the manager
    // uses its list.
    manager.controllers.emplace_back(&numbers);
}

}  // namespace

// Built on first use and kept for the whole program, because the enemies' number controllers hold
// its address. A new damage origin needs a line in this table to get a colour of its own.
const UI::DamageColorManager& RunDamageColors() {
    static const UI::DamageColorManager colors = [] {
        using Game::DamageOrigin;
        UI::DamageColorManager made;
        // The bow's family white and gold, the swords' blue, companions warm, scrolls green to
        // violet: a source reads the same in the numbers and in the ranking.
        made.damageColors = {{DamageOrigin::Arrow, Color::FromBytes(255, 255, 255)},
                             {DamageOrigin::ThunderArrow, Color::FromBytes(255, 240, 150)},
                             {DamageOrigin::Sword, Color::FromBytes(120, 200, 255)},
                             {DamageOrigin::ThunderSword, Color::FromBytes(150, 170, 255)},
                             {DamageOrigin::Skill_ShadowSword, Color::FromBytes(90, 110, 220)},
                             {DamageOrigin::Axe, Color::FromBytes(200, 200, 210)},
                             {DamageOrigin::Skill_Thunder, Color::FromBytes(255, 230, 90)},
                             {DamageOrigin::Dog, Color::FromBytes(230, 160, 90)},
                             {DamageOrigin::Dragon, Color::FromBytes(255, 110, 60)},
                             {DamageOrigin::Pet, Color::FromBytes(240, 140, 180)},
                             {DamageOrigin::StageItem, Color::FromBytes(150, 230, 120)},
                             {DamageOrigin::Scroll_HolyArrow, Color::FromBytes(255, 250, 200)},
                             {DamageOrigin::Scroll_Light, Color::FromBytes(250, 250, 160)},
                             {DamageOrigin::Scroll_FatalArrow, Color::FromBytes(230, 80, 80)},
                             {DamageOrigin::Scroll_GiantKiller, Color::FromBytes(200, 120, 60)},
                             {DamageOrigin::Scroll_SwordStrike, Color::FromBytes(100, 220, 220)},
                             {DamageOrigin::Scroll_HurtRebound, Color::FromBytes(200, 90, 200)},
                             {DamageOrigin::Scroll_Other, Color::FromBytes(170, 230, 170)}};
        return made;
    }();
    return colors;
}

// The two flags give four keys: "PlayerText" and "HyperCritText" on the interface,
// "EnemyPlayerText" and "EnemyHyperCritText" in the world. Two different builds under one key
// would share a pool and hand out numbers of the wrong kind. The flags are captured by value,
// since the builder runs after this call has returned.
Engine::ObjectTemplate FloatingNumberTemplate(bool hyperCrit, bool onInterface) {
    // The run's number pool keeps one pool per key: the world's and the interface's differ.
    std::string key = hyperCrit ? "HyperCritText" : "PlayerText";
    if (!onInterface) {
        key = "Enemy" + key;
    }
    return Engine::ObjectTemplate(std::move(key), [hyperCrit, onInterface](SceneObject& root) {
        BuildFloatingNumber(root, hyperCrit, onInterface);
    });
}

// Hangs a controller under root and hands it to the enemy once its colours and templates are set.
// The enemy keeps only an address, so the controller must last as long as the enemy may report
// changes. White marks ordinary amounts and gold critical ones, beside the colours by source.
UI::LifeChangeUIController& AddEnemyNumbers(SceneObject& root, Game::BaseEnemy& enemy) {
    SceneObject& object = root.GetWorld().CreateObject("LifeChange", &root);
    auto& numbers = object.AddComponent<UI::LifeChangeUIController>();
    numbers.colorManager = &RunDamageColors();
    numbers.playerTextTemplate = FloatingNumberTemplate(false);
    numbers.hyperCritTemplate = FloatingNumberTemplate(true);
    numbers.originColor = Color::FromBytes(255, 255, 255);
    numbers.critOriginColor = Color::FromBytes(255, 200, 40);
    enemy.SetLifeChangeUIController(&numbers);
    return numbers;
}

// Sets up everything the run screen needs and returns the manager. The manager keeps the address
// of the registry, which therefore must outlive it.
UI::UIManager& BuildRunPanels(Engine::Scene& scene, Engine::TemplateRegistry& templates,
                              const Main::PlayState* app, SceneObject* heroNode) {
    // One key stands for the whole set, because RegisterRunPanelTemplates adds them all together.
    // A registry that already has this key gets nothing more, so whoever registered it must have
    // supplied the other panels as well.
    if (!templates.Contains("UIGameOverPanel")) {
        RegisterRunPanelTemplates(templates, app);
    }
    SceneObject& canvasObject = scene.CreateObject("RunPanelCanvas");
    canvasObject.AddComponent<Engine::Canvas>().sortingOrder = kRunPanelCanvasSortingOrder;
    auto& manager = scene.CreateObject("UIManager").AddComponent<UI::UIManager>();
    // Before the panels' parent, so that an open panel covers the readouts and the numbers.
    BuildRunHud(canvasObject, manager, heroNode);
    BuildHeroNumbers(canvasObject, manager);
    BuildMapAndCodexButtons(canvasObject, manager);
    SceneObject& panels = scene.CreateObject("Panels", &canvasObject);
    // Fills the canvas, so each panel placed under it can stretch over the whole screen.
    panels.AddComponent<Engine::RectTransform>().StretchToParent();
    manager.templates = &templates;
    manager.SetPanelParent(&panels);
    return manager;
}

// Registers this file's panels and then those of the characters, the readouts and the map, so one
// call gives the manager all its keys.
void RegisterRunPanelTemplates(Engine::TemplateRegistry& templates, const Main::PlayState* app) {
    templates.Register("UISelectEventPanel", &BuildSelectEventPanel);
    templates.Register("UISelectWeaponPanel", &BuildSelectWeaponPanel);
    // The reward cards are the shared item view (registered with the dialog templates).
    templates.Register("UIGameOverPanel", [&templates](SceneObject& root) {
        BuildGameOverPanel(root, root.AddComponent<UI::UIGameOverPanel>(),
                           templates.Find("UIItem"));
    });
    templates.Register("UIYouAreDeadPanel", &BuildYouAreDeadPanel);
    templates.Register("UIRevivePanel", &BuildRevivePanel);
    RegisterNPCPanelTemplates(templates, app);
    RegisterHudTemplates(templates);
    RegisterMapAndCodexTemplates(templates);
}

}  // namespace Quarn::Content
