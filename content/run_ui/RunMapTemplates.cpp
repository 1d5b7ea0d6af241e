// RunMapTemplates: the run's map and weapon codex, and the run screen's buttons that open them.
#include "content/run_ui/RunMapTemplates.h"

#include <string>

#include "content/run_ui/RunScrollViews.h"
#include "content/ui/UiPalette.h"
#include "content/ui/UiParts.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/BusEvents.h"
#include "framework/text/QuarnLocalization.h"
#include "run_ui/UIManager.h"
#include "run_ui/codex/UIWeaponDescEntry.h"
#include "run_ui/codex/UIWeaponPanel.h"
#include "run_ui/codex/WeaponScrollItem.h"
#include "run_ui/map/AreaNodeTypeIconSelector.h"
#include "run_ui/map/AreaNodeUI.h"
#include "run_ui/map/UIMapPanel.h"

namespace Quarn::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::TextAnchor;
using Game::EventType;
using Localization::QuarnLocalization;
using Ui::Child;
using Ui::kAction;
using Ui::kDismiss;
using Ui::Label;
using Ui::Placed;
using Ui::Plate;
using Ui::Rect;
using Ui::ShadedPanel;

// Builds the run's map panel and weapon codex in code, with the two corner buttons that open them.
// The registry gets only the two panel builders. Each of these makes a shaded body, adds the panel
// component to the root, stores pointers to the child objects in its fields, and switches the root
// off as its last step. Rows, nodes, links and entries are not made here: the panel gets templates
// for them and the scrolling content to put them under. Handlers that call a component hold an
// Engine::Ref to it and test it at each press.
const Color kBody = Color::FromBytes(36, 42, 58);

// The label goes on a child stretched over the plate, and the Button on the plate's own object, so
// the press area is the whole plate. The text is looked up once, while the button is being built.
Engine::Button& Button(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size,
                       const Color& color, const char* textKey) {
    SceneObject& object = Placed(parent, std::move(name), position, size);
    Plate(object, color);
    SceneObject& text = Child(object, "Label");
    Rect(text).StretchToParent();
    Label(text, QuarnLocalization::Get(textKey), 38.0f, TextAnchor::MiddleCenter, true);
    return object.AddComponent<Engine::Button>();
}

// Lays children out in a line without touching their size: with control and forced expansion off,
// each child keeps the size delta its own builder gave it, and the alignment places the line as a
// whole. Layout must be a group with these fields, such as the horizontal group used for map rows
// and codex stars.
template <class Layout>
Layout& Lined(SceneObject& object, float spacing, TextAnchor alignment) {
    auto& layout = object.AddComponent<Layout>();
    layout.spacing = spacing;
    layout.childAlignment = alignment;
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    return layout;
}

// --- map ------------------------------------------------------------------------------------

void BuildAreaNode(SceneObject& root) {
    // The root must already have a RectTransform, since this resizes it and does not add one. The
    // height of 104 equals the map row's height, which the layer spacing counts on.
    Rect(root).SetSizeDelta({150.0f, 104.0f});
    auto& node = root.AddComponent<UI::AreaNodeUI>();
    // Deep enough under the node's white text; the map marks the current node in amber.
    node.currentColor = Color::FromBytes(200, 110, 20);
    // The plate takes its first colour from the component's own unvisitedColor, so the component
    // has to be added before the plate is drawn.
    node.nodeBG = &Plate(root, node.unvisitedColor);
    // The node reaches 52 either way from its centre. The icon covers -4 to 48 and the text -51 to
    // -3, so both stay inside the plate and meet just below the middle.
    SceneObject& icon = Placed(root, "Icon", {0.0f, 22.0f}, {52.0f, 52.0f});
    node.typeIcon = &Plate(icon, Color::White(), false);
    SceneObject& desc = Placed(root, "Desc", {0.0f, -27.0f}, {150.0f, 48.0f});
    node.areaDesc = &Label(desc, "", 20.0f, TextAnchor::MiddleCenter, true);
    Engine::Ref<UI::AreaNodeUI> self(&node);
    root.AddComponent<Engine::Button>().onClick.Add([self] {
        if (self) {
            self->OnClickAreaNodeUI();
        }
    });
}

