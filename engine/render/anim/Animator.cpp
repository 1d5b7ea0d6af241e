/*
 * Ties a state machine to a scene object: the frame's delta goes into the machine, and the
 * resulting pose goes onto the object's transform. Events come back out through a sink that ends
 * in Dispatch, which calls handlers by name and then the object's receiver components. Without a
 * controller the forwarding calls do nothing or return neutral values. Handlers and the time
 * choice belong to the component and outlast a change of controller.
 */
#include "engine/render/anim/Animator.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/anim/AnimationEventReceiver.h"
#include "engine/render/anim/AnimatorControllerLibrary.h"

namespace Engine {

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimatorControllerAsset> asset) {
    // Clearing drops the machine but leaves the transform as the last pose set it.
    if (!asset) {
        machine_.reset();
        return;
    }
    // The rest pose is read once, here, and later poses are computed from it, so it must be
    // captured before the new machine moves the object.
    const Transform& t = GetTransform();
    restPosition_ = t.LocalPosition();
    restEuler_ = t.LocalEulerAngles();
    restScale_ = t.LocalScale();
    // A new machine replaces the old one, so parameter values, playing state and speed start
    // afresh.
    machine_ = std::make_unique<AnimationStateMachine>(std::move(asset));
    machine_->SetOwner(&GetSceneObject());
    // Capturing `this` works because the machine holding the sink is owned by this component.
    machine_->SetEventSink([this](const AnimationEvent& e) { Dispatch(e); });
}

bool Animator::SetController(std::string_view key) {
    // A failed load returns before machine_ is touched, so a controller set earlier keeps running.
    auto asset = AnimatorControllerLibrary::Of(GetWorld()).Load(key);
    if (!asset) {
        Log::Error("[Animator] \"{}\" keeps no state machine: \"{}\" did not load",
                   GetSceneObject().Name(), key);
        return false;
    }
    SetController(std::move(asset));
    return true;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (machine_) {
        machine_->SetFloat(name, value);
    }
}
void Animator::SetInteger(std::string_view name, int value) {
    if (machine_) {
        machine_->SetInteger(name, value);
    }
}
void Animator::SetBool(std::string_view name, bool value) {
    if (machine_) {
        machine_->SetBool(name, value);
    }
}
void Animator::SetTrigger(std::string_view name) {
    if (machine_) {
        machine_->SetTrigger(name);
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (machine_) {
        machine_->ResetTrigger(name);
    }
}
float Animator::GetFloat(std::string_view name) const {
    return machine_ ? machine_->GetFloat(name) : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    return machine_ ? machine_->GetInteger(name) : 0;
}
bool Animator::GetBool(std::string_view name) const {
    return machine_ ? machine_->GetBool(name) : false;
}
// Reports 1 without a machine; a speed set at that time is not remembered.
float Animator::Speed() const {
    return machine_ ? machine_->Speed() : 1.0f;
}
void Animator::SetSpeed(float speed) {
    if (machine_) {
        machine_->SetSpeed(speed);
    }
}
bool Animator::Play(std::string_view state, float normalizedTime) {
    return machine_ && machine_->Play(state, normalizedTime);
}
bool Animator::CrossFade(std::string_view state, float normalizedDuration, float offset) {
    return machine_ && machine_->CrossFade(state, normalizedDuration, offset);
}
bool Animator::CrossFadeInFixedTime(std::string_view state, float seconds, float offset) {
    return machine_ && machine_->CrossFadeInFixedTime(state, seconds, offset);
}
AnimatorStateInfo Animator::CurrentStateInfo() const {
    return machine_ ? machine_->CurrentStateInfo() : AnimatorStateInfo{};
}
bool Animator::IsInTransition() const {
    return machine_ && machine_->IsInTransition();
}

// Tokens count up from 1, and several handlers may share a function name; they run in the order
// added.
int Animator::AddEventHandler(std::string functionName, EventHandler handler) {
    const int token = nextToken_++;
    handlers_.push_back(Handler{token, std::move(functionName), std::move(handler)});
    return token;
}

void Animator::RemoveEventHandler(int token) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.token == token; });
}

// Runs inside the machine's Update, once per fired event. Named handlers come first, then active
// receivers, which get the event whatever its function name.
void Animator::Dispatch(const AnimationEvent& event) {
    // The copy lets a handler add or remove handlers while the loop runs. One removed during this
    // event is still called for it, and one added waits for the next.
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) {
        if (h.function == event.functionName) {
            // Catching per handler lets the remaining handlers and receivers still get the event.
            try {
                h.handler(event);
            } catch (const std::exception& e) {
                Log::Error("[Animator] event \"{}\" handler threw: {}", event.functionName,
                           e.what());
            }
        }
    }
    for (Component* component : GetSceneObject().AllComponents()) {
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
        if (receiver != nullptr && component->IsActiveAndEnabled()) {
            try {
                receiver->OnAnimationEvent(event);
            } catch (const std::exception& e) {
                Log::Error("[Animator] event \"{}\" receiver threw: {}", event.functionName,
                           e.what());
            }
        }
    }
}

// Works from the stored rest values, not the present placement, so offsets do not pile up from
// frame to frame. When the machine has curves, this overwrites any local placement set since the
// last update.
void Animator::ApplyPose() {
    if (!machine_ || !machine_->AnimatesTransform()) {
        return;
    }
    const AnimationStateMachine::Pose pose = machine_->SamplePose();
    Transform& t = GetTransform();
    t.SetLocalPosition(restPosition_ + glm::vec3(pose[0], pose[1], pose[2]));
    t.SetLocalEulerAngles(restEuler_ + glm::vec3(pose[3], pose[4], pose[5]));
    // Scale is a factor while the other channels add: a rest scale of 2 with a channel value of
    // 1.5 gives 3.
    t.SetLocalScale(restScale_ * glm::vec3(pose[6], pose[7], pose[8]));
}

void Animator::Advance(float deltaTime) {
    if (!machine_) {
        return;
    }
    // The update comes first so that the pose shows the new time and any state change made in this
    // step.
    machine_->Update(deltaTime);
    ApplyPose();
}

void Animator::OnUpdate() {
    const Time& time = GetWorld().GetTime();
    Advance(unscaled_ ? time.unscaledDeltaTime : time.deltaTime);
}

}  // namespace Engine
