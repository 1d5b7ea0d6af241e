// HudTemplates: the run screen's heads-up display, the pause menu and the pack panel.
#include "content/run_ui/HudTemplates.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "content/run/weapons/WeaponContent.h"
#include "content/run_ui/RunPanelTemplates.h"
#include "content/run_ui/RunScrollViews.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiPalette.h"
#include "content/ui/UiParts.h"
#include "creatures/skills/SkillConfig.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"
#include "run/PetConfig.h"
#include "run/buffs/TempBuffName.h"
#include "run/buffs/TempBuffTriggerDispatcher.h"
#include "run/buffs/TempBuffUIContainer.h"
#include "run/stats/DamageStatistic.h"
#include "run_ui/ActiveSkillBtn.h"
#include "run_ui/DamageColorManager.h"
#include "run_ui/UIManager.h"
#include "run_ui/hud/BossHpUIController.h"
#include "run_ui/hud/BuffUIController.h"
#include "run_ui/hud/DebugUIController.h"
#include "run_ui/hud/DungeonLevelUI.h"
#include "run_ui/hud/ExpUIController.h"
#include "run_ui/hud/HideOnCreate.h"
#include "run_ui/hud/InGameResourcesBar.h"
#include "run_ui/hud/LookAtCamera.h"
#include "run_ui/hud/PassiveSkillUIController.h"
#include "run_ui/hud/PlayerHealthUIController.h"
#include "run_ui/hud/TempBuffUIController.h"
#include "run_ui/hud/TempBuffUIItem.h"
#include "run_ui/pause/UIPackPanel.h"
#include "run_ui/pause/UIPauseMenuPanel.h"
#include "run_ui/stats/DamageStatisticUIController.h"

namespace Quarn::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::TextAnchor;
using Localization::QuarnLocalization;
using Ui::Bind;
using Ui::Child;
using Ui::kAccent;
using Ui::kPanel;
using Ui::Label;
using Ui::Placed;
using Ui::Plate;
using Ui::Rect;
using Ui::ShadedPanel;

// The phone's unsafe edges on the 1080x1920 canvas: the notch or camera above, the home
// indicator below. Nothing the player reads or presses sits in them.
constexpr float kSafeTop = 90.0f;
// BuildRunHud takes both edges off the safe area's height once, so the pieces under it measure
// from the safe edges and must not add these margins again.
constexpr float kSafeBottom = 60.0f;
// The column of side buttons on the right below the top bars: the map and the codex first
// (RunMapTemplates), then the status, the damage ranking and the pack, one step apart.
constexpr float kSideButtonsTop = 230.0f;
// Step n, counted from zero, puts a button's centre kSideButtonsTop + n * kSideStep below the safe
// area's top. The builders below take step 2 (230 + 180 = 410), step 3 (500) and step 5 (680, plus
// 10 more). Buttons 80 high on a step of 90 leave a gap of 10, so a taller button needs a larger
// step.
constexpr float kSideStep = 90.0f;

// Black at 55 percent, shared by the bars' backs and the larger plates, so the world stays visible
// behind them.
const Color kBarBack = Color{0.0f, 0.0f, 0.0f, 0.55f};
const Color kBoss = Color::FromBytes(220, 60, 60);
const Color kUltimate = Color::FromBytes(170, 90, 240);
const Color kExp = Color::FromBytes(80, 170, 255);
const Color kButton = Color::FromBytes(60, 70, 96);

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A child anchored at the top centre of parent, its centre y below the top edge.
SceneObject& AtTop(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size) {
    SceneObject& object = Placed(parent, std::move(name), position, size);
    // The anchors change what the position is measured from, so the position is set again after
    // them and replaces the one given to Placed. Callers pass y as a distance downwards while the
    // rect's y grows upwards, hence the minus: y = 60 becomes -60. x still counts from the centre
    // line.
    Rect(object).SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    Rect(object).SetAnchoredPosition({position.x, -position.y});
    return object;
}

// The same from the bottom edge.
SceneObject& AtBottom(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size) {
    SceneObject& object = Placed(parent, std::move(name), position, size);
    // As in AtTop, the position must be set again once the anchors have moved. Here y already
    // points up from the edge and keeps its sign.
    Rect(object).SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    Rect(object).SetAnchoredPosition(position);
    return object;
}

// The text starts empty: either the caller sets it at once, as Readout does for its caption, or a
// controller that is given the returned reference fills it later.
Engine::Text& TextIn(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size,
                     float fontSize, bool bold = false,
                     TextAnchor anchor = TextAnchor::MiddleCenter) {
    SceneObject& object = Placed(parent, std::move(name), position, size);
    return Label(object, "", fontSize, anchor, bold);
}

// A bar that fills from the left: a dark back, a coloured fill; takes no drags.
Engine::Slider& Bar(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size,
                    const Color& fillColor, Engine::Image** fillImage = nullptr) {
    SceneObject& root = Placed(parent, std::move(name), position, size);
    Plate(root, kBarBack, false);
    SceneObject& area = Child(root, "FillArea");
    // The fill is stretched over its area and then handed to the slider as fillRect, so the slider
    // decides how much of it shows. The order of back, area and fill keeps the dark plate
    // underneath.
    Rect(area).StretchToParent();
    SceneObject& fill = Child(area, "Fill");
    Rect(fill).StretchToParent();
    Engine::Image& image = Plate(fill, fillColor, false);
    // Only a caller that must recolour the fill later asks for its image; the damage row does, the
    // other bars keep the colour given here.
    if (fillImage != nullptr) {
        *fillImage = &image;
    }
    auto& slider = root.AddComponent<Engine::Slider>();
    slider.SetInteractable(false);
    slider.fillRect = &Rect(fill);
    // The bar starts empty without raising the slider's change event, so building the screen
    // triggers no listener.
    slider.SetValueWithoutNotify(0.0f);
    return slider;
}