void BuildMapPanel(SceneObject& root) {
    SceneObject& body = ShadedPanel(root, {1000.0f, 1600.0f}, kBody);
    auto& panel = root.AddComponent<UI::UIMapPanel>();
    // The icon table is a function-local static, so this pointer stays good for as long as a panel
    // can use it.
    panel.typeIconSelector = &AreaNodeIcons();
    SceneObject& title = Placed(body, "Title", {0.0f, 720.0f}, {900.0f, 100.0f});
    Label(title, QuarnLocalization::Get("UIMapPanel_Title"), 64.0f, TextAnchor::MiddleCenter, true);
    // The rows scroll inside the view, below the title: the last layer at the top, down to the
    // first. A row and its gap are one layer height (104 + 46 = 150), so raising the rows by a
    // layer height per layer still to come brings the current layer to one place, six rows
    // down the view: the layers ahead above it, the last ones passed below.
    const ScrollingList view =
        ScrollingColumn(body, "View", {0.0f, 10.0f}, {960.0f, 1280.0f}, 46.0f);
    // Dereferenced without a test: this relies on ScrollingColumn putting a VerticalLayoutGroup on
    // its content object.
    auto& column = *view.content->GetComponent<Engine::VerticalLayoutGroup>();
    column.reverseArrangement = true;
    // 900 is six layer heights of 150, so even the last layer, which has no row above it, can rest
    // six rows down the view like the others.
    column.padding.top = 900;
    column.padding.bottom = 20;
    panel.layerRoot = &Rect(*view.content);
    // A row is as wide as the view. Five nodes take 5 * 150 + 4 * 24 = 846 of the 960, while six
    // would need 1020.
    panel.layerTemplate = Engine::ObjectTemplate("MapLayer", [](SceneObject& row) {
        row.AddComponent<Engine::RectTransform>().SetSizeDelta({960.0f, 104.0f});
        Lined<Engine::HorizontalLayoutGroup>(row, 24.0f, TextAnchor::MiddleCenter);
    });
    panel.linkTemplate = Engine::ObjectTemplate("MapLink", [](SceneObject& dot) {
        dot.AddComponent<Engine::RectTransform>().SetSizeDelta({10.0f, 10.0f});
        Plate(dot, Color::FromBytes(150, 160, 185), false);
    });
    // The RectTransform has to come before BuildAreaNode, which sizes it in its first line. The
    // codex builders below add their own instead.
    panel.nodeTemplate = Engine::ObjectTemplate("MapNode", [](SceneObject& node) {
        node.AddComponent<Engine::RectTransform>();
        BuildAreaNode(node);
    });
    // The button covers -775 to -665 and the view ends at -630, so the rows never scroll under it;
    // at the top the view ends at 650, below the title's edge at 670.
    Engine::Button& close =
        Button(body, "Close", {0.0f, -720.0f}, {420.0f, 110.0f}, kDismiss, "UINPCPanel_Leave");
    Engine::Ref<UI::UIMapPanel> self(&panel);
    close.onClick.Add([self] {
        if (self) {
            self->ClosePanel();
        }
    });
    root.SetActive(false);
}

// --- codex ----------------------------------------------------------------------------------

