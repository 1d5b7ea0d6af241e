// ScreenReader: what a player sees of the UI: the pressable buttons, their labels and places.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class RectTransform;
class SceneObject;
class Text;
class UiSystem;
class World;
}  // namespace Engine

namespace Quarn::Autoplay {

/// A button as it shows on screen: its label (the visible text of its first active text, empty
/// when it has none) and the screen point (pixels, y up) of its centre.
struct SeenButton {
    Engine::Button* button = nullptr;
    std::string label;
    glm::vec2 centre{0.0f};
};

/// The first visible button whose label is the text, or nullopt.
std::optional<SeenButton> FindByLabel(const std::vector<SeenButton>& buttons,
                                      std::string_view label);

/// A dialog as it shows on screen: its title, its text and the labels of its visible buttons.
struct SeenDialog {
    std::string title;
    std::string content;
    std::vector<std::string> buttons;

    /// "title": "content" [buttons "A", "B"], for a console line.
    std::string Describe() const;
};

/// One look at the screen, good for the frame it was taken in (it keeps pointers). One walk of
/// the active root canvases, on the first question that needs it, gathers the buttons that could
/// take a press (active, with a rect) with their labels, and the texts shown. Whether a press at
/// a button's centre reaches it (it is interactable and nothing covers it) is asked only when that
/// button is looked for, once: the UI's hit test is what a look costs, and a screen where nothing
/// wanted shows needs none. Read fresh each frame: the pointers live only for it (Retake starts
/// a new look in the same lists, so a player glancing every few frames allocates nothing).
/// A retaken look walks again only when the walk could find something else: a canvas enabled,
/// disabled or destroyed, a root canvas nested or unnested, or anything under a root canvas
/// made, destroyed, moved to another parent, switched on or off, or moved among its siblings,
/// or a component added or removed there (each root's SubtreeRevision); and under a root that
/// changed, an object's subtree that did not (its own SubtreeRevision) gives its part of the
/// last lists again without a walk. Labels and texts are
/// read from the texts on every look, and whether a button is interactable and uncovered is
/// asked afresh, so a changed text or lock is seen without a walk. The dialogs are looked for
/// again only when the dialog manager's canvas changed within since the last look found none.
class ScreenLook {
public:
    explicit ScreenLook(Engine::World& world);

    /// Forgets the last look, keeping its lists' storage: the next question reads the screen
    /// afresh.
    void Retake();

    /// The buttons that are active, interactable and on top at their centre (nothing covers
    /// them), so a press there reaches them, in canvas order (each candidate tested once).
    const std::vector<SeenButton>& Buttons();
    /// The first button a press reaches whose label is the text; only buttons so labelled
    /// are hit-tested.
    std::optional<SeenButton> FindByLabel(std::string_view label);
    /// Whether any button that could take a press, reached or not, shows one of these labels:
    /// when none does, FindByLabel finds none of them (and no button is hit-tested to know).
    bool LabelsAny(const std::vector<std::string>& labels);
    /// Whether any active text on screen shows exactly one of these (tags removed).
    bool ShowsAnyText(const std::vector<std::string>& texts);
    /// The button labels and the texts SeesNone looks for (its kept answer forgotten).
    void LookFor(std::vector<std::string> labels, std::vector<std::string> texts);
    /// Whether no button shows a label looked for and no text a text looked for: neither
    /// LabelsAny nor ShowsAnyText of them holds. Once it has held, it is answered again without
    /// reading a text while a look would find the same buttons and texts and no text has
    /// changed since (a changed text asks for a layout, which the rects' LayoutMarks count).
    /// False while nothing is looked for, so that a look never told what to look for falls back
    /// on the questions themselves.
    bool SeesNone();
    bool ShowsText(std::string_view text);
    /// The dialogs open on screen (the game's modal dialogs, under the dialog manager's
    /// canvas), in the order they opened; empty without a dialog manager.
    const std::vector<SeenDialog>& Dialogs();

private:
    enum class Reach { Untested, Reached, Covered, Locked };
    struct Candidate {
        Engine::Button* button = nullptr;
        const Engine::RectTransform* rect = nullptr;
        const Engine::Text* labelText = nullptr;
        // The label's text as it shows (the text's own, not a copy), read after the walk.
        const std::string* label = nullptr;
        glm::vec2 centre{0.0f};
        Reach reach = Reach::Untested;
    };

