// PetPanelTemplates: the pet screen, its slot panels, the pet detail and the draw information.
#include "content/lobby/PetPanelTemplates.h"

#include <string>

#include "content/lobby/LobbyParts.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiParts.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/playstate/AppServices.h"
#include "framework/playstate/PlayState.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/UIEnhancePet.h"
#include "lobby/draw/DrawCardPanel.h"
#include "lobby/draw/UIStoreChest.h"
#include "lobby/draw/UIStoreChestList.h"
#include "lobby/pets/GachaInfoPanel.h"
#include "lobby/pets/PetCard.h"
#include "lobby/pets/PetDeployPanel.h"
#include "lobby/pets/PetDetailPanel.h"
#include "lobby/pets/PetSelectDeployPanel.h"
#include "lobby/pets/PetSlot.h"
#include "lobby/reddot/RedDotUI.h"

namespace Quarn::Content {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

// Index is rarity, lowest first: the same position picks the plate colour in kRarityColors, the
// card background in m_bgs and the row in the rate table. The strings also become part of object
// names and of the "Rarity_" localization keys, so renaming one changes the key that is looked up.
constexpr const char* kRarityNames[] = {"Normal",    "Rare",   "Epic",
                                        "Legendary", "Mystic", "Immortal"};
// Runs parallel to kRarityNames. The loops that read it count the names, so a rarity added there
// needs a colour here too, or the read goes past the end.
const Color kRarityColors[] = {Color::FromBytes(120, 130, 140), Color::FromBytes(60, 120, 210),
                               Color::FromBytes(150, 70, 200),  Color::FromBytes(230, 160, 40),
                               Color::FromBytes(220, 60, 60),   Color::FromBytes(240, 230, 200)};
// Number of pet slots on both the pet screen and the deploy panel. Their x anchors come from 0.2 +
// 0.3 * i, giving 0.2, 0.5 and 0.8; a fourth slot would land at 1.1, outside the frame.
constexpr int kSlots = 3;

// Gives a pointer into the app's own table, not a copy, so the app has to outlive the panels that
// keep it. Without an app the result is null and the panels start with no level table.
const std::vector<Game::GachaLevelData>* GachaLevels(const Main::PlayState* app) {
    return app != nullptr ? &app->GachaLevelData() : nullptr;
}

/// A full-screen panel root with its backdrop and a centred frame, closed by its "Close" button.
template <class Panel>
SceneObject& Frame(SceneObject& root, Panel& panel, glm::vec2 size, const std::string& title) {
    // The root may arrive with a RectTransform already on it; one is added only when it is absent,
    // since the next step lays the root out through it.
    if (root.GetComponent<Engine::RectTransform>() == nullptr) {
        root.AddComponent<Engine::RectTransform>();
    }
    Ui::Rect(root).StretchToParent();
    Backdrop(root);
    SceneObject& frame = Box(root, "Frame", {0.5f, 0.5f}, size);
    Ui::Plate(frame, kPanelColor);
    // The title is 200 narrower than the frame, for instance 840 in a frame of 1040. That leaves
    // 100 at either side, and the 90 wide close button fits in the right-hand strip.
    Caption(Box(frame, "Title", {0.5f, 1.0f}, {size.x - 200.0f, 100.0f}, {0.0f, -60.0f}), title, 54,
            true);
    // The Panel type must offer a ClosePanel method to bind here. The object name matters as well:
    // the draw result panel looks this button up as "Close".
    TextButton(frame, "Close", "X", {1.0f, 1.0f}, {90.0f, 90.0f}, Color::FromBytes(180, 60, 60),
               {-55.0f, -55.0f})
        .onClick.Add(&panel, &Panel::ClosePanel);
    // Callers place their content in the frame, not in the root, so their anchors are fractions of
    // the frame's size.
    return frame;
}

// Builds a progress bar from a dark plate and a green fill child. The slider knows the fill
// through fillRect and has no handle; callers keep the slider and may hang a text on its object.
Engine::Slider& Bar(SceneObject& parent, std::string name, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 offset = {}) {
    SceneObject& bar = Box(parent, std::move(name), anchor, size, offset);
    Ui::Plate(bar, Color::FromBytes(20, 20, 30), false);
    SceneObject& fill = Ui::Child(bar, "Fill");
    Ui::Rect(fill).StretchToParent();
    Ui::Plate(fill, Color::FromBytes(90, 200, 110), false);
    auto& slider = bar.AddComponent<Engine::Slider>();
    slider.fillRect = &Ui::Rect(fill);
    return slider;
}

// Builds a card and wires its parts into the PetCard component. Texts start empty because no pet
// is known yet. The pressable flag decides whether the card reacts to clicks itself or leaves them
// to whatever holds it.
Lobby::PetCard& MakePetCard(SceneObject& parent, bool pressable) {
    SceneObject& root = Ui::Child(parent, "PetCard");
    // The same size as the grid cells of the pet screen and the choice panel; change them
    // together.
    Ui::Rect(root).SetSizeDelta({220.0f, 280.0f});
    auto& card = root.AddComponent<Lobby::PetCard>();
    SceneObject& bgs = Ui::Child(root, "BGs");
    Ui::Rect(bgs).StretchToParent();
    // Makes one full-size background per rarity and stores them in rarity order, so m_bgs[3] is
    // the "BG_Legendary" plate.
    for (std::size_t i = 0; i < std::size(kRarityNames); ++i) {
        SceneObject& bg = Ui::Child(bgs, std::string("BG_") + kRarityNames[i]);
        Ui::Rect(bg).StretchToParent();
        Ui::Plate(bg, kRarityColors[i]);
        card.m_bgs.emplace_back(&bg);
    }
    card.m_icon = &Ui::Plate(Box(root, "Icon", {0.5f, 0.62f}, {160.0f, 160.0f}),
                             Color::FromBytes(255, 255, 255), false);
    card.m_Level =
        &Caption(Box(root, "Level", {0.5f, 1.0f}, {200.0f, 44.0f}, {0.0f, -26.0f}), "", 30, true);
    // The experience text is a child of the bar's object and has the bar's size, so it stays
    // centred on the bar and moves with it.
    card.m_expSlider = &Bar(root, "ExpBar", {0.5f, 0.0f}, {190.0f, 40.0f}, {0.0f, 34.0f});
    card.m_Exp = &Caption(
        Box(card.m_expSlider->GetSceneObject(), "ExpText", {0.5f, 0.5f}, {190.0f, 40.0f}), "", 26);
    SceneObject& deployed = Box(root, "Deployed", {0.0f, 1.0f}, {70.0f, 50.0f}, {40.0f, -30.0f});
    Ui::Plate(deployed, kPlayColor, false);
    ChildCaption(deployed, QuarnLocalization::Get("Pet_Deployed"), 22, true);
    card.m_DeployBattle = &deployed;
    // A half-transparent black sheet over the whole card, with its caption in the middle. The card
    // gets the sheet's object, so switching that one object covers both.
    SceneObject& notOwned = Ui::Child(root, "NotOwned");
    Ui::Rect(notOwned).StretchToParent();
    Ui::Plate(notOwned, Color::FromBytes(0, 0, 0, 150), false);
    ChildCaption(notOwned, QuarnLocalization::Get("Pet_NotOwned"), 30, true);
    card.m_NotOwned = &notOwned;
    SceneObject& dot = Box(root, "RedDot", {1.0f, 1.0f}, {36.0f, 36.0f}, {-22.0f, -22.0f});
    Ui::Plate(dot, Color::FromBytes(230, 40, 40), false);
    // Off from the start, so a new card shows no dot until the badge turns it on.
    dot.SetActive(false);
    // The badge shows and hides its own object, the dot.
    card.m_reddot = &dot.AddComponent<RedDot::RedDotUI>();
    card.m_reddot->redDotIndicator = &dot;
    // Every card starts with the same key, which is also the key of the lobby's pet button and of
    // the detail panel's upgrade button. As set here, the badge speaks for pets in general and not
    // for the pet on this card.
    card.m_reddot->m_redDotKey.m_predefinedKey = "Enhance.Pet";
    // Cards built with false get no Button at all, so the slot or panel around them decides what a
    // press does.
    if (pressable) {
        root.AddComponent<Engine::Button>().onClick.Add(&card, &Lobby::PetCard::OnClicked);
    }
    return card;
}

// Wraps MakePetCard in a function that takes just the parent, the form m_petCardTemplate is given.
// Cards made through it are pressable.
Lobby::PetCard& BuildPetCard(SceneObject& parent) {
    return MakePetCard(parent, true);
}

/// A slot at anchor, with its own card inside; press calls OnClicked (or the deploy panel's).
Lobby::PetSlot& BuildSlot(SceneObject& parent, int index, glm::vec2 anchor) {
    // The slot is 10 larger than its card in both directions, which leaves a narrow rim of the
    // slot's plate around the card.
    SceneObject& root = Box(parent, "PetSlot" + std::to_string(index), anchor, {230.0f, 290.0f});
    Ui::Plate(root, Color::FromBytes(36, 48, 70));
    auto& slot = root.AddComponent<Lobby::PetSlot>();
    // Matches the slot's position in the m_petSlots list of the panel that holds it, because both
    // callers append in index order.
    slot.m_petSlotIdx = index;
    // The slot takes the press: the card inside only shows.
    Lobby::PetCard& card = MakePetCard(root, false);
    slot.m_PetCard = &card;
    SceneObject& hint = Box(root, "EmptyHint", {0.5f, 0.5f}, {210.0f, 120.0f});
    Caption(hint, QuarnLocalization::Get("Pet_SlotEmpty"), 30);
    slot.m_UnequipHint = &hint;
    // Unlike the dot on a card, this marker carries no RedDotUI and has no badge key. It is a
    // plain object handed to the slot.
    SceneObject& marker = Box(root, "Marker", {1.0f, 1.0f}, {36.0f, 36.0f}, {-22.0f, -22.0f});
    Ui::Plate(marker, Color::FromBytes(230, 40, 40), false);
    slot.m_Reddot = &marker;
    // The lock sheet spans the whole slot and holds both the padlock and the text, so they appear
    // and vanish with it. The text starts empty.
    SceneObject& lock = Ui::Child(root, "Lock");
    Ui::Rect(lock).StretchToParent();
    Ui::Plate(lock, Color::FromBytes(0, 0, 0, 170), false);
    LockSymbol(lock, "Padlock", {0.5f, 0.62f}, {80.0f, 80.0f});
    slot.m_LockText = &Caption(Box(lock, "LockText", {0.5f, 0.25f}, {220.0f, 70.0f}), "", 26);
    slot.m_Lock = &lock;
    return slot;
}

// Builds the pet screen from top to bottom: the deployed slots, the grid of pets, the draw level
// with its progress, and the three draw buttons.
void BuildPetScreen(SceneObject& root, const Main::PlayState* app) {
    // The component comes before the frame because Frame binds the close button to it.
    auto& screen = root.AddComponent<Lobby::UIEnhancePet>();
    SceneObject& frame =
        Frame(root, screen, {1040.0f, 1640.0f}, QuarnLocalization::Get("Pet_Title"));
    screen.m_gachaLevels = GachaLevels(app);
    // In the 1040 wide frame the slot centres fall at 208, 520 and 832. That is 312 apart, so
    // slots of 230 keep a gap of 82.
    for (int i = 0; i < kSlots; ++i) {
        Lobby::PetSlot& slot = BuildSlot(frame, i, {0.2f + 0.3f * static_cast<float>(i), 0.84f});
        // The button is added here and not in BuildSlot because the deploy panel uses the same
        // slots with a different action.
        slot.GetSceneObject().AddComponent<Engine::Button>().onClick.Add(
            &slot, &Lobby::PetSlot::OnClicked);
        screen.m_petSlots.emplace_back(&slot);
    }
    // The box has room for four columns (4 * 220 + 3 * 20 = 940 of 980) and two rows (2 * 280 + 20
    // = 580 of 620). A third row would need 880.
    SceneObject& grid = Box(frame, "PetGrid", {0.5f, 0.49f}, {980.0f, 620.0f});
    auto& layout = grid.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = {220.0f, 280.0f};
    layout.spacing = {20.0f, 20.0f};
    screen.m_petGridContainer = &grid;
    // The grid is left empty here; the screen receives the builder for its cards together with the
    // container to put them in.
    screen.m_petCardTemplate = &BuildPetCard;

    screen.m_levelText =
        &Caption(Box(frame, "GachaLevel", {0.2f, 0.2f}, {220.0f, 60.0f}), "", 40, true);
    screen.m_expSlider = &Bar(frame, "GachaExp", {0.55f, 0.2f}, {440.0f, 50.0f});
    screen.m_expText = &Caption(
        Box(screen.m_expSlider->GetSceneObject(), "Text", {0.5f, 0.5f}, {440.0f, 50.0f}), "", 30);
    TextButton(frame, "GachaInfo", "?", {0.9f, 0.2f}, {80.0f, 80.0f}, kButtonColor)
        .onClick.Add(&screen, &Lobby::UIEnhancePet::OnPetLevelInfo);
    // The two arrays are paired by position alone. The object names and the member names carry
    // different numbers, so "DrawPet35" is held in m_DrawPetBtn_15 and "DrawPet350" in
    // m_DrawPetBtn_30. Reordering one array without the other would swap the buttons.
    const char* names[] = {"DrawPetAD", "DrawPet35", "DrawPet350"};
    Engine::Ref<BuyButton::UIBuyButton>* buttons[] = {
        &screen.m_DrawPetBtn_AD, &screen.m_DrawPetBtn_15, &screen.m_DrawPetBtn_30};
    for (int i = 0; i < 3; ++i) {
        SceneObject& button = BuildBuyButton(frame, names[i]);
        const float x = 0.2f + 0.3f * static_cast<float>(i);
        // Equal minimum and maximum anchors pin the button to a point, so it keeps its own size
        // instead of stretching with the frame.
        Ui::Rect(button).SetAnchors({x, 0.08f}, {x, 0.08f});
        Ui::Rect(button).SetLocalScale({0.9f, 0.9f});  // three abreast with a gap between
        *buttons[i] = button.GetComponent<BuyButton::UIBuyButton>();
    }
}

// Builds the panel that puts a chosen pet into a slot: the pet's card above, the three slots
// below, and a press that hands the slot's index to the panel.
void BuildDeployPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::PetDeployPanel>();
    SceneObject& frame =
        Frame(root, panel, {1000.0f, 900.0f}, QuarnLocalization::Get("Pet_Deploy"));
    // The click handlers hold this reference instead of a raw pointer. Get is tested on each
    // press, so a press that comes after the panel is gone does nothing.
    Engine::Ref<Lobby::PetDeployPanel> self = &panel;
    for (int i = 0; i < kSlots; ++i) {
        Lobby::PetSlot& slot = BuildSlot(frame, i, {0.2f + 0.3f * static_cast<float>(i), 0.35f});
        // A lambda is needed because OnClickDeploy takes the slot index. The index is captured by
        // value, so each slot keeps its own number after the loop has moved on.
        slot.GetSceneObject().AddComponent<Engine::Button>().onClick.Add([self, i] {
            if (Lobby::PetDeployPanel* live = self.Get()) {
                live->OnClickDeploy(i);
            }
        });
        panel.m_petSlots.emplace_back(&slot);
        // The arrow hangs on the slot, 50 above its top edge, and follows it. m_guideArrows has
        // the same order as m_petSlots, so one index serves both.
        SceneObject& arrow =
            Box(slot.GetSceneObject(), "Arrow", {0.5f, 1.0f}, {70.0f, 60.0f}, {0.0f, 50.0f});
        Caption(arrow, "v", 50, true);
        panel.m_guideArrows.emplace_back(&arrow);
    }
    SceneObject& current = Box(frame, "CurrentPet", {0.5f, 0.72f}, {220.0f, 280.0f});
    // Not pressable: this card shows which pet is being placed, and the slots below take the
    // presses.
    Lobby::PetCard& card = MakePetCard(current, false);
    panel.m_currentPet = &card;
}

