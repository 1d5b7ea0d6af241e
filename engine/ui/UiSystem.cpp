#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ParentingRevision.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayoutRecord.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitWalkInputs.h"
#include "engine/ui/LayoutInputsRevision.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoleCast.h"
#include "engine/ui/UiGeneration.h"
#include "engine/ui/UiHierarchy.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

namespace {

// Climbs from the object to the root and returns the first enabled component with the role, so the
// nearest ancestor wins and, on one object, the earliest component. A null object gives null.
template <class Handler>
Component* FindHandler(SceneObject* object) {
    for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
        const size_t n = o->ComponentCount();
        for (size_t i = 0; i < n; ++i) {
            Component* c = o->ComponentAt(i);
            if (c->IsActiveAndEnabled() && RoleCast<Handler>(c) != nullptr) {
                return c;
            }
        }
    }
    return nullptr;
}

// No value means unrestricted, so b is taken whole. Rectangles that do not meet give a zero size
// rather than no value, which would lift the clip. {0, 0, 100, 50} with {80, 20, 60, 60} gives
// {80, 20, 20, 30}.
std::optional<PixelRect> Intersect(const std::optional<PixelRect>& a, const PixelRect& b) {
    if (!a) {
        return b;
    }
    const int x0 = std::max(a->x, b.x);
    const int y0 = std::max(a->y, b.y);
    const int x1 = std::min(a->x + a->w, b.x + b.w);
    const int y1 = std::min(a->y + a->h, b.y + b.h);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// One graphic as the walk found it, with the state it inherited already worked out. The pointers
// are raw, so an entry must not be read after UiGeneration changes. fromCanvas stays the identity
// when raycastable is false.
struct UiSystem::Entry {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Selectable* selectable = nullptr;
    glm::mat3 toCanvas{1.0f};
    glm::mat3 fromCanvas{1.0f};
    Rect rect;
    glm::vec2 boundsMin{0.0f};  // the rect's box in canvas space, to skip most entries cheaply
    glm::vec2 boundsMax{0.0f};
    float alpha = 1.0f;
    bool raycastable = false;
    std::optional<PixelRect> clip;
};

// The entries of one sorting canvas in drawing order, parents before children; hit tests read them
// from the back.
struct UiSystem::CanvasDraw {
    Canvas* canvas = nullptr;
    std::vector<Entry> entries;
    // A hit test skips a canvas with nothing to hit before it maps the point onto its plane: the
    // run's world-space labels (a few dozen canvases) take no pointers.
    bool anyRaycastable = false;
};

namespace {

// The counts of what a layout pass reads. While none has moved since a pass that left every
// canvas laid out, another would find every record holding; while only the rects' marks have,
// only a root whose rect is marked dirty can fail its record.
struct LayoutCounts {
    uint64_t canvases = 0;
    uint64_t generation = 0;
    uint64_t parenting = 0;
    uint64_t rectsMade = 0;
    uint64_t inputs = 0;
    uint64_t settings = 0;
    uint64_t marks = 0;
    glm::ivec2 screen{0};

    static LayoutCounts Now(uint64_t canvasesRevision, glm::ivec2 screen) {
        return {canvasesRevision,
                UiGeneration::Current(),
                ParentingRevision::Current(),
                RectTransform::RectsMade(),
                LayoutInputsRevision::Current(),
                CanvasSettingWrites::Current(),
                RectTransform::LayoutMarks(),
                screen};
    }
    bool operator==(const LayoutCounts&) const = default;
    // The canvases registered and where each sits (the canvas above it and its rect).
    bool SamePlaces(const LayoutCounts& o) const {
        return canvases == o.canvases && generation == o.generation && parenting == o.parenting &&
               rectsMade == o.rectsMade;
    }
    bool SameButMarks(const LayoutCounts& o) const {
        return SamePlaces(o) && inputs == o.inputs && settings == o.settings && screen == o.screen;
    }
};

}  // namespace

// What the layout keeps of each canvas between frames (CanvasLayoutRecord.h). The records line
// up with canvases_ while canvasesRevision_ is the one they were made for.
struct UiSystem::LayoutRecords {
    std::vector<CanvasLayoutRecord> records;
    uint64_t canvasesRevision = UINT64_MAX;
    std::vector<size_t> nested;  // the last full pass's nested canvases with a rect, by index
    std::vector<size_t> roots;   // and its root canvases with a rect

    std::optional<LayoutCounts> settled;  // as the last pass left them, if it left all laid out

    // Whose record each is: a canvas enabled again, or made where a destroyed one lived, has
    // another serial.
    struct Owner {
        const Canvas* canvas = nullptr;
        uint64_t enableSerial = 0;
    };
    std::vector<Owner> owners;

    /// Lines the records up with the canvases again. A record only ever lets a canvas be
    /// passed over when the canvas still shows everything it noted, so each canvas still
    /// registered keeps its own. Canvases register at the end and leave from anywhere, so the
    /// ones that stay come first, in their order, and move only down.
    void LineUp(const std::vector<Canvas*>& canvases) {
        size_t next = 0;
        for (size_t i = 0; i < canvases.size(); ++i) {
            const Canvas* canvas = canvases[i];
            const uint64_t serial = canvas->EnableSerial();
            size_t j = std::max(next, i);
            while (j < owners.size() &&
                   (owners[j].canvas != canvas || owners[j].enableSerial != serial)) {
                ++j;
            }
            if (j < owners.size()) {
                if (j != i) {
                    records[i] = std::move(records[j]);
                }
                next = j + 1;
            } else if (i < records.size()) {
                records[i] = CanvasLayoutRecord{};
            } else {
                records.emplace_back();
            }
            if (i < owners.size()) {
                owners[i] = {canvas, serial};
            } else {
                owners.push_back({canvas, serial});
            }
        }
        records.resize(canvases.size());
        owners.resize(canvases.size());
    }
};

// One pointer from press to release. The handlers are looked up at the press and kept, so a drag
// goes on reaching the same component after the pointer has left it. A callback may destroy any of
// them, so each use checks Get() for null.
struct UiSystem::PointerTrack {
    int id = 0;
    Ref<SceneObject> pressed;
    Ref<Component> downHandler;
    Ref<Component> upHandler;
    Ref<Component> clickHandler;
    Ref<Component> dragHandler;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    bool held = false;
    bool dragging = false;
};

struct UiSystem::FocusState {
    Ref<InputField> field;
};

struct UiSystem::KeptHit {
    bool valid = false;
    glm::vec2 point{0.0f};
    Ref<SceneObject> hit;
    bool hadHit = false;
    int64_t frame = 0;
    uint64_t marks = 0;
    uint64_t generation = 0;
    uint64_t parenting = 0;
    glm::ivec2 screen{0};
    const PerspectiveCamera* camera = nullptr;
};

// One sorting canvas's raycast targets and what their walk read.
struct UiSystem::KeptTargets {
    Canvas* canvas = nullptr;  // compared, never followed: the canvas may be gone
    uint64_t enableSerial = 0;
    uint64_t matchRound = 0;
    HitWalkInputs inputs;
    CanvasDraw targets;
};

struct UiSystem::KeptWalks {
    // What the canvases' order was taken from, per canvas in registration order.
    struct SortKey {
        bool sorts = false;
        int sortingOrder = 0;
        uint64_t enableSerial = 0;
        bool operator==(const SortKey&) const = default;
    };
    static SortKey KeyOf(const Canvas& canvas) {
        const bool sorts = canvas.IsActiveAndEnabled() && canvas.SortsOnItsOwn();
        return {sorts, canvas.sortingOrder, canvas.EnableSerial()};
    }
    uint64_t sortedRevision = UINT64_MAX;
    std::vector<SortKey> sortKeys;
    // The keys hold while no canvas's settings were written, no canvas was made or destroyed
    // (which canvases are roots) and no parent changed since they were last found holding.
    uint64_t keysSettings = 0;
    uint64_t keysGeneration = 0;
    uint64_t keysParenting = 0;
    std::vector<Canvas*> sorting;   // as the last hit test sorted the canvases
    std::vector<size_t> slots;      // each canvas of sorting's place in pool
    std::vector<KeptTargets> pool;  // the canvases' kept targets, and spares
    uint64_t matchRound = 0;
};

UiSystem::UiSystem(World& world, Input& input, FontLibrary& fonts, SpriteLibrary& sprites)
    : world_(world),
      input_(input),
      fonts_(fonts),
      sprites_(sprites),
      focus_(std::make_unique<FocusState>()),
      kept_(std::make_unique<KeptHit>()),
      layoutRecords_(std::make_unique<LayoutRecords>()) {
    world_.Systems().Install<UiSystem>(*this);
}

UiSystem::~UiSystem() {
    // The step's callback captures this, so it has to leave the world before the system goes. Zero
    // means Install has not run.
    if (stepId_ != 0) {
        world_.RemoveStep(stepId_);
    }
    world_.Systems().Remove<UiSystem>(*this);
}

void UiSystem::Install(std::function<void(Input&)> pump) {
    // A second call is ignored, and its pump is dropped with it.
    if (stepId_ != 0) {
        return;
    }
    stepId_ = world_.AddInputStep([this, pump = std::move(pump)](float) {
        // The pump goes first so that BeginFrame follows the events it delivers, and ProcessInput
        // then reads the frame's events.
        if (pump) {
            pump(input_);
        }
        input_.BeginFrame();
        ProcessInput();
    });
}

UiSystem* UiSystem::For(const World& world) {
    return world.Systems().Find<UiSystem>();
}

FontLibrary& UiSystem::FontsFor(const Component& component) {
    if (UiSystem* ui = For(component.GetWorld())) {
        return ui->fonts_;
    }
    // Shared by components of all worlds that have no UI system, so callers always get a library;
    // SpritesFor returns null in that case.
    static FontLibrary fallback;
    return fallback;
}

SpriteLibrary* UiSystem::SpritesFor(const Component& component) {
    UiSystem* ui = For(component.GetWorld());
    return ui != nullptr ? &ui->sprites_ : nullptr;
}

void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
        ++canvasesRevision_;
    }
    layoutAsked_ = true;
}