// The button is left where Child puts it, so callers set anchors and position themselves
// afterwards. The callable is stored in a std::function and therefore has to be copyable. The
// letter size follows the height: 110 gives 36, while 80 stays below the limit of 100 and gives
// 30.
template <class Call>
Engine::Button& TextButton(SceneObject& parent, std::string name, glm::vec2 size,
                           const std::string& text, const Color& color, Call call) {
    SceneObject& object = Child(parent, std::move(name));
    Rect(object).SetSizeDelta(size);
    Plate(object, color);
    auto& button = object.AddComponent<Engine::Button>();
    SceneObject& label = Child(object, "Label");
    Rect(label).StretchToParent();
    Label(label, text, size.y >= 100.0f ? 36.0f : 30.0f, TextAnchor::MiddleCenter, true);
    button.onClick.Add(std::function<void()>(std::move(call)));
    return button;
}

// The string is looked up once, while the screen is being built, and the label gets a plain copy.
// Within this namespace an unqualified Text means this function, so the widget type is written
// Engine::Text.
std::string Text(const char* key) {
    return QuarnLocalization::Get(key);
}

// --- pieces of the run screen ----------------------------------------------------------------

void BuildResourcesBar(SceneObject& safe) {
    // Room for seven-figure gold on one line beside the gems and the pause button.
    SceneObject& bar = AtTop(safe, "InGameResourcesBar", {225.0f, 60.0f}, {610.0f, 96.0f});
    // The bar spans x -80 to 530, which leaves 10 to the level plate ending at -90 and 10 to the
    // canvas edge at 540. Inside its half width of 305 the parts follow closely: gold icon -298 to
    // -238, gold -233 to -37, gem icon -35 to 25, gems 32 to 182, pause button 211 to 299.
    // Widening one means moving its neighbours.
    Plate(bar, kBarBack, false);
    auto& resources = bar.AddComponent<UI::InGameResourcesBar>();
    resources.m_canvasGroup = &bar.AddComponent<Engine::CanvasGroup>();
    SceneObject& goldIcon = Placed(bar, "GoldIcon", {-268.0f, 0.0f}, {60.0f, 60.0f});
    goldIcon.AddComponent<Engine::Image>().SetSprite("icons/gold");
    resources.m_GoldText =
        &TextIn(bar, "Gold", {-135.0f, 0.0f}, {196.0f, 80.0f}, 32.0f, true, TextAnchor::MiddleLeft);
    SceneObject& gemIcon = Placed(bar, "GemIcon", {-5.0f, 0.0f}, {60.0f, 60.0f});
    gemIcon.AddComponent<Engine::Image>().SetSprite("icons/gem");
    resources.m_GemText =
        &TextIn(bar, "Gem", {107.0f, 0.0f}, {150.0f, 80.0f}, 32.0f, true, TextAnchor::MiddleLeft);
    // The handler keeps an Engine::Ref instead of the bare pointer and tests it at each press, so
    // a press after the component is gone does nothing. The other handlers that reach a component
    // or an object follow the same pattern.
    Engine::Ref<UI::InGameResourcesBar> self(&resources);
    Engine::Button& pause = TextButton(bar, "PauseBtn", {88.0f, 88.0f}, "II", kButton, [self] {
        if (self) {
            self->OpenPausePanel();
        }
    });
    Rect(pause.GetSceneObject()).SetAnchoredPosition({255.0f, 0.0f});
}

void BuildLevelAndExp(SceneObject& safe, UI::UIManager& manager) {
    SceneObject& level = AtTop(safe, "DungeonLevelUI", {-300.0f, 60.0f}, {420.0f, 96.0f});
    auto& levelUI = level.AddComponent<UI::DungeonLevelUI>();
    // The plate takes its first colour from the component's own normalModeColor, so the component
    // has to be added before the plate.
    levelUI.label = &Plate(level, levelUI.normalModeColor, false);
    levelUI.levelText = &TextIn(level, "Text", {0.0f, 0.0f}, {400.0f, 90.0f}, 30.0f, true);
    manager.controllers.emplace_back(&levelUI);

    SceneObject& exp = AtTop(safe, "ExpUIController", {0.0f, 150.0f}, {1000.0f, 44.0f});
    auto& expUI = exp.AddComponent<UI::ExpUIController>();
    expUI.slider = &Bar(exp, "Bar", {30.0f, 0.0f}, {920.0f, 30.0f}, kExp);
    SceneObject& badge = Placed(exp, "Level", {-470.0f, 0.0f}, {60.0f, 60.0f});
    Plate(badge, Color::FromBytes(30, 90, 170), false);
    expUI.curLevelLabel = &TextIn(badge, "Text", {0.0f, 0.0f}, {60.0f, 60.0f}, 30.0f, true);
    // OnCreate is called by hand here, and only for this controller. It comes after the slider and
    // the level label are bound, so both are in place for whatever it does with them; keep new
    // bindings above this call.
    expUI.OnCreate();
    manager.controllers.emplace_back(&expUI);
}

