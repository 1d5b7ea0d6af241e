#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <typeinfo>
#include <utility>

#include "engine/async/AwaitedWork.h"
#include "engine/async/TweenRunner.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScratchList.h"

namespace Engine {
namespace {

// One pointer shared by the whole process. Code that runs a world sets it on entry and puts the
// previous one back afterwards.
World*& CurrentWorld() {
    static World* current = nullptr;
    return current;
}

// What a hook that threw leaves in the log. Out of line and only reached from a catch
// handler (so `throw;` rethrows what it caught): the frame's loops call their hooks in place,
// with nothing of the report on their path.
[[gnu::cold, gnu::noinline]] void ReportThrown(const Component& component, const char* hookName) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("{} of {} on '{}' threw: {}", hookName, typeid(component).name(),
                   component.GetSceneObject().Name(), e.what());
    } catch (...) {
        Log::Error("{} of {} on '{}' threw an unknown exception", hookName,
                   typeid(component).name(), component.GetSceneObject().Name());
    }
}

// Calls one hook of one component; a throw is logged and the caller goes on.
template <void (Component::*Hook)()>
[[gnu::always_inline]] inline void CallHook(Component& component, const char* hookName) {
    try {
        (component.*Hook)();
    } catch (...) {
        ReportThrown(component, hookName);
    }
}

// Counts the parents above the component's object: 0 on a root, 2 on a grandchild.
int Depth(const Component& component) {
    int depth = 0;
    for (const SceneObject* o = component.GetSceneObject().Parent(); o != nullptr;
         o = o->Parent()) {
        ++depth;
    }
    return depth;
}

}  // namespace

World::World()
    : tweens_(std::make_unique<TweenRunner>()), scenes_(std::make_unique<SceneManager>(*this)) {
    CurrentWorld() = this;
}

World::~World() {
    World* const outer = CurrentWorld();
    // Exit hooks and unwinding tasks below may ask for the current world and must find this one,
    // even if another was current.
    CurrentWorld() = this;
    // Waits first, while every object still lives, so cancelled tasks unwind safely; then the
    // scenes (their exit hooks may start tasks: those are cancelled at once); then the rest.
    scheduler_.Shutdown();
    tweens_->KillAll(false);
    scenes_->DestroyAll();
    scheduler_.Shutdown();
    tweens_->KillAll(false);
    // Results a headless frame loop held back for this world are its last drain's too.
    AwaitedWork::ReleaseHeld(mainThreadQueue_);
    mainThreadQueue_.Drain();
    // Results delivered by the drain can start waits of their own, so the scheduler is shut down
    // once more.
    scheduler_.Shutdown();
    // A dying world must not stay current: if it was, the pointer becomes null, otherwise the
    // other world is restored.
    CurrentWorld() = outer == this ? nullptr : outer;
}

World* World::Current() {
    return CurrentWorld();
}

void World::MakeCurrent() {
    CurrentWorld() = this;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    return scenes_->ActiveScene().CreateObject(std::move(name), parent);
}

StepHookId World::AddHook(StepHookList& hooks, std::function<void(float)> step) {
    // All three lists draw from this one counter, so an id belongs to one list and RemoveStep()
    // can simply try each in turn.
    const StepHookId id = nextHookId_++;
    hooks.Add(id, std::move(step));
    return id;
}

StepHookId World::AddInputStep(std::function<void(float)> step) {
    return AddHook(inputSteps_, std::move(step));
}

StepHookId World::AddPhysicsStep(std::function<void(float)> step) {
    return AddHook(physicsSteps_, std::move(step));
}

StepHookId World::AddRenderStep(std::function<void(float)> step) {
    return AddHook(renderSteps_, std::move(step));
}

bool World::RemoveStep(StepHookId id) {
    return inputSteps_.Remove(id) || physicsSteps_.Remove(id) || renderSteps_.Remove(id);
}

