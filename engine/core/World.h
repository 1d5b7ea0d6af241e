// Engine::World: one running game: scenes, time, tasks, tweens and the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/MainThreadQueue.h"
#include "engine/async/Scheduler.h"
#include "engine/core/HookList.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StepHookList.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystems.h"

namespace Engine {

class TweenRunner;

/// One running game. It owns the scene manager, the clocks, the task scheduler, the tween
/// runner, the main-thread queue and the per-frame hook lists, and runs the frame loop.
///
/// Step(delta) runs one frame, in this order:
///  1. the clocks advance (Time), input step hooks run;
///  2. pending OnStart calls;
///  3. fixed steps while the accumulated game time allows (none while timeScale is 0): the
///     physics step hooks, then OnFixedUpdate;
///  4. pending OnStart calls, then OnUpdate;
///  5. task resumptions (cancelled waits, next frame, due delays, conditions), then the
///     main-thread queue;
///  6. OnLateUpdate;  7. tweens;  8. render step hooks;
///  9. end of frame: destructions, queued scene loads, end-of-frame waiters. A destruction
///     (an unloaded scene's objects too) first runs the exit hooks, then cancels the objects'
///     destroy tokens and their components' owned tasks and resumes those waits at once, so
///     catch blocks run while the objects still live; only then is the memory freed.
/// Subsystems (physics, input, rendering) plug in through the step hooks so the core knows
/// nothing of them, and are found through Systems(), one typed slot per system. World::Current() is
/// the world whose frame is running, else the one created last; the frame waits of Awaitables.h use
/// it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world whose frame is running, else the one created (or made current) last.
    static World* Current();
    /// Makes this the world that Current() gives outside frames.
    void MakeCurrent();

    /// Runs one frame with this many real seconds since the last one.
    void Step(float unscaledDelta);
    /// Whether a frame is running.
    bool InFrame() const { return inFrame_; }

    /// The clocks.
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    /// The scenes.
    SceneManager& GetSceneManager() { return *scenes_; }
    const SceneManager& GetSceneManager() const { return *scenes_; }
    /// The task waits.
    Scheduler& GetScheduler() { return scheduler_; }
    /// The running tweens.
    TweenRunner& GetTweens() { return *tweens_; }
    /// The queue worker threads post results to.
    MainThreadQueue& GetMainThreadQueue() { return mainThreadQueue_; }
    /// The systems of this world (physics, sound, renderer, UI, effects, data folder).
    WorldSystems& Systems() { return systems_; }
    const WorldSystems& Systems() const { return systems_; }

    /// Creates an object in the active scene (or under parent).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// The first T on an active object of the loaded scenes, or nullptr.
    template <class T>
    T* FindFirstActive() const {
        return scenes_->FindFirstActive<T>();
    }

    /// Adds a hook run first in each frame with the unscaled delta (input polling).
    StepHookId AddInputStep(std::function<void(float)> step);
    /// Adds a hook run in each fixed step, before OnFixedUpdate, with fixedDeltaTime.
    StepHookId AddPhysicsStep(std::function<void(float)> step);
    /// Adds a hook run after the tweens with the unscaled delta (drawing).
    StepHookId AddRenderStep(std::function<void(float)> step);
    /// Removes a hook of any kind; false when unknown.
    bool RemoveStep(StepHookId id);

    /// Asks the driver to stop after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    /// Whether a quit was asked for.
    bool QuitRequested() const { return quitRequested_; }
    /// The frame rate the wall-clock driver aims at (-1: as fast as possible).
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    /// Calls OnApplicationPause on every active and enabled component.
    void SendApplicationPause(bool paused);
    /// Calls OnApplicationFocus on every active and enabled component.
    void SendApplicationFocus(bool focused);
    /// Calls OnApplicationQuit on every active and enabled component.
    void SendApplicationQuit();

    /// How many components take OnUpdate right now.
    size_t UpdatingComponentCount() const { return update_.Size(); }

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    // Lifecycle plumbing used by SceneObject, Component and SceneManager.
    void RefreshComponent(Component& component);
    void RegisterHooks(Component& component);
    void UnregisterHooks(Component& component);
    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void CancelOwnedTasks(SceneObject& root);
    void CancelTasksOf(const std::vector<SceneObject*>& objects, bool destroying);
    void ResumeCancelledFrom(size_t mark);
    void RunStarts();
    void ProcessDestroys();
    void ForEachLiveComponent(const std::function<void(Component&)>& visit);
    StepHookId AddHook(StepHookList& hooks, std::function<void(float)> step);

    Time time_;
    // Before the scenes: systems living on scene objects leave their slots as they die.
    WorldSystems systems_{*this};
    double fixedAccumulator_ = 0.0;
    double levelLoadTime_ = 0.0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    int targetFrameRate_ = 60;
    HookList update_{0};
    HookList lateUpdate_{1};
    HookList fixedUpdate_{2};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    StepHookList inputSteps_;
    StepHookList physicsSteps_;
    StepHookList renderSteps_;
    StepHookId nextHookId_ = 1;
    Scheduler scheduler_;
    MainThreadQueue mainThreadQueue_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<SceneManager> scenes_;
};

}  // namespace Engine
