// The scripted player's eyes and hand: what it finds on screen, and presses that travel
// through SDL's queue, the window's input source and the UI's routing like a person's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/DisplayStack.h"
#include "app/GameApp.h"
#include "app/autoplay/ScreenReader.h"
#include "app/autoplay/SdlPointer.h"
#include "content/ui/UiParts.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Button.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Autoplay {
namespace {

namespace Ui = Content::Ui;

// Builds a real world, display and SDL pointer around one canvas with three buttons, of which only
// PLAY can be pressed: one is covered by a panel and one is not interactable. The tests change
// that screen, run a frame through the driver, and then compare what a ScreenLook reports, or what
// the queued SDL events did to the input and the buttons.
class ScreenReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment, so a caller can
        // choose another one. Both variables have to be set before DisplayStack is made, as SDL
        // reads them when it starts its video and audio.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        world = std::make_unique<Engine::World>();
        display = std::make_unique<Main::DisplayStack>(
            *world, true, GameAppOptions::FromEnvironment().dataFolder);
        driver = std::make_unique<Engine::HeadlessDriver>(*world, 1.0f / 60.0f);

        Engine::SceneObject& canvasObject = world->CreateObject("Canvas");
        canvasObject.AddComponent<Engine::RectTransform>();
        auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
        canvas.referenceResolution = {1080.0f, 1920.0f};
        // The buttons are 300 wide, so PLAY spans x -400 to -100 and the second one 100 to 400.
        // The cover made below is 400 wide and centred on the second, spanning 50 to 450: it hides
        // that button whole and leaves PLAY free.
        play = &AddButton(canvasObject, "PLAY", {-250.0f, 0.0f});
        covered = &AddButton(canvasObject, "Covered", {250.0f, 0.0f});
        locked = &AddButton(canvasObject, "Locked", {0.0f, -400.0f});
        locked->SetInteractable(false);
        // A panel drawn over the second button takes its presses.
        Engine::SceneObject& cover = Ui::Child(canvasObject, "Cover");
        Ui::Rect(cover).SetSizeDelta({400.0f, 300.0f});
        Ui::Rect(cover).SetAnchoredPosition({250.0f, 0.0f});
        Ui::Plate(cover, Engine::Color::FromBytes(0, 0, 0));
        driver->RunFrames(1);
        // The pointer takes the display's window and output size, so it can only be made once the
        // display exists, and it goes first in TearDown.
        pointer = std::make_unique<SdlPointer>(display->Backend().Window(),
                                               display->Backend().OutputSize());
    }

    void TearDown() override {
        // Users go before what they use: the pointer holds the display's window, and the driver
        // and the display were both made on the world. Resetting the world earlier would leave
        // them with a reference to a destroyed object.
        pointer.reset();
        driver.reset();
        display.reset();
        world.reset();
    }

    using Change = std::pair<const char*, std::function<void()>>;
    /// After each change and a frame, the kept look retaken describes the screen as a fresh look
    /// does, and again when retaken with nothing changed since; with eachAlters, each change
    /// must alter what a look sees.
    void ExpectRetakenLooksSeeAsFresh(ScreenLook& kept, std::span<const Change> changes,
                                      const std::function<std::string(ScreenLook&)>& describe,
                                      bool eachAlters) {
        // Describing the kept look before the first change makes it read the screen, so it has
        // something out of date to carry into the first Retake. The text also serves as the state
        // the first change must differ from.
        std::string before = describe(kept);
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(what);
            change();
            driver->RunFrames(1);
            // The fresh look is built after the change and its frame, with no earlier reading to
            // lean on, so its description is the reference for the kept one. It is made anew on
            // each pass.
            ScreenLook fresh(*world);
            const std::string now = describe(fresh);
            if (eachAlters) {
                EXPECT_NE(now, before) << "the change alters nothing a look sees";
            }
            // The first Retake must notice the change. The second follows with no frame and no
            // change in between, so it exercises the case where earlier results may be reused, and
            // reuse must not lose or double anything.
            kept.Retake();
            EXPECT_EQ(describe(kept), now);
            // Nothing changed since: the same again.
            kept.Retake();
            EXPECT_EQ(describe(kept), now);
            before = now;
        }
    }

    // Makes a plated button with its text in a child named "Label", which tests look up by that
    // name to change the text. The click handler keeps the label pointer and not a copy of the
    // characters, so pass a string that outlives the button; the callers pass literals.
    Engine::Button& AddButton(Engine::SceneObject& parent, const char* label, glm::vec2 at) {
        Engine::SceneObject& object = Ui::Child(parent, label);
        Ui::Rect(object).SetSizeDelta({300.0f, 120.0f});
        Ui::Rect(object).SetAnchoredPosition(at);
        Ui::Plate(object, Engine::Color::FromBytes(200, 120, 40));
        Engine::SceneObject& text = Ui::Child(object, "Label");
        Ui::Rect(text).StretchToParent();
        Ui::Label(text, label, 40.0f, Engine::TextAnchor::MiddleCenter);
        auto& button = object.AddComponent<Engine::Button>();
        // Clicks are appended, not assigned: a second click on PLAY would leave "PLAYPLAY". A test
        // can therefore tell from an unchanged string that a later tap pressed nothing.
        button.onClick.Add([this, label] { clicked += label; });
        return button;
    }

    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Main::DisplayStack> display;
    std::unique_ptr<Engine::HeadlessDriver> driver;
    std::unique_ptr<SdlPointer> pointer;
    // These point at components that belong to objects of the world. They own nothing and must not
    // be used once the world is reset or the button is destroyed.
    Engine::Button* play = nullptr;
    Engine::Button* covered = nullptr;
    Engine::Button* locked = nullptr;
    std::string clicked;
};

