#include "app/autoplay/ScreenReader.h"

#include <algorithm>
#include <utility>

#include "engine/core/ParentingRevision.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeneration.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"

namespace Quarn::Autoplay {

namespace {

// The object itself counts as within its root. A null object gives false, so a raycast that
// returns null counts as a miss.
bool IsWithin(const Engine::SceneObject* object, const Engine::SceneObject& root) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &root) {
            return true;
        }
    }
    return false;
}

}  // namespace

ScreenLook::ScreenLook(Engine::World& world) : world_(world), ui_(Engine::UiSystem::For(world)) {}

void ScreenLook::Retake() {
    ui_ = Engine::UiSystem::For(world_);
    walked_ = false;
    buttonsRead_ = false;
    dialogsRead_ = false;
    // The candidates and texts stay for the next walk to judge (WalkHolds) and are not read
    // before it.
    buttons_.clear();
    dialogs_.clear();
}

bool ScreenLook::WalkHolds() {
    if (walkedUi_ != ui_ || walkedCanvases_ != ui_->CanvasesRevision()) {
        return false;
    }
    // The same canvases are registered, in the same order (an unregistered one may be gone).
    // With no canvas made or destroyed and no parent changed since the roots were found, the
    // same ones are roots: only their subtrees can have changed.
    if (rootsUiGeneration_ == Engine::UiGeneration::Current() &&
        rootsParenting_ == Engine::ParentingRevision::Current()) {
        for (const WalkedRoot& root : walkedRoots_) {
            if (root.revision != root.object->SubtreeRevision()) {
                return false;
            }
        }
        return true;
    }
    // Else the same ones must be roots and each one's subtree unchanged.
    std::size_t next = 0;
    for (const Engine::Canvas* canvas : ui_->Canvases()) {
        if (canvas->IsRootCanvas() && canvas->IsActiveAndEnabled()) {
            if (next == walkedRoots_.size() || walkedRoots_[next].canvas != canvas ||
                walkedRoots_[next].revision != canvas->GetSceneObject().SubtreeRevision()) {
                return false;
            }
            ++next;
        }
    }
    if (next != walkedRoots_.size()) {
        return false;
    }
    rootsUiGeneration_ = Engine::UiGeneration::Current();
    rootsParenting_ = Engine::ParentingRevision::Current();
    return true;
}

void ScreenLook::EnsureWalked() {
    if (walked_) {
        return;
    }
    walked_ = true;
    if (ui_ == nullptr) {
        ++walks_;
        candidates_.clear();
        texts_.clear();
        walkedRoots_.clear();
        walkedParts_.clear();
        walkedUi_ = nullptr;
        return;
    }
    if (!WalkHolds()) {
        // An object whose subtree did not change gives its part of the last lists again: only
        // what changed is walked. (Subtree revisions are counted for all objects at once, so
        // an object made where a walked one was destroyed never matches its part, and a part
        // that matches holds only what lives.)
        std::swap(candidates_, lastCandidates_);
        std::swap(texts_, lastTexts_);
        std::swap(walkedParts_, lastParts_);
        candidates_.clear();
        texts_.clear();
        walkedParts_.clear();
        walkedRoots_.clear();
        lastPartsNext_ = 0;
        ++walks_;
        walkedUi_ = ui_;
        walkedCanvases_ = ui_->CanvasesRevision();
        rootsUiGeneration_ = Engine::UiGeneration::Current();
        rootsParenting_ = Engine::ParentingRevision::Current();
        // All that can show on screen or take a press lies under an active root canvas
        // (nested canvases lie under a root one): no walk of the world's other objects.
        for (const Engine::Canvas* canvas : ui_->Canvases()) {
            if (!canvas->IsRootCanvas() || !canvas->IsActiveAndEnabled()) {
                continue;
            }
            walkedRoots_.push_back(
                {canvas, &canvas->GetSceneObject(), canvas->GetSceneObject().SubtreeRevision()});
            unlabelled_.clear();
            Walk(canvas->GetSceneObject(), unlabelled_);
        }
    }
    // Whether a press reaches a button is asked afresh on every look.
    for (Candidate& candidate : candidates_) {
        candidate.reach = Reach::Untested;
        candidate.centre = glm::vec2(0.0f);
    }
    static const std::string kNoLabel;
    for (Candidate& candidate : candidates_) {
        candidate.label =
            candidate.labelText != nullptr ? &candidate.labelText->VisibleText() : &kNoLabel;
    }
}