// Builds the panel for choosing a pet to deploy, a grid the panel fills itself through the card
// builder.
void BuildSelectDeployPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::PetSelectDeployPanel>();
    SceneObject& frame =
        Frame(root, panel, {1000.0f, 1200.0f}, QuarnLocalization::Get("Pet_ChoosePet"));
    // Four columns fit as on the pet screen, and the greater height holds three rows (3 * 280 + 2
    // * 20 = 880 of 980), so twelve cards in all.
    SceneObject& grid = Box(frame, "PetGrid", {0.5f, 0.45f}, {960.0f, 980.0f});
    auto& layout = grid.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = {220.0f, 280.0f};
    layout.spacing = {20.0f, 20.0f};
    panel.m_petGridContainer = &grid;
    panel.m_petCardTemplate = &BuildPetCard;
}

// Builds the detail panel of one pet. Names, values and effect texts start empty, while fixed
// labels are localized while the panel is built.
void BuildDetailPanel(SceneObject& root, Engine::Input* input) {
    auto& panel = root.AddComponent<Lobby::PetDetailPanel>();
    panel.input = input;
    SceneObject& frame =
        Frame(root, panel, {1000.0f, 1500.0f}, QuarnLocalization::Get("Pet_Detail"));
    SceneObject& cardRoot = Box(frame, "Card", {0.25f, 0.8f}, {220.0f, 280.0f});
    Lobby::PetCard& card = MakePetCard(cardRoot, false);
    panel.m_petCard = &card;
    panel.m_txtName = &Caption(Box(frame, "Name", {0.68f, 0.88f}, {560.0f, 70.0f}), "", 44, true);
    panel.m_txtDesc = &Caption(Box(frame, "Desc", {0.68f, 0.8f}, {560.0f, 110.0f}), "", 30);
    panel.m_txtDesc->SetWrap(true);
    // Each entry forms two object names and a localization key, for instance "HealthLabel",
    // "HealthValue" and "Pet_Stat_Health". Its position selects the text member in statTexts, so
    // both arrays must keep the same order.
    const char* stats[] = {"Health", "ArrowAtk", "SwordAtk"};
    Engine::Ref<Engine::Text>* statTexts[] = {&panel.m_healthTxt, &panel.m_arrowAtkTxt,
                                              &panel.m_swordAtkTxt};
    for (int i = 0; i < 3; ++i) {
        const float x = 0.2f + 0.3f * static_cast<float>(i);
        Caption(Box(frame, std::string(stats[i]) + "Label", {x, 0.68f}, {280.0f, 50.0f}),
                QuarnLocalization::Get(std::string("Pet_Stat_") + stats[i]), 30);
        *statTexts[i] = &Caption(
            Box(frame, std::string(stats[i]) + "Value", {x, 0.64f}, {280.0f, 50.0f}), "", 36, true);
    }
    // The whole effect row is the button. Its own label stays empty, and the title and description
    // are added as separate children so that they can differ in size and place.
    Engine::Button& owned = TextButton(frame, "OwnedEffect", "", {0.5f, 0.54f}, {900.0f, 120.0f},
                                       Color::FromBytes(40, 56, 84));
    owned.onClick.Add(&panel, &Lobby::PetDetailPanel::OnClickOwnEffect);
    // In the 900 wide row the title is centred at 135 and the description at 558. With widths of
    // 240 and 600 they span 15 to 255 and 258 to 858, so they just miss each other.
    panel.m_txtOwnedEffectTitle = &Caption(
        Box(owned.GetSceneObject(), "Title", {0.15f, 0.5f}, {240.0f, 110.0f}), "", 28, true);
    panel.m_txtOwnedEffect =
        &Caption(Box(owned.GetSceneObject(), "Text", {0.62f, 0.5f}, {600.0f, 110.0f}), "", 30);
    Engine::Button& battle = TextButton(frame, "BattleEffect", "", {0.5f, 0.45f}, {900.0f, 120.0f},
                                        Color::FromBytes(40, 56, 84));
    battle.onClick.Add(&panel, &Lobby::PetDetailPanel::OnClickBattleEffect);
    panel.m_txtBattleEffectTitle = &Caption(
        Box(battle.GetSceneObject(), "Title", {0.15f, 0.5f}, {240.0f, 110.0f}), "", 28, true);
    panel.m_txtBattleEffect =
        &Caption(Box(battle.GetSceneObject(), "Text", {0.62f, 0.5f}, {600.0f, 110.0f}), "", 30);

    SceneObject& upgrade = BuildBuyButton(frame, "Upgrade");
    Ui::Rect(upgrade).SetAnchors({0.5f, 0.3f}, {0.5f, 0.3f});
    panel.m_btnUpgrade = upgrade.GetComponent<BuyButton::UIBuyButton>();
    SceneObject& dot = Box(upgrade, "RedDot", {1.0f, 1.0f}, {36.0f, 36.0f}, {-20.0f, -20.0f});
    Ui::Plate(dot, Color::FromBytes(230, 40, 40), false);
    // Hidden until the badge turns it on, as on the cards; the dot is its own indicator here too.
    dot.SetActive(false);
    panel.m_btnUpgradeRedDot = &dot.AddComponent<RedDot::RedDotUI>();
    panel.m_btnUpgradeRedDot->redDotIndicator = &dot;
    panel.m_btnUpgradeRedDot->m_redDotKey.m_predefinedKey = "Enhance.Pet";
    Engine::Button& toMax = TextButton(frame, "UpgradeToMax", "", {0.5f, 0.38f}, {520.0f, 90.0f},
                                       Color::FromBytes(40, 140, 60));
    toMax.onClick.Add(&panel, &Lobby::PetDetailPanel::OnClickUpgradeToMax);
    // Depends on TextButton naming its caption "Label". The lookup result is used directly, so a
    // change of that name has to be made here as well.
    panel.m_upgradeToMaxTxt =
        toMax.GetSceneObject().FindChild("Label")->GetComponent<Engine::Text>();
    panel.m_upgradeToMaxBtn = &toMax.GetSceneObject();
    // Starts hidden, so the button takes no presses until it is made active.
    toMax.GetSceneObject().SetActive(false);

    Engine::Button& reset = TextButton(frame, "Reset", QuarnLocalization::Get("Pet_Reset"),
                                       {0.2f, 0.15f}, {260.0f, 100.0f}, kButtonColor);
    reset.onClick.Add(&panel, &Lobby::PetDetailPanel::OnClickReset);
    panel.m_btnReset = &reset.GetSceneObject();
    Engine::Button& deploy = TextButton(frame, "Deploy", QuarnLocalization::Get("Pet_Deploy"),
                                        {0.5f, 0.15f}, {260.0f, 100.0f}, kPlayColor);
    deploy.onClick.Add(&panel, &Lobby::PetDetailPanel::OnClickDeploy);
    panel.m_btnDeploy = &deploy.GetSceneObject();
    // The same object as m_btnDeploy. Switching either member on or off acts on one button, and
    // the later call decides what is seen.
    panel.m_EquipBtn = &deploy.GetSceneObject();
    Engine::Button& unequip =
        TextButton(frame, "Unequip", QuarnLocalization::Get("Pet_Unequip"), {0.5f, 0.06f},
                   {260.0f, 90.0f}, Color::FromBytes(170, 70, 70));
    unequip.onClick.Add(&panel, &Lobby::PetDetailPanel::OnClickUnequip);
    panel.m_UnequipBtn = &unequip.GetSceneObject();
    Engine::Button& train = TextButton(frame, "Train", QuarnLocalization::Get("Pet_Train"),
                                       {0.8f, 0.15f}, {260.0f, 100.0f}, kButtonColor);
    train.onClick.Add(&panel, &Lobby::PetDetailPanel::OnClickGoTrain);
    // Kept as the Button component, whereas the reset, deploy and unequip members hold the
    // objects.
    panel.m_btnGoTrain = &train;
    // A child of the train button, placed below its lower edge, so hiding the button hides the tip
    // too.
    SceneObject& tip =
        Box(train.GetSceneObject(), "LockedTip", {0.5f, 0.0f}, {300.0f, 50.0f}, {0.0f, -30.0f});
    Caption(tip, QuarnLocalization::Get("Pet_TrainLocked"), 24);
    panel.m_goTrainLockedTip = &tip;
}