void BuildCodexEntry(SceneObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({440.0f, 110.0f});
    Plate(root, Color::FromBytes(58, 66, 88));
    auto& entry = root.AddComponent<UI::WeaponScrollItem>();
    entry.btn = &root.AddComponent<Engine::Button>();
    // The outline is a see-through plate over the full entry, not a frame. It is made before the
    // icon, name and stars so that it tints the background behind them, and it starts hidden.
    SceneObject& outline = Child(root, "Outline");
    Rect(outline).StretchToParent();
    Plate(outline, Color{1.0f, 0.82f, 0.29f, 0.35f}, false);
    outline.SetActive(false);
    entry.outline = &outline;
    SceneObject& icon = Placed(root, "Icon", {-170.0f, 0.0f}, {80.0f, 80.0f});
    entry.scrollImg = &Plate(icon, Color::White(), false);
    SceneObject& name = Placed(root, "Name", {50.0f, 22.0f}, {320.0f, 50.0f});
    entry.nameLabel = &Label(name, "", 26.0f, TextAnchor::MiddleLeft, true);
    SceneObject& stars = Placed(root, "Stars", {50.0f, -28.0f}, {320.0f, 36.0f});
    Lined<Engine::HorizontalLayoutGroup>(stars, 8.0f, TextAnchor::MiddleLeft);
    entry.starRoot = &stars;
    // One star is 30 wide with gaps of 8, so the 320 wide row holds eight (296) but not nine
    // (334).
    entry.starTemplate = Engine::ObjectTemplate("CodexStar", [](SceneObject& star) {
        star.AddComponent<Engine::RectTransform>().SetSizeDelta({30.0f, 30.0f});
        Plate(star, Color::FromBytes(255, 210, 74), false);
    });
}

void BuildDescEntry(SceneObject& root) {
    // Room for a level's text on two lines.
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({880.0f, 64.0f});
    auto& entry = root.AddComponent<UI::UIWeaponDescEntry>();
    // The level column ends at -305 and the text starts at -300 and runs to 440, the row's right
    // edge. Widening one means narrowing the other.
    SceneObject& level = Placed(root, "Level", {-370.0f, 0.0f}, {130.0f, 64.0f});
    entry.levelLabel = &Label(level, "", 26.0f, TextAnchor::MiddleLeft, true);
    SceneObject& desc = Placed(root, "Desc", {70.0f, 0.0f}, {740.0f, 64.0f});
    entry.descLabel = &Label(desc, "", 24.0f, TextAnchor::MiddleLeft);
}

void BuildWeaponPanel(SceneObject& root) {
    SceneObject& body = ShadedPanel(root, {1000.0f, 1700.0f}, kBody);
    auto& panel = root.AddComponent<UI::UIWeaponPanel>();
    panel.behindLevelDescColor = Color::FromBytes(150, 150, 160);
    panel.curLevelDescColor = Color::FromBytes(255, 210, 74);
    panel.beyondLevelDescColor = Color::White();
    SceneObject& title = Placed(body, "Title", {0.0f, 770.0f}, {900.0f, 100.0f});
    Label(title, QuarnLocalization::Get("UIWeaponPanel_Title"), 64.0f, TextAnchor::MiddleCenter,
          true);
    panel.weaponItemTemplate = Engine::ObjectTemplate("WeaponScrollItem", &BuildCodexEntry);
    // Each column scrolls on its own: the bow and the swords have more scrolls than fit.
    for (auto [name, x, field] : {std::tuple{"Arrows", -240.0f, &panel.arrowRoot},
                                  std::tuple{"Swords", 240.0f, &panel.swordRoot}}) {
        *field = ScrollingColumn(body, name, {x, 330.0f}, {460.0f, 780.0f}, 10.0f).content;
    }
    SceneObject& name = Placed(body, "ScrollName", {0.0f, -130.0f}, {900.0f, 70.0f});
    panel.scrollNameText = &Label(name, "", 44.0f, TextAnchor::MiddleCenter, true);
    // Seven levels of two lines each scroll under the pressed scroll's name.
    panel.entryRoot =
        ScrollingColumn(body, "Levels", {0.0f, -420.0f}, {900.0f, 440.0f}, 4.0f).content;
    // Seven rows of 64 with six gaps of 4 make 472, a little over the view's 440, so the last
    // level is reached by a short scroll.
    panel.descEntryTemplate = Engine::ObjectTemplate("UIWeaponDescEntry", &BuildDescEntry);
    Engine::Button& close =
        Button(body, "Close", {0.0f, -770.0f}, {420.0f, 110.0f}, kDismiss, "UINPCPanel_Leave");
    Engine::Ref<UI::UIWeaponPanel> self(&panel);
    // The codex closes through CloseScrollDetailPanel, where the map's button calls ClosePanel.
    close.onClick.Add([self] {
        if (self) {
            self->CloseScrollDetailPanel();
        }
    });
    root.SetActive(false);
}

}  // namespace