TEST_F(ScreenReaderTest, OnlyUncoveredInteractableButtonsAreSeenWithTheirLabels) {
    // Three buttons exist and one is expected. The covered one fails because a press at its place
    // would reach the panel, the locked one because it is not interactable. Text is judged apart
    // from that: a covered label still counts as shown.
    ScreenLook look(*world);
    const std::vector<SeenButton>& seen = look.Buttons();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].button, play);
    EXPECT_EQ(seen[0].label, "PLAY");
    EXPECT_FALSE(FindByLabel(seen, "Covered").has_value());
    EXPECT_TRUE(look.ShowsText("Covered"));  // drawn, only not pressable
}

TEST_F(ScreenReaderTest, ALookFindsByLabelAsItsWholeListDoesAndReadsTextsAndDialogs) {
    // The list is copied into a value because the look it comes from is a temporary that ends with
    // this statement.
    const std::vector<SeenButton> visible = ScreenLook(*world).Buttons();
    ScreenLook look(*world);
    // A label looked for that no button shows needs no hit test, and finds nothing.
    EXPECT_FALSE(look.FindByLabel("Missing").has_value());
    // This look is asked for single labels before its whole list. The checks on Buttons() further
    // down then show that answering for one label does not leave the list short or in another
    // state than a look asked for the list at once.
    const std::optional<SeenButton> found = look.FindByLabel("PLAY");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->button, play);
    EXPECT_EQ(found->centre, visible[0].centre);
    EXPECT_FALSE(look.FindByLabel("Covered").has_value());
    EXPECT_FALSE(look.FindByLabel("Locked").has_value());
    ASSERT_EQ(look.Buttons().size(), visible.size());
    EXPECT_EQ(look.Buttons()[0].button, play);
    EXPECT_EQ(look.Buttons()[0].centre, visible[0].centre);
    EXPECT_TRUE(look.ShowsText("Covered"));
    EXPECT_TRUE(look.ShowsAnyText({"nothing", "Locked"}));
    EXPECT_FALSE(look.ShowsText("nothing"));
    EXPECT_TRUE(look.Dialogs().empty());
}

TEST_F(ScreenReaderTest, ALookHoldsItsFrameAndTheNextLookSeesTheScreenAsItIsThen) {
    ScreenLook before(*world);
    EXPECT_FALSE(before.FindByLabel("Covered").has_value());
    // The cover goes, as a panel closes, and the first button locks.
    covered->GetSceneObject().Parent()->FindChild("Cover")->SetActive(false);
    // The two changes swap the roles: the second button becomes reachable while PLAY stops being
    // pressable. The new look must therefore gain one button and lose the other, and a list that
    // merely grew or shrank would fail.
    play->SetInteractable(false);
    driver->RunFrames(1);

    ScreenLook after(*world);
    const std::optional<SeenButton> uncovered = after.FindByLabel("Covered");
    ASSERT_TRUE(uncovered.has_value());
    EXPECT_EQ(uncovered->button, covered);
    EXPECT_FALSE(after.FindByLabel("PLAY").has_value());
    ASSERT_EQ(after.Buttons().size(), 1u);
    EXPECT_EQ(after.Buttons()[0].button, covered);
}