void UiSystem::Unregister(Canvas& canvas) {
    if (std::erase(canvases_, &canvas) > 0) {
        ++canvasesRevision_;
    }
    layoutAsked_ = true;
}

size_t UiSystem::EntryCount() {
    // May rebuild the draw list, so the count is of the current canvases and not of the last frame
    // drawn.
    EnsureGathered();
    size_t n = 0;
    for (const CanvasDraw& d : draws_) {
        n += d.entries.size();
    }
    return n;
}

InputField* UiSystem::FocusedField() const {
    return focus_->field.Get();
}

void UiSystem::Focus(InputField* field) {
    InputField* current = focus_->field.Get();
    if (current == field) {
        return;
    }
    // Stored before either callback runs, so FocusedField() already answers with the new field
    // inside SetFocused. The old field is told first; a null field just ends editing.
    focus_->field = field;
    if (current != nullptr) {
        current->SetFocused(false);
    }
    if (field != nullptr) {
        field->SetFocused(true);
    }
}

namespace {

// Gives a nested canvas its root's settings and the screen.
void FollowRoot(Canvas& canvas, const Canvas& root, glm::ivec2 screen) {
    if (CanvasLayoutRecord::NestedHolds(canvas, root, screen)) {
        return;
    }
    canvas.renderMode = root.renderMode.Get();
    canvas.worldUnitsPerUnit = root.worldUnitsPerUnit.Get();
    canvas.FitToScreen(screen, false);
    canvas.referenceResolution = root.referenceResolution.Get();
}

}  // namespace

