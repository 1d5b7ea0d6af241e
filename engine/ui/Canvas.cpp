/*
 * Registers an enabled canvas with its world's UiSystem, works out which canvases and groups lie
 * above it, and fits a root overlay canvas to the screen. The answers about ancestors and the rect
 * transform are cached against global or subtree revision counters, so repeated questions within a
 * frame cost a comparison instead of a climb. The screen conversions read the screen size and
 * scale that FitToScreen stored, so they follow a resize only after the next fit.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/ParentingRevision.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutInputsRevision.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {
uint64_t g_enableSerial = 0;
}

void Canvas::OnCreate() {
    if (GetSceneObject().GetComponent<RectTransform>() == nullptr) {
        GetSceneObject().AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable() {
    // Incremented before use, so 0 means never enabled. Enabling again takes a new serial, which
    // puts the canvas after others of equal sorting order.
    serial_ = ++g_enableSerial;
    if (UiSystem* ui = UiSystem::For(GetWorld())) {
        ui->Register(*this);
        registered_ = true;
    }
}

void Canvas::OnDisable() {
    // OnDestroy also comes through here, so the flag turns a second call into a no-op.
    if (registered_) {
        if (UiSystem* ui = UiSystem::For(GetWorld())) {
            ui->Unregister(*this);
        }
        registered_ = false;
    }
}

void Canvas::OnDestroy() {
    OnDisable();
}

void Canvas::RefreshAbove() const {
    const uint64_t ui = UiGeneration::Current();
    const uint64_t parenting = ParentingRevision::Current();
    if (ui == topAboveUiGeneration_ && parenting == topAboveParenting_) {
        return;
    }
    // Pooled objects change parents every frame somewhere in the world; this canvas's own
    // ancestors rarely do. With no canvas or group made or destroyed since, the same ancestors
    // carry the same ones.
    if (ui == topAboveUiGeneration_ && SameAncestors()) {
        // Storing the new parenting revision lets the inline check pass again until the next
        // change of parents anywhere.
        topAboveParenting_ = parenting;
        return;
    }
    topAbove_ = nullptr;
    groupsAbove_.clear();
    ancestors_.clear();
    for (SceneObject* o = GetSceneObject().Parent(); o != nullptr; o = o->Parent()) {
        ancestors_.push_back(o);
        if (Canvas* c = o->GetComponent<Canvas>()) {
            // Overwritten on the way up, so the last canvas met, the highest, is the one that
            // stays.
            topAbove_ = c;
        }
        if (CanvasGroup* g = o->GetComponent<CanvasGroup>()) {
            groupsAbove_.push_back(g);
        }
    }
    topAboveUiGeneration_ = ui;
    topAboveParenting_ = parenting;
}

bool Canvas::SameAncestors() const {
    size_t i = 0;
    for (const SceneObject* o = GetSceneObject().Parent(); o != nullptr; o = o->Parent(), ++i) {
        // The stored pointers are only compared, never followed, so an ancestor that has since
        // been destroyed does no harm here.
        if (i == ancestors_.size() || ancestors_[i] != o) {
            return false;
        }
    }
    // Catches a line that got shorter: with three stored and two walked, i ends at 2 and the cache
    // is refused.
    return i == ancestors_.size();
}

Canvas& Canvas::SortingCanvas() {
    if (SortsOnItsOwn()) {
        return *this;
    }
    // The nearest ancestor that sorts on its own wins, which may be a nested canvas with
    // overrideSorting below the root.
    for (SceneObject* o = GetSceneObject().Parent(); o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->SortsOnItsOwn()) {
            return *c;
        }
    }
    return *this;
}

RectTransform* Canvas::Rect() const {
    const uint64_t revision = GetSceneObject().SubtreeRevision();
    if (revision != rectRevision_) {
        rect_ = GetSceneObject().GetComponent<RectTransform>();
        rectRevision_ = revision;
    }
    return rect_;
}

void Canvas::FitToScreen(glm::ivec2 screenPixels) {
    // The ancestors are asked about only for an overlay; any other mode passes false, and the
    // overload returns before using it.
    FitToScreen(screenPixels, renderMode == CanvasRenderMode::ScreenSpaceOverlay && IsRootCanvas());
}

void Canvas::FitToScreen(glm::ivec2 screenPixels, bool isRoot) {
    if (screen_ != screenPixels) {
        screen_ = screenPixels;
        LayoutInputsRevision::Bump();
    }
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay || !isRoot) {
        return;
    }
    // At least one pixel each way keeps the logarithms finite for a zero-sized window.
    const glm::vec2 screen(std::max(1, screenPixels.x), std::max(1, screenPixels.y));
    const glm::vec2 reference = referenceResolution;
    const FitInputs inputs{screen, reference, matchWidthOrHeight, scaleWithScreenSize};
    if (fittedFor_ != inputs) {
        float scale = 1.0f;
        if (scaleWithScreenSize && reference.x > 0 && reference.y > 0) {
            const float logW = std::log2(screen.x / reference.x);
            const float logH = std::log2(screen.y / reference.y);
            const float match = std::clamp(matchWidthOrHeight.Get(), 0.0f, 1.0f);
            // Blending logarithms gives a geometric mean: a 2160x1920 screen against 1080x1920 at
            // match 0.5 has logW 1 and logH 0, so the scale is 2^0.5, about 1.41.
            scale = std::pow(2.0f, logW + (logH - logW) * match);
        }
        scaleFactor_ = scale;
        fittedFor_ = inputs;
    }
    const float scale = scaleFactor_;
    if (RectTransform* rt = Rect()) {
        const glm::vec2 size = screen / scale;
        // The setters run only when size, position or pivot differ, so a repeated fit leaves the
        // rect untouched.
        if (rt->SizeDelta() != size || rt->AnchoredPosition() != glm::vec2(0.0f) ||
            rt->Pivot() != glm::vec2(0.5f)) {
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetPivot({0.5f, 0.5f});
            rt->SetAnchoredPosition({0.0f, 0.0f});
            rt->SetSizeDelta(size);
        }
    }
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 p) const {
    // Canvas space starts at the screen centre: on a 1080x1920 screen the point (0, 0) lands on
    // pixel (540, 960) at any scale.
    return p * scaleFactor_ + glm::vec2(screen_) * 0.5f;
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 s) const {
    return (s - glm::vec2(screen_) * 0.5f) / scaleFactor_;
}

glm::vec3 Canvas::CanvasToWorld(glm::vec2 p) const {
    return GetTransform().TransformPoint(glm::vec3(p * worldUnitsPerUnit.Get(), 0.0f));
}

glm::vec2 Canvas::WorldToCanvas(const glm::vec3& w) const {
    const glm::vec3 local = GetTransform().InverseTransformPoint(w);
    return glm::vec2(local) / worldUnitsPerUnit.Get();
}

}  // namespace Engine