// The player keeps one look and retakes it on each glance: what changed in between (a label's
// text, a button made, moved or destroyed, a cover shown) is what the retaken look sees, and
// nothing of the last look (a destroyed button, a text it read) is read again.
TEST_F(ScreenReaderTest, ARetakenLookSeesWhatChangedSinceItsLastLook) {
    Engine::SceneObject& canvasObject = *play->GetSceneObject().Parent();
    Engine::SceneObject& cover = *canvasObject.FindChild("Cover");
    // Filled in by the second step and used by the fourth. The steps capture it by reference, so
    // they read it when they run and not when the table is built, where it is still null.
    Engine::Button* extra = nullptr;
    ScreenLook look(*world);
    ASSERT_TRUE(look.FindByLabel("PLAY").has_value());
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> labels;  // of the buttons a press reaches, in canvas order
        std::vector<std::string> shown;   // texts the look must see
        std::vector<std::string> gone;    // texts it must no longer see
    };
    // The steps build on one another and must keep their order. For example the cover moves to x
    // -250, where it spans -450 to -50 and hides the first button, so "START" leaves the button
    // list yet stays among the shown texts until the cover goes.
    const Step steps[] = {
        {"the first label changes its text",
         [&] {
             play->GetSceneObject().FindChild("Label")->GetComponent<Engine::Text>()->SetText(
                 "START");
         },
         {"START"},
         {"START"},
         {"PLAY"}},
        {"a button is made",
         [&] {
             extra = &AddButton(canvasObject, "Extra", {0.0f, 500.0f});
         },
         {"START", "Extra"},
         {"Extra"},
         {}},
        {"the cover moves over the first button and off the second",
         [&] {
             Ui::Rect(cover).SetAnchoredPosition({-250.0f, 0.0f});
         },
         {"Covered", "Extra"},
         {"START"},
         {}},
        {"the made button is destroyed",
         [&] { extra->GetSceneObject().Destroy(); },
         {"Covered"},
         {},
         {"Extra"}},
        {"the cover goes", [&] { cover.SetActive(false); }, {"START", "Covered"}, {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        driver->RunFrames(1);
        look.Retake();
        std::vector<std::string> labels;
        for (const SeenButton& seen : look.Buttons()) {
            labels.push_back(seen.label);
        }
        // Comparing the whole list checks order and absence as well: a destroyed button that
        // lingered, or a covered one let through, would add an entry and fail here.
        EXPECT_EQ(labels, step.labels);
        for (const std::string& text : step.shown) {
            EXPECT_TRUE(look.ShowsText(text)) << text;
        }
        for (const std::string& text : step.gone) {
            EXPECT_FALSE(look.ShowsText(text)) << text;
        }
        for (const std::string& label : step.labels) {
            const std::optional<SeenButton> found = look.FindByLabel(label);
            // The test stops here when nothing was found, since the next line reads through the
            // optional.
            ASSERT_TRUE(found.has_value()) << label;
            EXPECT_EQ(found->label, label);
        }
    }
}

// A retaken look reuses its last walk while nothing it walked changed: after each kind of
// change (each one alters what a fresh look sees) the retaken look equals one taken afresh.
TEST_F(ScreenReaderTest, ARetakenLookEqualsAFreshLookAfterEachKindOfChange) {
    Engine::SceneObject& canvasObject = *play->GetSceneObject().Parent();
    Engine::SceneObject& cover = *canvasObject.FindChild("Cover");
    // A panel switched off to move a button into, a button with two labels, and a second
    // canvas, disabled, with a button of its own.
    Engine::SceneObject& hidden = Ui::Child(canvasObject, "Hidden");
    // The panel starts switched off so that moving PLAY into it makes the button vanish and
    // switching it on brings the button back. That gives two separate changes, one of parent and
    // one of activity.
    hidden.SetActive(false);
    // With two texts below it the button is labelled by whichever comes first. Moving "Second" to
    // the front changes the label from "First" to "Second", and switching that text off turns it
    // back to "First".
    Engine::Button& twoLabels = AddButton(canvasObject, "First", {0.0f, 500.0f});
    Engine::SceneObject& second = Ui::Child(twoLabels.GetSceneObject(), "Second");
    Ui::Rect(second).StretchToParent();
    Ui::Label(second, "Second", 40.0f, Engine::TextAnchor::MiddleCenter);
    Engine::SceneObject& otherObject = world->CreateObject("Other canvas");
    otherObject.AddComponent<Engine::RectTransform>();
    auto& other = otherObject.AddComponent<Engine::Canvas>();
    AddButton(otherObject, "Other", {250.0f, -700.0f});
    other.SetEnabled(false);
    // The scene is only registered here; its objects are made when it is loaded. Loading it is the
    // last change in the table, so the changes before it work on the objects built in this test.
    world->GetSceneManager().RegisterScene("Next", [this](Engine::Scene& scene) {
        Engine::SceneObject& object = scene.CreateObject("Canvas");
        object.AddComponent<Engine::RectTransform>();
        object.AddComponent<Engine::Canvas>();
        AddButton(object, "Next", {-250.0f, 0.0f});
    });
    // Deeper trees, whose unchanged subtrees a retaken look takes from its last walk: two
    // panels with a button each, and a button with no text of its own whose label lies below
    // a sibling of another child.
    Engine::SceneObject& panels = Ui::Child(canvasObject, "Panels");
    Ui::Rect(panels).StretchToParent();
    const auto addPanel = [&](const char* name, const char* label, glm::vec2 at) {
        Engine::SceneObject& panel = Ui::Child(panels, name);
        Ui::Rect(panel).StretchToParent();
        Engine::SceneObject& box = Ui::Child(panel, "Box");
        Ui::Rect(box).StretchToParent();
        return &AddButton(box, label, at);
    };
    Engine::Button* left = addPanel("Left", "Left", {-300.0f, 300.0f});
    addPanel("Right", "Right", {300.0f, 300.0f});
    // The holder's children are Spacer, with an empty object "Ahead" in it, and then Caption, with
    // the text "Held". Its label is "Held" until a text is put on "Ahead", which comes earlier
    // depth first, and "Held" again once that object is switched off. The change happens in a
    // different child from the one that gave the label.
    Engine::SceneObject& holder = Ui::Child(canvasObject, "Holder");
    Ui::Rect(holder).SetSizeDelta({300.0f, 120.0f});
    Ui::Rect(holder).SetAnchoredPosition({0.0f, -200.0f});
    Ui::Plate(holder, Engine::Color::FromBytes(200, 120, 40));
    holder.AddComponent<Engine::Button>();
    Engine::SceneObject& spacer = Ui::Child(holder, "Spacer");
    Engine::SceneObject& ahead = Ui::Child(spacer, "Ahead");
    Ui::Rect(ahead).StretchToParent();
    Engine::SceneObject& caption = Ui::Child(Ui::Child(holder, "Caption"), "Text");
    Ui::Rect(caption).StretchToParent();
    Ui::Label(caption, "Held", 40.0f, Engine::TextAnchor::MiddleCenter);
    Engine::Button* made = nullptr;
    Engine::SceneObject* madeObject = nullptr;
    // A canvas held by an object whose own canvas is switched off (nothing under it shows while
    // that canvas stays on its object), and another such object, empty.
    const auto addShelf = [&](const char* name) -> Engine::SceneObject& {
        Engine::SceneObject& shelf = world->CreateObject(name);
        shelf.AddComponent<Engine::RectTransform>();
        shelf.AddComponent<Engine::Canvas>().SetEnabled(false);
        return shelf;
    };
    Engine::SceneObject& shelf = addShelf("Shelf");
    Engine::SceneObject& rack = addShelf("Rack");
    // The canvas on this object is enabled while the one above it is not, so its button stays
    // unseen at first. Removing the upper canvas reveals the button, and moving the object under
    // the rack, whose canvas is disabled too, hides it again.
    Engine::SceneObject& shelved = Ui::Child(shelf, "Shelved canvas");
    shelved.AddComponent<Engine::Canvas>();
    AddButton(shelved, "Shelved", {-250.0f, 700.0f});
    driver->RunFrames(1);

    // Holds the label texts this test shows at some point, those that appear later included. A
    // text missing here would escape the three text questions below, so add the label of any new
    // change that makes one.
    const std::vector<std::string> probes = {
        "PLAY",  "GO",   "Covered", "Locked", "First",  "Second", "Made",  "Other",
        "Later", "Next", "Left",    "Right",  "Remade", "Held",   "Ahead", "Shelved"};
    // Turns what a look reports into one string, so two looks can be compared whole: the reachable
    // buttons with their centres, then for each probe whether it is shown, labels a button and is
    // found, then the number of dialogs.
    const auto describe = [&probes](ScreenLook& look) {
        std::string seen;
        for (const SeenButton& button : look.Buttons()) {
            seen += button.label + " at " + std::to_string(button.centre.x) + "," +
                    std::to_string(button.centre.y) + "; ";
        }
        for (const std::string& text : probes) {
            if (look.ShowsText(text)) {
                seen += "shows " + text + "; ";
            }
            const bool labelled = look.LabelsAny({text});
            if (labelled) {
                seen += "labels " + text + "; ";
            }
            if (const std::optional<SeenButton> found = look.FindByLabel(text)) {
                seen += "finds " + found->label + "; ";
                // The implication holds one way only. A covered or locked button is labelled by
                // its text but not found by it, so the reverse is not expected.
                EXPECT_TRUE(labelled) << "a button found by its label but not labelled so";
            }
        }
        return seen + std::to_string(look.Dialogs().size()) + " dialogs";
    };
    ScreenLook kept(*world);
    // The changes run in this order on the same objects and each starts from the state the last
    // one left. As each must alter the description, a new entry has to make a visible difference
    // at its place in the sequence.
    const Change changes[] = {
        {"a label's text changes",
         [&] {
             play->GetSceneObject().FindChild("Label")->GetComponent<Engine::Text>()->SetText("GO");
         }},
        {"a button locks", [&] { play->SetInteractable(false); }},
        {"it unlocks", [&] { play->SetInteractable(true); }},
        {"the cover is switched off", [&] { cover.SetActive(false); }},
        {"a button's two labels change places", [&] { second.SetAsFirstSibling(); }},
        {"its first label is switched off", [&] { second.SetActive(false); }},
        {"a button moves into a panel switched off",
         [&] { play->GetSceneObject().SetParent(&hidden, false); }},
        {"the panel is switched on", [&] { hidden.SetActive(true); }},
        {"two buttons change places", [&] { twoLabels.GetSceneObject().SetAsFirstSibling(); }},
        {"a button is made",
         [&] {
             made = &AddButton(canvasObject, "Made", {-250.0f, -700.0f});
             // The object is remembered apart from its button because the next change destroys the
             // button component, after which the object could no longer be reached through it. Its
             // text stays on screen in between, so destroying the object is still a visible
             // change.
             madeObject = &made->GetSceneObject();
         }},
        {"its button component is removed", [&] { made->Destroy(); }},
        {"its object is destroyed", [&] { madeObject->Destroy(); }},
        {"the second canvas is enabled", [&] { other.SetEnabled(true); }},
        {"a text shows ahead of a button's label, in another child",
         [&] { Ui::Label(ahead, "Ahead", 40.0f, Engine::TextAnchor::MiddleCenter); }},
        {"the text ahead is switched off", [&] { ahead.SetActive(false); }},
        {"deep in one of two panels a button's label is switched off",
         [&] { left->GetSceneObject().FindChild("Label")->SetActive(false); }},
        {"a panel is destroyed and one like it made where it was",
         [&] {
             // The frame between the two calls lets the old panel go before its like is made. The
             // kept look is not retaken in between: it goes straight from the tree with "Right" to
             // one of the same shape, name and place with "Remade", and must not take the new
             // panel for the old.
             panels.FindChild("Right")->Destroy();
             driver->RunFrames(1);
             addPanel("Right", "Remade", {300.0f, 300.0f});
         }},
        {"a button of the first canvas is switched off",
         [&] { twoLabels.GetSceneObject().SetActive(false); }},
        {"a button is made on the second canvas",
         [&] {
             AddButton(otherObject, "Later", {-250.0f, 800.0f});
         }},
        {"the second canvas moves under the first, ahead of its buttons",
         [&] {
             // The parent is set first, since being first sibling is a place among the children of
             // the new parent. In the other order the canvas would be moved among its old siblings
             // and not ahead of the first canvas's buttons.
             otherObject.SetParent(&canvasObject, false);
             otherObject.SetAsFirstSibling();
         }},
        // No canvas registers or unregisters and no walked subtree changes: what changed is
        // which canvases have one above them.
        {"the switched-off canvas above a canvas is removed",
         [&] { shelf.GetComponent<Engine::Canvas>()->Destroy(); }},
        {"that canvas moves under an object with a switched-off canvas",
         [&] { shelved.SetParent(&rack, false); }},
        {"the scene changes", [&] { world->GetSceneManager().LoadScene("Next"); }},
    };
    ExpectRetakenLooksSeeAsFresh(kept, changes, describe, true);
}

// A retaken look asks for the dialogs again only when the dialog canvas changed within or was
// switched on or off: after each change it sees the dialogs a fresh look sees.
TEST_F(ScreenReaderTest, ARetakenLookSeesTheDialogsAFreshLookSees) {
    Framework::SingletonWorld::Scope managers(*world);
    Engine::SceneObject& canvasObject = world->CreateObject("Dialog canvas");
    canvasObject.AddComponent<Engine::RectTransform>();
    canvasObject.AddComponent<Engine::Canvas>();
    Engine::SceneObject& managerObject = world->CreateObject("Dialogs");
    // The manager sits on an object of its own and only points at the canvas, so switching the
    // canvas off does not switch off the manager with it.
    managerObject.AddComponent<Dialog::DialogManager>().canvas = &canvasObject;
    Engine::SceneObject* dialog = nullptr;
    // Each call puts the newest dialog in the shared pointer, and the later steps act on that one.
    // Their captures are by reference, so "Retry" is what the last steps rename and destroy, not
    // the "Notice" destroyed before it.
    const auto open = [&](const char* title) {
        dialog = &Ui::Child(canvasObject, "Dialog");
        Ui::Rect(*dialog).StretchToParent();
        Engine::SceneObject& text = Ui::Child(*dialog, "Title");
        Ui::Rect(text).StretchToParent();
        dialog->AddComponent<Dialog::UIDialog>().dialogTitle =
            &Ui::Label(text, title, 40.0f, Engine::TextAnchor::UpperCenter);
    };
    driver->RunFrames(1);
    const auto describe = [](ScreenLook& look) {
        std::string seen = std::to_string(look.Dialogs().size()) + " dialogs";
        for (const SeenDialog& shown : look.Dialogs()) {
            seen += "; " + shown.Describe();
        }
        return seen;
    };
    ScreenLook kept(*world);
    const Change changes[] = {
        {"a dialog opens", [&] { open("Notice"); }},
        {"it is switched off", [&] { dialog->SetActive(false); }},
        {"it is switched on", [&] { dialog->SetActive(true); }},
        {"the canvas is switched off", [&] { canvasObject.SetActive(false); }},
        {"the dialog is destroyed while it is off", [&] { dialog->Destroy(); }},
        {"another opens while the canvas is off", [&] { open("Retry"); }},
        {"the canvas is switched on", [&] { canvasObject.SetActive(true); }},
        {"its title changes",
         [&] { dialog->FindChild("Title")->GetComponent<Engine::Text>()->SetText("Again"); }},
        {"it is destroyed", [&] { dialog->Destroy(); }},
    };
    // The changes are not required to alter the description: destroying or opening a dialog while
    // its canvas is off may leave the seen dialogs as they were. The kept look must still agree
    // with the fresh one each time.
    ExpectRetakenLooksSeeAsFresh(kept, changes, describe, false);
    // Agreement alone would also hold if both looks were wrong in the same way, so the end state
    // is checked against a fixed answer too.
    EXPECT_EQ(describe(kept), "0 dialogs");
}

// A retaken look that saw none of what it looks for answers so again without reading the
// texts while nothing changed, and sees each change a fresh look sees: a text or its settings
// changed, a text made or switched off, a button put on a text (also after another question
// read the screen in between).
TEST_F(ScreenReaderTest, ARetakenLookSeesNoneOnlyWhileAFreshLookSeesNone) {
    Engine::SceneObject& canvasObject = *play->GetSceneObject().Parent();
    Engine::Text& playLabel =
        *play->GetSceneObject().FindChild("Label")->GetComponent<Engine::Text>();
    Engine::Text& coveredLabel =
        *covered->GetSceneObject().FindChild("Label")->GetComponent<Engine::Text>();
    Engine::SceneObject& plain = Ui::Child(canvasObject, "Plain");
    Ui::Rect(plain).SetSizeDelta({300.0f, 120.0f});
    Ui::Rect(plain).SetAnchoredPosition({0.0f, 700.0f});
    // "Home" is looked for as a label, and this text belongs to no button, so it does not count
    // yet. It starts to count when a later step puts a button on the same object, with no text
    // changed at all.
    Ui::Label(plain, "Home", 40.0f, Engine::TextAnchor::MiddleCenter);
    Engine::Text& tagged = Ui::Label(Ui::Child(canvasObject, "Tagged"), "<b>Level up</b>", 40.0f,
                                     Engine::TextAnchor::MiddleCenter);
    // With rich text off the tags are part of what is shown, so the text is not "Level up".
    // Turning rich text on makes it match although the string itself stays the same: a setting
    // alone can change the answer.
    tagged.SetRichText(false);
    Engine::SceneObject* made = nullptr;
    driver->RunFrames(1);

    const std::vector<std::string> labels = {"Continue", "Home"};
    const std::vector<std::string> texts = {"Choose a card", "Level up"};
    ScreenLook kept(*world);
    // Without anything to look for the answer is false, so a caller that has not called LookFor
    // cannot take it for a screen without matches.
    EXPECT_FALSE(kept.SeesNone()) << "nothing looked for yet";
    kept.LookFor(labels, texts);
    ASSERT_TRUE(kept.SeesNone());
    struct Step {
        const char* what;
        std::function<void()> change;
        bool none;
        // When set, the look reads the screen after the change and is retaken again before it is
        // asked. Nothing has changed since that reading, but something has since the last "none",
        // so the old answer must not be given again.
        bool readBetween = false;  // another question reads the screen before SeesNone
    };
    const Step steps[] = {
        {"nothing changes", [] {}, true},
        {"a button's label reads a label looked for", [&] { playLabel.SetText("Continue"); },
         false},
        {"it reads as before", [&] { playLabel.SetText("PLAY"); }, true},
        {"nothing changes again", [] {}, true},
        {"a covered button's label reads a text looked for",
         [&] { coveredLabel.SetText("Choose a card"); }, false},
        {"it reads as before", [&] { coveredLabel.SetText("Covered"); }, true},
        {"a text shows its tags no longer", [&] { tagged.SetRichText(true); }, false},
        {"it shows them again", [&] { tagged.SetRichText(false); }, true},
        {"a text looked for is made",
         [&] {
             made = &Ui::Child(canvasObject, "Made");
             Ui::Label(*made, "Level up", 40.0f, Engine::TextAnchor::MiddleCenter);
         },
         false},
        {"it is switched off", [&] { made->SetActive(false); }, true},
        {"a button is put on a text reading a label looked for",
         [&] { plain.AddComponent<Engine::Button>(); }, false},
        {"the button is taken off", [&] { plain.GetComponent<Engine::Button>()->Destroy(); }, true},
        {"nothing changes once more", [] {}, true},
        {"a button is put on it again, the screen read before the question",
         [&] { plain.AddComponent<Engine::Button>(); }, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        driver->RunFrames(1);
        ScreenLook fresh(*world);
        const bool freshNone = !fresh.LabelsAny(labels) && !fresh.ShowsAnyText(texts);
        // Checks the table against the fresh look. Without it a step that did nothing could pass,
        // since both looks would agree on the old answer.
        EXPECT_EQ(freshNone, step.none) << "the step does not do what it says";
        kept.Retake();
        if (step.readBetween) {
            kept.Buttons();
            kept.Retake();
        }
        EXPECT_EQ(kept.SeesNone(), freshNone);
        kept.Retake();
        EXPECT_EQ(kept.SeesNone(), freshNone) << "asked again, nothing changed";
    }
}

// A label looked for among several is found whatever its length beside theirs; labels of a
// length none shows are not.
TEST_F(ScreenReaderTest, LabelsAnyFindsALabelAmongOthersOfEveryLength) {
    ScreenLook look(*world);
    const std::string long64(64, 'x');
    // This is 68 characters long and ends in "PLAY", whose own length is 4. The two lengths leave
    // the same remainder when divided by 64, so a test of lengths folded into 64 slots could not
    // tell them apart, and the answer must still be false.
    const std::string long68 = long64 + "PLAY";
    // The false case around "PLAY" holds near misses: one letter more, one letter less, the same
    // length in other case, and the long string. In the true cases one match is enough, whether it
    // stands first, in the middle or last.
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"PLAY"}, true},
        {{"Continue", "PLAY", "X"}, true},
        {{"X", "Give Up", "Covered"}, true},  // covered, yet it shows that label
        {{"PLAYS", "PLA", "Play", long68}, false},
        {{long64, "Locked"}, true},
        {{}, false},
        {{""}, false},
    };
    for (const auto& [labels, expected] : cases) {
        std::string all;
        // Cuts the labels to 12 characters so that the long ones do not swamp the failure message.
        for (const std::string& label : labels) {
            all += label.substr(0, 12) + "|";
        }
        EXPECT_EQ(look.LabelsAny(labels), expected) << all;
    }
}