void BuildBossBar(SceneObject& safe, UI::UIManager& manager) {
    // The holder has no size and only marks a point 250 below the top. It carries the controller,
    // while everything visible hangs under Root.
    SceneObject& holder = AtTop(safe, "BossHpUIController", {0.0f, 250.0f}, {0.0f, 0.0f});
    auto& boss = holder.AddComponent<UI::BossHpUIController>();
    // Narrow enough to leave the column of side buttons on the right free.
    SceneObject& root = Placed(holder, "Root", {-90.0f, 0.0f}, {640.0f, 140.0f});
    // Root spans x -410 to 230, and the side buttons begin at 430 - 90 = 340, so 110 stays free
    // between them.
    Plate(root, kBarBack, false);
    boss.root = &root;
    boss.bossName = &TextIn(root, "Name", {0.0f, 45.0f}, {620.0f, 50.0f}, 38.0f, true);
    boss.bossName->SetColor(Color::FromBytes(255, 120, 110));
    boss.hpSlider = &Bar(root, "Health", {0.0f, -5.0f}, {620.0f, 44.0f}, kBoss);
    // The number has exactly the health bar's rectangle and is created after it, so it is drawn on
    // top of the fill. Move or resize the two together.
    boss.hpValue = &TextIn(root, "Value", {0.0f, -5.0f}, {620.0f, 44.0f}, 30.0f, true);
    boss.ultimateSkillSlider = &Bar(root, "Ultimate", {0.0f, -45.0f}, {620.0f, 16.0f}, kUltimate);
    // Only the visible root is hidden. The holder with the controller stays active, so the
    // controller can still run and show the bar when a boss appears.
    root.SetActive(false);
    manager.controllers.emplace_back(&boss);
}

// One row of the damage ranking: name, bar, total.
void BuildDamageRow(SceneObject& root) {
    // Light text on the dark row; the source's share is the coloured strip under it, so the
    // totals read whatever the source's colour.
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({380.0f, 54.0f});
    // The row is built from a bare object, not through Child, so the rect was added by hand first.
    // Its size matters because the ranking's layout group does not resize its children.
    auto& row = root.AddComponent<UI::DamageStatisticItem>();
    Plate(root, Color{0.05f, 0.06f, 0.1f, 0.8f}, false);
    Engine::Image* fill = nullptr;
    // The strip starts white and its image is passed out through fill, so that the row can be
    // tinted with its source's colour. It lies at -25 to -17, just inside the row's lower edge at
    // -27.
    row.slider = &Bar(root, "Bar", {0.0f, -21.0f}, {370.0f, 8.0f}, Color{1, 1, 1, 1}, &fill);
    row.fill = fill;
    row.originLabel = &TextIn(root, "Origin", {-70.0f, 4.0f}, {220.0f, 40.0f}, 26.0f, true,
                              TextAnchor::MiddleLeft);
    row.valueLabel = &TextIn(root, "Value", {115.0f, 4.0f}, {140.0f, 40.0f}, 26.0f, true,
                             TextAnchor::MiddleRight);
}

void BuildDamageStatistics(SceneObject& safe, UI::UIManager& manager) {
    // The ranking follows the totals while the statistics are on, shown or not.
    SceneObject& holder = AtTop(safe, "DamageStatistic", {-320.0f, 800.0f}, {400.0f, 560.0f});
    auto& stats = holder.AddComponent<UI::DamageStatisticUIController>();
    // The controller sits on the holder and the visible part in this child. Hiding the panel
    // therefore leaves the controller active.
    SceneObject& panel = Child(holder, "Panel");
    Rect(panel).StretchToParent();
    Plate(panel, kBarBack, false);
    SceneObject& rows = Child(panel, "Rows");
    Rect(rows).StretchToParent();
    auto& column = rows.AddComponent<Engine::VerticalLayoutGroup>();
    column.spacing = 6.0f;
    column.childAlignment = TextAnchor::UpperCenter;
    // With size control and expansion off, each row keeps the 54 units it was built with. With the
    // spacing of 6, nine rows take 9 * 54 + 8 * 6 = 534 of the 560 available; a tenth would need
    // 594 and run past the panel.
    column.childControlWidth = false;
    column.childControlHeight = false;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    stats.itemRoot = &rows;
    stats.itemTemplate = Engine::ObjectTemplate("DamageStatisticItem", &BuildDamageRow);
    stats.colorManager = &RunDamageColors();
    panel.SetActive(false);
    manager.controllers.emplace_back(&stats);
    // The switch of the statistics: the colours by source of the numbers and this ranking.
    Engine::Ref<SceneObject> shown(&panel);
    Engine::Button& toggle = TextButton(safe, "DamageStatisticBtn", {180.0f, 80.0f},
                                        Text("Hud_Damage"), kButton, [shown] {
                                            auto* statistic = Utility::DamageStatistic::Instance();
                                            if (statistic == nullptr || !shown) {
                                                return;
                                            }
                                            // The statistic's own flag is switched first and then
                                            // read back for the panel, so the panel follows the
                                            // flag and keeps no state of its own. Without a
                                            // statistic, or once the panel is gone, the press
                                            // changes nothing.
                                            statistic->SetOpen(!statistic->IsOpen());
                                            shown->SetActive(statistic->IsOpen());
                                        });
    Rect(toggle.GetSceneObject()).SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    Rect(toggle.GetSceneObject()).SetAnchoredPosition({430.0f, -kSideButtonsTop - 3 * kSideStep});
}

