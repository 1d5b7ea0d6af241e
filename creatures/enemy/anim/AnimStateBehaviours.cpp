// AnimStateBehaviours: small behaviours that enemy animator states carry.
#include "creatures/enemy/anim/AnimStateBehaviours.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/render/anim/AnimationStateMachine.h"
#include "engine/render/anim/StateMachineBehaviourRegistry.h"

void AttackStateSpeedControl::OnStateEnter(Engine::AnimationStateMachine& animator,
                                           const Engine::AnimatorStateInfo&) {
    // The speed belongs to the animator and not to the state, which is why OnStateExit has to set
    // it back.
    animator.SetSpeed(speed);
}

void AttackStateSpeedControl::OnStateExit(Engine::AnimationStateMachine& animator,
                                          const Engine::AnimatorStateInfo&) {
    animator.SetSpeed(1.0f);
}

void BoolOperator1::OnStateUpdate(Engine::AnimationStateMachine& animator,
                                  const Engine::AnimatorStateInfo&, float) {
    // Written at every update, so a value set elsewhere lasts only until the next one. Nothing is
    // written on entry or exit: the parameter keeps its last value once the state is left.
    animator.SetBool(boolName, status);
    animator.ResetTrigger("combo");
    animator.ResetTrigger("roll");
}

void BoolOperator2::OnStateEnter(Engine::AnimationStateMachine& animator,
                                 const Engine::AnimatorStateInfo&) {
    // With status false the parameter becomes true. Setting it on entry means it already holds
    // before the first update.
    animator.SetBool(boolName, !status);
}

void BoolOperator2::OnStateUpdate(Engine::AnimationStateMachine& animator,
                                  const Engine::AnimatorStateInfo&, float) {
    animator.SetBool(boolName, !status);
}

void ResetTimer::OnStateUpdate(Engine::AnimationStateMachine& animator,
                               const Engine::AnimatorStateInfo&, float deltaTime) {
    // Adds up the update steps: three updates of 0.1 report 0.1, 0.2 and 0.3.
    time += deltaTime;
    animator.SetFloat(timerName, time);
}

void ResetTimer::OnStateExit(Engine::AnimationStateMachine& animator,
                             const Engine::AnimatorStateInfo&) {
    // Nothing is reset on entry, so without this the next stay in the state would go on counting
    // from the old total.
    time = 0.0f;
    animator.SetFloat(timerName, 0.0f);
}

namespace Quarn::Creature::Enemy {

namespace {

using Json = nlohmann::ordered_json;

// A field of the behaviour's JSON, or its default when absent or of another kind.
template <class T>
T Field(const Json& fields, const char* name, T fallback) {
    // A wrong kind is not an error: a speed written as the text "2" gives the fallback, while the
    // whole number 2 is accepted and becomes 2.0.
    const auto found = fields.find(name);
    if (found == fields.end()) {
        return fallback;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return found->is_string() ? found->template get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return found->is_boolean() ? found->template get<bool>() : fallback;
    } else {
        return found->is_number() ? found->template get<T>() : fallback;
    }
}

// One maker serves both operators, which have the same two fields but no common base that declares
// them.
template <class B>
std::unique_ptr<Engine::StateMachineBehaviour> BoolOperator(const Json& fields) {
    auto made = std::make_unique<B>();
    made->boolName = Field<std::string>(fields, "boolName", "");
    made->status = Field<bool>(fields, "status", false);
    return made;
}

}  // namespace

void RegisterAnimStateBehaviours() {
    using Registry = Engine::StateMachineBehaviourRegistry;
    Registry::Register("AttackStateSpeedControl", [](const Json& fields) {
        auto made = std::make_unique<AttackStateSpeedControl>();
        made->speed = Field<float>(fields, "speed", 1.0f);
        return made;
    });
    Registry::Register("BoolOperator1", BoolOperator<BoolOperator1>);
    Registry::Register("BoolOperator2", BoolOperator<BoolOperator2>);
    // Each call makes a new object, so two states with this behaviour count their time separately.
    Registry::Register("ResetTimer", [](const Json& fields) {
        auto made = std::make_unique<ResetTimer>();
        made->timerName = Field<std::string>(fields, "timerName", "");
        return made;
    });
}

}  // namespace Quarn::Creature::Enemy