// A button's label is the first active text on it or below it, depth first; a button with
// none shows no label, whatever text follows it.
TEST_F(ScreenReaderTest, AButtonsLabelIsItsFirstActiveTextDepthFirst) {
    Engine::SceneObject& canvasObject = *play->GetSceneObject().Parent();
    Engine::Button& nested = AddButton(canvasObject, "Outer", {-250.0f, 500.0f});
    Engine::SceneObject& label = *nested.GetSceneObject().FindChild("Label");
    // With its direct label off, the button has to get its label from two levels down, where
    // "Inner" lies in a child of another child.
    label.SetActive(false);
    Engine::SceneObject& deep = Ui::Child(Ui::Child(nested.GetSceneObject(), "Box"), "Deep");
    Ui::Label(deep, "Inner", 30.0f, Engine::TextAnchor::MiddleCenter);

    Engine::SceneObject& bare = Ui::Child(canvasObject, "Bare");
    Ui::Rect(bare).SetSizeDelta({300.0f, 120.0f});
    Ui::Rect(bare).SetAnchoredPosition({250.0f, 500.0f});
    Ui::Plate(bare, Engine::Color::FromBytes(40, 120, 200));
    Engine::Button& unlabelled = bare.AddComponent<Engine::Button>();
    // This text follows the unlabelled button in the canvas but is its sibling, not its child. A
    // search that ran on past the button's own subtree would wrongly label it "Next".
    Engine::SceneObject& after = Ui::Child(canvasObject, "After");
    Ui::Rect(after).SetAnchoredPosition({0.0f, 800.0f});
    Ui::Label(after, "Next", 30.0f, Engine::TextAnchor::MiddleCenter);
    driver->RunFrames(1);

    ScreenLook look(*world);
    std::vector<std::string> labels;
    for (const SeenButton& seen : look.Buttons()) {
        if (seen.button == &nested) {
            EXPECT_EQ(seen.label, "Inner");
        }
        if (seen.button == &unlabelled) {
            EXPECT_EQ(seen.label, "");
        }
        labels.push_back(seen.label);
    }
    // The checks inside the loop run only for buttons that are listed. This comparison makes sure
    // both were, and that the covered and locked ones were not.
    EXPECT_EQ(labels, (std::vector<std::string>{"PLAY", "Inner", ""}));
    EXPECT_FALSE(look.ShowsText("Outer"));  // its own label is hidden
    EXPECT_TRUE(look.ShowsText("Next"));
}

