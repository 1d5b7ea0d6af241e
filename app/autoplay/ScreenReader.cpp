#include "app/autoplay/ScreenReader.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"

namespace Quarn::Autoplay {

namespace {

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

bool ScreenLook::WalkHolds() const {
    if (walkedUi_ != ui_ || walkedCanvases_ != ui_->CanvasesRevision()) {
        return false;
    }
    // The same canvases are registered, in the same order (an unregistered one may be gone):
    // the same ones must be roots and each one's subtree unchanged.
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
    return next == walkedRoots_.size();
}

void ScreenLook::EnsureWalked() {
    if (walked_) {
        return;
    }
    walked_ = true;
    if (ui_ == nullptr) {
        candidates_.clear();
        texts_.clear();
        walkedRoots_.clear();
        lastRoots_.clear();
        walkedUi_ = nullptr;
        return;
    }
    if (!WalkHolds()) {
        // While the same canvases are registered the last walk's canvases live, and a root
        // whose subtree did not change gives its part of the last lists again: only the roots
        // that changed are walked.
        const bool partsHold = walkedUi_ == ui_ && walkedCanvases_ == ui_->CanvasesRevision();
        std::swap(candidates_, lastCandidates_);
        std::swap(texts_, lastTexts_);
        std::swap(walkedRoots_, lastRoots_);
        candidates_.clear();
        texts_.clear();
        walkedRoots_.clear();
        if (!partsHold) {
            lastRoots_.clear();
        }
        walkedUi_ = ui_;
        walkedCanvases_ = ui_->CanvasesRevision();
        // All that can show on screen or take a press lies under an active root canvas
        // (nested canvases lie under a root one): no walk of the world's other objects.
        for (const Engine::Canvas* canvas : ui_->Canvases()) {
            if (!canvas->IsRootCanvas() || !canvas->IsActiveAndEnabled()) {
                continue;
            }
            WalkedRoot part{canvas, canvas->GetSceneObject().SubtreeRevision(), candidates_.size(),
                            texts_.size()};
            const auto last =
                std::find_if(lastRoots_.begin(), lastRoots_.end(), [&part](const WalkedRoot& r) {
                    return r.canvas == part.canvas && r.revision == part.revision;
                });
            if (last != lastRoots_.end()) {
                candidates_.insert(
                    candidates_.end(),
                    lastCandidates_.begin() + static_cast<std::ptrdiff_t>(last->candidatesBegin),
                    lastCandidates_.begin() + static_cast<std::ptrdiff_t>(last->candidatesEnd));
                texts_.insert(texts_.end(),
                              lastTexts_.begin() + static_cast<std::ptrdiff_t>(last->textsBegin),
                              lastTexts_.begin() + static_cast<std::ptrdiff_t>(last->textsEnd));
            } else {
                unlabelled_.clear();
                Walk(canvas->GetSceneObject(), unlabelled_);
            }
            part.candidatesEnd = candidates_.size();
            part.textsEnd = texts_.size();
            walkedRoots_.push_back(part);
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
        if (*candidate.label == label && Reaches(candidate)) {
            return Seen(candidate);
        }
    }
    return std::nullopt;
}

bool ScreenLook::ShowsAnyText(const std::vector<std::string>& texts) {
    EnsureWalked();
    for (const Engine::Text* shown : texts_) {
        if (std::find(texts.begin(), texts.end(), shown->VisibleText()) != texts.end()) {
            return true;
        }
    }
    return false;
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
        const std::vector<Dialog::UIDialog*> open =
            canvas != nullptr ? canvas->GetComponentsInChildren<Dialog::UIDialog>(false)
                              : std::vector<Dialog::UIDialog*>();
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
        line += (i == 0 ? " \"" : ", \"") + buttons[i] + "\"";
    }
    return line + ")";
}

}  // namespace Quarn::Autoplay