// Builds the draw-rate panel: a level with arrows to step through the levels, and one row per
// rarity.
void BuildGachaInfoPanel(SceneObject& root, const Main::PlayState* app) {
    auto& panel = root.AddComponent<Lobby::GachaInfoPanel>();
    SceneObject& frame =
        Frame(root, panel, {860.0f, 1000.0f}, QuarnLocalization::Get("Pet_GachaInfo"));
    panel.m_gachaLevels = GachaLevels(app);
    panel.m_txtLevel = &Caption(Box(frame, "Level", {0.5f, 0.8f}, {300.0f, 80.0f}), "", 46, true);
    Engine::Button& prev =
        TextButton(frame, "Prev", "<", {0.2f, 0.8f}, {100.0f, 100.0f}, kButtonColor);
    prev.onClick.Add(&panel, &Lobby::GachaInfoPanel::OnClickPrev);
    panel.m_btnPrev = &prev.GetSceneObject();
    Engine::Button& next =
        TextButton(frame, "Next", ">", {0.8f, 0.8f}, {100.0f, 100.0f}, kButtonColor);
    next.onClick.Add(&panel, &Lobby::GachaInfoPanel::OnClickNext);
    panel.m_btnNext = &next.GetSceneObject();
    // Rows go down by a tenth of the frame from 0.68 to 0.18. In a height of 1000 that is 100 per
    // row, so rows 80 high leave 20 between them.
    for (std::size_t i = 0; i < std::size(kRarityNames); ++i) {
        const float y = 0.68f - 0.1f * static_cast<float>(i);
        SceneObject& row =
            Box(frame, std::string("Rate_") + kRarityNames[i], {0.5f, y}, {700.0f, 80.0f});
        Ui::Plate(row, kRarityColors[i], false);
        Caption(Box(row, "Name", {0.3f, 0.5f}, {340.0f, 80.0f}),
                QuarnLocalization::Get(std::string("Rarity_") + kRarityNames[i]), 34, true);
        // The row component gets just the rate text; name and colour are fixed here. Rows enter
        // m_rowsPool in rarity order.
        auto& rate = row.AddComponent<Lobby::GachaRarityRow>();
        rate.m_txtRate = &Caption(Box(row, "Rate", {0.78f, 0.5f}, {260.0f, 80.0f}), "", 34);
        panel.m_rowsPool.emplace_back(&rate);
    }
}

void BuildDrawCardPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::DrawCardPanel>();
    SceneObject& frame =
        Frame(root, panel, {1000.0f, 1500.0f}, QuarnLocalization::Get("Draw_Result"));
    // Frame made this button and bound its click; the panel gets the object as well, so it can
    // reach it.
    panel.m_closeBtn = frame.FindChild("Close");
    panel.m_chestImg = &Ui::Plate(Box(frame, "Chest", {0.5f, 0.84f}, {240.0f, 200.0f}),
                                  Color::FromBytes(255, 255, 255), false);
    panel.m_normalChestSprite = "ui/chest_normal";
    panel.m_epicChestSprite = "ui/chest_epic";
    panel.m_petGachaSprite = "ui/pet_gacha";
    panel.m_petGachaSpriteAD = "ui/pet_gacha_ad";
    // The box is the viewport and "Items" inside it is the content that scrolls. Five columns fit
    // (5 * 170 + 4 * 14 = 906 of 940); a sixth would need 1090.
    SceneObject& view = Box(frame, "Scroll", {0.5f, 0.46f}, {940.0f, 860.0f});
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    SceneObject& items = Ui::Child(view, "Items");
    Ui::Rect(items).StretchToParent();
    auto& layout = items.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = {170.0f, 170.0f};
    layout.spacing = {14.0f, 14.0f};
    scroll.content = &Ui::Rect(items);
    scroll.viewport = &Ui::Rect(view);
    panel.scrollRect = &scroll;
    panel.m_itemRoot = &items;
    // The item is described, not built: the function runs for an object made from the template. It
    // captures nothing, so it stays usable after this builder has returned.
    panel.m_itemTemplate = Engine::ObjectTemplate("DrawCardItem", [](SceneObject& item) {
        BuildItemView(item, true);
        // A fully opaque white sheet the size of the item, added after the item's own view.
        SceneObject& bright = Ui::Child(item, "bright");
        Ui::Rect(bright).StretchToParent();
        Ui::Plate(bright, Color{1.0f, 1.0f, 1.0f, 1.0f}, false);
    });
    SceneObject& again = BuildBuyButton(frame, "BuyAgain");
    Ui::Rect(again).SetAnchors({0.3f, 0.05f}, {0.3f, 0.05f});
    panel.m_buyAgainButton = again.GetComponent<BuyButton::UIBuyButton>();
    SceneObject& more = BuildBuyButton(frame, "BuyMore");
    Ui::Rect(more).SetAnchors({0.7f, 0.05f}, {0.7f, 0.05f});
    panel.m_buyMoreButton = more.GetComponent<BuyButton::UIBuyButton>();
}