TEST_F(ScreenReaderTest, ATapQueuedInSdlClicksTheButtonUnderItAndNothingBehindACover) {
    const std::optional<SeenButton> target = ScreenLook(*world).FindByLabel("PLAY");
    ASSERT_TRUE(target.has_value());
    pointer->Tap(target->centre);
    // One frame has to take in the whole tap, press and release, for the click to be there on the
    // next line.
    driver->RunFrames(1);
    EXPECT_EQ(clicked, "PLAY");

    // The covered button's centre mirrors the seen one's across the screen's middle.
    const float middle = static_cast<float>(display->Backend().OutputSize().x) / 2.0f;
    // Reflects x about the middle: in an output 1080 wide, a centre at 290 gives 2 * 540 - 290 =
    // 790. Both buttons sit at the same height, so y is kept. The cover takes this tap, and the
    // string of clicks stays as it was.
    pointer->Tap({2.0f * middle - target->centre.x, target->centre.y});
    driver->RunFrames(1);
    EXPECT_EQ(clicked, "PLAY");
}

TEST_F(ScreenReaderTest, ADragArrivesAtTheScreenPointsItWasGiven) {
    const Engine::Input& input = display->GetInput();
    const glm::vec2 start(200.0f, 300.0f);
    pointer->Press(start);
    driver->RunFrames(1);
    EXPECT_TRUE(input.GetPointerHeld());
    // A pixel of tolerance is needed because SDL's mouse events carry whole window coordinates, so
    // a screen point is rounded on its way through the queue.
    EXPECT_NEAR(input.PointerPosition().x, start.x, 1.0f);
    EXPECT_NEAR(input.PointerPosition().y, start.y, 1.0f);

    pointer->MoveTo(start + glm::vec2(120.0f, 0.0f));
    // Each pointer action gets a frame of its own. Were press and move taken in together, the
    // delta would not stand for the move of 120 alone.
    driver->RunFrames(1);
    EXPECT_TRUE(input.IsDragging());
    EXPECT_NEAR(input.PointerPosition().x, start.x + 120.0f, 1.0f);
    EXPECT_NEAR(input.PointerDelta().x, 120.0f, 1.0f);

    pointer->Release();
    driver->RunFrames(1);
    EXPECT_FALSE(input.GetPointerHeld());
    EXPECT_TRUE(clicked.empty());  // a drag on the background presses nothing
}

