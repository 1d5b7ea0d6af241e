// PeripheryTemplates: the lobby's leaderboard, rename, settings and mastery panels, the hero
// preview and the controls that open them.
#include "content/lobby/PeripheryTemplates.h"

#include <array>
#include <functional>
#include <string>

#include "content/lobby/LobbyParts.h"
#include "content/run/pets/PetContent.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/ui/UiParts.h"
#include "economy/store/StoreManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/anim/Animator.h"
#include "engine/services/Clipboard.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/LoopGridView.h"
#include "engine/ui/widgets/LoopListView.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/AppServices.h"
#include "framework/playstate/PlayState.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/GameMode.h"
#include "lobby/account/RenamePanel.h"
#include "lobby/hero/LobbyHero.h"
#include "lobby/leaderboard/RankItem.h"
#include "lobby/leaderboard/RankPanel.h"
#include "lobby/mastery/MasteryPage.h"
#include "lobby/reddot/LobbyRedDot.h"
#include "lobby/settings/SettingPanel.h"
#include "lobby/shop/UIResourcesBar.h"
#include "lobby/tutorial/TutorialManager.h"
#include "lobby/tutorial/TutorialPanel.h"
#include "lobby/tutorial/TutorialTarget.h"
#include "lobby/unlock/UILock.h"
#include "run/weapons/Projectile.h"