// Depth first, as a search of the children finds components: a button's label is the first
// active text on its object or below it.
void ScreenLook::Walk(Engine::SceneObject& object, std::vector<std::size_t>& unlabelled) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // A leaf is walked as fast as its part would be taken: only objects with children keep one.
    const bool keepsPart = object.ChildCount() > 0;
    if (keepsPart) {
        if (const WalkedPart* last = LastPart(object)) {
            Reuse(*last, unlabelled);
            return;
        }
    }
    const std::size_t part = walkedParts_.size();
    if (keepsPart) {
        walkedParts_.push_back(
            {&object, object.SubtreeRevision(), candidates_.size(), texts_.size()});
    }
    const std::size_t opened = unlabelled.size();
    const std::size_t textsBefore = texts_.size();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Engine::Component* component = object.ComponentAt(i);
        if (auto* button = Engine::detail::CastComponent<Engine::Button>(component)) {
            // Whether it is interactable is asked only of a button looked for (it climbs the
            // groups above): a button's label does not depend on the others'.
            if (const auto* rect = object.GetComponent<Engine::RectTransform>()) {
                unlabelled.push_back(candidates_.size());
                candidates_.push_back({button, rect});
            }
        } else if (const auto* text = Engine::detail::CastComponent<Engine::Text>(component)) {
            texts_.push_back(text);
        }
    }
    if (texts_.size() > textsBefore) {
        for (const std::size_t waiting : unlabelled) {
            candidates_[waiting].labelText = texts_[textsBefore];
        }
        unlabelled.clear();
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (Engine::SceneObject* child = object.GetChild(i)) {
            Walk(*child, unlabelled);
        }
    }
    // Past this object's subtree its buttons found no text: they show no label.
    if (unlabelled.size() > opened) {
        unlabelled.resize(opened);
    }
    if (keepsPart) {
        WalkedPart& kept = walkedParts_[part];
        kept.candidatesEnd = candidates_.size();
        kept.textsEnd = texts_.size();
        kept.partsEnd = walkedParts_.size();
    }
}

const ScreenLook::WalkedPart* ScreenLook::LastPart(const Engine::SceneObject& object) {
    // The same tree walked again meets its objects in the same order; an object made or gone
    // since shifts the rest by a few places.
    constexpr std::size_t kLookAhead = 8;
    const std::size_t end = std::min(lastParts_.size(), lastPartsNext_ + kLookAhead);
    for (std::size_t i = lastPartsNext_; i < end; ++i) {
        const WalkedPart& last = lastParts_[i];
        if (last.object != &object) {
            continue;
        }
        if (last.revision != object.SubtreeRevision()) {
            // Changed within: its children's parts follow it.
            lastPartsNext_ = i + 1;
            return nullptr;
        }
        lastPartsNext_ = last.partsEnd;
        return &last;
    }
    return nullptr;
}

