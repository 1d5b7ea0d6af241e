/*
 * Keeps the tree of scene objects: who owns whom, in what order, and which objects are active. An
 * object sits in one ChildList, its parent's or its scene's roots, and remembers its slot there,
 * so leaving is cheap and leaves a hole that the next ordered read squeezes out. Changes to the
 * tree travel two ways: TouchSubtree stamps a new revision on the ancestors, while UpdateActivity
 * carries the active state down and then has the world refresh the components concerned. SetParent
 * joins these steps, and their order matters, because Siblings() picks the list from the current
 * parent and scene.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/ParentingRevision.h"
#include "engine/core/Scene.h"
#include "engine/core/ScratchList.h"
#include "engine/core/World.h"

namespace Engine {
namespace detail {

// Relaxed order is enough: callers need distinct numbers, not any ordering of other memory.
uint32_t NextComponentTypeNumber() {
    static std::atomic<uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

ChildList::~ChildList() {
    clear();
}

void ChildList::Append(std::unique_ptr<SceneObject> object) {
    if (items_.capacity() == 0) {
        // Most parents hold a few children: one room for them, not one per doubling.
        items_.reserve(4);
    }
    // Set before the move below, which leaves `object` null. The slot counts holes too, so it
    // equals the sibling index only after Compact().
    object->siblingSlot_ = items_.size();
    items_.push_back(std::move(object));
}

// A slot can be left over from a list the object has since quit, so the range check alone proves
// nothing; the entry must also be this very object.
bool ChildList::Holds(const SceneObject& object) const {
    return object.siblingSlot_ < items_.size() && items_[object.siblingSlot_].get() == &object;
}

// Hands ownership to the caller and leaves a null in the slot, so the other children's slots stay
// valid. Null when the object is not in this list.
std::unique_ptr<SceneObject> ChildList::Take(SceneObject& object) {
    if (!Holds(object)) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> taken = std::move(items_[object.siblingSlot_]);
    ++holes_;
    // Bounds the memory and the walks of a list nobody asks positions of.
    if (holes_ > 8 && holes_ * 2 > items_.size()) {
        // Nine holes among 17 slots get here (18 > 17); nine among 18 do not.
        Compact();
    }
    return taken;
}

// Slides the live children down over the holes, order kept: [A, null, B] becomes [A, B] and B's
// slot goes from 2 to 1. It is const because reads such as At() and begin() call it, so even a
// read may shift entries.
void ChildList::Compact() const {
    if (holes_ == 0) {
        return;
    }
    size_t write = 0;
    for (size_t read = 0; read < items_.size(); ++read) {
        if (items_[read] != nullptr) {
            // Written while items_[read] still holds the object; after the move it is null.
            items_[read]->siblingSlot_ = write;
            if (read != write) {
                items_[write] = std::move(items_[read]);
            }
            ++write;
        }
    }
    items_.resize(write);
    holes_ = 0;
}

SceneObject* ChildList::At(size_t index) const {
    Compact();
    return index < items_.size() ? items_[index].get() : nullptr;
}

int ChildList::IndexOf(const SceneObject& object) const {
    Compact();
    return Holds(object) ? static_cast<int>(object.siblingSlot_) : -1;
}

// Moves the object to `index` and shifts those between by one. In [A, B, C, D], A to 2 rotates
// slots 0..2 left, giving [B, C, A, D]; D to 1 rotates slots 1..3 right, giving [A, D, B, C].
void ChildList::Move(SceneObject& object, size_t index) {
    Compact();
    if (!Holds(object) || index >= items_.size()) {
        return;
    }
    const size_t from = object.siblingSlot_;
    const auto first = items_.begin() + static_cast<std::ptrdiff_t>(std::min(from, index));
    const auto last = items_.begin() + static_cast<std::ptrdiff_t>(std::max(from, index)) + 1;
    if (from < index) {
        std::rotate(first, first + 1, last);
    } else {
        std::rotate(first, last - 1, last);
    }
    for (auto it = first; it != last; ++it) {
        (*it)->siblingSlot_ = static_cast<size_t>(it - items_.begin());
    }
}

void ChildList::clear() {
    // One at a time from the back: a dying object's teardown may still look at this list.
    while (!items_.empty()) {
        // Moved out and popped before it is freed, so its destructor meets a list that no longer
        // contains it. Holes pop as nulls.
        std::unique_ptr<SceneObject> last = std::move(items_.back());
        items_.pop_back();
        last.reset();
    }
    holes_ = 0;
}

// The iterators are built on the storage of items_, which Append may reallocate and Compact may
// shift.
ChildList::Iterator ChildList::begin() const {
    Compact();
    return Iterator(items_.data(), items_.data() + items_.size());
}

ChildList::Iterator ChildList::end() const {
    Compact();  // begin() may be taken second
    return Iterator(items_.data() + items_.size(), items_.data() + items_.size());
}

}  // namespace detail

// Only records the scene; the object belongs to no list until its creator appends it.
SceneObject::SceneObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components, last to first: the reverse of how they were made.
    children_.clear();
    while (!components_.empty()) {
        components_.pop_back();
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        // A layer of 40 is stored as 31, and -1 as 0.
        Log::Warning("SceneObject '{}': layer {} is outside 0..31; clamped", name_, layer);
        layer = std::clamp(layer, 0, 31);
    }
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // The own switch is kept even under an inactive parent, where UpdateActivity finds nothing to
    // change; it takes effect once the parent becomes active.
    activeSelf_ = active;
    if (parent_ != nullptr) {
        parent_->TouchSubtree();  // a child switched on or off
    }
    UpdateActivity();
}

void SceneObject::UpdateActivity() {
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    const bool nowActive = activeSelf_ && parentActive;
    if (nowActive == activeInHierarchy_) {
        return;
    }
    // The objects that switch are this one and the descendants reached through objects that
    // are active themselves; the rest of the subtree stays off either way. Flags first, so
    // every hook sees the final state of the subtree; then hooks: entering runs parents first,
    // exiting runs children first.
    ApplyActivity(nowActive);
    // Activity changes nest (a hook may switch other objects): each takes its own list.
    ScratchList<Ref<Component>> switched;
    // Gathered in full before any hook runs, and held as Refs, so a component destroyed by an
    // earlier hook reads null below and is passed over.
    CollectSwitched(*switched, nowActive);
    for (const Ref<Component>& ref : *switched) {
        if (Component* component = ref.Get()) {
            world_->RefreshComponent(*component);
        }
    }
}

// A child that is switched off itself is already inactive in the hierarchy, so its branch needs no
// visit.
void SceneObject::ApplyActivity(bool active) {
    activeInHierarchy_ = active;
    for (SceneObject* child : children_) {
        if (child->activeSelf_) {
            child->ApplyActivity(active);
        }
    }
}

// For a parent P with a child C the order is P, C when parentsFirst and C, P otherwise. Within one
// object the components keep their attach order both ways.
void SceneObject::CollectSwitched(std::vector<Ref<Component>>& out, bool parentsFirst) {
    const auto collectOwn = [&] {
        for (const auto& component : components_) {
            out.emplace_back(component.get());
        }
    };
    if (parentsFirst) {
        collectOwn();
    }
    for (SceneObject* child : children_) {
        if (child->activeSelf_) {
            child->CollectSwitched(out, parentsFirst);
        }
    }
    if (!parentsFirst) {
        collectOwn();
    }
}

// Parents before children: P with children A and B, B with child C, gives P, A, B, C.
void SceneObject::CollectPreorder(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (SceneObject* child : children_) {
        child->CollectPreorder(out);
    }
}

// Children before parents: the same tree gives A, C, B, P, so no object comes before its
// descendants.
void SceneObject::CollectPostorder(std::vector<SceneObject*>& out) {
    for (SceneObject* child : children_) {
        child->CollectPostorder(out);
    }
    out.push_back(this);
}

detail::ChildList& SceneObject::Siblings() const {
    return parent_ != nullptr ? parent_->children_ : scene_->roots_;
}

// Changes only the scene pointers; moving the object between root lists is left to the caller.
void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (SceneObject* child : children_) {
        child->SetSceneRecursive(scene);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) {
        return;
    }
    // IsChildOf also counts the object itself, so this one test refuses both self-parenting and
    // cycles.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("SceneObject '{}': cannot be parented under itself or its descendant '{}'",
                   name_, parent->name_);
        return;
    }
    if (parent != nullptr && parent->world_ != world_) {
        Log::Error("SceneObject '{}': cannot be parented under an object of another world", name_);
        return;
    }
    // Read before the move, since afterwards the world values would be worked out through the new
    // parent.
    const glm::vec3 position = transform_.Position();
    const glm::quat rotation = transform_.Rotation();
    const glm::vec3 scale = transform_.LossyScale();

    if (parent_ != nullptr) {
        parent_->TouchSubtree();
    }
    // Must come before parent_ changes, or Siblings() would name the new list and Take would find
    // nothing. `self` owns the object until it is appended again.
    std::unique_ptr<SceneObject> self = Siblings().Take(*this);
    parent_ = parent;
    ParentingRevision::Bump();
    transform_.Touch();  // the world placement follows the new parent
    if (parent != nullptr) {
        if (parent->scene_ != scene_) {
            SetSceneRecursive(*parent->scene_);
        }
        parent->children_.Append(std::move(self));
        parent->TouchSubtree();
    } else {
        // An object losing its parent becomes a root of the scene it is already in.
        scene_->roots_.Append(std::move(self));
    }
    transform_.FollowParent(parent != nullptr ? &parent->transform_ : nullptr);

    if (keepWorld) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        const glm::vec3 parentScale =
            parent != nullptr ? parent->transform_.LossyScale() : glm::vec3(1.0f);
        glm::vec3 local;
        for (int i = 0; i < 3; ++i) {
            // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
            // scale is 0 no local value can restore the world scale, so it is used undivided.
            local[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
        }
        transform_.SetLocalScale(local);
    }

    // Moving under an inactive parent (or out of one) changes activity like SetActive does.
    UpdateActivity();
    // Last, so OnParentChanged sees the final placement and activity.
    TellParentChanged();
}

// Walks up, not down: this object and its ancestors get the new revision, so comparing one
// object's revision reveals changes below it.
void SceneObject::TouchSubtree() {
    // One count for all objects: an object made where a destroyed one lived never shows that
    // one's revision (it shows 0 until something joins it), so a list kept by object and
    // revision cannot take the new object for the old.
    static std::atomic<uint64_t> lastRevision{0};
    // fetch_add returns the old count; adding 1 makes the first revision 1 and keeps 0 for
    // untouched objects.
    const uint64_t revision = lastRevision.fetch_add(1, std::memory_order_relaxed) + 1;
    for (SceneObject* object = this; object != nullptr; object = object->parent_) {
        object->subtreeRevision_ = revision;
    }
}

void SceneObject::TellParentChanged() {
    // By index, with the size read again each time, so a component attached from OnParentChanged
    // cannot break the loop; it is told as well.
    for (size_t k = 0; k < components_.size(); ++k) {
        components_[k]->OnParentChanged();
    }
    for (SceneObject* child : children_) {
        child->TellParentChanged();
    }
}

std::vector<SceneObject*> SceneObject::Children() const {
    return std::vector<SceneObject*>(children_.begin(), children_.end());
}

SceneObject* SceneObject::GetChild(size_t index) const {
    return children_.At(index);
}

// For "arm/hand" the first pass looks for "arm" and leaves "hand" for the second. The first
// sibling with a matching name is taken for good: a second "arm" is not tried if the first has no
// "hand". An empty path gives nullptr.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->children_) {
            if (child->name_ == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

int SceneObject::SiblingIndex() const {
    return Siblings().IndexOf(*this);
}

void SceneObject::SetSiblingIndex(int index) {
    detail::ChildList& list = Siblings();
    // With no entries the upper bound below would be -1, under the lower bound of 0, which
    // std::clamp does not allow.
    if (list.empty()) {
        return;
    }
    // Among three siblings, 99 becomes 2 and -5 becomes 0.
    list.Move(*this, static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1)));
    if (parent_ != nullptr) {
        parent_->TouchSubtree();  // a child moved among its siblings
    }
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

void SceneObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

std::vector<Component*> SceneObject::AllComponents() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& component : components_) {
        out.push_back(component.get());
    }
    return out;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component, uint8_t hooks,
                                  uint32_t typeNumber) {
    // Taken now because the unique_ptr is null once it has been moved into components_.
    Component& added = *component;
    added.owner_ = this;
    added.hooks_ = hooks;
    added.typeNumber_ = typeNumber;
    componentHooks_ |= hooks;
    components_.push_back(std::move(component));
    TouchSubtree();
    // A dying object still owns the component, but the world is not asked to refresh it.
    if (dying_) {
        return;
    }
    world_->RefreshComponent(added);
}

// Marks the object and passes the request to the world; repeated calls do nothing, so the world
// gets one request per object.
void SceneObject::Destroy() {
    if (destroyRequested_) {
        return;
    }
    destroyRequested_ = true;
    world_->RequestDestroy(*this);
}

// Looks at the ancestors too: a child of a destroyed parent counts as destroyed though its own
// flag is unset.
bool SceneObject::IsDestroyed() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (object->destroyRequested_ || object->dying_) {
            return true;
        }
    }
    return false;
}

CancellationToken SceneObject::DestroyToken() {
    if (!destroySource_) {
        destroySource_ = std::make_unique<CancellationSource>();
        // A token first asked for while the object is dying comes back already cancelled.
        if (dying_) {
            destroySource_->Cancel();
        }
    }
    return destroySource_->Token();
}

void SceneObject::CancelOwnedTasks() {
    world_->CancelOwnedTasks(*this);
}

void SceneObject::MarkDontDestroyOnLoad() {
    if (parent_ != nullptr) {
        Log::Warning("SceneObject '{}': only root objects can be kept across scene loads", name_);
        return;
    }
    Scene& persistent = world_->GetSceneManager().PersistentScene();
    if (scene_ == &persistent) {
        return;
    }
    // Has to precede SetSceneRecursive, after which scene_ would name the persistent scene, whose
    // roots do not hold this object yet.
    std::unique_ptr<SceneObject> self = scene_->roots_.Take(*this);
    SetSceneRecursive(persistent);
    persistent.roots_.Append(std::move(self));
}

// Follows from the scene, so descendants of a kept root answer true as well, as does an object
// later parented under one.
bool SceneObject::IsDontDestroyOnLoad() const {
    return scene_->IsPersistent();
}

}  // namespace Engine