namespace Quarn::Content {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

// A developers' control: red, with a label small enough for its long "(debug)" caption.
Engine::Button& DebugButton(SceneObject& frame, std::string name, const std::string& text,
                            glm::vec2 anchor, glm::vec2 size) {
    Engine::Button& button =
        TextButton(frame, std::move(name), text, anchor, size, Color::FromBytes(180, 60, 60));
    // The label is looked up by the name TextButton gives it, and the result is used unchecked, so
    // renaming that child there breaks each debug button here.
    button.GetSceneObject().FindChild("Label")->GetComponent<Engine::Text>()->SetFontSize(30.0f);
    return button;
}

const Color kSelectedColor = Color::FromBytes(255, 210, 80, 200);

/// A row of the list: rank, name, progress and the report button.
void BuildRankRow(SceneObject& row, bool withReport) {
    // Serves both the rows of the scrolling list and the player's own row below it. The texts
    // start empty, and the RankItem's fields are the links through which they are filled later.
    Ui::Plate(row, Color::FromBytes(44, 58, 88));
    auto& item = row.AddComponent<UI::RankItem>();
    item.m_playerRank = &Caption(Box(row, "Rank", {0.08f, 0.5f}, {120.0f, 90.0f}), "", 42, true);
    item.m_playerName = &Caption(Box(row, "Name", {0.4f, 0.5f}, {420.0f, 90.0f}), "", 40);
    item.m_playerProgress = &Caption(Box(row, "Progress", {0.72f, 0.5f}, {200.0f, 90.0f}), "", 40);
    // The player's own row is built without this button, so a report can only start from a row of
    // the list.
    if (withReport) {
        TextButton(row, "Report", "!", {0.93f, 0.5f}, {80.0f, 80.0f}, Color::FromBytes(180, 60, 60))
            .onClick.Add(&item, &UI::RankItem::Report);
    }
}

void BuildRankPanel(SceneObject& root, bool withDebugControls) {
    // The panel component comes before the frame because the close button's action needs it to
    // refer to.
    auto& panel = root.AddComponent<UI::RankPanel>();
    SceneObject& frame =
        ClosableFrame(root, {960.0f, 1500.0f}, QuarnLocalization::Get("Rank_Title"), Closer(panel));
    // Counted from the bottom of the 1500 high frame, the list is centred at 825 and covers 295 to
    // 1355. The own row covers 50 to 170, and the debug button, centred at 232.5, covers 187.5 to
    // 277.5. Changing one of these heights means checking the other two.
    SceneObject& list = Box(frame, "List", {0.5f, 0.55f}, {900.0f, 1060.0f});
    Ui::Plate(list, Color::FromBytes(12, 16, 28));
    // Clips the rows to the list's rectangle while they scroll past its edges.
    list.AddComponent<Engine::RectMask>();
    auto& scroll = list.AddComponent<Engine::ScrollRect>();
    SceneObject& content = Ui::Child(list, "Content");
    Engine::RectTransform& contentRect = Ui::Rect(content);
    // Both anchors lie on the top edge and the pivot is at the top, so the content spans the
    // list's width and grows downward as rows are added, with the first row staying at the top.
    contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect.SetPivot({0.5f, 1.0f});
    scroll.viewport = &Ui::Rect(list);
    scroll.content = &contentRect;
    auto& view = list.AddComponent<Engine::LoopListView>();
    // With rows of 110, nine whole rows fit the list: 9 * 110 + 8 * 8 = 1054 of its 1060.
    view.itemSpacing = 8.0f;
    // The template is registered under the panel's own constant, so builder and panel share one
    // spelling of the row's name.
    view.AddTemplate(UI::RankPanel::kRowTemplate, 900.0f, 110.0f,
                     [](SceneObject& row) { BuildRankRow(row, true); });
    panel.m_LoopListView = &view;
    SceneObject& own = Box(frame, "SelfRank", {0.5f, 0.0f}, {900.0f, 120.0f}, {0.0f, 110.0f});
    BuildRankRow(own, false);
    // BuildRankRow has just added this component, so the lookup finds it; the own row is not one
    // of the list view's rows and is reached through this field alone.
    panel.m_selfRankItem = own.GetComponent<UI::RankItem>();
    // Both wait for the board's answer.
    own.SetActive(false);
    list.SetActive(false);
    // Without the debug controls the strip between the list and the own row stays empty; nothing
    // else moves.
    if (withDebugControls) {
        // Between the list and the own row.
        DebugButton(frame, "AddTestEntry", "Add a test entry (debug)", {0.5f, 0.155f},
                    {500.0f, 90.0f})
            .onClick.Add(&panel, &UI::RankPanel::UploadRandomTestStoryProgress);
    }
}

/// A typing field with its text and placeholder.
Engine::InputField& Field(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size) {
    // The typed text and the placeholder are two labels stretched over the same plate. The field
    // gets the first as its text component and the second as a whole object, so that it can be
    // shown or hidden apart from what is typed.
    SceneObject& input = Box(parent, name, anchor, size);
    Ui::Plate(input, Color::FromBytes(240, 240, 240));
    auto& field = input.AddComponent<Engine::InputField>();
    SceneObject& typed = Ui::Child(input, "Text");
    Ui::Rect(typed).StretchToParent();
    Engine::Text& typedText = Ui::Label(typed, "", 50, Engine::TextAnchor::MiddleCenter);
    // Dark text, since the plate is nearly white; the placeholder's lighter grey sets it apart
    // from a typed name.
    typedText.SetColor(Color::FromBytes(20, 20, 20));
    field.SetTextComponent(&typedText);
    SceneObject& placeholder = Ui::Child(input, "Placeholder");
    Ui::Rect(placeholder).StretchToParent();
    Ui::Label(placeholder, "", 46, Engine::TextAnchor::MiddleCenter)
        .SetColor(Color::FromBytes(130, 130, 130));
    field.placeholder = &placeholder;
    return field;
}

// Both answers are built from the shared buy button template and then moved into place. The panel
// keeps their UIBuyButton components, and since these are used unchecked just below, the template
// has to put that component on the object it returns.
void BuildRenamePanel(SceneObject& root) {
    auto& panel = root.AddComponent<UI::RenamePanel>();
    SceneObject& frame = ClosableFrame(root, {860.0f, 700.0f},
                                       QuarnLocalization::Get("Rename_Title"), Closer(panel));
    panel.m_nameInput = &Field(frame, "NameInput", {0.5f, 0.58f}, {700.0f, 130.0f});
    panel.m_yesBtn = BuildBuyButton(frame, "Confirm").GetComponent<BuyButton::UIBuyButton>();
    // Equal minimum and maximum anchors make a point, so the button keeps the template's size and
    // only its place changes: 0.7 of 860 across and 0.2 of 700 up puts the anchor at (602, 140).
    Ui::Rect(panel.m_yesBtn->GetSceneObject()).SetAnchors({0.7f, 0.2f}, {0.7f, 0.2f});
    panel.m_noBtn = BuildBuyButton(frame, "Cancel").GetComponent<BuyButton::UIBuyButton>();
    Ui::Rect(panel.m_noBtn->GetSceneObject()).SetAnchors({0.3f, 0.2f}, {0.3f, 0.2f});
}

/// A choice button with the marker shown while it is the current choice; gives the marker.
SceneObject& Choice(SceneObject& row, const std::string& name, const std::string& text, float x,
                    std::function<void()> action, float width = 170.0f) {
    // The marker is a child of the button, so it moves and hides with it. Its centre lies 6 above
    // the button's bottom edge and it is 12 high, so it forms a bar flush with that edge. The
    // caller has to store the returned marker in the panel, which otherwise has no link to it.
    Engine::Button& button = TextButton(row, name, text, {x, 0.5f}, {width, 90.0f}, kButtonColor);
    button.onClick.Add(std::move(action));
    SceneObject& marker =
        Box(button.GetSceneObject(), "Selected", {0.5f, 0.0f}, {width, 12.0f}, {0.0f, 6.0f});
    Ui::Plate(marker, kSelectedColor, false);
    return marker;
}

/// A settings row: its label on the left and its choices to the right.
SceneObject& Row(SceneObject& frame, const std::string& name, const char* labelKey, float y) {
    // The y is a fraction of the frame's height. In the 1700 high settings frame a step of 0.07 is
    // 119, which leaves 19 between rows 100 high.
    SceneObject& row = Box(frame, name, {0.5f, y}, {880.0f, 100.0f});
    // In a row 880 wide the label covers 6 to 346, so choices have to start to the right of that;
    // the leftmost one, the first quality level, starts at 360.
    Caption(Box(row, "Label", {0.2f, 0.5f}, {340.0f, 90.0f}), QuarnLocalization::Get(labelKey), 40);
    return row;
}

/// The tutorial's developer actions: its gold step, or the gold upgrades' announcement, again.
void AddTutorialDebugControls(SceneObject& frame, float y) {
    // Both actions ask for the tutorial manager when pressed instead of keeping a pointer to it
    // from the time the panel was built.
    DebugButton(frame, "TutorialAgain", "Gold tutorial again (debug)", {0.27f, y}, {400.0f, 100.0f})
        .onClick.Add(
            [] { Tutorial::TutorialManager::Instance()->DebugStartTutorialGoldUpgrade(); });
    DebugButton(frame, "UnlockAgain", "Gold unlock again (debug)", {0.73f, y}, {400.0f, 100.0f})
        .onClick.Add([] { Tutorial::TutorialManager::Instance()->DebugUnlockGoldUpgrade(); });
}

// Lays the panel out from top to bottom with one running height, y: each block places itself at y
// and then lowers it, so a row added in the middle pushes down all that follows except the version
// and the identifier, which hang on the frame's bottom edge. The rows fall at 0.88 to 0.67 for the
// switches, 0.60 for the frame rate, 0.53 for the quality, 0.45 to 0.31 for the links and 0.24 for
// the transfer.
void BuildSettingPanel(SceneObject& root, const Main::AppServices& services,
                       const Engine::Ref<Common::GameSaveManager>& keeper, bool withDebugControls) {
    auto& panel = root.AddComponent<UI::SettingPanel>();
    panel.preferences = services.preferences;
    panel.browser = services.browser;
    panel.localization = services.localization;
    // The keeper's reference is empty when the templates were registered without an app.
    panel.keeper = keeper;
    // One clipboard serves every settings panel. Being static, it outlives each of them, so the
    // pointer handed over stays valid however often the panel is built.
    static Engine::Clipboard clipboard;
    panel.clipboard = &clipboard;
    SceneObject& frame = ClosableFrame(root, {960.0f, 1700.0f},
                                       QuarnLocalization::Get("Setting_Title"), Closer(panel));
    // The buttons' actions hold this reference instead of a plain pointer, so a click that arrives
    // after the panel is gone finds nothing and does nothing.
    Engine::Ref<UI::SettingPanel> self = &panel;
    // Turns a panel method and its arguments into an action without parameters. Method and values
    // are copied into the action because it runs long after this function has returned. For
    // example, call(&UI::SettingPanel::OnClickFPS, 30) gives an action that runs
    // live->OnClickFPS(30).
    auto call = [self](auto method, auto... value) {
        return [self, method, value...] {
            if (UI::SettingPanel* live = self.Get()) {
                (live->*method)(value...);
            }
        };
    };
    const std::string on = QuarnLocalization::Get("Setting_On");
    const std::string off = QuarnLocalization::Get("Setting_Off");
    // One entry describes a whole switch: its object name, its caption, the method both buttons
    // call and the two panel fields that receive the markers. A new switch needs an entry and a
    // larger array size, and it moves the rows below down by 0.07.
    struct Pair {
        const char* name;
        const char* labelKey;
        void (UI::SettingPanel::*click)(bool);
        Engine::Ref<SceneObject> UI::SettingPanel::*onField;
        Engine::Ref<SceneObject> UI::SettingPanel::*offField;
    };
    const std::array<Pair, 4> pairs = {{
        {"VFX", "Setting_VFX", &UI::SettingPanel::OnClickVFX, &UI::SettingPanel::m_vfxBtnOn,
         &UI::SettingPanel::m_vfxBtnOff},
        {"Music", "Setting_Music", &UI::SettingPanel::OnClickMusic, &UI::SettingPanel::m_musicBtnOn,
         &UI::SettingPanel::m_musicBtnOff},
        {"Sound", "Setting_Sound", &UI::SettingPanel::OnClickSound, &UI::SettingPanel::m_soundBtnOn,
         &UI::SettingPanel::m_soundBtnOff},
        {"Vibration", "Setting_Vibration", &UI::SettingPanel::OnClickVibration,
         &UI::SettingPanel::m_vibrationBtnOn, &UI::SettingPanel::m_vibrationBtnOff},
    }};
    float y = 0.88f;
    for (const Pair& pair : pairs) {
        SceneObject& row = Row(frame, pair.name, pair.labelKey, y);
        // The field gets the marker, not the button: the panel shows the current state by lighting
        // one of the two, while the click goes through the action given here.
        panel.*pair.onField = &Choice(row, "On", on, 0.6f, call(pair.click, true));
        panel.*pair.offField = &Choice(row, "Off", off, 0.85f, call(pair.click, false));
        y -= 0.07f;
    }
    SceneObject& fps = Row(frame, "FPS", "Setting_FPS", y);
    panel.m_fpsBtn30 = &Choice(fps, "30", "30", 0.6f, call(&UI::SettingPanel::OnClickFPS, 30));
    panel.m_fpsBtn60 = &Choice(fps, "60", "60", 0.85f, call(&UI::SettingPanel::OnClickFPS, 60));
    y -= 0.07f;
    SceneObject& quality = Row(frame, "Quality", "Setting_Quality", y);
    const std::array<const char*, 3> levels = {"Setting_Quality_Low", "Setting_Quality_Mid",
                                               "Setting_Quality_High"};
    // The position in the array is the level passed to OnClickQuality and also the marker's place
    // in m_qualityBtns: low is 0, mid is 1, high is 2. Reordering the captions alone would make
    // the buttons set the wrong level.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i);
        // Three choices share the space two have elsewhere: their centres lie 0.19 * 880 = 167.2
        // apart, so the usual width of 170 would overlap and 160 leaves a gap of about 7.
        panel.m_qualityBtns.emplace_back(
            &Choice(quality, "Quality" + std::to_string(i), QuarnLocalization::Get(levels[i]),
                    0.5f + 0.19f * static_cast<float>(i),
                    call(&UI::SettingPanel::OnClickQuality, level), 160.0f));
    }
    // A slightly larger step than between the rows, to set the links apart from the settings
    // above.
    y -= 0.08f;