// Builds one chest of the store page with its texts, hint button and two buy buttons. The index
// names the cell and picks its ticket badges.
Lobby::UIStoreChest& BuildChestCell(SceneObject& parent, int index) {
    SceneObject& cell = Ui::Child(parent, "Chest" + std::to_string(index));
    // Two cells and the list's spacing of 30 take 750 of the list's height of 760.
    Ui::Rect(cell).SetSizeDelta({960.0f, 360.0f});
    Ui::Plate(cell, Color::FromBytes(46, 64, 96));
    auto& chest = cell.AddComponent<Lobby::UIStoreChest>();
    chest.chestName = &Caption(Box(cell, "Name", {0.3f, 0.85f}, {520.0f, 70.0f}), "", 44, true);
    chest.description = &Caption(Box(cell, "Desc", {0.3f, 0.62f}, {520.0f, 90.0f}), "", 28);
    chest.description->SetWrap(true);
    // The caption sits on the very object stored as the reward object, so hiding that object hides
    // the count too. The legendary line works the same way.
    SceneObject& epic = Box(cell, "PityEpic", {0.3f, 0.4f}, {520.0f, 50.0f});
    chest.guaranteedRewardCountEpic = &Caption(epic, "", 28);
    chest.guaranteedRewardObjEpic = &epic;
    SceneObject& legendary = Box(cell, "PityLegendary", {0.3f, 0.26f}, {520.0f, 50.0f});
    chest.guaranteedRewardCountLegendary = &Caption(legendary, "", 28);
    chest.guaranteedRewardObjLegendary = &legendary;
    TextButton(cell, "Info", "?", {0.95f, 0.9f}, {70.0f, 70.0f}, kButtonColor)
        .onClick.Add(&chest, &Lobby::UIStoreChest::OnProbabilityHint);
    SceneObject& one = BuildBuyButton(cell, "BuyOne");
    Ui::Rect(one).SetAnchors({0.77f, 0.6f}, {0.77f, 0.6f});
    chest.BuyOneButton = one.GetComponent<BuyButton::UIBuyButton>();
    SceneObject& ten = BuildBuyButton(cell, "BuyTen");
    Ui::Rect(ten).SetAnchors({0.77f, 0.25f}, {0.77f, 0.25f});
    chest.BuyTenButton = ten.GetComponent<BuyButton::UIBuyButton>();
    // The cells follow the chests' authored order: the normal chest, then the epic one; a
    // ticket badge lights the button its tickets pay.
    static constexpr const char* kTicketBadges[][2] = {
        {"Store.ScrollTicketNormal1", "Store.ScrollTicketNormal10"},
        {"Store.ScrollTicketEpic1", "Store.ScrollTicketEpic10"}};
    // Keeps the lookup inside the table of two rows. A cell with another index is still built, but
    // without badges.
    if (index >= 0 && index < 2) {
        AddBadge(one, kTicketBadges[index][0], 24.0f, -4.0f);
        AddBadge(ten, kTicketBadges[index][1], 24.0f, -4.0f);
    }
    return chest;
}

}  // namespace