void BuildSideButtons(SceneObject& safe, UI::UIManager& manager) {
    // This button only sends an event on the bus and holds no object, so unlike its neighbours it
    // needs no reference to test.
    Engine::Button& status = TextButton(safe, "StatusBtn", {180.0f, 80.0f}, Text("Hud_Status"),
                                        kButton, [] { Bus::Send<Bus::OpenStatus>(); });
    Rect(status.GetSceneObject()).SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    Rect(status.GetSceneObject()).SetAnchoredPosition({430.0f, -kSideButtonsTop - 2 * kSideStep});
    // The pack button calls the manager directly, so it holds a reference that is tested on each
    // press.
    Engine::Ref<UI::UIManager> panels(&manager);
    Engine::Button& pack =
        TextButton(safe, "PackBtn", {180.0f, 80.0f}, Text("Hud_Pack"), kButton, [panels] {
            if (panels) {
                panels->OpenPackPanel();
            }
        });
    // The position set below is -230 - 450 - 10 = -690; the extra 10 moves the button a little
    // further from the one on the step above.
    Rect(pack.GetSceneObject()).SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // The run's speed button (content/run) holds the fifth step.
    Rect(pack.GetSceneObject())
        .SetAnchoredPosition({430.0f, -kSideButtonsTop - 5 * kSideStep - 10.0f});
}

void BuildTempBuffIcon(SceneObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({96.0f, 96.0f});
    // The item component comes before the layers because each of them is bound to one of its
    // fields as it is made.
    auto& item = root.AddComponent<UI::TempBuffUIItem>();
    // A dark tile under everything, then the rarity frame (a framed tile), then the icon inside
    // the frame's rim: greyed below, and in full colour above as far as the time left reaches.
    SceneObject& tile = Child(root, "Tile");
    Rect(tile).StretchToParent();
    Plate(tile, Color{0.1f, 0.12f, 0.18f, 0.85f});  // takes the press
    SceneObject& frame = Child(root, "Frame");
    Rect(frame).StretchToParent();
    item.frame = &frame.AddComponent<Engine::Image>();
    // The picture layers let the pointer through, so that a press reaches the tile underneath,
    // which belongs to the same button.
    item.frame->raycastTarget = false;
    SceneObject& bottom = Child(root, "Bottom");
    Rect(bottom).StretchToParent();
    // On a stretched rect the size delta is added to the parent's size: 96 - 20 = 76, which leaves
    // a rim of 10 on each side for the frame. The top icon must use the same value, or its
    // coloured part would not lie exactly over the grey one.
    Rect(bottom).SetSizeDelta({-20.0f, -20.0f});
    item.bottomIcon = &bottom.AddComponent<Engine::Image>();
    item.bottomIcon->SetColor(Color{0.35f, 0.35f, 0.35f, 1.0f});
    item.bottomIcon->raycastTarget = false;
    SceneObject& top = Child(root, "Top");
    Rect(top).StretchToParent();
    Rect(top).SetSizeDelta({-20.0f, -20.0f});
    item.topIcon = &top.AddComponent<Engine::Image>();
    // A radial fill starting at the top makes the coloured icon work like a clock face: the fill
    // amount decides how much of it covers the grey copy.
    item.topIcon->type = Engine::Image::Type::Filled;
    item.topIcon->fillMethod = Engine::Image::FillMethod::Radial360;
    item.topIcon->fillOrigin = Engine::Image::FillOrigin::Top;
    item.topIcon->raycastTarget = false;
    // The value on a dark tab under the icon, legible over any ground.
    SceneObject& back = Placed(root, "ValueBack", {0.0f, -66.0f}, {104.0f, 34.0f});
    Plate(back, Color{0.05f, 0.06f, 0.1f, 0.85f}, false);
    item.valueBack = &back;
    item.valueLabel = &TextIn(back, "Value", {0.0f, 0.0f}, {104.0f, 34.0f}, 22.0f, true);
    auto& press = root.AddComponent<Engine::Button>();
    Engine::Ref<UI::TempBuffUIItem> self(&item);
    press.onClick.Add(std::function<void()>([self] {
        if (self) {
            self->OnClickBuff();
        }
    }));
}

void BuildTempBuffIcons(SceneObject& safe, UI::UIManager& manager) {
    // The row spans x -500 to 310 and so ends before the side buttons at 340. Seven icons take 7 *
    // 96 + 6 * 14 = 756 of its 810; an eighth would need 866.
    SceneObject& row = AtTop(safe, "TempBuffUIController", {-95.0f, 400.0f}, {810.0f, 150.0f});
    // Its own canvas, so that it can draw above the pause menu while that is open.
    auto& canvas = row.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = 900;
    auto& icons = row.AddComponent<UI::TempBuffUIController>();
    auto& layout = row.AddComponent<Engine::HorizontalLayoutGroup>();
    layout.spacing = 14.0f;
    layout.childAlignment = TextAnchor::UpperLeft;
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    icons.m_Canvas = &canvas;
    icons.uiRoot = &row;
    icons.itemTemplate = Engine::ObjectTemplate("TempBuffUIItem", &BuildTempBuffIcon);
    // The icons of the sources, the pets' (their roars) among them, and the tables that give
    // an icon its rarity frame and its tip.
    auto setting = std::make_shared<Game::TempBuffUIContainer>(TempBuffIcons());
    // Instance is asked for only when the manager exists. Without it the three tables stay unset
    // and no pet icons are added, but the row is still built with the shared icons.
    const auto* resources =
        Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance() : nullptr;
    if (resources != nullptr) {
        icons.itemConfig = resources->ItemConfig();
        icons.frameConfig = resources->ItemFrameConfig();
        icons.petConfig = resources->PetConfig();
    }
    if (icons.petConfig != nullptr) {
        for (const auto& pet : icons.petConfig->PetDatas) {
            // The key is the prefix followed by the pet's ID, so a pet with the ID Fox is found
            // under Pet_Fox. The entries go into the copy made above; the static list of
            // TempBuffIcons stays as it was, and building the screen again does not pile up pets.
            setting->tempBuffDatas.push_back({"Pet_" + pet.ID, pet.GetIcon()});
        }
    }
    // The container is handed over last, once the pets are in it, and the local pointer is empty
    // afterwards.
    icons.buffUISetting = std::move(setting);
    manager.controllers.emplace_back(&icons);
}