// The table is made on the first call and the same object is returned from then on, so callers may
// keep its address.
const UI::AreaNodeTypeIconSelector& AreaNodeIcons() {
    static const UI::AreaNodeTypeIconSelector icons = [] {
        UI::AreaNodeTypeIconSelector made;
        // Several event types may share a picture, as three of the boss types do here. A type left
        // out of this list has no entry, so a new event type needs a line of its own.
        made.iconDatas = {{EventType::BossNormal, "enemy/boss_small"},
                          {EventType::BossElite, "enemy/boss_big"},
                          {EventType::BossLegend, "enemy/boss_big"},
                          {EventType::BossLevel, "enemy/boss_big"},
                          {EventType::MassiveEnemy, "enemy/enemy_normal"},
                          {EventType::ChestEnemy, "icons/currency_gold"},
                          {EventType::Merchant, "icons/gold"},
                          {EventType::Devil, "scrolls/blood_pact"},
                          {EventType::Angel, "icons/game_health"},
                          {EventType::BlackSmith, "frames/weapon"},
                          {EventType::Challenge_Sub1, "icons/currency_challengeticket_sub1"},
                          {EventType::Challenge_Sub2, "icons/currency_challengeticket_sub2"},
                          {EventType::Challenge_Sub3, "icons/currency_challengeticket_sub3"},
                          {EventType::Challenge_Sub4, "icons/currency_challengeticket_sub4"},
                          {EventType::Challenge_Main, "modes/hell_large"}};
        return made;
    }();
    return icons;
}

// The keys must match the names the panels are loaded by, so a key is changed in both places or in
// neither.
void RegisterMapAndCodexTemplates(Engine::TemplateRegistry& templates) {
    templates.Register("UIMapPanel", &BuildMapPanel);
    templates.Register("UIWeaponPanel", &BuildWeaponPanel);
}

void BuildMapAndCodexButtons(SceneObject& canvas, UI::UIManager& manager) {
    SceneObject& corner = Child(canvas, "MapAndCodex");
    // Anchors and pivot both sit at the top right corner, so the position below is an offset from
    // that corner whatever the canvas size: 20 in from the right and 280 down.
    Rect(corner).SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    Rect(corner).SetPivot({1.0f, 1.0f});
    // The top of the run screen's column of side buttons (HudTemplates), below the bars and
    // right of the boss bar: the status, damage and pack buttons follow one step apart.
    Rect(corner).SetSizeDelta({180.0f, 170.0f});
    Rect(corner).SetAnchoredPosition({-20.0f, -280.0f});
    // The two buttons, 80 high at 45 and -45, fill the corner's height of 170 exactly and leave 10
    // between them.
    Engine::Button& map =
        Button(corner, "Map", {0.0f, 45.0f}, {180.0f, 80.0f}, kAction, "UIMapPanel_Open");
    // The map is opened by a bus message, so this handler captures nothing, while the codex
    // handler below calls the manager directly and needs the Ref.
    map.onClick.Add([] { Bus::Send<Bus::OpenMapPanel>(); });
    Engine::Button& codex =
        Button(corner, "Codex", {0.0f, -45.0f}, {180.0f, 80.0f}, kAction, "UIWeaponPanel_Open");
    Engine::Ref<UI::UIManager> owner(&manager);
    codex.onClick.Add([owner] {
        if (owner) {
            owner->OpenWeaponPanel();
        }
    });
}

}  // namespace Quarn::Content