    struct Link {
        const char* name;
        const char* labelKey;
        void (UI::SettingPanel::*click)();
    };
    // The names are also used for lookups: "Language" and "PlayerID" are found again below to
    // receive their second text, so a change here has to be made there too.
    const std::array<Link, 6> links = {{
        {"Language", "Setting_Language", &UI::SettingPanel::OnClickLang},
        {"PlayerID", "Setting_PlayerID", &UI::SettingPanel::OnClickUserID},
        {"Privacy", "Setting_Privacy", &UI::SettingPanel::OnClickPrivacy},
        {"Terms", "Setting_Terms", &UI::SettingPanel::OnClickTerms},
        {"Review", "Setting_Review", &UI::SettingPanel::OnClickReview},
        {"StorePage", "Setting_Store", &UI::SettingPanel::OnOpenStore},
    }};
    // Fills two columns: an even index goes left and keeps the height, an odd one goes right and
    // lowers it. The six links therefore end with y on a fresh row. With an odd number, y would
    // still be on the last link's row, and the transfer button, also on the left, would land on
    // that link.
    for (std::size_t i = 0; i < links.size(); ++i) {
        const float x = i % 2 == 0 ? 0.27f : 0.73f;
        Engine::Button& button =
            TextButton(frame, links[i].name, QuarnLocalization::Get(links[i].labelKey), {x, y},
                       {400.0f, 100.0f}, kButtonColor);
        button.onClick.Add(call(links[i].click));
        if (i % 2 == 1) {
            y -= 0.07f;
        }
    }
    // The language's and the id's own texts sit in their buttons, under the captions.
    for (const char* name : {"Language", "PlayerID"}) {
        SceneObject& button = *frame.FindChild(name);
        // Lifts the caption off the bottom 38 of the button. The second text, 36 high and centred
        // at 20, covers 2 to 38, so the two meet without overlapping; the smaller font suits the
        // 58 left for the caption.
        Inset(*button.FindChild("Label"), 8.0f, 38.0f, 8.0f, 4.0f);
        button.FindChild("Label")->GetComponent<Engine::Text>()->SetFontSize(36.0f);
    }
    // Starts empty; the panel writes the current language here, and the player's id into the text
    // below.
    panel.m_langBtnText = &Caption(
        Box(*frame.FindChild("Language"), "Current", {0.5f, 0.0f}, {380.0f, 36.0f}, {0.0f, 20.0f}),
        "", 26);
    panel.m_playerID = &Caption(
        Box(*frame.FindChild("PlayerID"), "Id", {0.5f, 0.0f}, {380.0f, 36.0f}, {0.0f, 20.0f}), "",
        26);
    Engine::Button& transfer =
        TextButton(frame, "Transfer", QuarnLocalization::Get("Setting_TransferDevice"), {0.27f, y},
                   {400.0f, 100.0f}, kButtonColor);
    transfer.onClick.Add(call(&UI::SettingPanel::OnTransferData));
    // The panel gets the whole object, so hiding it takes away the plate and the caption along
    // with the button.
    panel.m_transfer = &transfer.GetSceneObject();
    // The wipe button takes the free right half of the transfer's row and the tutorial's controls
    // go one row lower, at 0.17, so leaving them out shifts nothing.
    if (withDebugControls) {
        Engine::Button& wipe = TextButton(frame, "DeleteData", "Delete data (debug)", {0.73f, y},
                                          {400.0f, 100.0f}, Color::FromBytes(180, 60, 60));
        wipe.onClick.Add(call(&UI::SettingPanel::OnClickDeleteData));
        wipe.GetSceneObject().FindChild("Label")->GetComponent<Engine::Text>()->SetFontSize(34.0f);
        AddTutorialDebugControls(frame, y - 0.07f);
    }
    // The version covers 20 to 80 above the frame's bottom edge and the identifier 80 to 116, so
    // they touch; a taller version line would need the identifier moved up.
    panel.m_version =
        &Caption(Box(frame, "Version", {0.5f, 0.0f}, {800.0f, 60.0f}, {0.0f, 50.0f}), "", 32);
    // The advertising identifier beside the version: what a player quotes to support.
    frame.AddComponent<Lobby::GAIDShower>().GAIDText =
        &Caption(Box(frame, "GAID", {0.5f, 0.0f}, {800.0f, 36.0f}, {0.0f, 98.0f}), "", 24);
}