void BuildHealth(SceneObject& safe, UI::UIManager& manager) {
    SceneObject& holder = Child(safe, "PlayerHealthUIController");
    Rect(holder).StretchToParent();
    auto& health = holder.AddComponent<UI::PlayerHealthUIController>();
    // The starting height comes from the component's normalViewYPos, so the component has to exist
    // before the label is placed.
    SceneObject& label = AtBottom(holder, "Health", {0.0f, health.normalViewYPos}, {260.0f, 80.0f});
    // The label's own rect is the one that moves; the heart moves with it.
    health.healthLabel = &Label(label, "", 52.0f, TextAnchor::MiddleCenter, true);
    // Pale enough to read over the grass and the road alike.
    health.healthLabel->SetColor(Color::FromBytes(200, 255, 200));
    SceneObject& heart = Placed(label, "Icon", {-150.0f, 0.0f}, {60.0f, 60.0f});
    heart.AddComponent<Engine::Image>().SetSprite("icons/game_health");
    manager.controllers.emplace_back(&health);
}

// The layers are made from the bottom up: icon, kill mask, cooldown mask, number, outline. The
// creation order is the drawing order, so a new layer has to be added at its proper place.
void BuildSkillButton(SceneObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({140.0f, 140.0f});
    auto& button = root.AddComponent<UI::ActiveSkillBtn>();
    SceneObject& icon = Child(root, "Icon");
    Rect(icon).StretchToParent();
    button.skillImg = &icon.AddComponent<Engine::Image>();
    button.skillImg->SetSprite("hud/skill");
    SceneObject& kills = Child(root, "KillMask");
    Rect(kills).StretchToParent();
    button.killEnemyMask = &kills.AddComponent<Engine::Image>();
    button.killEnemyMask->SetColor(Color{0.1f, 0.1f, 0.3f, 0.6f});
    // The two masks fill differently so that they can be told apart on one button: this one
    // vertically from the top, the cooldown below as a circle.
    button.killEnemyMask->type = Engine::Image::Type::Filled;
    button.killEnemyMask->fillMethod = Engine::Image::FillMethod::Vertical;
    button.killEnemyMask->fillOrigin = Engine::Image::FillOrigin::Top;
    SceneObject& mask = Child(root, "Mask");
    Rect(mask).StretchToParent();
    button.mask = &mask.AddComponent<Engine::Image>();
    button.mask->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    button.mask->type = Engine::Image::Type::Filled;
    button.mask->fillMethod = Engine::Image::FillMethod::Radial360;
    button.mask->fillOrigin = Engine::Image::FillOrigin::Top;
    button.cdLabel = &TextIn(root, "CD", {0.0f, 0.0f}, {140.0f, 60.0f}, 44.0f, true);
    SceneObject& outline = Child(root, "AutoCast");
    Rect(outline).StretchToParent();
    // A positive delta makes the outline larger than the button: 140 + 12 = 152, so 6 show on each
    // side. It is built hidden, and the button component holds it to switch it on.
    Rect(outline).SetSizeDelta({12.0f, 12.0f});
    Plate(outline, Color{kAccent.r, kAccent.g, kAccent.b, 0.35f}, false);
    outline.SetActive(false);
    button.autoCastOutline = &outline;
    auto& press = root.AddComponent<Engine::Button>();
    button.btn = &press;
    Engine::Ref<UI::ActiveSkillBtn> self(&button);
    press.onClick.Add(std::function<void()>([self] {
        if (self) {
            self->CastActiveSkill();
        }
    }));
}

void BuildSkillButtons(SceneObject& safe, UI::UIManager& manager) {
    SceneObject& row =
        AtBottom(safe, "PassiveSkillUIController", {0.0f, 100.0f}, {1000.0f, 150.0f});
    auto& skills = row.AddComponent<UI::PassiveSkillUIController>();
    auto& layout = row.AddComponent<Engine::HorizontalLayoutGroup>();
    // The buttons keep their own 140 because the layout does not control sizes. Six take 6 * 140 +
    // 5 * 20 = 940 of the row's 1000; seven would need 1100.
    layout.spacing = 20.0f;
    layout.childAlignment = TextAnchor::MiddleCenter;
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    skills.btnRoot = &row;
    skills.skillBtnTemplate = Engine::ObjectTemplate("ActiveSkillBtn", &BuildSkillButton);
    // TempBuffIcons reads this same container for the names and icons of the buffs these skills
    // give, so buttons and buff icons describe the same skills.
    skills.passiveSkillConfigs = UpgradeSkillContainer();
    manager.controllers.emplace_back(&skills);
}

void BuildGainText(SceneObject& root) {
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({600.0f, 90.0f});
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::WorldSpace;
    // At 0.01 world units per canvas unit the rect of 600 by 90 becomes 6 by 0.9 in the world. The
    // letters shrink by the same factor, so the font size stays in canvas units.
    canvas.worldUnitsPerUnit = 0.01f;
    Engine::Text& label = Label(root, "", 50.0f, TextAnchor::MiddleCenter, true);
    label.SetColor(kAccent);
    label.raycastTarget = false;
    root.AddComponent<UI::LookAtCamera>();
}

