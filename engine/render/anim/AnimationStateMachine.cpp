/*
 * Runs one animation state graph over time: it holds parameter values, moves one or two playing
 * states forward, fires their timed events and blends their curves into nine pose channels. The
 * asset is shared and read-only, while parameter values, times and behaviour instances belong to
 * the machine. current_ is the state held or being left and next_ the one fading in, with a
 * negative index for none. StartFade enters a target and FinishFade later leaves the source. Hooks
 * and event callbacks may call back into the machine, so state fields are set before those calls.
 */
#include "engine/render/anim/AnimationStateMachine.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/anim/StateMachineBehaviourRegistry.h"

namespace Engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Bounds the search for events in one step of a looping state. A 10 s step on a 0.01 s clip spans
// about 1000 loops, and without the bound all of them would be scanned.
constexpr int kMaxLoopsPerUpdate = 8;

}  // namespace

// Copies the parameters with their defaults, so machines sharing an asset do not see each other's
// values. behaviours_ gets one list per state, at the index the state has in the asset, so a state
// index picks its hooks directly.
AnimationStateMachine::AnimationStateMachine(std::shared_ptr<const AnimatorControllerAsset> asset)
    : asset_(std::move(asset)) {
    parameters_ = asset_->Parameters();
    behaviours_.resize(asset_->States().size());
    for (size_t s = 0; s < asset_->States().size(); ++s) {
        const auto& state = asset_->States()[s];
        animatesTransform_ = animatesTransform_ || !state.curves.empty();
        for (const auto& spec : state.behaviours) {
            // A type for which Create returns null is left out, and the state keeps its other
            // behaviours.
            if (auto behaviour = StateMachineBehaviourRegistry::Create(spec.type, *spec.fields)) {
                behaviours_[s].push_back(std::move(behaviour));
            }
        }
    }
}

AnimationStateMachine::~AnimationStateMachine() = default;

AnimatorParameter* AnimationStateMachine::FindParameter(std::string_view name,
                                                        AnimatorParameterType type) {
    // The const overload does the search; casting back is valid because this object is not const
    // here.
    return const_cast<AnimatorParameter*>(std::as_const(*this).FindParameter(name, type));
}

// Finds the name first and checks the type on that match, so a wrong type ends the search with
// nullptr. The setters then do nothing and the getters return zero or false.
const AnimatorParameter* AnimationStateMachine::FindParameter(std::string_view name,
                                                              AnimatorParameterType type) const {
    for (const AnimatorParameter& p : parameters_) {
        if (p.name == name) {
            const bool boolish =
                (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) &&
                (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger);
            // A Bool request accepts a trigger too, so SetBool and GetBool work on both. A Trigger
            // request needs a real trigger, so SetTrigger on a bool parameter is refused.
            if (p.type == type || (boolish && type == AnimatorParameterType::Bool)) {
                return &p;
            }
            // insert tells whether the name is new, which limits the log to one line per name,
            // whatever the reason. The set is mutable because the const getters warn as well.
            if (warned_.insert(std::string(name)).second) {
                Log::Warning("[Animator] parameter \"{}\" is a {}, not a {}", name,
                             TypeName(p.type), TypeName(type));
            }
            return nullptr;
        }
    }
    if (warned_.insert(std::string(name)).second) {
        Log::Warning("[Animator] parameter \"{}\" does not exist", name);
    }
    return nullptr;
}

// Ignores the type and logs nothing, so probing for an optional parameter does not use up the
// name's one warning.
bool AnimationStateMachine::HasParameter(std::string_view name) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [&](const AnimatorParameter& p) { return p.name == name; });
}

void AnimationStateMachine::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Float)) {
        p->floatValue = value;
    }
}

void AnimationStateMachine::SetInteger(std::string_view name, int value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Int)) {
        p->intValue = value;
    }
}

void AnimationStateMachine::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Bool)) {
        p->boolValue = value;
    }
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it;
// setting it twice before that counts once.
void AnimationStateMachine::SetTrigger(std::string_view name) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger)) {
        p->boolValue = true;
    }
}

void AnimationStateMachine::ResetTrigger(std::string_view name) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger)) {
        p->boolValue = false;
    }
}