// Laid out for the grid's 290 by 200 cell. The badge fills the top left corner from 0 to 70
// across, and the name is shifted right by 35 so that it covers 85 to 275 and keeps clear of it.
void BuildMasteryCell(SceneObject& cell) {
    Ui::Plate(cell, Color::FromBytes(46, 64, 96));
    auto& item = cell.AddComponent<Lobby::EnhanceMasteryItem>();
    SceneObject& progress = Box(cell, "Progress", {0.5f, 0.1f}, {260.0f, 20.0f});
    Engine::Image& bar = Ui::Plate(progress, kPlayColor, false);
    // A filled image draws only a part of itself, which lets the item show progress by changing
    // the fill and leave the bar's size alone.
    bar.type = Engine::Image::Type::Filled;
    item.m_progressFrame = &bar;
    SceneObject& name = Box(cell, "Name", {0.5f, 0.65f}, {190.0f, 70.0f}, {35.0f, 0.0f});
    // The label's object and its text are kept separately: one to show or hide the name, the other
    // to write it.
    item.m_nameLabel = &name;
    item.m_nameTxt = &Caption(name, "", 32, true);
    item.m_levelTxt = &Caption(Box(cell, "Level", {0.5f, 0.35f}, {260.0f, 50.0f}), "", 30);
    SceneObject& badge = Box(cell, "Badge", {0.0f, 1.0f}, {70.0f, 60.0f}, {35.0f, -30.0f});
    Ui::Plate(badge, Color::FromBytes(200, 80, 60), false);
    item.m_badge = &badge;
    item.m_badgeTxt = &Caption(badge, "", 30, true);
}