void BuildGainTexts(SceneObject* heroNode) {
    if (heroNode == nullptr) {
        return;
    }
    // The holder is a child of the hero, not of the canvas, since its texts live in the world: it
    // moves with the hero and goes when the hero goes. Without a hero there are no gain texts, and
    // the rest of the screen does not depend on them.
    SceneObject& holder = heroNode->GetWorld().CreateObject("BuffUIController", heroNode);
    auto& gains = holder.AddComponent<UI::BuffUIController>();
    gains.playerTextTemplate = Engine::ObjectTemplate("BuffText", &BuildGainText);
}

#ifndef NDEBUG
// The developers' test controls: a column behind a switch, out of the way of play.
void BuildDebugControls(SceneObject& safe) {
    SceneObject& column = Placed(safe, "DebugUIController", {-420.0f, -200.0f}, {200.0f, 520.0f});
    auto& layout = column.AddComponent<Engine::VerticalLayoutGroup>();
    layout.spacing = 8.0f;
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    auto& debug = column.AddComponent<UI::DebugUIController>();
    Engine::Ref<UI::DebugUIController> self(&debug);
    // Each entry pairs a caption, which also serves as the object's name, with a member function
    // of the controller. Five buttons take 5 * 80 + 4 * 8 = 432 of the column's 520, so one more
    // still fits.
    const std::pair<const char*, void (UI::DebugUIController::*)()> actions[] = {
        {"+Steal", &UI::DebugUIController::AddStealHealth},
        {"+Freq", &UI::DebugUIController::AddAttackFreq},
        {"Pause", &UI::DebugUIController::OpenPausePanel},
        {"+Crit", &UI::DebugUIController::AddCritRate},
        {"Stage", &UI::DebugUIController::StageCheckMode}};
    for (const auto& [name, action] : actions) {
        // The method pointer is captured by value because the handler outlives both the loop and
        // the table.
        TextButton(column, name, {200.0f, 80.0f}, name, Color::FromBytes(120, 60, 60),
                   [self, action] {
                       if (self) {
                           ((*self).*action)();
                       }
                   });
    }
    column.AddComponent<UI::HideOnCreate>();
    Engine::Ref<SceneObject> shown(&column);
    Engine::Button& toggle = TextButton(safe, "DebugBtn", {100.0f, 60.0f}, "DBG",
                                        Color::FromBytes(120, 60, 60), [shown] {
                                            if (shown) {
                                                shown->SetActive(!shown->ActiveSelf());
                                            }
                                        });
    // Low on the left, clear of the damage ranking and the skill buttons.
    Rect(toggle.GetSceneObject()).SetAnchoredPosition({-470.0f, -620.0f});
}
#endif

// --- pause menu and pack panel ------------------------------------------------------------

Engine::Button& Readout(SceneObject& parent, std::string name, glm::vec2 position,
                        const std::string& caption, Engine::Text** value) {
    // The value's text goes back through the out parameter, and the returned button lets the
    // caller attach a tip.
    SceneObject& box = Placed(parent, std::move(name), position, {440.0f, 120.0f});
    Plate(box, kButton);
    auto& button = box.AddComponent<Engine::Button>();
    TextIn(box, "Caption", {0.0f, 32.0f}, {420.0f, 44.0f}, 30.0f).SetText(caption);
    *value = &TextIn(box, "Value", {0.0f, -24.0f}, {420.0f, 56.0f}, 46.0f, true);
    (*value)->SetColor(kAccent);
    return button;
}

template <class Method>
void BindTip(Engine::Button& button, UI::UIPauseMenuPanel& panel, Method method) {
    // Unlike Bind, this passes the pressed button's object to the method, so one method signature
    // serves all the readouts and the panel knows which spot was pressed. Both references are
    // tested, since the panel and the button may go at different times.
    Engine::Ref<UI::UIPauseMenuPanel> self(&panel);
    Engine::Ref<SceneObject> anchor(&button.GetSceneObject());
    button.onClick.Add(std::function<void()>([self, anchor, method] {
        if (self && anchor) {
            ((*self).*method)(*anchor);
        }
    }));
}