void UiSystem::UpdateLayout() {
    // Taken before the layout: a mark it leaves behind (a fit that resized a root) asks for
    // the next one, as the marks its rebuilds make do not (they are not counted).
    layoutAsked_ = false;
    kept_->valid = false;
    laidOutMarks_ = RectTransform::LayoutMarks();
    laidOutGeneration_ = UiGeneration::Current();
    laidOutParenting_ = ParentingRevision::Current();
    LayoutRecords& kept = *layoutRecords_;
    const LayoutCounts start = LayoutCounts::Now(canvasesRevision_, screen_);
    // The draw list is rebuilt when a draw or a hit test next needs it: an undrawn frame with
    // no pointer event needs none, and nothing can move between the layout and that read
    // that the read would not see anyway.
    const auto leave = [this] {
        gatherStale_ = true;
        walkedSinceStale_ = false;
    };
    if (kept.settled && *kept.settled == start) {
        leave();  // a settled frame: every canvas's record holds
        return;
    }
    const bool onlyMarks = kept.settled && kept.settled->SameButMarks(start);
    kept.settled.reset();
    std::vector<CanvasLayoutRecord>& records = kept.records;
    if (kept.canvasesRevision != canvasesRevision_) {
        kept.LineUp(canvases_);
        kept.canvasesRevision = canvasesRevision_;
    }
    // A canvas whose record holds is passed over: fitting it again and rebuilding its marked
    // layouts would change nothing.
    const uint64_t canvasesBefore = canvasesRevision_;
    bool worked = false;
    const auto layOutRoot = [&](Canvas& canvas, CanvasLayoutRecord& record) {
        if (record.rect != nullptr) {
            record.rect->NoteHeldByCanvas();  // before its record can let it be passed over
        }
        if (record.RootHolds(canvas, screen_)) {
            return;
        }
        worked = true;
        canvas.FitToScreen(screen_, true);
        if (record.rect != nullptr) {
            record.rect->RebuildDirtyLayouts();
        }
        record.NoteFit(canvas, screen_);
    };
    const auto visit = [&](size_t i) {
        Canvas* canvas = canvases_[i];
        if (!canvas->IsActiveAndEnabled()) {
            return;
        }
        if (canvasesRevision_ != canvasesBefore) {
            // A rebuild enabled or disabled a canvas: the records no longer line up.
            if (canvas->TopCanvasAbove() == nullptr) {
                canvas->FitToScreen(screen_, true);
                if (RectTransform* root = canvas->Rect()) {
                    root->RebuildDirtyLayouts();
                }
            }
            return;
        }
        CanvasLayoutRecord& record = records[i];
        if (!record.PlaceHolds()) {
            record.Place(*canvas);
        }
        if (record.top != nullptr) {
            if (record.rect != nullptr) {
                kept.nested.push_back(i);
            }
            return;
        }
        if (record.rect != nullptr) {
            kept.roots.push_back(i);
        }
        layOutRoot(*canvas, record);
    };
    size_t from = 0;
    if (onlyMarks) {
        // Every canvas sits where it sat, with the settings, screen and fit it had: a root
        // whose rect is not marked dirty holds its record, and so does a nested canvas, as
        // the last pass found them. A rebuild that moves canvases about hands the rest of
        // the canvases to the full pass.
        from = canvases_.size();
        for (size_t k = 0; k < kept.roots.size(); ++k) {
            const size_t i = kept.roots[k];
            CanvasLayoutRecord& record = records[i];
            if (!record.rect->LayoutDirty()) {
                continue;
            }
            if (!record.PlaceHolds()) {
                record.Place(*canvases_[i]);
            }
            layOutRoot(*canvases_[i], record);
            if (!LayoutCounts::Now(canvasesRevision_, screen_).SamePlaces(start)) {
                std::erase_if(kept.nested, [i](size_t n) { return n > i; });
                kept.roots.resize(k + 1);
                from = i + 1;
                break;
            }
        }
    } else {
        kept.nested.clear();
        kept.roots.clear();
    }
    for (size_t i = from; i < canvases_.size(); ++i) {
        visit(i);
    }
    // Nested canvases share their root's screen and scale. A rebuild may have made a canvas
    // or moved one to another parent (components and objects are destroyed only at the end
    // of the frame): then every canvas is asked again where it sits.
    if (canvasesRevision_ != canvasesBefore) {
        for (Canvas* canvas : canvases_) {
            Canvas* root = canvas->IsActiveAndEnabled() ? canvas->TopCanvasAbove() : nullptr;
            if (root != nullptr && canvas->Rect() != nullptr) {
                FollowRoot(*canvas, *root, screen_);
            }
        }
        kept.canvasesRevision = UINT64_MAX;  // the next layout starts afresh
    } else if (worked && (laidOutGeneration_ != UiGeneration::Current() ||
                          laidOutParenting_ != ParentingRevision::Current())) {
        for (size_t i = 0; i < canvases_.size(); ++i) {
            CanvasLayoutRecord& record = records[i];
            if (!canvases_[i]->IsActiveAndEnabled()) {
                continue;
            }
            if (!record.PlaceHolds()) {
                record.Place(*canvases_[i]);
            }
            if (record.top != nullptr && record.rect != nullptr) {
                FollowRoot(*canvases_[i], *record.top, screen_);
            }
        }
    } else {
        for (size_t i : kept.nested) {
            FollowRoot(*canvases_[i], *records[i].top, screen_);
        }
    }
    // Left with every canvas laid out unless the pass moved canvases about: a fit's or a
    // nested canvas's own change is counted here, and holds.
    const LayoutCounts end = LayoutCounts::Now(canvasesRevision_, screen_);
    if (kept.canvasesRevision != UINT64_MAX && end.SamePlaces(start)) {
        kept.settled = end;
    }
    leave();
}

void UiSystem::UpdateLayoutIfAsked() {
    // The render step lays out every frame, drawn or not: what happens between it and the
    // next input step (the end of the frame, a scripted player's look) seldom touches the
    // layout, and when it does it marks a rect, makes or destroys a UI component, moves an
    // object to another parent or enables a canvas.
    if (layoutAsked_ || laidOutMarks_ != RectTransform::LayoutMarks() ||
        laidOutGeneration_ != UiGeneration::Current() ||
        laidOutParenting_ != ParentingRevision::Current()) {
        UpdateLayout();
        return;
    }
    // Whatever moved without a layout (a group's alpha, a world canvas before the camera) is
    // read again by the next hit test, as after a layout.
    gatherStale_ = true;
    walkedSinceStale_ = false;
}

void UiSystem::SortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* canvas : canvases_) {
        if (canvas->IsActiveAndEnabled() && canvas->SortsOnItsOwn()) {
            out.push_back(canvas);
        }
    }
    // A stable insertion sort: the list is short and mostly in order already (canvases register
    // as they are enabled), and unlike std::stable_sort it needs no buffer.
    const auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->EnableSerial() < b->EnableSerial();
    };
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* canvas = out[i];
        size_t j = i;
        for (; j > 0 && before(canvas, out[j - 1]); --j) {
            out[j] = out[j - 1];
        }
        out[j] = canvas;
    }
}

