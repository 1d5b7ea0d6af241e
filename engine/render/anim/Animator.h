#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/anim/AnimationEvent.h"
#include "engine/render/anim/AnimationStateMachine.h"
#include "engine/render/anim/AnimatorControllerAsset.h"

namespace Engine {

/// Plays a state machine asset on its object each frame, on game time (so it holds while the
/// game is paused) or on real time. Parameters, states, cross-fades and speed are those of
/// AnimationStateMachine, forwarded here. When the states animate the transform, the pose is
/// applied on top of the object's rest pose (its local placement when the controller was
/// set), so animate a child "body" node rather than the node that gameplay moves.
/// Animation events go to handlers added by function name and to every component of the
/// object that implements AnimationEventReceiver.
class Animator : public Component {
public:
    using EventHandler = std::function<void(const AnimationEvent&)>;

    Animator();
    ~Animator() override;

    /// Uses a state machine (nullptr clears it); the current local placement becomes the rest
    /// pose.
    void SetController(std::shared_ptr<const AnimatorControllerAsset> asset);
    /// Uses the machine of a key from the world's AnimatorControllerLibrary; false (logged)
    /// when it cannot be loaded.
    bool SetController(std::string_view key);
    /// The running machine, or nullptr without a controller.
    AnimationStateMachine* Machine() { return machine_.get(); }
    const AnimationStateMachine* Machine() const { return machine_.get(); }

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    /// Playback speed of the whole animator.
    float Speed() const;
    void SetSpeed(float speed);
    /// Switches to a state at once.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    /// Fades to a state over a fraction of the playing state's length.
    bool CrossFade(std::string_view state, float normalizedDuration, float normalizedOffset = 0.0f);
    /// Fades to a state over seconds.
    bool CrossFadeInFixedTime(std::string_view state, float seconds, float normalizedOffset = 0.0f);
    AnimatorStateInfo CurrentStateInfo() const;
    bool IsInTransition() const;

    /// Whether the animator follows real time instead of game time.
    bool UsesUnscaledTime() const { return unscaled_; }
    void SetUsesUnscaledTime(bool unscaled) { unscaled_ = unscaled; }

    /// Calls `handler` for every event named `functionName`; returns a token for removal.
    int AddEventHandler(std::string functionName, EventHandler handler);
    void RemoveEventHandler(int token);

    /// Advances by `deltaTime` now (the frame does this by itself; tests and tools may too).
    void Advance(float deltaTime);

    void OnUpdate() override;

private:
    void Dispatch(const AnimationEvent& event);
    void ApplyPose();

    std::unique_ptr<AnimationStateMachine> machine_;
    bool unscaled_ = false;
    glm::vec3 restPosition_{0.0f};
    glm::vec3 restEuler_{0.0f};
    glm::vec3 restScale_{1.0f};
    struct Handler {
        int token;
        std::string function;
        EventHandler handler;
    };
    std::vector<Handler> handlers_;
    int nextToken_ = 1;
};

}  // namespace Engine