void BuildPauseMenu(SceneObject& root, Engine::TemplateRegistry& templates) {
    SceneObject& body = ShadedPanel(root, {1000.0f, 1500.0f}, kPanel);
    auto& panel = root.AddComponent<UI::UIPauseMenuPanel>();
    panel.scaleOpen = true;
    panel.scaleRoot = &Rect(body);
    SceneObject& title = Placed(body, "Title", {0.0f, 660.0f}, {900.0f, 100.0f});
    Label(title, Text("Hud_Paused"), 64.0f, TextAnchor::MiddleCenter, true);
    SceneObject& statusTitle = Placed(body, "StatusTitle", {0.0f, 660.0f}, {900.0f, 100.0f});
    Label(statusTitle, Text("Hud_Status"), 64.0f, TextAnchor::MiddleCenter, true);
    // The two titles lie at the same spot, so only one may show at a time. The two lists let the
    // panel switch between the full menu and the plain status view; an object in neither list,
    // such as the readouts or the resume button, belongs to both views.
    panel.m_PauseMenuObjs.emplace_back(&title);
    panel.m_JustStatusObjs.emplace_back(&statusTitle);

    // One variable serves all four readouts, and each call overwrites it. Its value must be stored
    // in the panel before the next Readout, or two fields would end up with the same text.
    Engine::Text* value = nullptr;
    BindTip(Readout(body, "Health", {-240.0f, 500.0f}, Text("Ability_Health"), &value), panel,
            &UI::UIPauseMenuPanel::OnClickHealth);
    panel.m_healthText = value;
    Engine::Button& level = Readout(body, "Level", {240.0f, 500.0f}, Text("Hud_Level"), &value);
    BindTip(level, panel, &UI::UIPauseMenuPanel::OnClickLevel);
    panel.m_levelText = value;
    // The bar fits the gap between the level readout, which ends at 440, and the sword readout,
    // which begins at 390: it takes 409 to 431.
    panel.m_expSlider = &Bar(body, "Exp", {240.0f, 420.0f}, {440.0f, 22.0f}, kExp);
    BindTip(Readout(body, "Arrow", {-240.0f, 330.0f}, Text("Hud_ArrowPower"), &value), panel,
            &UI::UIPauseMenuPanel::OnClickArrow);
    panel.m_arrowText = value;
    BindTip(Readout(body, "Sword", {240.0f, 330.0f}, Text("Hud_SwordPower"), &value), panel,
            &UI::UIPauseMenuPanel::OnClickSword);
    panel.m_swordText = value;

    TextIn(body, "ScrollsTitle", {0.0f, 220.0f}, {900.0f, 60.0f}, 40.0f, true)
        .SetText(Text("Hud_OwnedScrolls"));
    // A winning run owns twenty scrolls or more: rows of five that scroll inside the menu.
    const ScrollingList scrolls = ScrollingGrid(body, "Scrolls", {0.0f, -30.0f}, {920.0f, 420.0f},
                                                {160.0f, 160.0f}, {16.0f, 16.0f});
    // Items belong under the list's content, the part that scrolls. Five cells take 5 * 160 + 4 *
    // 16 = 864 of the width of 920, and the height of 420 shows two full rows (336) and part of a
    // third, a hint that there is more.
    panel.scrollItemRoot = scrolls.content;
    // The item view is looked up when the panel is built, so it must be registered by then. If it
    // is not, the template stays unset and the rest of the menu is still built.
    if (auto view = templates.Find("UIItem")) {
        panel.scrollItemTemplate = *view;
    }

    SceneObject& menuButtons = Placed(body, "MenuButtons", {0.0f, -440.0f}, {920.0f, 300.0f});
    // The whole button group joins the menu's list as one object, so the status view can drop it
    // in one go.
    panel.m_PauseMenuObjs.emplace_back(&menuButtons);
    // The caption is empty because the On and Off labels below lie over each other and take its
    // place; the panel holds both to show the one that applies. The empty handler only satisfies
    // TextButton and is cleared before Bind, which leaves the panel's method as the single
    // listener. Home and Resume are wired the same way.
    Engine::Button& audio = TextButton(menuButtons, "Audio", {280.0f, 110.0f}, "", kButton, [] {});
    Rect(audio.GetSceneObject()).SetAnchoredPosition({-310.0f, 60.0f});
    audio.onClick.Clear();
    Bind(audio, panel, &UI::UIPauseMenuPanel::OnClickAudio);
    SceneObject& on = Placed(audio.GetSceneObject(), "On", {0.0f, 0.0f}, {280.0f, 110.0f});
    Label(on, Text("Hud_SoundOn"), 36.0f, TextAnchor::MiddleCenter, true);
    SceneObject& off = Placed(audio.GetSceneObject(), "Off", {0.0f, 0.0f}, {280.0f, 110.0f});
    Label(off, Text("Hud_SoundOff"), 36.0f, TextAnchor::MiddleCenter, true)
        .SetColor(Color::FromBytes(170, 170, 170));
    panel.m_AudioOn = &on;
    panel.m_AudioOff = &off;
    Engine::Button& home = TextButton(menuButtons, "Home", {280.0f, 110.0f}, Text("Hud_Leave"),
                                      Color::FromBytes(200, 70, 70), [] {});
    home.onClick.Clear();
    Bind(home, panel, &UI::UIPauseMenuPanel::OnClickHome);
    Rect(home.GetSceneObject()).SetAnchoredPosition({310.0f, 60.0f});
    // The map and the weapon codex open from the menu too, above it.
    Engine::Button& map = TextButton(menuButtons, "Map", {280.0f, 110.0f}, Text("UIMapPanel_Open"),
                                     kButton, [] { Bus::Send<Bus::OpenMapPanel>(); });
    Rect(map.GetSceneObject()).SetAnchoredPosition({-310.0f, -70.0f});
    Engine::Ref<UI::UIPauseMenuPanel> menu(&panel);
    Engine::Button& codex = TextButton(
        menuButtons, "Codex", {280.0f, 110.0f}, Text("UIWeaponPanel_Open"), kButton, [menu] {
            if (!menu) {
                return;
            }
            // The template builder is given no manager, so the handler looks for the active one in
            // the menu's scene at the moment of the press. If there is none, nothing opens.
            if (auto* manager =
                    menu->GetSceneObject().GetScene().FindFirstActive<UI::UIManager>()) {
                manager->OpenWeaponPanel();
            }
        });
    Rect(codex.GetSceneObject()).SetAnchoredPosition({310.0f, -70.0f});
    Engine::Button& resume = TextButton(body, "Resume", {420.0f, 120.0f}, Text("Hud_Resume"),
                                        Color::FromBytes(70, 150, 230), [] {});
    resume.onClick.Clear();
    Bind(resume, panel, &UI::UIPanel::ClosePanel);
    Rect(resume.GetSceneObject()).SetAnchoredPosition({0.0f, -640.0f});
    // The panel is built hidden, with all its fields set before it is first shown.
    root.SetActive(false);
}