void World::Step(float unscaledDelta) {
    World* const outer = CurrentWorld();
    CurrentWorld() = this;
    inFrame_ = true;

    // 1. Clocks and input.
    const float real = std::max(0.0f, unscaledDelta);
    const float capped = std::min(real, time_.maximumDeltaTime);
    const float scale = std::max(0.0f, time_.timeScale);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = real;
    time_.deltaTime = capped * scale;
    time_.unscaledTime += real;
    time_.realtimeSinceStartup = time_.unscaledTime;
    time_.time += time_.deltaTime;
    time_.timeSinceLevelLoad = time_.time - levelLoadTime_;
    inputSteps_.Run(real);

    // 2-3. Starts, then fixed steps on game time (none while it stands still).
    if (!startQueue_.empty()) {
        RunStarts();
    }
    if (time_.fixedDeltaTime > 0.0f && time_.deltaTime > 0.0f) {
        fixedAccumulator_ += time_.deltaTime;
        const double step = time_.fixedDeltaTime;
        const float frameDelta = time_.deltaTime;
        while (fixedAccumulator_ + 1e-7 >= step) {
            fixedAccumulator_ -= step;
            time_.inFixedStep = true;
            time_.deltaTime = time_.fixedDeltaTime;
            time_.fixedTime += step;
            physicsSteps_.Run(time_.fixedDeltaTime);
            fixedUpdate_.ForEach(
                [](Component& c) { CallHook<&Component::OnFixedUpdate>(c, "OnFixedUpdate"); });
            time_.inFixedStep = false;
            time_.deltaTime = frameDelta;
        }
        if (fixedAccumulator_ < 0.0) {
            fixedAccumulator_ = 0.0;
        }
    }

    // 4. Update.
    if (!startQueue_.empty()) {
        RunStarts();
    }
    update_.ForEach([](Component& c) { CallHook<&Component::OnUpdate>(c, "OnUpdate"); });

    // 5. Task resumptions and results from worker threads.
    scheduler_.RunUpdateStep(time_.frameCount, time_.time, time_.unscaledTime);
    mainThreadQueue_.Drain();

    // 6-8. Late update, tweens, render.
    lateUpdate_.ForEach(
        [](Component& c) { CallHook<&Component::OnLateUpdate>(c, "OnLateUpdate"); });
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    renderSteps_.Run(real);

    // 9. End of frame.
    if (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        ProcessDestroys();
    }
    inFrame_ = false;
    if (scenes_->HasPending()) {
        scenes_->ProcessPending();
    }
    inFrame_ = true;
    scheduler_.RunEndOfFrame();
    inFrame_ = false;
    CurrentWorld() = outer != nullptr ? outer : this;
}

void World::RunStarts() {
    while (!startQueue_.empty()) {
        // The batch takes the queue's entries and the queue a spare list's storage, so
        // neither list is made anew each frame.
        ScratchList<Ref<Component>> taken;
        std::vector<Ref<Component>>& batch = *taken;
        batch.swap(startQueue_);
        // Deepest first, in queue order among equals: each entry's depth once, and a sort that
        // needs no buffer (the place breaks ties, so the order is the stable one).
        ScratchList<std::pair<int, uint32_t>> ranked;
        std::vector<std::pair<int, uint32_t>>& order = *ranked;
        for (size_t k = 0; k < batch.size(); ++k) {
            const Component* component = batch[k].Get();
            order.emplace_back(component != nullptr ? Depth(*component) : 0,
                               static_cast<uint32_t>(k));
        }
        std::sort(order.begin(), order.end(),
                  [](const std::pair<int, uint32_t>& a, const std::pair<int, uint32_t>& b) {
                      return a.first != b.first ? a.first > b.first : a.second < b.second;
                  });
        for (const std::pair<int, uint32_t>& entry : order) {
            Component* component = batch[entry.second].Get();
            if (component == nullptr) {
                continue;
            }
            component->startQueued_ = false;
            if (!component->live_ || component->started_) {
                continue;
            }
            component->started_ = true;
            CallHook<&Component::OnStart>(*component, "OnStart");
            if (component->live_) {
                RegisterHooks(*component);
            }
        }
    }
}

void World::RegisterHooks(Component& component) {
    if (component.hooks_ & kHookUpdate) {
        update_.Add(component);
    }
    if (component.hooks_ & kHookLateUpdate) {
        lateUpdate_.Add(component);
    }
    if (component.hooks_ & kHookFixedUpdate) {
        fixedUpdate_.Add(component);
    }
}

void World::UnregisterHooks(Component& component) {
    update_.Remove(component);
    lateUpdate_.Remove(component);
    fixedUpdate_.Remove(component);
}

