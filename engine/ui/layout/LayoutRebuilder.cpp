/*
 * Lays out a UI subtree by flattening it into one parents-first list and walking that list in both
 * directions. Backward walks let children report sizes before their parents, and forward walks let
 * parents set sizes before their children. The horizontal pair of walks finishes before the
 * vertical pair starts. Fitter sizes are noted before the first walk and compared after the last,
 * and the change hooks run only once the rebuild has been closed.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/ScratchList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/layout/LayoutParts.h"

namespace Engine {

namespace {

// Depth-first, each rect ahead of its descendants. The starting rect is added without an active
// check. A child that is inactive or has no RectTransform is skipped with everything below it.
void Collect(RectTransform& rect, std::vector<RectTransform*>& preorder) {
    preorder.push_back(&rect);
    const SceneObject& object = rect.GetSceneObject();
    const size_t n = object.ChildCount();
    for (size_t i = 0; i < n; ++i) {
        SceneObject* child = object.GetChild(i);
        if (child == nullptr || !child->ActiveInHierarchy()) {
            continue;
        }
        if (auto* rt = child->GetComponent<RectTransform>()) {
            Collect(*rt, preorder);
        }
    }
}

// Walks the list forwards, so a parent has placed a child before that child's own controllers run.
// On one object, pass 0 takes the controllers that size their own rect and pass 1 the rest, so a
// group places children inside the size just fitted.
void Control(const std::vector<RectTransform*>& preorder, bool horizontal) {
    for (RectTransform* rect : preorder) {
        const auto& parts = LayoutParts::Of(*rect);
        for (int pass = 0; pass < 2; ++pass) {
            for (LayoutController* c : parts.controllers) {
                if (c->ControlsSelf() != (pass == 0)) {
                    continue;
                }
                if (horizontal) {
                    c->SetLayoutHorizontal();
                } else {
                    c->SetLayoutVertical();
                }
            }
        }
    }
}

// Walking the list backwards puts every descendant before its ancestors: root, A, A1, B is visited
// as B, A1, A, root. The test decrements after comparing, so the unsigned index stops at 0 and an
// empty list is never entered.
void Calculate(const std::vector<RectTransform*>& preorder, bool horizontal) {
    for (size_t i = preorder.size(); i-- > 0;) {
        for (LayoutInput* input : LayoutParts::Of(*preorder[i]).inputs) {
            if (horizontal) {
                input->CalculateLayoutInputHorizontal();
            } else {
                input->CalculateLayoutInputVertical();
            }
        }
    }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    // Thread-local scratch reused across rebuilds; nested rebuilds (a fitter's hook forcing
    // another one) append after the outer rebuild's entries and trim back to them.
    thread_local std::vector<std::pair<ContentSizeFitter*, glm::vec2>> fitters;
    const size_t fitterBase = fitters.size();
    LayoutParts::BeginRebuild();
    // Rebuilds nest (a controller's hook may force another), so each takes a list of its own.
    ScratchList<RectTransform*> list;
    std::vector<RectTransform*>& nodes = *list;
    Collect(rect, nodes);
    for (RectTransform* r : nodes) {
        for (LayoutController* c : LayoutParts::Of(*r).controllers) {
            if (!c->ControlsSelf()) {
                continue;
            }
            if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) {
                // The size must be taken before the first pass, as the hook decision below
                // compares against it.
                fitters.emplace_back(f, r->GetRect().size());
            }
        }
    }
    Calculate(nodes, true);
    Control(nodes, true);
    Calculate(nodes, false);
    Control(nodes, false);
    LayoutParts::EndRebuild();
    for (size_t i = fitterBase; i < fitters.size(); ++i) {
        // Copied rather than bound by reference, because a nested rebuild inside the hook may
        // reallocate the vector.
        auto [fitter, before] = fitters[i];
        // (fitters may grow inside the hook; index access stays valid)
        if (auto* r = fitter->GetSceneObject().GetComponent<RectTransform>();
            r != nullptr && r->GetRect().size() != before) {
            fitter->OnRectTransformDimensionsChange();
        }
    }
    fitters.resize(fitterBase);
}

}  // namespace Engine