float AnimationStateMachine::GetFloat(std::string_view name) const {
    const auto* p = FindParameter(name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}

int AnimationStateMachine::GetInteger(std::string_view name) const {
    const auto* p = FindParameter(name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

bool AnimationStateMachine::GetBool(std::string_view name) const {
    const auto* p = FindParameter(name, AnimatorParameterType::Bool);
    return p ? p->boolValue : false;
}

// normalizedTime is not wrapped: 2.5 s into a 2 s state gives 1.25, so the whole part counts
// finished loops. An unused slot gives a default info.
AnimatorStateInfo AnimationStateMachine::InfoOf(const Playing& playing) const {
    AnimatorStateInfo info;
    if (playing.state < 0) {
        return info;
    }
    const auto& st = asset_->States()[playing.state];
    info.name = st.name;
    info.length = st.length;
    info.normalizedTime = playing.time / st.length;
    info.speed = StateRate(playing.state) * speed_;
    info.loop = st.loop;
    return info;
}

// A speed parameter that is missing or not a float reads as 0, which makes the state stand still.
float AnimationStateMachine::StateRate(int state) const {
    const auto& st = asset_->States()[state];
    float rate = st.speed;
    if (!st.speedParameter.empty()) {
        rate *= GetFloat(st.speedParameter);
    }
    return rate;
}

// Before the start this describes the default state at time 0 without entering it, so asking for
// the info runs no hooks.
AnimatorStateInfo AnimationStateMachine::CurrentStateInfo() const {
    if (!started_) {
        return InfoOf(Playing{asset_->DefaultState(), 0.0f});
    }
    return InfoOf(current_);
}

AnimatorStateInfo AnimationStateMachine::NextStateInfo() const {
    return InfoOf(next_);
}

float AnimationStateMachine::TransitionProgress() const {
    if (next_.state < 0) {
        return 0.0f;
    }
    return fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

// Starting is delayed to first use, so a Play made before the first Update never enters the
// default state. started_ is set ahead of Enter because an enter hook may call Play or CrossFade,
// which would otherwise start the machine again.
void AnimationStateMachine::EnsureStarted() {
    if (!started_) {
        started_ = true;
        current_ = Playing{asset_->DefaultState(), 0.0f};
        Enter(current_);
    }
}

// The info is taken and the list chosen before the hooks run. A hook that changes current_ or
// next_ therefore does not alter what the remaining hooks receive.
void AnimationStateMachine::Enter(const Playing& playing) {
    const AnimatorStateInfo info = InfoOf(playing);
    for (auto& b : behaviours_[playing.state]) {
        b->OnStateEnter(*this, info);
    }
}

void AnimationStateMachine::Exit(const Playing& playing) {
    const AnimatorStateInfo info = InfoOf(playing);
    for (auto& b : behaviours_[playing.state]) {
        b->OnStateExit(*this, info);
    }
}

bool AnimationStateMachine::Play(std::string_view name, float normalizedTime) {
    const int target = asset_->FindState(name);
    if (target < 0) {
        Log::Error("[Animator] no state \"{}\" to play", name);
        return false;
    }
    // The offset is scaled to seconds: 0.5 in a 2 s state starts at 1 s.
    const Playing fresh{target, normalizedTime * asset_->States()[target].length};
    if (!started_) {
        started_ = true;
        current_ = fresh;
        Enter(current_);
        return true;
    }
    // Both slots are rewritten before the exit hooks run, so those hooks already see the new state
    // as current. Playing the state that is already current restarts it, with an exit and an
    // enter.
    const Playing oldCurrent = current_, oldNext = next_;
    current_ = fresh;
    next_ = Playing{};
    Exit(oldCurrent);
    if (oldNext.state >= 0) {
        Exit(oldNext);
    }
    Enter(current_);
    return true;
}

bool AnimationStateMachine::CrossFade(std::string_view name, float normalizedDuration,
                                      float normalizedOffset) {
    const int target = asset_->FindState(name);
    if (target < 0) {
        Log::Error("[Animator] no state \"{}\" to fade to", name);
        return false;
    }
    EnsureStarted();
    // Read before StartFade completes a running fade, so the fraction refers to the state being
    // left at the time of the call. With a 2 s source, 0.25 means 0.5 s.
    const float sourceLength = asset_->States()[current_.state].length;
    StartFade(target, std::max(normalizedDuration, 0.0f) * sourceLength, normalizedOffset);
    return true;
}

bool AnimationStateMachine::CrossFadeInFixedTime(std::string_view name, float seconds,
                                                 float normalizedOffset) {
    const int target = asset_->FindState(name);
    if (target < 0) {
        Log::Error("[Animator] no state \"{}\" to fade to", name);
        return false;
    }
    EnsureStarted();
    StartFade(target, std::max(seconds, 0.0f), normalizedOffset);
    return true;
}

// Shared end of both cross-fade calls and of automatic transitions; it expects a started machine.
// A positive duration leaves current_ playing beside next_ until Update calls FinishFade.
void AnimationStateMachine::StartFade(int target, float seconds, float normalizedOffset) {
    if (next_.state >= 0) {
        FinishFade();  // a new fade starts from where the running one was heading
    }
    const Playing fresh{target, normalizedOffset * asset_->States()[target].length};
    if (seconds <= 0.0f) {
        // An instant switch: leave first, then enter, as Play does.
        const Playing old = current_;
        current_ = fresh;
        Exit(old);
        Enter(current_);
        return;
    }
    next_ = fresh;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = seconds;
    Enter(next_);
}

// Promotes the target with the time it has already played. No enter hook runs here, since
// StartFade called it when the fade began.
void AnimationStateMachine::FinishFade() {
    const Playing old = current_;
    current_ = next_;
    next_ = Playing{};
    fadeElapsed_ = fadeDuration_ = 0.0f;
    Exit(old);
}

// Moves one state by the step times its own rate and fires the events passed on the way. Time
// keeps growing past the length, which the loop arithmetic relies on. Standing still or playing
// backwards fires nothing.
void AnimationStateMachine::Advance(Playing& playing, float step) {
    const auto& st = asset_->States()[playing.state];
    const float dt = step * StateRate(playing.state);
    const float t0 = playing.time, t1 = t0 + dt;
    playing.time = t1;
    if (dt <= 0.0f || st.events.empty() || !eventSink_) {
        return;
    }
    std::vector<AnimationEvent> fired;
    if (st.loop) {
        const int first = static_cast<int>(std::floor(t0 / st.length));
        // The time still moves by the full step when the cap applies; events in loops beyond it
        // are dropped.
        const int last =
            std::min(static_cast<int>(std::floor(t1 / st.length)), first + kMaxLoopsPerUpdate);
        for (int k = first; k <= last; ++k) {
            for (const AnimationEvent& e : st.events) {
                const float at = k * st.length + e.time;
                // The interval includes its start and excludes its end, so an event on the border
                // of two steps fires once, in the later one. With length 1, a step from 0.9 to 1.1
                // fires an event at 0 through k = 1, at 1.0.
                if (at >= t0 && at < t1) {
                    fired.push_back(e);
                }
            }
        }
    } else {
        for (const AnimationEvent& e : st.events) {
            if (e.time >= t0 && e.time < t1 && e.time <= st.length) {
                fired.push_back(e);
            }
        }
    }
    // The list is complete before the first callback, so a callback that switches states cannot
    // change which events this step fires.
    for (const AnimationEvent& e : fired) {
        eventSink_(e);
    }
}

// All conditions must hold, and an empty list passes, leaving the exit time to decide. Parameters
// are searched directly because a condition names no type for FindParameter to check.
bool AnimationStateMachine::ConditionsHold(const AnimatorControllerAsset::Transition& t) const {
    using M = AnimatorControllerAsset::ConditionMode;
    for (const auto& c : t.conditions) {
        const AnimatorParameter* p = nullptr;
        for (const auto& candidate : parameters_) {
            if (candidate.name == c.parameter) {
                p = &candidate;
                break;
            }
        }
        if (p == nullptr) {
            return false;
        }
        // Numeric modes see a bool or trigger as 1 or 0; an int is compared as a float.
        const float value = p->type == AnimatorParameterType::Float ? p->floatValue
                            : p->type == AnimatorParameterType::Int
                                ? static_cast<float>(p->intValue)
                                : (p->boolValue ? 1.0f : 0.0f);
        bool holds = false;
        switch (c.mode) {
            case M::If:
                holds = p->boolValue;
                break;
            case M::IfNot:
                holds = !p->boolValue;
                break;
            case M::Greater:
                holds = value > c.threshold;
                break;
            case M::Less:
                holds = value < c.threshold;
                break;
            case M::Equals:
                holds = value == c.threshold;
                break;
            case M::NotEqual:
                holds = value != c.threshold;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Both times are in lengths of the current state, counted past 1. A state that does not loop keeps
// satisfying the test after its exit point, so a transition can still wait for its conditions.
bool AnimationStateMachine::ExitTimeReached(const AnimatorControllerAsset::Transition& t,
                                            float before, float after) const {
    const auto& st = asset_->States()[current_.state];
    if (!st.loop) {
        return after >= t.exitTime;
    }
    // A looping state reaches the exit point once per loop, from the first one on.
    const float frac = t.exitTime - std::floor(t.exitTime);
    // Gives the first exit point strictly after `before`. For exit time 0.75 and a step from 1.7
    // to 1.8, floor(0.95) + 1 + 0.75 is 1.75, which was reached.
    float point = std::floor(before - frac) + 1.0f + frac;
    // An exit time above 1 waits for that many loops first: 2.25 skips the points at 0.25 and
    // 1.25.
    point = std::max(point, t.exitTime);
    return point <= after;
}

void AnimationStateMachine::TakeTransitions(float timeBefore) {
    const float length = asset_->States()[current_.state].length;
    const float before = timeBefore / length, after = current_.time / length;
    const auto& transitions = asset_->Transitions();
    // Pass 0 looks at transitions from any state and pass 1 at those of the current state. The
    // first match ends the search, so one update takes at most one.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : transitions) {
            const bool fromAny = t.from < 0;
            if ((pass == 0) != fromAny || (!fromAny && t.from != current_.state)) {
                continue;
            }
            if (fromAny && t.to == current_.state && !t.canTransitionToSelf) {
                continue;
            }
            if (!ConditionsHold(t) || (t.hasExitTime && !ExitTimeReached(t, before, after))) {
                continue;
            }
            // Triggers are cleared when the transition is taken, not when tested, so one whose
            // other conditions fail stays set for a later update. This comes before StartFade so
            // that enter hooks see them consumed.
            for (const auto& c : t.conditions) {
                for (auto& p : parameters_) {
                    if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) {
                        p.boolValue = false;
                    }
                }
            }
            StartFade(t.to, t.fixedDuration ? t.duration : t.duration * length, 0.0f);
            return;
        }
    }
}

void AnimationStateMachine::Update(float deltaTime) {
    EnsureStarted();
    const float step = deltaTime * speed_;
    float timeBefore = current_.time;
    Advance(current_, step);
    if (next_.state >= 0) {
        const float nextBefore = next_.time;
        Advance(next_, step);
        // The fade follows the machine's speed but not the states' own. The absolute value lets it
        // finish while the machine runs backwards; at speed 0 it waits.
        fadeElapsed_ += std::fabs(step);
        if (fadeElapsed_ >= fadeDuration_) {
            FinishFade();
            // The current state is now the former target, so exit times must be measured from that
            // state's earlier time.
            timeBefore = nextBefore;
        }
    }
    // Hooks may play another state; each list is the one of the state it was read for.
    const int playing = current_.state;
    const AnimatorStateInfo info = InfoOf(current_);
    for (auto& b : behaviours_[playing]) {
        b->OnStateUpdate(*this, info, deltaTime);
    }
    if (next_.state >= 0) {
        const int fading = next_.state;
        const AnimatorStateInfo nextInfo = InfoOf(next_);
        for (auto& b : behaviours_[fading]) {
            b->OnStateUpdate(*this, nextInfo, deltaTime);
        }
    }
    // If a hook switched state or began a fade, that choice stands and no automatic transition is
    // tried in this update.
    if (next_.state < 0 && current_.state == playing) {
        TakeTransitions(timeBefore);
    }
}

// `found` separates a channel without a curve from a curve whose value is 0. The first curve of a
// channel is used.
float AnimationStateMachine::Sample(const Playing& playing, int channel, bool& found) const {
    found = false;
    const auto& st = asset_->States()[playing.state];
    for (const auto& c : st.curves) {
        if (c.channel == channel) {
            found = true;
            // Looping wraps the time, so 2.5 s in a 2 s state reads the curve at 0.5 s; otherwise
            // the ends are held.
            const float t = st.loop ? std::fmod(std::max(playing.time, 0.0f), st.length)
                                    : std::clamp(playing.time, 0.0f, st.length);
            return c.curve.Evaluate(t);
        }
    }
    return 0.0f;
}

AnimationStateMachine::Pose AnimationStateMachine::SamplePose() const {
    Pose pose{0, 0, 0, 0, 0, 0, 1, 1, 1};
    const Playing current = started_ ? current_ : Playing{asset_->DefaultState(), 0.0f};
    const float w = TransitionProgress();
    for (int ch = 0; ch < 9; ++ch) {
        // Missing channels get 0 for offsets and 1 for scale, so blending with a state that lacks
        // the curve eases towards the rest pose.
        const float neutral = ch >= 6 ? 1.0f : 0.0f;
        bool found = false;
        float a = Sample(current, ch, found);
        if (!found) {
            a = neutral;
        }
        if (next_.state >= 0) {
            float b = Sample(next_, ch, found);
            if (!found) {
                b = neutral;
            }
            // Plain linear blend, also for angles: from 2 to 4 at weight 0.25 gives 2.5.
            a += (b - a) * w;
        }
        pose[ch] = a;
    }
    return pose;
}

}  // namespace Engine