void World::RefreshComponent(Component& component) {
    SceneObject& object = component.GetSceneObject();
    if (!component.created_ && object.ActiveInHierarchy() && !component.dying_) {
        component.created_ = true;
        CallHook<&Component::OnCreate>(component, "OnCreate");
    }
    const bool want =
        component.created_ && object.ActiveInHierarchy() && component.enabled_ && !component.dying_;
    if (want && !component.live_) {
        component.live_ = true;
        CallHook<&Component::OnEnable>(component, "OnEnable");
        if (!component.live_) {
            return;  // disabled again by its own OnEnable
        }
        if (component.started_) {
            RegisterHooks(component);
        } else if (!component.startQueued_) {
            component.startQueued_ = true;
            startQueue_.emplace_back(&component);
        }
    } else if (!want && component.live_) {
        component.live_ = false;
        UnregisterHooks(component);
        CallHook<&Component::OnDisable>(component, "OnDisable");
    }
}

void World::RequestDestroy(SceneObject& object) {
    destroyQueue_.emplace_back(&object);
}

void World::RequestDestroy(Component& component) {
    componentDestroyQueue_.emplace_back(&component);
}

void World::ProcessDestroys() {
    // Exit hooks may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        ScratchList<Ref<Component>> components;
        components->swap(componentDestroyQueue_);
        for (const Ref<Component>& ref : *components) {
            if (Component* component = ref.Get()) {
                if (!component->dying_) {
                    DestroyComponentNow(*component);
                }
            }
        }
        ScratchList<Ref<SceneObject>> objects;
        objects->swap(destroyQueue_);
        for (const Ref<SceneObject>& ref : *objects) {
            if (SceneObject* object = ref.Get()) {
                if (!object->dying_) {
                    DestroyNow(*object);
                }
            }
        }
    }
}

// Resumes waits cancelled since mark, with this world current. Callers read CancelledCount()
// before cancelling, so that the mark excludes earlier cancellations.
void World::ResumeCancelledFrom(size_t mark) {
    World* const outer = CurrentWorld();
    CurrentWorld() = this;
    scheduler_.ResumeCancelledFrom(mark);
    CurrentWorld() = outer != nullptr ? outer : this;
}

void World::CancelTasksOf(const std::vector<SceneObject*>& objects, bool destroying) {
    for (SceneObject* object : objects) {
        // The object's own cancel source fires only on real destruction; CancelOwnedTasks() passes
        // false and leaves it usable.
        if (destroying && object->destroySource_) {
            object->destroySource_->Cancel();
        }
        for (const auto& component : object->components_) {
            component->CancelOwnedTasks();
        }
    }
}

void World::DestroyComponentNow(Component& component) {
    SceneObject& owner = component.GetSceneObject();
    component.dying_ = true;
    RefreshComponent(component);
    if (component.created_) {
        CallHook<&Component::OnDestroy>(component, "OnDestroy");
    }
    UnregisterHooks(component);
    // Its tasks unwind now, while it still lives; the waits they started go with them.
    const size_t mark = scheduler_.CancelledCount();
    component.CancelOwnedTasks();
    ResumeCancelledFrom(mark);
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& c) {
        return c.get() == &component;
    });
    if (it != list.end()) {
        std::unique_ptr<Component> removed = std::move(*it);
        list.erase(it);
        owner.TouchSubtree();
        removed->MarkDead();
    }
}

