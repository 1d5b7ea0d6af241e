#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/anim/AnimationEvent.h"
#include "engine/render/anim/AnimatorControllerAsset.h"
#include "engine/render/anim/AnimatorParameter.h"
#include "engine/render/anim/AnimatorStateInfo.h"
#include "engine/render/anim/StateMachineBehaviour.h"

namespace Engine {

class SceneObject;

/// One running instance of a state machine asset: parameter values, the playing state and
/// the one it is fading into, per-state behaviour instances and event firing. It knows
/// nothing of scene objects (the Animator component drives it each frame and applies the
/// pose), so it runs headless in tests.
///
/// Each Update advances the playing states by delta × Speed() × the state's speed, fires the
/// events whose time was passed, advances a cross-fade, calls the behaviours' update hooks,
/// then, when no cross-fade runs, takes the first transition whose conditions hold (those
/// from any state first, then the playing state's, in file order), consuming the triggers it
/// tested. A transition enters its target at once and leaves its source when the fade ends.
class AnimationStateMachine {
public:
    /// Channels of the sampled pose: position offset, rotation offset (degrees), scale factor.
    using Pose = std::array<float, 9>;

    explicit AnimationStateMachine(std::shared_ptr<const AnimatorControllerAsset> asset);
    ~AnimationStateMachine();
    AnimationStateMachine(const AnimationStateMachine&) = delete;
    AnimationStateMachine& operator=(const AnimationStateMachine&) = delete;

    const AnimatorControllerAsset& Asset() const { return *asset_; }

    /// Parameters; a name that does not exist (or has another type) is warned about once.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    /// True when a parameter of that name exists.
    bool HasParameter(std::string_view name) const;

    /// Playback speed of the whole machine (1 by default).
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    /// Switches to a state at once, leaving any fade; false (logged) for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    /// Fades into a state over a fraction of the playing state's length.
    bool CrossFade(std::string_view state, float normalizedDuration, float normalizedOffset = 0.0f);
    /// Fades into a state over `seconds`.
    bool CrossFadeInFixedTime(std::string_view state, float seconds, float normalizedOffset = 0.0f);

    /// Advances by the frame's game time.
    void Update(float deltaTime);

    AnimatorStateInfo CurrentStateInfo() const;
    /// The state being faded into; an empty name when no fade runs.
    AnimatorStateInfo NextStateInfo() const;
    bool IsInTransition() const { return next_.state >= 0; }
    /// 0..1 progress of the running fade (0 without one).
    float TransitionProgress() const;

    /// The blended pose of the playing states.
    Pose SamplePose() const;
    /// True when some state animates the transform (otherwise the pose is left alone).
    bool AnimatesTransform() const { return animatesTransform_; }

    /// Where fired events go (the Animator component forwards them to the object's parts).
    void SetEventSink(std::function<void(const AnimationEvent&)> sink) {
        eventSink_ = std::move(sink);
    }
    /// The animated object, for behaviours that need it (nullptr in a bare machine).
    SceneObject* Owner() const { return owner_; }
    void SetOwner(SceneObject* owner) { owner_ = owner; }

    /// The behaviour instances of a state (for tests and tools).
    const std::vector<std::unique_ptr<StateMachineBehaviour>>& BehavioursOf(int state) const {
        return behaviours_[state];
    }

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;  // seconds into the state, counting past its length
    };

    AnimatorParameter* FindParameter(std::string_view name, AnimatorParameterType type);
    const AnimatorParameter* FindParameter(std::string_view name, AnimatorParameterType type) const;
    void EnsureStarted();
    AnimatorStateInfo InfoOf(const Playing& playing) const;
    float StateRate(int state) const;
    void Advance(Playing& playing, float step);
    void Enter(const Playing& playing);
    void Exit(const Playing& playing);
    void StartFade(int target, float seconds, float normalizedOffset);
    void FinishFade();
    bool ConditionsHold(const AnimatorControllerAsset::Transition& t) const;
    bool ExitTimeReached(const AnimatorControllerAsset::Transition& t, float before,
                         float after) const;
    void TakeTransitions(float timeBefore);
    float Sample(const Playing& playing, int channel, bool& found) const;

    std::shared_ptr<const AnimatorControllerAsset> asset_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    Playing current_;
    Playing next_;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    float speed_ = 1.0f;
    bool started_ = false;
    bool animatesTransform_ = false;
    std::function<void(const AnimationEvent&)> eventSink_;
    SceneObject* owner_ = nullptr;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace Engine