void ScreenLook::Reuse(const WalkedPart& last, std::vector<std::size_t>& unlabelled) {
    const std::size_t candidatesBegin = candidates_.size();
    const std::size_t textsBegin = texts_.size();
    candidates_.insert(candidates_.end(),
                       lastCandidates_.begin() + static_cast<std::ptrdiff_t>(last.candidatesBegin),
                       lastCandidates_.begin() + static_cast<std::ptrdiff_t>(last.candidatesEnd));
    texts_.insert(texts_.end(), lastTexts_.begin() + static_cast<std::ptrdiff_t>(last.textsBegin),
                  lastTexts_.begin() + static_cast<std::ptrdiff_t>(last.textsEnd));
    // The buttons above still waiting for a label take the subtree's first text, as a walk
    // would give it them; its own buttons' labels lie within it.
    if (last.textsEnd > last.textsBegin) {
        for (const std::size_t waiting : unlabelled) {
            candidates_[waiting].labelText = texts_[textsBegin];
        }
        unlabelled.clear();
    }
    // The parts within it come along, so that a later change deep inside walks only there.
    const std::size_t first = static_cast<std::size_t>(&last - lastParts_.data());
    const std::size_t partsBegin = walkedParts_.size();
    for (std::size_t i = first; i < last.partsEnd; ++i) {
        WalkedPart moved = lastParts_[i];
        moved.candidatesBegin = moved.candidatesBegin - last.candidatesBegin + candidatesBegin;
        moved.candidatesEnd = moved.candidatesEnd - last.candidatesBegin + candidatesBegin;
        moved.textsBegin = moved.textsBegin - last.textsBegin + textsBegin;
        moved.textsEnd = moved.textsEnd - last.textsBegin + textsBegin;
        moved.partsEnd = moved.partsEnd - first + partsBegin;
        walkedParts_.push_back(moved);
    }
}

bool ScreenLook::Reaches(Candidate& candidate) {
    if (candidate.reach == Reach::Untested && !candidate.button->IsInteractable()) {
        candidate.reach = Reach::Locked;
    }
    if (candidate.reach == Reach::Untested) {
        const std::optional<glm::vec2> centre =
            ui_->LocalToScreen(*candidate.rect, candidate.rect->GetRect().center());
        candidate.reach =
            centre && IsWithin(ui_->Raycast(*centre), candidate.button->GetSceneObject())
                ? Reach::Reached
                : Reach::Covered;
        if (centre) {
            candidate.centre = *centre;
        }
    }
    return candidate.reach == Reach::Reached;
}

SeenButton ScreenLook::Seen(const Candidate& candidate) const {
    return {candidate.button, *candidate.label, candidate.centre};
}

const std::vector<SeenButton>& ScreenLook::Buttons() {
    if (!buttonsRead_) {
        buttonsRead_ = true;
        EnsureWalked();
        for (Candidate& candidate : candidates_) {
            if (Reaches(candidate)) {
                buttons_.push_back(Seen(candidate));
            }
        }
    }
    return buttons_;
}

std::optional<SeenButton> ScreenLook::FindByLabel(std::string_view label) {
    EnsureWalked();
    for (Candidate& candidate : candidates_) {
        // The cheap comparison comes first. When two buttons share the label and the first is
        // covered, the search goes on and returns the second.
        if (*candidate.label == label && Reaches(candidate)) {
            return Seen(candidate);
        }
    }
    return std::nullopt;
}

bool ScreenLook::LabelsAny(const std::vector<std::string>& labels) {
    EnsureWalked();
    // Most labels on screen (numbers, short words) are of no length asked for: one bit per
    // length (modulo 64) rules them out before any comparison.
    std::uint64_t lengths = 0;
    for (const std::string& label : labels) {
        lengths |= std::uint64_t{1} << (label.size() % 64);
    }
    for (const Candidate& candidate : candidates_) {
        const std::string& shown = *candidate.label;
        if (((lengths >> (shown.size() % 64)) & 1) != 0 &&
            std::find(labels.begin(), labels.end(), shown) != labels.end()) {
            return true;
        }
    }
    return false;
}

bool ScreenLook::ShowsAnyText(const std::vector<std::string>& texts) {
    EnsureWalked();
    if (texts.empty()) {
        return false;
    }
    // Most texts on screen (numbers, short labels) are shorter or longer than any asked for:
    // their length alone rules them out.
    std::size_t shortest = texts.front().size();
    std::size_t longest = shortest;
    for (const std::string& text : texts) {
        shortest = std::min(shortest, text.size());
        longest = std::max(longest, text.size());
    }
    for (const Engine::Text* shown : texts_) {
        const std::string& visible = shown->VisibleText();
        if (visible.size() >= shortest && visible.size() <= longest &&
            std::find(texts.begin(), texts.end(), visible) != texts.end()) {
            return true;
        }
    }
    return false;
}

