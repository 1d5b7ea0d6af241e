// The UI's layout passes over the canvases nothing changed for; whatever changes between
// frames, it leaves every rect and canvas as a layout that visits every canvas does, frame by
// frame, and once settled as a layout of everything from scratch does.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace Engine {
namespace {

// A layout controller that, once armed, moves an object to the scene's root the next time
// its rect is laid out: a rebuild that moves canvases about in the middle of a layout.
class CanvasMover : public Component, public LayoutController {
public:
    // The object to move, or null while nothing is armed. It is a plain pointer with no ownership,
    // so the object has to live until the rebuild that uses it.
    SceneObject* armedFor = nullptr;

    // Clears armedFor before it moves the object, so one arming gives one move: later rebuilds, or
    // one set off by the move itself, find null and do nothing.
    void SetLayoutHorizontal() override {
        if (SceneObject* moving = std::exchange(armedFor, nullptr)) {
            moving->SetParent(nullptr, false);
        }
    }
    void SetLayoutVertical() override {}
};

// Makes a child object with a rect and hands the rect back, so callers can go on to set anchors or
// reach the object to add components. Position and size are set while the anchors still have their
// defaults; callers that need other anchors set them afterwards.
RectTransform& AddRect(Scene& scene, const std::string& name, SceneObject* parent,
                       glm::vec2 position, glm::vec2 size) {
    auto& rect = scene.CreateObject(name, parent).AddComponent<RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// A HUD with a column of rows under a layout group (one a label sized by its text) and a
// nested canvas in a panel; a dialog scaled from another resolution; a world-space label under
// a plain object; a loose root canvas to be moved about.
void BuildMenu(Scene& scene) {
    // The test finds objects by the names given in this function, with paths such as
    // "Hud/Column/Row1", so renaming or moving one here means changing those paths too.
    SceneObject& hud = scene.CreateObject("Hud");
    hud.AddComponent<Canvas>();
    RectTransform& column = AddRect(scene, "Column", &hud, {0, 300}, {500, 600});
    auto& group = column.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    group.childControlHeight = false;
    group.spacing = 10;
    // The test treats these rows differently later: Row0 is destroyed, Row1 is resized and
    // switched off and on, and Row2 is moved to the front. Their order here is their order in the
    // group.
    for (const char* row : {"Row0", "Row1", "Row2"}) {
        AddRect(scene, row, &column.GetSceneObject(), {0, 0}, {400, 100});
    }
    RectTransform& list = AddRect(scene, "List", &hud, {-300, 300}, {300, 400});
    list.GetSceneObject().AddComponent<VerticalLayoutGroup>().childForceExpandHeight = false;
    AddRect(scene, "Caption", &list.GetSceneObject(), {0, 0}, {0, 0})
        .GetSceneObject()
        .AddComponent<Text>()
        .SetText("a caption");
    // An empty rect after the caption in the same group, so a change in the caption's height can
    // also show in where this one is placed. The test later resizes it to mark a layout inside the
    // HUD.
    AddRect(scene, "Under", &list.GetSceneObject(), {0, 0}, {0, 0});
    RectTransform& label = AddRect(scene, "Label", &hud, {300, -100}, {10, 10});
    label.GetSceneObject().AddComponent<Text>().SetText("a label");
    // The label's 10 by 10 size is just a start: with both fits set to the preferred size, the
    // text decides it, and so a change of font size or words has to reach the rect.
    auto& fitter = label.GetSceneObject().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Does nothing until the test arms it near the end of its list of changes.
    AddRect(scene, "Mover", &hud, {0, 0}, {10, 10}).GetSceneObject().AddComponent<CanvasMover>();
    RectTransform& panel = AddRect(scene, "Panel", &hud, {0, -400}, {800, 400});
    SceneObject& inner = scene.CreateObject("Inner", &panel.GetSceneObject());
    Canvas& nested = inner.AddComponent<Canvas>();
    nested.overrideSorting = true;
    nested.sortingOrder = 3;
    // The rect was not added here: adding the Canvas has to bring a RectTransform along, and this
    // line relies on it.
    inner.GetComponent<RectTransform>()->StretchToParent();
    // The anchors meet in x and span the whole of y, so the badge's height depends on the height
    // of the canvas around it and goes wrong if that canvas is fitted wrongly.
    AddRect(scene, "Badge", &inner, {50, 0}, {100, 50}).SetAnchors({0, 0}, {0, 1});

    SceneObject& dialog = scene.CreateObject("Dialog");
    Canvas& dialogCanvas = dialog.AddComponent<Canvas>();
    // This reference has the shape of the first screen: 1080 / 720 and 1920 / 1280 are both 1.5.
    // Width and height ask for the same scale there, so the match makes no difference until a
    // screen or reference of another shape comes.
    dialogCanvas.referenceResolution = {720, 1280};
    dialogCanvas.matchWidthOrHeight = 1.0f;
    RectTransform& box = AddRect(scene, "Box", &dialog, {0, 0}, {0, 0});
    // The size given is zero, so the box takes its size from the anchors alone: 0.8 of the
    // dialog's width and 0.4 of its height.
    box.SetAnchors({0.1f, 0.2f}, {0.9f, 0.6f});

    // Shelf has neither a rect nor a canvas at first, so Tag is a root canvas although it has a
    // parent. The test later adds a canvas to Shelf, which makes Tag a nested one, and destroys it
    // again.
    SceneObject& shelf = scene.CreateObject("Shelf");
    SceneObject& tag = scene.CreateObject("Tag", &shelf);
    tag.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    tag.GetComponent<RectTransform>()->SetSizeDelta({200, 40});
    AddRect(scene, "Text", &tag, {0, 0}, {180, 30});

    // Frame has a rect but no canvas, so Boxed counts as a root while its rect still sits inside
    // another rect.
    SceneObject& frame = scene.CreateObject("Frame");
    frame.AddComponent<RectTransform>().SetSizeDelta({300, 300});
    scene.CreateObject("Boxed", &frame).AddComponent<Canvas>();

    // A root canvas whose rect a layout group of a plain rect places whenever that group is
    // rebuilt by hand (the layout rebuilds only canvases' rects).
    SceneObject& holder = scene.CreateObject("Holder");
    holder.AddComponent<RectTransform>().SetSizeDelta({400, 400});
    holder.AddComponent<VerticalLayoutGroup>();
    scene.CreateObject("Held", &holder).AddComponent<Canvas>();

    SceneObject& loose = scene.CreateObject("Loose");
    loose.AddComponent<Canvas>().scaleWithScreenSize = false;
    // Both anchors are at the far corner, so the piece moves whenever the size of its canvas
    // changes.
    AddRect(scene, "Corner", &loose, {0, 0}, {64, 64}).SetAnchors({1, 1}, {1, 1});
}

// Another scene's UI: one canvas with a stretched panel.
void BuildOther(Scene& scene) {
    SceneObject& root = scene.CreateObject("Other");
    root.AddComponent<Canvas>().matchWidthOrHeight = 0.0f;
    AddRect(scene, "Sheet", &root, {0, 0}, {0, 0}).StretchToParent();
}

// How a world's UI is laid out after each frame.
enum class LayoutWay {
    Games,        // the render step's layout each frame, the input step's when asked
    RenderStep,   // the render step's layout alone: one pass a frame, none to mend another's
    EveryCanvas,  // each canvas asked where it sits, fitted, its marked layouts rebuilt
    FromScratch,  // each canvas fitted and every layout rebuilt, marked or not
};

// One world with its UI, laid out one way.
class UiWorld {
public:
    // Sets the screen size and adds the layout step before the scene is loaded, so the first frame
    // stepped already has both. The four ways differ just in the steps added here; the scenes and
    // the screen are the same.
    explicit UiWorld(LayoutWay way)
        : sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world_, input_, fonts_, sprites_) {
        ui_.SetScreenSize({1080, 1920});
        if (way == LayoutWay::Games || way == LayoutWay::RenderStep) {
            if (way == LayoutWay::Games) {
                // Left out for the RenderStep way, so that world gets one UpdateLayout a frame and
                // a mistake in it cannot be put right by a second pass before the snapshot.
                ui_.Install();
            }
            world_.AddRenderStep([this](float) { ui_.UpdateLayout(); });
        } else {
            // These two ways do not call UpdateLayout in their step. They use the UI system for
            // its list of canvases and its screen size, and LayOut does the work.
            world_.AddRenderStep([this, way](float) { LayOut(way == LayoutWay::FromScratch); });
        }
        world_.GetSceneManager().RegisterScene("menu", BuildMenu);
        world_.GetSceneManager().RegisterScene("other", BuildOther);
        world_.GetSceneManager().LoadScene("menu");
    }

    World& GetWorld() { return world_; }
    UiSystem& Ui() { return ui_; }

    /// The object at a path of names from a root object of the active scene.
    SceneObject& Find(const std::string& path) {
        // Splits at the first slash: "Hud/Panel/Inner" looks for a root named "Hud" and passes
        // "Panel/Inner" to FindChild. Without a slash the whole path is the root's name.
        const size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (SceneObject* root : world_.GetSceneManager().ActiveScene().RootObjects()) {
            if (root->Name() != rootName) {
                continue;
            }
            if (slash == std::string::npos) {
                return *root;
            }
            // When a root of the right name lacks the rest of the path, the loop goes on, since
            // another root may have the same name.
            if (SceneObject* found = root->FindChild(path.substr(slash + 1))) {
                return *found;
            }
        }
        // The result is a reference, so a failed search still needs an object to return. The
        // failure is recorded and a new object stands in.
        ADD_FAILURE() << "no object at " << path;
        return world_.CreateObject("missing");
    }
    // The object must have a canvas: the pointer is dereferenced unchecked. RectAt asks the same
    // of the rect.
    Canvas& CanvasAt(const std::string& path) { return *Find(path).GetComponent<Canvas>(); }
    RectTransform& RectAt(const std::string& path) {
        return *Find(path).GetComponent<RectTransform>();
    }

    /// The rects whose outermost canvas, and the canvases whose canvas above, differ from what
    /// a walk up their objects finds.
    std::vector<std::string> KeptAnswersOffTheWalk() {
        // Looks through the loaded scenes, not just the active one that Find searches. An empty
        // result means that the kept answers agree with the walk.
        std::vector<std::string> off;
        for (Scene* scene : world_.GetSceneManager().LoadedScenes()) {
            for (SceneObject* root : scene->RootObjects()) {
                CheckKeptAnswers(*root, off);
            }
        }
        return off;
    }

    /// Every rect's placement and every canvas's fit, one line each, exactly.
    std::vector<std::string> Snapshot() {
        std::vector<std::string> lines;
        for (Scene* scene : world_.GetSceneManager().LoadedScenes()) {
            for (SceneObject* root : scene->RootObjects()) {
                Describe(*root, "", lines);
            }
        }
        return lines;
    }

private:
    template <class T>
    static void SetIfDiffers(CanvasSetting<T>& setting, const T& value) {
        // Compares bytes rather than values, so 0.0 and -0.0 count as different and a NaN equals
        // itself. This suits the types used here, an enum, a float and a vector of floats; a type
        // with padding bytes could seem to differ when its values are equal.
        if (std::memcmp(&setting.Get(), &value, sizeof(T)) != 0) {
            setting = value;
        }
    }

    // Starts at the parent, so a canvas is never its own answer, and keeps the last canvas met,
    // which is the highest. Disabled canvases count too. Null means that the canvas is a root.
    static Canvas* TopCanvasByWalk(const Canvas& canvas) {
        Canvas* top = nullptr;
        for (SceneObject* o = canvas.GetSceneObject().Parent(); o != nullptr; o = o->Parent()) {
            if (Canvas* c = o->GetComponent<Canvas>()) {
                top = c;
            }
        }
        return top;
    }

    // The plain layout the others are measured against. The first loop fits the root canvases and
    // rebuilds their layouts; the second gives the nested ones their root's settings. The nesting
    // is walked afresh in both, without the answers the canvases keep.
    void LayOut(bool everyLayout) {
        // A list of its own, so a rebuild that moves canvases about cannot disturb the loops.
        const std::vector<Canvas*> canvases = ui_.Canvases();
        const glm::ivec2 screen = ui_.ScreenSize();
        for (Canvas* canvas : canvases) {
            // Asked when the canvas's turn comes, not beforehand: one that an earlier root's
            // rebuild has moved out to the scene's root is treated as a root if it stands later in
            // the list.
            if (!canvas->IsActiveAndEnabled() || TopCanvasByWalk(*canvas) != nullptr) {
                continue;
            }
            // Fitted before the rebuild, because the layouts below work from the size the fit
            // gives the canvas's rect.
            canvas->FitToScreen(screen, true);
            // A canvas can be without a rect: the test destroys the one on Loose and runs frames
            // before it adds another.
            if (auto* rect = canvas->GetSceneObject().GetComponent<RectTransform>()) {
                if (everyLayout) {
                    LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
                } else {
                    rect->RebuildDirtyLayouts();
                }
            }
        }
        // Needs the first loop to be over, as that may have changed who is nested in whom. An
        // inactive canvas gets a null root here and is skipped like a root canvas.
        for (Canvas* canvas : canvases) {
            Canvas* root = canvas->IsActiveAndEnabled() ? TopCanvasByWalk(*canvas) : nullptr;
            if (root == nullptr ||
                canvas->GetSceneObject().GetComponent<RectTransform>() == nullptr) {
                continue;
            }
            // Written only when they differ: each write is counted for every world of the
            // process, and a count moved by these worlds would send the game's world through
            // a full pass on every frame, so that its passing over would go untested.
            SetIfDiffers(canvas->renderMode, root->renderMode.Get());
            SetIfDiffers(canvas->worldUnitsPerUnit, root->worldUnitsPerUnit.Get());
            // The fit stands between the copies: it runs with the root's render mode and world
            // units in place, but with the canvas's own reference resolution, which is replaced
            // afterwards. The snapshots hold the other worlds to the results of this order.
            canvas->FitToScreen(screen, false);
            SetIfDiffers(canvas->referenceResolution, root->referenceResolution.Get());
        }
    }

    // Walks from the object itself for the rect's answer but from its parent for the canvas's. For
    // Hud the outermost canvas of its rect is Hud's own, while its canvas above is null.
    static void CheckKeptAnswers(const SceneObject& object, std::vector<std::string>& off) {
        Canvas* outermost = nullptr;
        for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
            if (Canvas* c = o->GetComponent<Canvas>()) {
                outermost = c;
            }
        }
        if (const auto* rect = object.GetComponent<RectTransform>();
            rect != nullptr && rect->GetRootCanvas() != outermost) {
            off.push_back(object.Name() + "'s root canvas");
        }
        if (const auto* canvas = object.GetComponent<Canvas>();
            canvas != nullptr && canvas->TopCanvasAbove() != TopCanvasByWalk(*canvas)) {
            off.push_back(object.Name() + "'s canvas above");
        }
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            CheckKeptAnswers(*object.GetChild(i), off);
        }
    }

    static void Describe(const SceneObject& object, const std::string& parentPath,
                         std::vector<std::string>& lines) {
        // Full paths make a difference easy to place, and they show a moved object even when its
        // numbers stay the same.
        const std::string path = parentPath + "/" + object.Name();
        std::ostringstream line;
        // Hexadecimal floats print without rounding, so two lines match only when the values do.
        // Decimal output at the default precision would hide small differences.
        line << std::hexfloat << path;
        if (const auto* rect = object.GetComponent<RectTransform>()) {
            const auto v = [&line](glm::vec2 p) { line << " (" << p.x << "," << p.y << ")"; };
            line << " rect";
            v(rect->AnchorMin());
            v(rect->AnchorMax());
            v(rect->Pivot());
            v(rect->AnchoredPosition());
            v(rect->SizeDelta());
        }
        if (const auto* canvas = object.GetComponent<Canvas>()) {
            const glm::vec2 reference = canvas->referenceResolution;
            line << " canvas " << static_cast<int>(canvas->renderMode.Get()) << " "
                 << canvas->ScaleFactor() << " " << canvas->ScreenSize().x << "x"
                 << canvas->ScreenSize().y << " " << canvas->worldUnitsPerUnit << " " << reference.x
                 << "," << reference.y;
        }
        // Added before the children's lines, so parents come first and siblings follow in their
        // order; a changed sibling order therefore shows in the snapshot too.
        lines.push_back(line.str());
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            Describe(*object.GetChild(i), path, lines);
        }
    }

    // The order matters: ui_ is built from the four members above it, so it must be declared after
    // them. It is then also destroyed before them.
    World world_;
    Input input_;
    FontLibrary fonts_;
    SpriteLibrary sprites_;
    UiSystem ui_;
};