void BuildPackPanel(SceneObject& root, Engine::TemplateRegistry& templates) {
    SceneObject& body = ShadedPanel(root, {1000.0f, 1500.0f}, kPanel);
    auto& panel = root.AddComponent<UI::UIPackPanel>();
    panel.scaleOpen = true;
    panel.scaleRoot = &Rect(body);
    TextIn(body, "Title", {0.0f, 660.0f}, {900.0f, 100.0f}, 64.0f, true).SetText(Text("Hud_Pack"));
    // The whole catalogue, five to a row, scrolling inside the panel above the detail.
    const ScrollingList list = ScrollingGrid(body, "Scrolls", {0.0f, 150.0f}, {940.0f, 860.0f},
                                             {160.0f, 160.0f}, {16.0f, 16.0f});
    // The cells match the pause menu's, five to a row. The height of 860 holds four full rows
    // (688) and nearly all of a fifth, which would need 864.
    panel.scrollItemRoot = list.content;
    if (auto view = templates.Find("UIItem")) {
        panel.scrollItemTemplate = *view;
    }
    // The pressed scroll: its view beside its name and description.
    if (auto view = templates.Find("UIItem")) {
        // The detail is one more copy of the item view, made directly under the body. If the view
        // is not registered or cannot be made, m_uiItemDetail is left as it was and the name and
        // description are still built.
        if (SceneObject* detail = view->Instantiate(root.GetWorld(), &body)) {
            Rect(*detail).SetAnchoredPosition({-370.0f, -440.0f});
            panel.m_uiItemDetail = detail->GetComponent<Common::UIItem>();
            detail->SetActive(false);  // shown once a scroll is pressed
        }
    }
    // Name and description start at x -280, to the right of the detail view. Going down, the list
    // ends at -280, the name takes -340 to -410, the description -415 to -575, and the close
    // button begins at -605.
    panel.scrollNameText = &TextIn(body, "Name", {90.0f, -375.0f}, {740.0f, 70.0f}, 44.0f, true,
                                   TextAnchor::MiddleLeft);
    panel.scrollDescText = &TextIn(body, "Desc", {90.0f, -495.0f}, {740.0f, 160.0f}, 30.0f, false,
                                   TextAnchor::UpperLeft);
    Engine::Button& close = TextButton(body, "Close", {420.0f, 110.0f}, Text("Hud_Resume"),
                                       Color::FromBytes(70, 150, 230), [] {});
    close.onClick.Clear();
    Bind(close, panel, &UI::UIPackPanel::CloseScrollDetailPanel);
    Rect(close.GetSceneObject()).SetAnchoredPosition({0.0f, -660.0f});
    root.SetActive(false);
}

}  // namespace

const Game::TempBuffUIContainer& TempBuffIcons() {
    // The list is built at the first call and then shared for the rest of the program, so skills
    // added to the container after that call do not appear in it. Callers that need more entries
    // copy it, as BuildTempBuffIcons does.
    static const Game::TempBuffUIContainer icons = [] {
        Game::TempBuffUIContainer made;
        for (const std::string& name : Game::TempBuffName::GetAllName()) {
            if (!name.empty()) {
                // The key keeps the buff's spelling while the sprite path is in lower case: a name
                // AttackUp is stored as AttackUp with the icon hud/buff_attackup. Empty names are
                // skipped, as they would give a path with nothing after the prefix.
                made.tempBuffDatas.push_back({name, "hud/buff_" + Lower(name)});
            }
        }
        made.tempBuffDatas.push_back(
            {Game::TempBuffTriggerDispatcher::kSource, "hud/buff_tempbufftrigger"});
        // An upgrade skill's cast gives its buffs under the skill's own name.
        for (const auto& skill : UpgradeSkillContainer()->SkillConfigs()) {
            // A skill brings its own icon path, which is used unchanged.
            made.tempBuffDatas.push_back({skill->skillName, skill->icon});
        }
        return made;
    }();
    return icons;
}

void RegisterHudTemplates(Engine::TemplateRegistry& templates) {
    // The builders capture the registry by reference, so it must outlive the templates kept in it.
    // They search it only when a panel is built, so UIItem may be registered after this call.
    templates.Register("UIPauseMenuPanel",
                       [&templates](SceneObject& root) { BuildPauseMenu(root, templates); });
    templates.Register("UIPackPanel",
                       [&templates](SceneObject& root) { BuildPackPanel(root, templates); });
}

void BuildRunHud(SceneObject& canvas, UI::UIManager& manager, SceneObject* heroNode) {
    SceneObject& hud = Child(canvas, "Hud");
    Rect(hud).StretchToParent();
    SceneObject& safe = Child(hud, "SafeArea");
    Rect(safe).StretchToParent();
    // The trimmed height and the shift belong together. On a canvas 1920 high the area becomes
    // 1920 - 150 = 1770, and its centre moves by (60 - 90) / 2 = -15. Its top is then at 885 - 15
    // = 870, which is 90 below the canvas top, and its bottom at -900, which is 60 above the lower
    // edge.
    Rect(safe).SetSizeDelta({0.0f, -(kSafeTop + kSafeBottom)});
    Rect(safe).SetAnchoredPosition({0.0f, (kSafeBottom - kSafeTop) / 2.0f});
    // The order of these calls is also the order of the pieces under the safe area and of the
    // controllers in the manager's list. Where pieces overlap, the later one is drawn on top, so
    // reordering the calls can change both.
    BuildHealth(safe, manager);
    BuildSkillButtons(safe, manager);
    BuildLevelAndExp(safe, manager);
    BuildBossBar(safe, manager);
    BuildDamageStatistics(safe, manager);
    BuildSideButtons(safe, manager);
    BuildResourcesBar(safe);
    BuildTempBuffIcons(safe, manager);
#ifndef NDEBUG
    BuildDebugControls(safe);
#endif
    BuildGainTexts(heroNode);
}

}  // namespace Quarn::Content