void BuildMasteryPanel(SceneObject& root, const Main::PlayState* app) {
    auto& panel = root.AddComponent<Lobby::MasteryPanel>();
    // Without an app the panel keeps its default config. With one it points into the app's own
    // data, so the app has to outlive the panel.
    if (app != nullptr) {
        panel.config = &app->GoldUpgradeLevelConfig();
    }
    SceneObject& frame = ClosableFrame(root, {1000.0f, 1600.0f},
                                       QuarnLocalization::Get("Mastery_Title"), Closer(panel));
    SceneObject& list = Box(frame, "Grid", {0.5f, 0.48f}, {960.0f, 1380.0f});
    list.AddComponent<Engine::RectMask>();
    auto& scroll = list.AddComponent<Engine::ScrollRect>();
    SceneObject& content = Ui::Child(list, "Content");
    Engine::RectTransform& contentRect = Ui::Rect(content);
    // Pinned to the top edge at full width, as in the rank list, so that more rows extend the
    // content downward.
    contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect.SetPivot({0.5f, 1.0f});
    scroll.viewport = &Ui::Rect(list);
    scroll.content = &contentRect;
    auto& grid = list.AddComponent<Engine::LoopGridView>();
    grid.cellSize = {290.0f, 200.0f};
    grid.spacing = {20.0f, 20.0f};
    // Three columns take 3 * 290 + 2 * 20 = 910 of the list's 960; a fourth would need 1220.
    // Larger cells or spacing have to stay within the same width.
    grid.columnCount = 3;
    // A cell of the normal size with nothing in it: it keeps its place in the grid without
    // drawing. Both template names are what the panel asks the grid for, so they have to match
    // there.
    grid.AddTemplate("EmptyItem", 290.0f, 200.0f, [](SceneObject&) {});
    grid.AddTemplate("MasteryItem", 290.0f, 200.0f, &BuildMasteryCell);
    panel.m_loopGridView = &grid;
    panel.m_contentRoot = &content;
}

// A shape of the preview.
void Shape(SceneObject& root, const glm::vec3& size, Color color,
           Engine::ShapeRenderer::Shape kind = Engine::ShapeRenderer::Shape::Box) {
    auto& shape = root.AddComponent<Engine::ShapeRenderer>();
    shape.shape = kind;
    shape.size = size;
    shape.color = color;
}