void World::DestroyNow(SceneObject& root) {
    ScratchList<SceneObject*> walk;
    std::vector<SceneObject*>& order = *walk;
    root.CollectPostorder(order);
    for (SceneObject* object : order) {
        object->dying_ = true;
    }
    // Exit hooks, children first: every component's OnDisable, then every OnDestroy (over a
    // copy of each object's list, in one storage for the whole subtree).
    ScratchList<Component*> ownComponents;
    std::vector<Component*>& components = *ownComponents;
    for (SceneObject* object : order) {
        components.clear();
        for (const auto& component : object->components_) {
            components.push_back(component.get());
        }
        for (Component* component : components) {
            component->dying_ = true;
            RefreshComponent(*component);
        }
        for (Component* component : components) {
            if (component->created_) {
                CallHook<&Component::OnDestroy>(*component, "OnDestroy");
            }
            UnregisterHooks(*component);
        }
    }
    // The waits this destruction cancels resume here, while every object of the subtree
    // still lives: a task's catch blocks and destructors may touch its object, and nothing
    // may resume into freed memory later.
    order.clear();
    root.CollectPostorder(order);
    size_t mark = scheduler_.CancelledCount();
    CancelTasksOf(order, true);
    ResumeCancelledFrom(mark);
    // Components and objects made by the exit hooks or those catch blocks die too, without
    // hooks; their tasks are cancelled all the same.
    order.clear();
    root.CollectPostorder(order);
    mark = scheduler_.CancelledCount();
    CancelTasksOf(order, true);
    ResumeCancelledFrom(mark);
    for (SceneObject* object : order) {
        for (const auto& component : object->components_) {
            component->dying_ = true;
            component->live_ = false;
            UnregisterHooks(*component);
            component->MarkDead();
        }
        object->MarkDead();
    }
    if (root.parent_ != nullptr) {
        root.parent_->TouchSubtree();
    }
    std::unique_ptr<SceneObject> removed = root.Siblings().Take(root);
}

void World::CancelOwnedTasks(SceneObject& root) {
    // Pools park objects all the time, and most never ran a task: find that out without
    // allocating (a catch block below may nest a call: each takes its own list).
    ScratchList<SceneObject*> walk;
    std::vector<SceneObject*>& order = *walk;
    root.CollectPreorder(order);
    const bool any = std::any_of(order.begin(), order.end(), [](const SceneObject* object) {
        return std::any_of(object->components_.begin(), object->components_.end(),
                           [](const auto& component) { return component->MayOwnTasks(); });
    });
    if (!any) {
        return;
    }
    ScratchList<Ref<Component>> held;
    std::vector<Ref<Component>>& components = *held;
    for (SceneObject* object : order) {
        for (const auto& component : object->components_) {
            components.emplace_back(component.get());
        }
    }
    const size_t mark = scheduler_.CancelledCount();
    CancelTasksOf(order, false);
    ResumeCancelledFrom(mark);
    // Only now may tasks be owned again: ones the catch blocks started were cancelled too.
    for (const Ref<Component>& ref : components) {
        if (Component* component = ref.Get()) {
            component->ReopenOwnedTasks();
        }
    }
}

// Takes a snapshot of the live components before the first visit, so visitors may create or
// destroy freely. Components that went off in the meantime are skipped, and ones created during
// the visits are not reached.
void World::ForEachLiveComponent(const std::function<void(Component&)>& visit) {
    std::vector<Ref<Component>> live;
    std::vector<SceneObject*> objects;
    auto collect = [&](Scene& scene) {
        for (SceneObject* root : scene.RootObjects()) {
            root->CollectPreorder(objects);
        }
    };
    for (Scene* scene : scenes_->LoadedScenes()) {
        collect(*scene);
    }
    // The persistent scene is added after the loaded ones, so its components are visited last.
    collect(scenes_->PersistentScene());
    for (SceneObject* object : objects) {
        for (const auto& component : object->components_) {
            if (component->live_) {
                live.emplace_back(component.get());
            }
        }
    }
    for (const Ref<Component>& ref : live) {
        if (Component* component = ref.Get(); component != nullptr && component->live_) {
            visit(*component);
        }
    }
}

void World::SendApplicationPause(bool paused) {
    // Has its own try block because CallHook takes only hooks without arguments.
    ForEachLiveComponent([paused](Component& c) {
        try {
            c.OnApplicationPause(paused);
        } catch (const std::exception& e) {
            Log::Error("OnApplicationPause threw: {}", e.what());
        }
    });
}

void World::SendApplicationFocus(bool focused) {
    ForEachLiveComponent([focused](Component& c) {
        try {
            c.OnApplicationFocus(focused);
        } catch (const std::exception& e) {
            Log::Error("OnApplicationFocus threw: {}", e.what());
        }
    });
}

void World::SendApplicationQuit() {
    ForEachLiveComponent(
        [](Component& c) { CallHook<&Component::OnApplicationQuit>(c, "OnApplicationQuit"); });
}

}  // namespace Engine