namespace {

// The box a rect covers in canvas space, to pass over most entries cheaply.
void CanvasBounds(const Rect& r, const glm::mat3& toCanvas, glm::vec2& lo, glm::vec2& hi) {
    // All four corners are mapped because a rotation can make any of them the extreme. A 100 by 20
    // rect turned a quarter round its corner at the origin gets a box 20 wide and 100 high.
    const glm::vec2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    // Inverted limits, so the first corner replaces both.
    lo = glm::vec2(1e30f);
    hi = glm::vec2(-1e30f);
    for (const glm::vec2& c : corners) {
        const glm::vec2 p(toCanvas * glm::vec3(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

bool OutsideBounds(glm::vec2 point, glm::vec2 lo, glm::vec2 hi) {
    // Points on an edge count as inside.
    return point.x < lo.x || point.y < lo.y || point.x > hi.x || point.y > hi.y;
}

}  // namespace

// What a walk of one canvas hands over for each graphic it meets, in drawing order.
struct UiSystem::GraphicSeen {
    // Several members are references to the walk's own variables, so a sink must copy what it
    // keeps before Take returns.
    Graphic* graphic;
    RectTransform& rt;
    const Rect& rect;
    const glm::mat3& toCanvas;
    float alpha;
    bool raycastable;
    const std::optional<PixelRect>& clip;
};

// The draw list: every graphic, as drawn.
struct UiSystem::ListSink {
    CanvasDraw& draw;

    void Take(const GraphicSeen& seen) const {
        Entry e;
        e.graphic = seen.graphic;
        e.object = &seen.rt.GetSceneObject();
        e.selectable = seen.rt.Parts().selectable;
        e.toCanvas = seen.toCanvas;
        e.raycastable = seen.raycastable;
        if (e.raycastable) {
            e.fromCanvas = glm::inverse(seen.toCanvas);  // only hit tests map back
            draw.anyRaycastable = true;
        }
        e.rect = seen.rect;
        CanvasBounds(seen.rect, seen.toCanvas, e.boundsMin, e.boundsMax);
        e.alpha = seen.alpha;
        e.clip = seen.clip;
        draw.entries.push_back(e);
    }
};

// A hit test without a draw list: only the raycast targets whose box holds the point become
// entries, the same entries the list would hold, in the same order.
struct UiSystem::HitSink {
    // Built for a single canvas and a single point, and used up by one walk.
    const UiSystem& ui;
    CanvasDraw& candidates;
    glm::vec2 screenPoint;
    // Outer empty: not mapped yet. Inner empty: mapped, but the point does not meet the canvas
    // plane, so no target of this canvas is kept.
    std::optional<std::optional<glm::vec2>> canvasPoint;  // mapped at the first target met

    void Take(const GraphicSeen& seen) {
        if (!seen.raycastable) {
            return;
        }
        if (!canvasPoint) {
            canvasPoint = ui.ScreenToCanvas(*candidates.canvas, screenPoint);
        }
        if (!*canvasPoint) {
            return;
        }
        glm::vec2 lo;
        glm::vec2 hi;
        CanvasBounds(seen.rect, seen.toCanvas, lo, hi);
        if (OutsideBounds(**canvasPoint, lo, hi)) {
            return;
        }
        // Building the entry through ListSink keeps its contents the same as in the full list, so
        // HitEntry can judge both alike.
        ListSink{candidates}.Take(seen);
    }
};

// A walk whose result is kept: every raycast target as the draw list would hold it, whatever
// the point, with the placement of each rect it maps taken to tell later whether it still holds.
struct UiSystem::TargetSink {
    CanvasDraw& targets;
    HitWalkInputs& inputs;

    void Mapped(const RectTransform& rt) const { inputs.TakeMapped(rt); }
    void Take(const GraphicSeen& seen) const {
        if (seen.raycastable) {
            ListSink{targets}.Take(seen);
        }
    }
};

void UiSystem::Gather() {
    gatheredGeneration_ = UiGeneration::Current();
    gatherStale_ = false;
    walkedSinceStale_ = false;
    std::vector<Canvas*>& sorting = gatherSorting_;
    SortedCanvases(sorting);
    draws_.resize(sorting.size());
    for (size_t i = 0; i < sorting.size(); ++i) {
        CanvasDraw& draw = draws_[i];
        draw.canvas = sorting[i];
        draw.entries.clear();
        draw.anyRaycastable = false;
        ListSink sink{draw};
        WalkCanvas(*sorting[i], sink);
    }
}

// Works out the alpha, blocking and matrix the canvas starts with, then walks its rects. A canvas
// without a rect or on an inactive object hands over nothing.
template <class Sink>
void UiSystem::WalkCanvas(Canvas& canvas, Sink& sink) {
    RectTransform* rt = canvas.Rect();
    if (rt == nullptr) {
        return;
    }
    // Groups above a nested sorting canvas still apply to it.
    float alpha = 1.0f;
    bool blocks = true;
    // Alphas multiply (0.5 and 0.8 give 0.4), and a single group that does not block turns hits
    // off. A group that ignores its parents is itself counted before the loop ends.
    for (CanvasGroup* g : canvas.GroupsAbove()) {
        if (g->IsActiveAndEnabled()) {
            alpha *= g->Alpha();
            blocks = blocks && g->blocksRaycasts;
            if (g->ignoreParentGroups) {
                break;
            }
        }
    }
    // Canvas space is the space of the root rect, so the root starts from the identity and a
    // nested canvas from its placement within the root.
    const glm::mat3 toCanvas =
        rt->ParentRect() != nullptr ? rt->LocalToRootMatrix() : glm::mat3(1.0f);
    SceneObject& object = canvas.GetSceneObject();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    RectTransform* start = object.GetComponent<RectTransform>();
    if (start == nullptr) {
        return;
    }
    // The last argument marks the start rect; without it a nested canvas with overrideSorting
    // would end its own walk at once.
    WalkRect(*start, start->GetRect(), canvas, sink, toCanvas, alpha, blocks, std::nullopt, true);
}

template <class Sink>
void UiSystem::WalkRect(RectTransform& rt, const Rect& r, const Canvas& canvas, Sink& sink,
                        const glm::mat3& toCanvas, float alpha, bool blocks,
                        const std::optional<PixelRect>& clipIn, bool isStart) {
    const RectTransform::UiParts& parts = rt.Parts();
    if (!isStart && parts.canvas != nullptr && parts.canvas->IsActiveAndEnabled() &&
        parts.canvas->overrideSorting) {
        return;  // drawn as a canvas of its own
    }
    if constexpr (requires { sink.Mapped(rt); }) {
        sink.Mapped(rt);  // its rect and matrix came from its placement
    }
    if (CanvasGroup* g = parts.group; g != nullptr && g->IsActiveAndEnabled()) {
        if (g->ignoreParentGroups) {
            alpha = g->Alpha();
            blocks = g->blocksRaycasts;
        } else {
            alpha *= g->Alpha();
            blocks = blocks && g->blocksRaycasts;
        }
    }
    if (Graphic* graphic = parts.graphic; graphic != nullptr && graphic->IsActiveAndEnabled()) {
        sink.Take(
            GraphicSeen{graphic, rt, r, toCanvas, alpha, blocks && graphic->raycastTarget, clipIn});
    }
    std::optional<PixelRect> clip = clipIn;
    if (RectMask* mask = parts.mask; mask != nullptr && mask->IsActiveAndEnabled() &&
                                     canvas.renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        const glm::vec2 corners[4] = {
            {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        glm::vec2 lo(1e30f);
        glm::vec2 hi(-1e30f);
        const float h = static_cast<float>(canvas.ScreenSize().y);
        for (const glm::vec2& c : corners) {
            const glm::vec2 canvasPoint(toCanvas * glm::vec3(c, 1.0f));
            const glm::vec2 screen = canvas.CanvasToScreen(canvasPoint);
            const glm::vec2 pixel(screen.x, h - screen.y);
            lo = glm::min(lo, pixel);
            hi = glm::max(hi, pixel);
        }
        const PixelRect pr{static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                           static_cast<int>(std::ceil(hi.x) - std::floor(lo.x)),
                           static_cast<int>(std::ceil(hi.y) - std::floor(lo.y))};
        clip = Intersect(clip, pr);
    }
    const SceneObject& object = rt.GetSceneObject();
    const size_t n = object.ChildCount();
    for (size_t i = 0; i < n; ++i) {
        SceneObject* child = object.GetChild(i);
        if (child == nullptr || !child->ActiveInHierarchy()) {
            continue;
        }
        RectTransform* crt = child->GetComponent<RectTransform>();
        if (crt == nullptr) {
            continue;
        }
        // A hit test needs no rect or matrix for a branch without a raycast target.
        if constexpr (std::is_same_v<Sink, HitSink> || std::is_same_v<Sink, TargetSink>) {
            if (!MayHoldTarget(*crt, false)) {
                continue;
            }
        }
        // The child's parent rect is rt, whose rectangle is at hand.
        WalkRect(*crt, crt->RectWithin(&r), canvas, sink,
                 toCanvas * crt->LocalToParentMatrixWithin(&r), alpha, blocks, clip, false);
    }
}

// Overlay canvases convert directly. For others a camera ray through the point is cut with the
// canvas plane; there is no value without a camera, for a ray parallel to the plane, or for a
// plane behind the ray's start.
std::optional<glm::vec2> UiSystem::ScreenToCanvas(const Canvas& canvas,
                                                  glm::vec2 screenPoint) const {
    if (canvas.renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        return canvas.ScreenToCanvas(screenPoint);
    }
    if (camera_ == nullptr) {
        return std::nullopt;
    }
    const glm::vec2 pixel(screenPoint.x, static_cast<float>(camera_->viewport.y) - screenPoint.y);
    const Ray ray = camera_->ScreenPointToRay(pixel);
    const glm::vec3 origin = canvas.CanvasToWorld({0, 0});
    // The plane's normal comes from where the canvas's two unit steps land in the world, so it
    // follows the canvas's rotation.
    const glm::vec3 normal = glm::normalize(
        glm::cross(canvas.CanvasToWorld({1, 0}) - origin, canvas.CanvasToWorld({0, 1}) - origin));
    const float denom = glm::dot(normal, ray.direction);
    if (std::abs(denom) < 1e-6f) {
        return std::nullopt;
    }
    // Distance along the ray, with the normal's sign cancelling out. A plane at z 10, a ray from z
    // 0 along +z and a normal along z give 10 / 1 = 10.
    const float t = glm::dot(origin - ray.origin, normal) / denom;
    if (t < 0.0f) {
        return std::nullopt;
    }
    return canvas.WorldToCanvas(ray.origin + ray.direction * t);
}

// Tests run from cheap to costly: box, clip, the graphic's own shape, then filters up the
// hierarchy. The box is only a first sieve, since for a rotated rect it is larger than the rect.
bool UiSystem::HitEntry(const CanvasDraw& draw, const Entry& entry, glm::vec2 screenPoint,
                        glm::vec2 canvasPoint) const {
    if (!entry.raycastable || OutsideBounds(canvasPoint, entry.boundsMin, entry.boundsMax)) {
        return false;
    }
    // Clips are in pixels with y down, so the screen point is flipped before comparing.
    if (entry.clip) {
        const float h = static_cast<float>(draw.canvas->ScreenSize().y);
        const glm::vec2 pixel(screenPoint.x, h - screenPoint.y);
        const PixelRect& c = *entry.clip;
        if (pixel.x < static_cast<float>(c.x) || pixel.y < static_cast<float>(c.y) ||
            pixel.x > static_cast<float>(c.x + c.w) || pixel.y > static_cast<float>(c.y + c.h)) {
            return false;
        }
    }
    const glm::vec2 local(entry.fromCanvas * glm::vec3(canvasPoint, 1.0f));
    if (!entry.graphic->HitsLocalPoint(local, entry.rect)) {
        return false;
    }
    // Filters are handed a camera only for world-space canvases; on an overlay they get null.
    const PerspectiveCamera* camera =
        draw.canvas->renderMode == CanvasRenderMode::WorldSpace ? camera_ : nullptr;
    // Any filter from the graphic's object up to the canvas's object can refuse the hit.
    for (SceneObject* o = entry.object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        // By position, not a copy of the list: every candidate entry asks, so a copy each time
        // was most of a hit test's cost. A filter's callback may add components; those added
        // are not asked, as with a copy (components leave only at the frame's end).
        const size_t n = o->ComponentCount();
        for (size_t k = 0; k < n; ++k) {
            Component* c = o->ComponentAt(k);
            if (c == nullptr || !c->IsActiveAndEnabled()) {
                continue;
            }
            // Hit tests ask every component up the chain; a failing dynamic_cast compares
            // type names per base, the cached cast pays that once per type.
            if (auto* filter = detail::CastComponent<RaycastFilter>(c)) {
                if (!filter->IsRaycastLocationValid(screenPoint, camera)) {
                    return false;
                }
            }
            if (auto* group = detail::CastComponent<CanvasGroup>(c);
                group != nullptr && group->ignoreParentGroups) {
                // Only noted here, so the remaining components on this object are still asked
                // before the climb ends.
                stop = true;
            }
        }
        // The canvas's own object has been asked by now; filters above it have no say.
        if (stop || o == &draw.canvas->GetSceneObject()) {
            break;
        }
    }
    return true;
}

void UiSystem::EnsureGathered() {
    // A UI component made or destroyed since the last gather may have left a dead entry.
    if (gatherStale_ || gatheredGeneration_ != UiGeneration::Current()) {
        Gather();
    }
}

// Collects the hits front to back: last canvas first, and within it the last entry first. It does
// not take the walking shortcut but uses the draw list, building it if needed.
std::vector<SceneObject*> UiSystem::RaycastAll(glm::vec2 screenPoint) {
    EnsureGathered();
    std::vector<SceneObject*> hits;
    // The test reads the index before lowering it, so size 3 visits 2, 1, 0 and an empty list
    // visits nothing without wrapping round.
    for (size_t c = draws_.size(); c-- > 0;) {
        const CanvasDraw& draw = draws_[c];
        if (!draw.anyRaycastable) {
            continue;
        }
        // Mapped once per canvas, since all of its entries share one canvas space.
        auto canvasPoint = ScreenToCanvas(*draw.canvas, screenPoint);
        if (!canvasPoint) {
            continue;
        }
        for (size_t i = draw.entries.size(); i-- > 0;) {
            if (HitEntry(draw, draw.entries[i], screenPoint, *canvasPoint)) {
                hits.push_back(draw.entries[i].object);
            }
        }
    }
    return hits;
}

SceneObject* UiSystem::Raycast(glm::vec2 screenPoint) {
    // One hit test after a layout (the usual press) walks the canvases without building the
    // draw list; a second before the list is fresh again builds it for the ones to come.
    if (!walkedSinceStale_ && (gatherStale_ || gatheredGeneration_ != UiGeneration::Current())) {
        walkedSinceStale_ = true;
        return walking_ ? RaycastByWalk(screenPoint) : RaycastByKeptWalks(screenPoint);
    }
    EnsureGathered();
    for (size_t c = draws_.size(); c-- > 0;) {
        const CanvasDraw& draw = draws_[c];
        if (!draw.anyRaycastable) {
            continue;
        }
        auto canvasPoint = ScreenToCanvas(*draw.canvas, screenPoint);
        if (!canvasPoint) {
            continue;
        }
        for (size_t i = draw.entries.size(); i-- > 0;) {
            if (HitEntry(draw, draw.entries[i], screenPoint, *canvasPoint)) {
                return draw.entries[i].object;
            }
        }
    }
    return nullptr;
}

SceneObject* UiSystem::RaycastBeforePress(glm::vec2 screenPoint) {
    SceneObject* hit = Raycast(screenPoint);
    KeptHit& kept = *kept_;
    // Only between frames: inside one, whatever runs after the call may change the answer.
    kept.valid = !world_.InFrame();
    kept.point = screenPoint;
    kept.hit = hit;
    kept.hadHit = hit != nullptr;
    kept.frame = world_.GetTime().frameCount;
    kept.marks = RectTransform::LayoutMarks();
    kept.generation = UiGeneration::Current();
    kept.parenting = ParentingRevision::Current();
    kept.screen = screen_;
    kept.camera = camera_;
    return hit;
}

bool UiSystem::KeptHitHolds(glm::vec2 screenPoint) const {
    const KeptHit& kept = *kept_;
    return kept.valid && kept.point == screenPoint &&
           world_.GetTime().frameCount == kept.frame + 1 &&
           kept.marks == RectTransform::LayoutMarks() &&
           kept.generation == UiGeneration::Current() &&
           kept.parenting == ParentingRevision::Current() && kept.screen == screen_ &&
           kept.camera == camera_ && (!kept.hadHit || kept.hit.Get() != nullptr);
}

SceneObject* UiSystem::RaycastByWalk(glm::vec2 screenPoint) {
    // Lists kept between frames; a hit test asked from inside this one (a raycast filter's
    // callback) walks with lists of its own.
    std::vector<Canvas*> ownSorting;
    CanvasDraw ownCandidates;
    const bool nested = walking_;
    if (!walkCandidates_) {
        walkCandidates_ = std::make_unique<CanvasDraw>();
    }
    std::vector<Canvas*>& sorting = nested ? ownSorting : walkSorting_;
    CanvasDraw& candidates = nested ? ownCandidates : *walkCandidates_;
    walking_ = true;
    SortedCanvases(sorting);
    SceneObject* found = nullptr;
    for (size_t c = sorting.size(); c-- > 0 && found == nullptr;) {
        Canvas& canvas = *sorting[c];
        if (!MayHoldTarget(canvas)) {
            continue;
        }
        candidates.canvas = &canvas;
        candidates.entries.clear();
        HitSink sink{*this, candidates, screenPoint, std::nullopt};
        WalkCanvas(canvas, sink);
        if (candidates.entries.empty()) {
            continue;
        }
        const glm::vec2 canvasPoint = **sink.canvasPoint;
        for (size_t i = candidates.entries.size(); i-- > 0;) {
            if (HitEntry(candidates, candidates.entries[i], screenPoint, canvasPoint)) {
                found = candidates.entries[i].object;
                break;
            }
        }
    }
    walking_ = nested;
    return found;
}

SceneObject* UiSystem::RaycastByKeptWalks(glm::vec2 screenPoint) {
    // The canvases in order and each one's targets are kept from the last hit test; a canvas is
    // walked again only when something its walk read has changed since, checked just before
    // its turn as the walk would have run then. The same targets are tested in the same order
    // as a walk would test them (the bounds first, each filter asked fresh), so the answer is
    // the walk's. A hit test from inside this one (a raycast filter asking) walks afresh.
    if (!keptWalks_) {
        keptWalks_ = std::make_unique<KeptWalks>();
    }
    KeptWalks& walks = *keptWalks_;
    walking_ = true;
    if (!SortingHolds(walks)) {
        SortedCanvases(walkSorting_);
        if (walkSorting_ != walks.sorting) {
            MatchKeptWalks(walks);
        }
        walks.sortedRevision = canvasesRevision_;
        walks.keysSettings = CanvasSettingWrites::Current();
        walks.keysGeneration = UiGeneration::Current();
        walks.keysParenting = ParentingRevision::Current();
        walks.sortKeys.clear();
        for (const Canvas* canvas : canvases_) {
            walks.sortKeys.push_back(KeptWalks::KeyOf(*canvas));
        }
    }
    SceneObject* found = nullptr;
    for (size_t c = walks.sorting.size(); c-- > 0 && found == nullptr;) {
        Canvas& canvas = *walks.sorting[c];
        KeptTargets& kept = walks.pool[walks.slots[c]];
        if (kept.enableSerial != canvas.EnableSerial() || !kept.inputs.Hold(canvas)) {
            WalkForTargets(canvas, kept);
        }
        const CanvasDraw& targets = kept.targets;
        if (targets.entries.empty()) {
            continue;
        }
        const auto canvasPoint = ScreenToCanvas(canvas, screenPoint);
        if (!canvasPoint) {
            continue;
        }
        for (size_t i = targets.entries.size(); i-- > 0;) {
            if (HitEntry(targets, targets.entries[i], screenPoint, *canvasPoint)) {
                found = targets.entries[i].object;
                break;
            }
        }
    }
    walking_ = false;
    return found;
}

bool UiSystem::SortingHolds(KeptWalks& walks) const {
    // The same canvases registered (the revision) with the same keys sort the same way.
    if (walks.sortedRevision != canvasesRevision_ || walks.sortKeys.size() != canvases_.size()) {
        return false;
    }
    const uint64_t settings = CanvasSettingWrites::Current();
    const uint64_t generation = UiGeneration::Current();
    const uint64_t parenting = ParentingRevision::Current();
    if (walks.keysSettings == settings && walks.keysGeneration == generation &&
        walks.keysParenting == parenting) {
        return true;
    }
    for (size_t i = 0; i < canvases_.size(); ++i) {
        if (!(KeptWalks::KeyOf(*canvases_[i]) == walks.sortKeys[i])) {
            return false;
        }
    }
    walks.keysSettings = settings;
    walks.keysGeneration = generation;
    walks.keysParenting = parenting;
    return true;
}

void UiSystem::MatchKeptWalks(KeptWalks& walks) {
    // Each canvas still sorted keeps its targets, and every list its storage: canvases come
    // and go (a creature's label pooled, a panel opened) while the rest stay as they were.
    const uint64_t round = ++walks.matchRound;
    walks.slots.resize(walkSorting_.size());
    constexpr size_t kNone = SIZE_MAX;
    for (size_t i = 0; i < walkSorting_.size(); ++i) {
        walks.slots[i] = kNone;
        for (size_t p = 0; p < walks.pool.size(); ++p) {
            KeptTargets& kept = walks.pool[p];
            if (kept.matchRound != round && kept.canvas == walkSorting_[i] &&
                kept.enableSerial == walkSorting_[i]->EnableSerial()) {
                kept.matchRound = round;
                walks.slots[i] = p;
                break;
            }
        }
    }
    size_t spare = 0;
    for (size_t i = 0; i < walkSorting_.size(); ++i) {
        if (walks.slots[i] != kNone) {
            continue;
        }
        while (spare < walks.pool.size() && walks.pool[spare].matchRound == round) {
            ++spare;
        }
        if (spare == walks.pool.size()) {
            walks.pool.emplace_back();
        }
        KeptTargets& fresh = walks.pool[spare];
        fresh.matchRound = round;
        fresh.canvas = walkSorting_[i];
        fresh.enableSerial = 0;  // never a canvas's serial: walked at its first turn
        fresh.inputs.Clear();
        walks.slots[i] = spare;
    }
    std::swap(walks.sorting, walkSorting_);
}

void UiSystem::WalkForTargets(Canvas& canvas, KeptTargets& kept) {
    kept.canvas = &canvas;
    kept.enableSerial = canvas.EnableSerial();
    kept.inputs.Take(canvas);
    CanvasDraw& targets = kept.targets;
    targets.canvas = &canvas;
    targets.entries.clear();
    targets.anyRaycastable = false;
    if (MayHoldTarget(canvas)) {
        TargetSink sink{targets, kept.inputs};
        WalkCanvas(canvas, sink);
    }
}

bool UiSystem::MayHoldTarget(const Canvas& canvas) const {
    // The same way down as WalkCanvas and WalkRect, without a rect or a matrix: a graphic that
    // takes rays, active, on an active object with a rect. A group that blocks rays is left to
    // the walk, so false means the walk would find no target either.
    const RectTransform* rt = canvas.Rect();
    const SceneObject& object = canvas.GetSceneObject();
    if (rt == nullptr || !object.ActiveInHierarchy()) {
        return false;
    }
    const RectTransform* start = object.GetComponent<RectTransform>();
    return start != nullptr && MayHoldTarget(*start, true);
}

bool UiSystem::MayHoldTarget(const RectTransform& rt, bool isStart) const {
    const RectTransform::UiParts& parts = rt.Parts();
    if (!isStart && parts.canvas != nullptr && parts.canvas->IsActiveAndEnabled() &&
        parts.canvas->overrideSorting) {
        return false;  // walked as a canvas of its own
    }
    if (const Graphic* graphic = parts.graphic;
        graphic != nullptr && graphic->raycastTarget && graphic->IsActiveAndEnabled()) {
        return true;
    }
    const SceneObject& object = rt.GetSceneObject();
    const size_t n = object.ChildCount();
    for (size_t i = 0; i < n; ++i) {
        const SceneObject* child = object.GetChild(i);
        if (child == nullptr || !child->ActiveInHierarchy()) {
            continue;
        }
        if (const RectTransform* crt = child->GetComponent<RectTransform>();
            crt != nullptr && MayHoldTarget(*crt, false)) {
            return true;
        }
    }
    return false;
}

// Goes through the root canvas, whose space RootToLocal starts from. There is no value when the
// rect has no root canvas or the point misses its plane.
std::optional<glm::vec2> UiSystem::ScreenToLocal(const RectTransform& rect,
                                                 glm::vec2 screenPoint) const {
    Canvas* canvas = rect.GetRootCanvas();
    if (canvas == nullptr) {
        return std::nullopt;
    }
    auto canvasPoint = ScreenToCanvas(*canvas, screenPoint);
    if (!canvasPoint) {
        return std::nullopt;
    }
    return rect.RootToLocal(*canvasPoint);
}

// The way back from ScreenToLocal. A world-space canvas also needs a camera that can project the
// point.
std::optional<glm::vec2> UiSystem::LocalToScreen(const RectTransform& rect, glm::vec2 local) const {
    Canvas* canvas = rect.GetRootCanvas();
    if (canvas == nullptr) {
        return std::nullopt;
    }
    const glm::vec2 root = rect.LocalToRoot(local);
    if (canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        return canvas->CanvasToScreen(root);
    }
    if (camera_ == nullptr) {
        return std::nullopt;
    }
    auto p = camera_->WorldToScreen(canvas->CanvasToWorld(root));
    if (!p) {
        return std::nullopt;
    }
    // The camera answers with y down; screen points have y up.
    return glm::vec2(p->pixel.x, static_cast<float>(camera_->viewport.y) - p->pixel.y);
}

void UiSystem::ProcessInput() {
    UpdateLayoutIfAsked();
    for (const InputEvent& e : input_.FrameEvents()) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerMove: {
                // A move of a pointer not held reaches no handler; any other event may run
                // handlers that change what a kept answer said.
                const bool quiet =
                    e.type == InputEvent::Type::PointerMove &&
                    std::none_of(pointers_.begin(), pointers_.end(), [&](const PointerTrack& t) {
                        return t.id == e.pointerId && t.held;
                    });
                HandlePointer(e);
                if (!quiet) {
                    kept_->valid = false;
                }
                break;
            }
            case InputEvent::Type::ApplicationPause:
                kept_->valid = false;
                world_.SendApplicationPause(e.on);
                break;
            case InputEvent::Type::ApplicationFocus:
                kept_->valid = false;
                world_.SendApplicationFocus(e.on);
                break;
            default:
                break;
        }
    }
    kept_->valid = false;
    HandleKeys();
}

void UiSystem::HandlePointer(const InputEvent& e) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const PointerTrack& t) { return t.id == e.pointerId; });
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = e.position;
    data.system = this;

    if (e.type == InputEvent::Type::PointerDown) {
        if (it == pointers_.end()) {
            pointers_.push_back(PointerTrack{});
            it = pointers_.end() - 1;
        }
        PointerTrack& t = *it;
        t = PointerTrack{};
        t.id = e.pointerId;
        t.held = true;
        t.pressPosition = e.position;
        t.lastPosition = e.position;
        SceneObject* hit = KeptHitHolds(e.position) ? kept_->hit.Get() : Raycast(e.position);
        kept_->valid = false;
        t.pressed = hit;
        // A press anywhere but on the focused field ends its editing.
        InputField* field = nullptr;
        if (hit != nullptr) {
            if (auto* c = FindHandler<PointerClickHandler>(hit)) {
                field = dynamic_cast<InputField*>(c);
            }
        }
        Focus(field);
        if (hit == nullptr) {
            return;
        }
        t.downHandler = FindHandler<PointerDownHandler>(hit);
        t.upHandler = FindHandler<PointerUpHandler>(hit);
        t.clickHandler = FindHandler<PointerClickHandler>(hit);
        t.dragHandler = FindHandler<DragHandler>(hit);
        data.pressPosition = e.position;
        data.pressedObject = hit;
        if (Component* c = t.downHandler.Get()) {
            dynamic_cast<PointerDownHandler*>(c)->OnPointerDown(data);
        }
        return;
    }
    if (it == pointers_.end() || !it->held) {
        return;
    }
    PointerTrack& t = *it;
    data.pressPosition = t.pressPosition;
    data.pressedObject = t.pressed.Get();
    data.delta = e.position - t.lastPosition;
    t.lastPosition = e.position;
    if (e.type == InputEvent::Type::PointerMove) {
        Component* drag = t.dragHandler.Get();
        if (drag == nullptr) {
            return;
        }
        if (!t.dragging && glm::distance(e.position, t.pressPosition) >= input_.dragThreshold) {
            t.dragging = true;
            data.dragging = true;
            dynamic_cast<DragHandler*>(drag)->OnBeginDrag(data);
        }
        if (t.dragging) {
            data.dragging = true;
            if (Component* still = t.dragHandler.Get()) {
                dynamic_cast<DragHandler*>(still)->OnDrag(data);
            }
        }
        return;
    }
    // Release.
    const PointerTrack done = t;
    pointers_.erase(it);
    data.dragging = done.dragging;
    if (Component* c = done.upHandler.Get()) {
        dynamic_cast<PointerUpHandler*>(c)->OnPointerUp(data);
    }
    if (done.dragging) {
        if (Component* c = done.dragHandler.Get()) {
            dynamic_cast<DragHandler*>(c)->OnEndDrag(data);
        }
        return;
    }
    Component* click = done.clickHandler.Get();
    if (click == nullptr) {
        return;
    }
    UpdateLayout();  // the up handler may have moved things
    SceneObject* hit = Raycast(e.position);
    if (hit != nullptr && FindHandler<PointerClickHandler>(hit) == click) {
        dynamic_cast<PointerClickHandler*>(click)->OnPointerClick(data);
    }
}

// Feeds the frame's text and keys to the focused field. The text goes in before the keys are read,
// so a Backspace in the same frame acts on a string that already holds it.
void UiSystem::HandleKeys() {
    InputField* field = focus_->field.Get();
    if (field == nullptr) {
        return;
    }
    if (!input_.TextThisFrame().empty()) {
        field->InsertText(input_.TextThisFrame());
    }
    for (const InputEvent& e : input_.FrameEvents()) {
        if (e.type != InputEvent::Type::KeyDown) {
            continue;
        }
        if (e.key == Key::Backspace) {
            field->Backspace();
        } else if (e.key == Key::Enter) {
            // Enter ends the editing, and key events after it in this frame are dropped.
            Focus(nullptr);
            return;
        }
    }
}

// Lays out regardless of marks, which leaves the list stale, so each draw gathers it anew. The
// libraries get the back end first, before layout and painting call on them.
void UiSystem::Draw(RenderBackend& backend) {
    fonts_.SetBackend(&backend);
    sprites_.SetBackend(&backend);
    UpdateLayout();
    EnsureGathered();
    UiPainter painter(backend, &sprites_, &fonts_);
    for (const CanvasDraw& draw : draws_) {
        // Without a camera its points have no place in the output.
        if (draw.canvas->renderMode == CanvasRenderMode::WorldSpace && camera_ == nullptr) {
            continue;
        }
        for (const Entry& e : draw.entries) {
            // Fully transparent entries are only left unpainted; HitEntry does not look at alpha,
            // so they can still take hits.
            if (e.alpha <= 0.0f) {
                continue;
            }
            // Costs nothing while the clip stays the same, so neighbours under one mask can share
            // a batch.
            painter.SetClip(e.clip);
            painter.Begin(e.toCanvas, *draw.canvas, camera_, e.alpha);
            Color tint = e.graphic->GetColor();
            // The state colour tints only the control's chosen graphic; other graphics on or under
            // it keep their own colour.
            if (e.selectable != nullptr && e.selectable->targetGraphic.Get() == e.graphic) {
                tint = tint * e.selectable->StateColor();
            }
            e.graphic->Populate(painter, e.rect, tint);
        }
        // Sends out the triangles still batched under a clip and lifts it, so it does not linger
        // on the back end after the draw.
        painter.SetClip(std::nullopt);
    }
    painter.Flush();
}

}  // namespace Engine