// The template is built at the first call and kept until the program ends, so later heroes reuse
// the same one. The arrow's long side lies along z, and it carries a body and a projectile because
// it flies.
const Engine::ObjectTemplate& LobbyArrowTemplate() {
    static const Engine::ObjectTemplate arrow("LobbyArrow", [](SceneObject& root) {
        root.AddComponent<Engine::PhysicsBody>();
        root.AddComponent<Game::Projectile>();
        Shape(root, {0.06f, 0.06f, 0.6f}, Color{1.0f, 0.85f, 0.2f, 1.0f});
    });
    return arrow;
}

// Kept like the arrow's template, but only a shape standing along y: it has no body and no
// projectile, so nothing here makes it move by itself.
const Engine::ObjectTemplate& LobbySwordTemplate() {
    static const Engine::ObjectTemplate sword("LobbySword", [](SceneObject& root) {
        Shape(root, {0.08f, 0.5f, 0.08f}, Color{0.75f, 0.85f, 1.0f, 1.0f});
    });
    return sword;
}

void BuildTutorialPanel(SceneObject& root) {
    // The root may come with or without a RectTransform. One has to be there before the stretch
    // below, and adding it only when absent avoids a second.
    if (root.GetComponent<Engine::RectTransform>() == nullptr) {
        root.AddComponent<Engine::RectTransform>();
    }
    Ui::Rect(root).StretchToParent();
    auto& panel = root.AddComponent<Tutorial::TutorialPanel>();
    // The blocker takes every touch but those on the current target.
    SceneObject& blocker = Ui::Child(root, "Blocker");
    Ui::Rect(blocker).StretchToParent();
    Ui::Plate(blocker, Color::FromBytes(0, 0, 0, 110));
    // The filter sits on the same object as the plate that takes the touches, so it can let those
    // on the target through; on another object it would not govern this plate.
    panel.m_filter = &blocker.AddComponent<Tutorial::RaycastPassthroughFilter>();
    SceneObject& pointer = Box(root, "Pointer", {0.5f, 0.5f}, {120.0f, 120.0f});
    Ui::Plate(pointer, Color::FromBytes(255, 220, 60, 150), false);
    // The pointer sits on the target: none of it may take the target's touch.
    Caption(Box(pointer, "Hand", {0.5f, 0.5f}, {120.0f, 120.0f}, {40.0f, -60.0f}), "☝", 90, true)
        .raycastTarget = false;
    // The panel moves the pointer through this rectangle, and the hand goes along as its child.
    panel.m_pointer = &Ui::Rect(pointer);
}

/// Marks object as the tutorial target key (its image is what the pointer shows).
void MarkTarget(SceneObject* object, const char* key) {
    if (object == nullptr) {
        return;  // a missing target ends its step with a console error when it is asked for
    }
    // The key is what a tutorial step asks for. If the object has no image of its own, the marker
    // is still added but its target stays null.
    auto& marker = object->AddComponent<Tutorial::TutorialTarget>();
    marker.m_objKey = key;
    marker.m_target = object->GetComponent<Engine::Image>();
}