    void EnsureWalked();
    /// Whether the last walk would find the same buttons and texts now.
    bool WalkHolds();
    void Walk(Engine::SceneObject& object, std::vector<std::size_t>& unlabelled);
    bool Reaches(Candidate& candidate);
    SeenButton Seen(const Candidate& candidate) const;

    Engine::World& world_;
    Engine::UiSystem* ui_ = nullptr;
    bool walked_ = false;
    // What the last walk walked: the UI, its canvas list's revision and each root canvas with
    // its object's subtree revision, in walking order.
    struct WalkedRoot {
        const Engine::Canvas* canvas = nullptr;
        const Engine::SceneObject* object = nullptr;
        uint64_t revision = 0;
    };
    // A walked object with children, its subtree revision and its part of the lists; in
    // walking order (parents before their children), partsEnd past the parts within it.
    struct WalkedPart {
        const Engine::SceneObject* object = nullptr;
        uint64_t revision = 0;
        std::size_t candidatesBegin = 0;
        std::size_t textsBegin = 0;
        std::size_t candidatesEnd = 0;
        std::size_t textsEnd = 0;
        std::size_t partsEnd = 0;
    };
    /// The last walk's part for this object if its subtree is as it was then; parts are
    /// looked for a few places on from where the last one was found, as a walk of the same
    /// tree meets them in the same order.
    const WalkedPart* LastPart(const Engine::SceneObject& object);
    /// Takes the last walk's part (and the parts within it) into this walk's lists.
    void Reuse(const WalkedPart& last, std::vector<std::size_t>& unlabelled);
    std::vector<WalkedPart> walkedParts_;
    std::vector<WalkedPart> lastParts_;
    // Where the last walk's next part is looked for.
    std::size_t lastPartsNext_ = 0;
    const Engine::UiSystem* walkedUi_ = nullptr;
    uint64_t walkedCanvases_ = 0;
    std::vector<WalkedRoot> walkedRoots_;
    // The counts of UI components made or destroyed and of parent changes when the root
    // canvases were last found: while neither (nor the canvas list) changed, no canvas can
    // have gained or lost a canvas above it, so the same canvases are the roots.
    uint64_t rootsUiGeneration_ = 0;
    uint64_t rootsParenting_ = 0;
    // The dialog manager's canvas when the last look found no dialog under it, with its
    // subtree revision and whether it was active then (switching an object itself on or off
    // leaves its own revision as it was).
    const Engine::SceneObject* noDialogsUnder_ = nullptr;
    uint64_t noDialogsRevision_ = 0;
    bool noDialogsActive_ = false;
    // Counts the walks: a kept answer drawn from one walk's lists holds for that walk only.
    uint64_t walks_ = 0;
    // What SeesNone looks for, and when it last held: the walk and the layout marks it read at.
    std::vector<std::string> lookedForLabels_;
    std::vector<std::string> lookedForTexts_;
    bool noneHeld_ = false;
    const Engine::UiSystem* noneUi_ = nullptr;
    uint64_t noneWalk_ = 0;
    uint64_t noneMarks_ = 0;
    bool buttonsRead_ = false;
    bool dialogsRead_ = false;
    std::vector<Candidate> candidates_;
    std::vector<const Engine::Text*> texts_;
    // Buttons waiting for a label while the walk is below them.
    std::vector<std::size_t> unlabelled_;
    // The walk before the last, whose storage the next walk takes.
    std::vector<Candidate> lastCandidates_;
    std::vector<const Engine::Text*> lastTexts_;
    std::vector<SeenButton> buttons_;
    std::vector<SeenDialog> dialogs_;
};

}  // namespace Quarn::Autoplay