// Registering builds nothing yet. The closures keep the app pointer and read it when a panel is
// built, so a non-null app must still exist then.
void RegisterPetPanelTemplates(Engine::TemplateRegistry& templates,
                               const Main::AppServices& services, const Main::PlayState* app) {
    templates.Register("UIEnhancePet", [app](SceneObject& root) { BuildPetScreen(root, app); });
    // The input pointer is copied out of services, so the closure does not depend on the services
    // reference after this call.
    templates.Register("PetDetailPanel", [input = services.input](SceneObject& root) {
        BuildDetailPanel(root, input);
    });
    templates.Register("PetDeployPanel", BuildDeployPanel);
    templates.Register("PetSelectDeployPanel", BuildSelectDeployPanel);
    templates.Register("GachaInfoPanel",
                       [app](SceneObject& root) { BuildGachaInfoPanel(root, app); });
    templates.Register("DrawCardPanel", BuildDrawCardPanel);
}

void AddPetButton(SceneObject& battleGrid) {
    Engine::Button& pets =
        GridButton(battleGrid, "PetButton", QuarnLocalization::Get("Pet_Title"), kButtonColor);
    // The button does not know the panel; it sends the bus event, and opening is left to whoever
    // listens.
    SendOnClick<Bus::OpenPetPanel>(pets);
    AddBadge(pets.GetSceneObject(), "Enhance.Pet");
}

// Builds the list of two chests. The loop order matters: cell 0 gets the normal ticket badges and
// cell 1 the epic ones, and chests.chests keeps that order.
void AddScrollChests(SceneObject& page, const Main::AppServices& services) {
    SceneObject& list = Box(page, "ScrollChests", {0.5f, 0.5f}, {960.0f, 760.0f});
    auto& layout = list.AddComponent<Engine::VerticalLayoutGroup>();
    layout.spacing = 30.0f;
    auto& chests = list.AddComponent<Lobby::UIStoreChestList>();
    chests.assets = services.assets;
    for (int i = 0; i < 2; ++i) {
        chests.chests.emplace_back(&BuildChestCell(list, i));
    }
}

}  // namespace Quarn::Content