// Runs four worlds side by side through one list of changes and compares their snapshots after the
// frames that follow each change.
TEST(LayoutPassOverTest, EachKindOfChangeIsLaidOutAsALayoutFromScratchLaysItOut) {
    // The function is called once for each world, so it must find its objects through the world it
    // is given and not hold on to those of another.
    struct Change {
        const char* what;
        std::function<void(UiWorld&)> make;
    };
    // The changes build on each other, and nothing is reset between them. Paths follow the earlier
    // moves: Inner is found under "Dialog/Box" once it has been moved there. Adding, removing or
    // reordering an entry can break later ones.
    const std::vector<Change> changes = {
        {"nothing", [](UiWorld&) {}},
        {"the screen resized",
         [](UiWorld& w) {
             w.Ui().SetScreenSize({720, 1280});
         }},
        {"the screen resized back",
         [](UiWorld& w) {
             w.Ui().SetScreenSize({1080, 1920});
         }},
        {"a root canvas disabled", [](UiWorld& w) { w.CanvasAt("Dialog").SetEnabled(false); }},
        {"the screen resized while it is off",
         [](UiWorld& w) {
             // The dialog is off while this happens, so it has to catch up with the new size when
             // it is enabled again, although the screen does not change in that frame.
             w.Ui().SetScreenSize({900, 1600});
         }},
        {"the root canvas enabled again",
         [](UiWorld& w) { w.CanvasAt("Dialog").SetEnabled(true); }},
        {"a root canvas's object switched off",
         [](UiWorld& w) { w.Find("Dialog").SetActive(false); }},
        {"and on", [](UiWorld& w) { w.Find("Dialog").SetActive(true); }},
        {"a nested canvas moved under another root",
         [](UiWorld& w) { w.Find("Hud/Panel/Inner").SetParent(&w.Find("Dialog/Box"), false); }},
        {"a root canvas moved under another canvas",
         [](UiWorld& w) { w.Find("Loose").SetParent(&w.Find("Hud/Panel"), false); }},
        {"the screen resized while it is nested",
         [](UiWorld& w) {
             w.Ui().SetScreenSize({1000, 1800});
         }},
        {"and out again", [](UiWorld& w) { w.Find("Hud/Panel/Loose").SetParent(nullptr, false); }},
        {"a reference resolution changed",
         [](UiWorld& w) {
             // On the 1000 by 1800 screen set above, this reference gives ratios of 1.0 in width
             // and 1.8 in height. The old one gave about 1.39 and 1.41, so the change of match
             // that comes next has far more effect now.
             w.CanvasAt("Dialog").referenceResolution = {1000, 1000};
         }},
        {"a match changed", [](UiWorld& w) { w.CanvasAt("Dialog").matchWidthOrHeight = 0.25f; }},
        {"scaling switched off", [](UiWorld& w) { w.CanvasAt("Hud").scaleWithScreenSize = false; }},
        {"scaling switched on", [](UiWorld& w) { w.CanvasAt("Hud").scaleWithScreenSize = true; }},
        {"a root with a nested canvas turned to world space",
         [](UiWorld& w) { w.CanvasAt("Dialog").renderMode = CanvasRenderMode::WorldSpace; }},
        {"its world units changed",
         [](UiWorld& w) { w.CanvasAt("Dialog").worldUnitsPerUnit = 0.02f; }},
        {"and back to the screen",
         [](UiWorld& w) {
             w.CanvasAt("Dialog").renderMode = CanvasRenderMode::ScreenSpaceOverlay;
         }},
        {"a nested canvas's settings set by hand",
         [](UiWorld& w) {
             Canvas& inner = w.CanvasAt("Dialog/Box/Inner");
             // Values unlike the root's, so that it shows whether the layout puts them back.
             // Dialog's reference is 1000 by 1000 by now, and that is what LayOut writes over this
             // one.
             inner.referenceResolution = {1, 1};
             inner.renderMode = CanvasRenderMode::WorldSpace;
             inner.worldUnitsPerUnit = 5.0f;
         }},
        {"a root canvas's rect resized by hand",
         [](UiWorld& w) {
             // The screen and the canvas's settings stay as they were; just the rect changes. A
             // layout that looked for changes in those alone would pass over this canvas.
             w.RectAt("Hud").SetSizeDelta({10, 10});
         }},
        {"a root canvas's rect inside a plain rect resized by hand",
         [](UiWorld& w) {
             // Size, pivot and position are changed in separate entries, with frames in between,
             // so that a missed one cannot be hidden by another that sets off the layout.
             w.RectAt("Frame/Boxed").SetSizeDelta({10, 10});
         }},
        {"a root canvas's rect inside a plain rect given another pivot",
         [](UiWorld& w) {
             w.RectAt("Frame/Boxed").SetPivot({0, 0});
         }},
        {"a root canvas's rect inside a plain rect moved by hand",
         [](UiWorld& w) {
             w.RectAt("Frame/Boxed").SetAnchoredPosition({7, 7});
         }},
        {"a world-space root turned to the screen",
         [](UiWorld& w) {
             w.CanvasAt("Shelf/Tag").renderMode = CanvasRenderMode::ScreenSpaceOverlay;
         }},
        {"and back to the world",
         [](UiWorld& w) { w.CanvasAt("Shelf/Tag").renderMode = CanvasRenderMode::WorldSpace; }},
        {"a root canvas's rect moved by hand",
         [](UiWorld& w) {
             w.RectAt("Loose").SetAnchoredPosition({5, 5});
         }},
        {"a rect's anchors",
         [](UiWorld& w) {
             w.RectAt("Dialog/Box").SetAnchors({0, 0}, {1, 1});
         }},
        {"a rect's size",
         [](UiWorld& w) {
             w.RectAt("Hud/Column/Row1").SetSizeDelta({300, 180});
         }},
        {"a rect's pivot",
         [](UiWorld& w) {
             w.RectAt("Dialog/Box").SetPivot({0, 1});
         }},
        {"a layout group child added",
         [](UiWorld& w) {
             auto& rect = w.GetWorld()
                              .CreateObject("Row3", &w.Find("Hud/Column"))
                              .AddComponent<RectTransform>();
             rect.SetSizeDelta({400, 70});
         }},
        {"a layout group child removed", [](UiWorld& w) { w.Find("Hud/Column/Row0").Destroy(); }},
        {"a layout group child switched off",
         [](UiWorld& w) { w.Find("Hud/Column/Row1").SetActive(false); }},
        {"and on", [](UiWorld& w) { w.Find("Hud/Column/Row1").SetActive(true); }},
        {"a layout group child moved first",
         [](UiWorld& w) { w.RectAt("Hud/Column/Row2").SetAsFirstSibling(); }},
        {"a text's size in a group",
         [](UiWorld& w) { w.Find("Hud/List/Caption").GetComponent<Text>()->SetFontSize(48); }},
        {"a fitted text's size",
         [](UiWorld& w) { w.Find("Hud/Label").GetComponent<Text>()->SetFontSize(40); }},
        {"a fitted text's words",
         [](UiWorld& w) { w.Find("Hud/Label").GetComponent<Text>()->SetText("a longer label"); }},
        {"a canvas made above a canvas",
         [](UiWorld& w) { w.Find("Shelf").AddComponent<Canvas>(); }},
        {"the canvas above destroyed",
         [](UiWorld& w) { w.Find("Shelf").GetComponent<Canvas>()->Destroy(); }},
        {"a canvas made with a rect in it",
         [](UiWorld& w) {
             // A root object of the active scene, so the entries after this can find it as "Made".
             // It stays until the scene changes.
             SceneObject& made = w.GetWorld().CreateObject("Made");
             made.AddComponent<Canvas>().referenceResolution = {540, 960};
             w.GetWorld()
                 .CreateObject("Piece", &made)
                 .AddComponent<RectTransform>()
                 .StretchToParent();
         }},
        {"a canvas's rect given a parent rect",
         [](UiWorld& w) { w.RectAt("Made").SetParent(&w.RectAt("Hud/Column")); }},
        {"a root canvas fitted by hand to another screen",
         [](UiWorld& w) {
             // The UI's own screen size is unchanged, so the next layout has to notice that the
             // canvas was last fitted to something else.
             w.CanvasAt("Hud").FitToScreen({500, 500});
         }},
        {"a nested canvas fitted by hand to another screen",
         [](UiWorld& w) {
             // The change of parent rect two entries up has put Made under the column, so it is a
             // nested canvas here.
             w.CanvasAt("Hud/Column/Made").FitToScreen({500, 500});
         }},
        {"a root canvas's rect placed by a plain rect's group rebuilt by hand",
         [](UiWorld& w) { LayoutRebuilder::ForceRebuildLayoutImmediate(w.RectAt("Holder")); }},
        {"and again after the group's spacing changed",
         [](UiWorld& w) {
             w.Find("Holder").GetComponent<VerticalLayoutGroup>()->spacing = 30;
             LayoutRebuilder::ForceRebuildLayoutImmediate(w.RectAt("Holder"));
         }},
        {"a root canvas's rect destroyed, and another rect marked the frame after",
         [](UiWorld& w) {
             w.RectAt("Loose").Destroy();
             // Runs one frame of this world alone, so that the rect is gone before the other one
             // is marked. As each world does this in its turn, they stay level in the number of
             // frames.
             w.GetWorld().Step(1.0f / 60.0f);
             w.RectAt("Hud/Column/Row1").SetSizeDelta({300, 150});
         }},
        {"a new rect given to that canvas",
         [](UiWorld& w) {
             w.Find("Loose").AddComponent<RectTransform>().SetSizeDelta({5, 5});
         }},
        {"a canvas switched off while another's settings change",
         [](UiWorld& w) {
             w.CanvasAt("Loose").SetEnabled(false);
             w.CanvasAt("Dialog").matchWidthOrHeight = 0.75f;
         }},
        {"a canvas switched off and on again in one frame while a root is marked",
         [](UiWorld& w) {
             // The canvas ends the frame enabled, as it began, so comparing its state from frame
             // to frame shows nothing. The rect marked in the HUD gives the same frame some layout
             // work of its own.
             w.CanvasAt("Dialog").SetEnabled(false);
             w.CanvasAt("Dialog").SetEnabled(true);
             w.RectAt("Hud/List/Under").SetSizeDelta({20, 20});
         }},
        {"two canvases gone and one back in one frame",
         [](UiWorld& w) {
             w.Find("Hud/Panel").SetActive(false);
             w.Find("Shelf").SetActive(false);
             w.CanvasAt("Loose").SetEnabled(true);
         }},
        {"and the two back",
         [](UiWorld& w) {
             w.Find("Shelf").SetActive(true);
             w.Find("Hud/Panel").SetActive(true);
         }},
        {"a root's rebuild moving a nested canvas out to be a root of its own",
         [](UiWorld& w) {
             // Armed first, then the mover's rect is resized from 10 to 12 so that the HUD's next
             // rebuild reaches it. That rebuild takes Inner out of the dialog while the layout is
             // still running.
             w.Find("Hud/Mover").GetComponent<CanvasMover>()->armedFor =
                 &w.Find("Dialog/Box/Inner");
             w.RectAt("Hud/Mover").SetSizeDelta({12, 12});  // rebuilt with its controller
         }},
        {"a scene change", [](UiWorld& w) { w.GetWorld().GetSceneManager().LoadScene("other"); }},
        {"the screen resized there",
         [](UiWorld& w) {
             // This size stays when the menu is loaded again, so that scene is then built and laid
             // out on a screen it has not had before.
             w.Ui().SetScreenSize({1080, 2340});
         }},
        {"and back to the first scene",
         [](UiWorld& w) { w.GetWorld().GetSceneManager().LoadScene("menu"); }},
    };
    UiWorld games(LayoutWay::Games);
    UiWorld renderStep(LayoutWay::RenderStep);
    UiWorld everyCanvas(LayoutWay::EveryCanvas);
    UiWorld fromScratch(LayoutWay::FromScratch);
    // The one-pass world steps first: the counts are shared by every world of the process,
    // and what the others do in a frame would send it through a full pass.
    UiWorld* const worlds[] = {&renderStep, &games, &everyCanvas, &fromScratch};
    const auto frame = [&] {
        for (UiWorld* w : worlds) {
            w->GetWorld().Step(1.0f / 60.0f);
        }
    };
    // The number of frames run after each change. The worlds that lay out step by step are
    // compared after both; the one that rebuilds everything is compared after the second, as it
    // may reach the final state in a different frame.
    const int settled = 2;
    // Lets the first layouts settle, so the "nothing" entry starts from a state in which no layout
    // is due.
    for (int i = 0; i < settled; ++i) {
        frame();
    }
    for (const Change& change : changes) {
        // The change is made in all the worlds before the shared frames run, so they compare like
        // with like.
        for (UiWorld* w : worlds) {
            change.make(*w);
        }
        for (int round = 1; round <= settled; ++round) {
            frame();
            // These checks stop the test at the first difference. Since later changes start from
            // the state left here, going on would report the same fault again under other names.
            ASSERT_EQ(games.Snapshot(), everyCanvas.Snapshot())
                << "after " << change.what << ", frame " << round;
            ASSERT_EQ(renderStep.Snapshot(), everyCanvas.Snapshot())
                << "after " << change.what << ", frame " << round << ", one pass a frame";
            // Checked apart from the snapshots, which do not contain these answers: a stale one
            // might not have moved any rect yet.
            ASSERT_EQ(games.KeptAnswersOffTheWalk(), std::vector<std::string>{})
                << "after " << change.what << ", frame " << round;
        }
        ASSERT_EQ(games.Snapshot(), fromScratch.Snapshot()) << "once " << change.what << " settled";
    }
}

}  // namespace
}  // namespace Engine