// Searches depth first, testing an object before its children, and gives the first match or null.
// If two objects share a name, the one in the earlier branch wins even when the other lies less
// deep, so the names looked up this way should be unique under the canvas.
SceneObject* FindNamed(SceneObject& root, const std::string& name) {
    if (root.Name() == name) {
        return &root;
    }
    for (SceneObject* child : root.Children()) {
        if (SceneObject* found = FindNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void AddTutorialTargets(SceneObject& canvas) {
    // The result is not used: the call is there so that the manager exists before the targets are
    // marked.
    Tutorial::TutorialManager::Instance();
    // The first name is the object's in the lobby, the second the tutorial's key for it. The
    // objects have to be built before this runs, as a name not found is simply skipped.
    MarkTarget(FindNamed(canvas, "EnhanceButton"), "Enhance");
    MarkTarget(FindNamed(canvas, "UpgradeButton"), "GoldUpgradeBtn");
    MarkTarget(FindNamed(canvas, "PlayButton"), "Start");
}

// Collects what the badge rules need from whichever managers exist at this moment. A part whose
// manager is absent keeps its defaults, and nothing here fills it in later, so the configs and the
// store should be ready before the call.
void AddLobbyRedDot(Engine::Scene& scene, const Main::PlayState* app) {
    auto& rules = scene.CreateObject("LobbyRedDot").AddComponent<RedDot::LobbyRedDot>();
    // A reference into the component, so the assignments below change the rules directly.
    RedDot::RedDotSources& sources = rules.sources;
    if (Res::ResourcesManager::IsExist()) {
        const Res::ResourcesManager& resources = *Res::ResourcesManager::Instance();
        sources.slots = resources.ScrollSlotsConfig();
        sources.scrolls = resources.ScrollContainer();
        sources.flags = resources.EnhanceFlagConfig();
        sources.pets = resources.PetConfig();
    }
    if (app != nullptr) {
        // The app root outlives every lobby scene, so the rules may read its modes as they change.
        sources.chapterQuests = app->ChapterQuestDatas();
        // Functions instead of values, because both modes can change while the lobby is open; a
        // copied name would go stale. The first follows the mode being played, the second the mode
        // of the chapter quests on show.
        sources.currentMode = [app] { return Main::ToString(app->CurMode); };
        sources.shownChapterMode = [app] { return Main::ToString(app->CurChapterQuestMode); };
    }
    if (Store::StoreManager::IsExist()) {
        const Store::StoreManager& store = *Store::StoreManager::Instance();
        // Taking the front of an empty list is undefined, so without gem offers the default stays.
        if (!store.GemDatas().empty()) {
            const Store::IAPProductConfig* gem = store.GemDatas().front();
            sources.firstGemOffer = {gem->quarn_product_key, gem->limitTime};
        }
        // The offers the stamina panel sells, under the keys it counts its purchases by.
        sources.freeStamina = {store.FreeStaminaConfig().key,
                               store.FreeStaminaConfig().dailyPurchaseLimit};
        sources.adStamina = {store.AdStaminaConfig().key,
                             store.AdStaminaConfig().dailyPurchaseLimit};
        for (const Lobby::BlackMarketConfig& market : store.BlackMarketConfigs()) {
            for (const Lobby::BlackMarketData& offer : market.BlackMarketData()) {
                // Only offers paid for by watching an ad are collected. A market with one gem
                // offer and two ad offers adds two entries.
                if (offer.CurrencyName != "AD") {
                    continue;
                }
                // A scroll cell counts under the key without its scroll (its base key).
                const std::string key = offer.IsScroll
                                            ? offer.GetSaveKey(market.BlackMarketName(), "", true)
                                            : offer.GetSaveKey(market.BlackMarketName());
                sources.blackMarketAdOffers.push_back({key, offer.limitPurchaseTimes});
            }
        }
    }
    // The clock is looked up at each call, so a time manager that appears later is used from then
    // on; until then the time reads as 0.
    sources.now = [] {
        return Framework::TimeManager::IsExist()
                   ? static_cast<std::int64_t>(
                         Framework::TimeManager::Instance()->GetCurrentTimestamp())
                   : std::int64_t{0};
    };
}

// Registers builders that run later, each time a panel is loaded, so they capture by value what
// they need. The app is the exception: the mastery builder keeps its plain pointer, so the app has
// to live as long as these templates can be used.
void RegisterPeripheryTemplates(Engine::TemplateRegistry& templates,
                                const Main::AppServices& services, Main::PlayState* app,
                                bool withDebugControls) {
    Common::GameSaveManager* keeper = app != nullptr ? app->GameSaveManager() : nullptr;
    templates.Register("RankPanel", [withDebugControls](SceneObject& root) {
        BuildRankPanel(root, withDebugControls);
    });
    templates.Register("RenamePanel", BuildRenamePanel);
    templates.Register(
        "SettingPanel",
        [services, keeper = Engine::Ref<Common::GameSaveManager>(keeper), withDebugControls](
            SceneObject& root) { BuildSettingPanel(root, services, keeper, withDebugControls); });
    templates.Register("MasteryPanel", [app](SceneObject& root) { BuildMasteryPanel(root, app); });
    templates.Register("TutorialPanel", BuildTutorialPanel);
}

void RegisterPeripheryTemplates(Engine::TemplateRegistry& templates,
                                const Main::AppServices& services, Main::PlayState* app) {
    // Leaves the choice to the build: the developers' controls appear only where the settings
    // panel's flag is set.
    RegisterPeripheryTemplates(templates, services, app, UI::SettingPanel::kDebugBuild);
}

void AddPeripheryButtons(SceneObject& battleGrid, SceneObject& playerName) {
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no std::function.
    struct Board {
        const char* name;
        const char* labelKey;
        void (*send)();
    };
    const std::array<Board, 2> boards = {{
        {"StoryRankButton", "Rank_Story", [] { Bus::Send<Bus::OpenStoryRank>(); }},
        {"TowerRankButton", "Rank_Tower", [] { Bus::Send<Bus::OpenTowerRank>(); }},
    }};
    for (const Board& board : boards) {
        Engine::Button& button = GridButton(battleGrid, board.name,
                                            QuarnLocalization::Get(board.labelKey), kButtonColor);
        button.onClick.Add(board.send);
        // Both boards hang on the same unlock, so they open together; the lock is given the button
        // as the behaviour it governs.
        auto& lock = button.GetSceneObject().AddComponent<Lobby::UILock>();
        lock.m_lockKey = Lobby::UnlockSys::Rank;
        lock.m_lockBehaviour = &button;
    }
    // A clear cover over the name takes the press (the name itself takes none).
    SceneObject& rename = Ui::Child(playerName, "RenameButton");
    Ui::Rect(rename).StretchToParent();
    // Fully transparent but still a plate: the press needs something to land on, and a button
    // without one would get none.
    Ui::Plate(rename, Color::FromBytes(0, 0, 0, 0));
    SendOnClick<Bus::OpenRenamePanel>(rename.AddComponent<Engine::Button>());
}

void AddSettingsButton(SceneObject& settingsPage) {
    SendOnClick<Bus::OpenSetting>(TextButton(settingsPage, "SettingsPanelButton",
                                             QuarnLocalization::Get("Setting_Title"), {0.5f, 0.24f},
                                             {640.0f, 140.0f}, kButtonColor));
}

SceneObject& BuildLobbyHero(Engine::Scene& scene, Engine::TemplateRegistry* templates) {
    // Without a registry the pets' templates are not registered and the preview is given null.
    if (templates != nullptr) {
        RegisterPetTemplates(*templates);
    }
    SceneObject& hero = scene.CreateObject("LobbyHero");
    // Switched off before any component is added, so that nothing starts on a half wired hero.
    hero.SetActive(false);
    // Of a grown-up's height, as the preview's arrows (at chest height) and its pets (shown
    // three times their size in the run) are measured for; standing on the ground.
    Shape(hero, {0.6f, 1.7f, 0.45f}, Color{0.2f, 0.5f, 1.0f, 1.0f});
    // Half of the height of 1.7: the box then reaches from 0 to 1.7 above the hero's position,
    // which is therefore at its feet.
    hero.GetComponent<Engine::ShapeRenderer>()->offset = {0.0f, 0.85f, 0.0f};
    auto& animator = hero.AddComponent<Engine::Animator>();
    SceneObject& cast = scene.CreateObject("CastObjRoot", &hero);
    SceneObject& pets = scene.CreateObject("PetsRoot", &hero);
    auto& preview = hero.AddComponent<Lobby::LobbyHero>();
    preview.animator = &animator;
    preview.castObjRoot = &cast;
    preview.petsRoot = &pets;
    preview.templates = templates;
    preview.arrowTemplate = LobbyArrowTemplate();
    preview.swordTemplate = LobbySwordTemplate();
    // Enabled once wired, so its first enabling reads the save with everything in place.
    hero.SetActive(true);
    return hero;
}

// Reads the hero's position once, so the hero has to be in its final place first; moving it later
// leaves camera and ground behind.
std::vector<SceneObject*> BuildLobbyStage(Engine::Scene& scene, const SceneObject& hero) {
    // Seen from its front right and a little above, the hero shooting past the viewer's left,
    // its swords over its shoulder and its pets at its sides. The camera aims above the middle
    // of the preview so that the middle lands in the battle page's window, which lies below
    // the screen's centre.
    const glm::vec3 heroAt = hero.GetTransform().Position();
    const glm::vec3 centre = heroAt + glm::vec3(0.3f, 1.5f, -0.4f);
    SceneObject& camera = scene.CreateObject("LobbyCamera");
    // For a hero at the origin, the centre is (0.3, 1.5, -0.4), the camera stands at (8.1, 4.9,
    // 8.4) and looks at (0.3, 1.6, -0.4).
    camera.GetTransform().SetPosition(centre + glm::vec3(7.8f, 3.4f, 8.8f));
    camera.GetTransform().LookAt(centre + glm::vec3(0.0f, 0.1f, 0.0f));
    camera.AddComponent<Engine::CameraComponent>().fieldOfViewDegrees = 60.0f;
    // The ground, drawn beneath everything on it: tiles, so that those reaching behind the
    // camera, which cannot be drawn, leave no hole in what it sees.
    SceneObject& ground = scene.CreateObject("LobbyGround");
    ground.GetTransform().SetPosition(heroAt);
    constexpr int kTiles = 10;
    constexpr float kTile = 3.0f;
    for (int x = 0; x < kTiles; ++x) {
        for (int z = 0; z < kTiles; ++z) {
            SceneObject& tile = scene.CreateObject("Tile", &ground);
            // Centres the grid on the hero: with ten tiles half is 4.5, so the tile centres run
            // from -13.5 to 13.5 and the ground from -15 to 15. The height of -0.05 is half a
            // tile's thickness, which puts the upper face level with the hero's feet.
            const float half = (kTiles - 1) / 2.0f;
            tile.GetTransform().SetLocalPosition({(static_cast<float>(x) - half) * kTile, -0.05f,
                                                  (static_cast<float>(z) - half) * kTile});
            auto& shape = tile.AddComponent<Engine::ShapeRenderer>();
            shape.size = {kTile, 0.1f, kTile};
            shape.color =
                (x + z) % 2 == 0 ? Color::FromBytes(72, 140, 74) : Color::FromBytes(66, 130, 68);
            shape.sortingOrder = -1;
        }
    }
    // The tiles are children of the ground, so the caller reaches the whole stage through these
    // two objects; the hero is not among them.
    return {&camera, &ground};
}

}  // namespace Quarn::Content