void ScreenLook::LookFor(std::vector<std::string> labels, std::vector<std::string> texts) {
    lookedForLabels_ = std::move(labels);
    lookedForTexts_ = std::move(texts);
    noneHeld_ = false;
}

bool ScreenLook::SeesNone() {
    if (lookedForLabels_.empty() && lookedForTexts_.empty()) {
        return false;
    }
    // The same buttons and texts as when it last held (the walk it read is still the last one,
    // and would find the same now), and no text changed since: none shows them still.
    if (noneHeld_ && ui_ != nullptr && ui_ == noneUi_ && walks_ == noneWalk_ &&
        Engine::RectTransform::LayoutMarks() == noneMarks_ && WalkHolds()) {
        return true;
    }
    noneHeld_ = false;
    if (LabelsAny(lookedForLabels_) || ShowsAnyText(lookedForTexts_)) {
        return false;
    }
    // Read at this look's walk, before anything else ran.
    noneHeld_ = true;
    noneUi_ = ui_;
    noneWalk_ = walks_;
    noneMarks_ = Engine::RectTransform::LayoutMarks();
    return true;
}

bool ScreenLook::ShowsText(std::string_view text) {
    return ShowsAnyText({std::string(text)});
}

const std::vector<SeenDialog>& ScreenLook::Dialogs() {
    if (!dialogsRead_) {
        dialogsRead_ = true;
        // Every dialog is made under the manager's one canvas: a look there is enough.
        Engine::SceneObject* canvas = Dialog::DialogManager::IsExist()
                                          ? Dialog::DialogManager::Instance()->canvas.Get()
                                          : nullptr;
        // The dialogs under it change only with its subtree or its being switched on or off.
        if (canvas != nullptr && canvas == noDialogsUnder_ &&
            canvas->SubtreeRevision() == noDialogsRevision_ &&
            canvas->ActiveInHierarchy() == noDialogsActive_) {
            return dialogs_;
        }
        const std::vector<Dialog::UIDialog*> open =
            canvas != nullptr ? canvas->GetComponentsInChildren<Dialog::UIDialog>(false)
                              : std::vector<Dialog::UIDialog*>();
        noDialogsUnder_ = open.empty() ? canvas : nullptr;
        if (canvas != nullptr) {
            noDialogsRevision_ = canvas->SubtreeRevision();
            noDialogsActive_ = canvas->ActiveInHierarchy();
        }
        for (const Dialog::UIDialog* dialog : open) {
            SeenDialog seen;
            if (const Engine::Text* title = dialog->dialogTitle.Get()) {
                seen.title = title->VisibleText();
            }
            if (const Engine::Text* content = dialog->dialogContent.Get()) {
                seen.content = content->VisibleText();
            }
            for (const SeenButton& button : Buttons()) {
                if (IsWithin(&button.button->GetSceneObject(), dialog->GetSceneObject())) {
                    seen.buttons.push_back(button.label);
                }
            }
            dialogs_.push_back(std::move(seen));
        }
    }
    return dialogs_;
}

// Needs no hit test of its own: it trusts the list it is given, and the first match in that list's
// order wins.
std::optional<SeenButton> FindByLabel(const std::vector<SeenButton>& buttons,
                                      std::string_view label) {
    for (const SeenButton& seen : buttons) {
        if (seen.label == label) {
            return seen;
        }
    }
    return std::nullopt;
}

std::string SeenDialog::Describe() const {
    std::string line = "\"" + title + "\": \"" + content + "\"";
    if (buttons.empty()) {
        return line + " (no button)";
    }
    line += " (buttons";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Only the first label goes without a comma: A and B give (buttons "A", "B").
        line += (i == 0 ? " \"" : ", \"") + buttons[i] + "\"";
    }
    return line + ")";
}

}  // namespace Quarn::Autoplay