// Each event lands where the window's size when it is queued puts its point, a resize between
// two of them included (the drag's step then measured at the new size).
TEST_F(ScreenReaderTest, APointersEventsLandWhereTheWindowsSizeThenPutsThem) {
    SDL_Window* window = display->Backend().Window();
    ASSERT_NE(window, nullptr);
    const glm::ivec2 output = display->Backend().OutputSize();
    glm::ivec2 size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    // The expected mapping, worked out apart from the pointer: scale to the window, and flip y, as
    // screen points count up from the bottom and window points down from the top. For an output of
    // 1080 by 1920 and a window of 540 by 960, (301, 455) gives 150.5 and 732.5, rounded to (151,
    // 733).
    const auto inWindow = [&output](glm::vec2 point, glm::ivec2 windowSize) {
        return glm::ivec2(
            static_cast<int>(std::lround(point.x * (static_cast<float>(windowSize.x) / output.x))),
            static_cast<int>(std::lround((static_cast<float>(output.y) - point.y) *
                                         (static_cast<float>(windowSize.y) / output.y))));
    };
    // Empties the queue so that the count below covers this test's events alone. No frame is run
    // until they are taken out, as a frame would consume them.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const glm::vec2 start(301.0f, 455.0f);
    const glm::vec2 next(433.0f, 455.0f);
    const glm::vec2 last(517.0f, 455.0f);
    pointer->Press(start);
    pointer->MoveTo(next);
    // The new size is not an exact multiple of the old, and both scales change. The assertion
    // after the resize matters, since the expected positions below are worked out from this size.
    const glm::ivec2 resized = size * 2 + glm::ivec2(7, 3);
    SDL_SetWindowSize(window, resized.x, resized.y);
    glm::ivec2 now;
    SDL_GetWindowSize(window, &now.x, &now.y);
    ASSERT_EQ(now, resized);
    pointer->MoveTo(last);
    pointer->Release();
    // There is room for eight events where five are expected, so surplus ones show up in the count
    // instead of being cut off. The type range takes motion, button down and button up, and leaves
    // out the window events a resize may queue.
    std::vector<SDL_Event> events(8);
    events.resize(
        static_cast<std::size_t>(SDL_PeepEvents(events.data(), static_cast<int>(events.size()),
                                                SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP)));
    // The size is put back before the first assertion on the events, which would leave the test
    // early if it failed.
    SDL_SetWindowSize(window, size.x, size.y);
    // Press queues two events, a motion to the point and then the button going down there; the two
    // moves and the release add one each.
    ASSERT_EQ(events.size(), 5u);
    const auto expectAt = [](const SDL_Event& event, glm::ivec2 at) {
        if (event.type == SDL_MOUSEMOTION) {
            EXPECT_EQ(glm::ivec2(event.motion.x, event.motion.y), at);
        } else {
            EXPECT_EQ(glm::ivec2(event.button.x, event.button.y), at);
        }
    };
    expectAt(events[0], inWindow(start, size));
    expectAt(events[1], inWindow(start, size));
    EXPECT_EQ(events[1].type, SDL_MOUSEBUTTONDOWN);
    expectAt(events[2], inWindow(next, size));
    EXPECT_EQ(events[2].motion.xrel, inWindow(next, size).x - inWindow(start, size).x);
    expectAt(events[3], inWindow(last, resized));
    // Both ends of the step are measured at the new size. With an output 1080 wide and a window
    // going from 540 to 1087, next lies at 436 and last at 520, a step of 84. Subtracting the
    // position queued before the resize, 217, would give 303, a jump the pointer never made.
    EXPECT_EQ(events[3].motion.xrel, inWindow(last, resized).x - inWindow(next, resized).x);
    EXPECT_EQ(events[4].type, SDL_MOUSEBUTTONUP);
    expectAt(events[4], inWindow(last, resized));
}

}  // namespace
}  // namespace Quarn::Autoplay
