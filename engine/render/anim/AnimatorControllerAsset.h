#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/anim/AnimationCurve.h"
#include "engine/render/anim/AnimationEvent.h"
#include "engine/render/anim/AnimatorParameter.h"

namespace Engine {

/// A state machine as authored data (data/anim/<key>.json, loaded by key through the world's
/// AnimatorControllerLibrary): parameters with defaults, named
/// states with their clip length, speed, looping, transform curves, events and behaviours,
/// and the transitions between states. It is shared read-only by every animator that uses
/// it; each animator keeps its own parameter values, playback and behaviour instances.
///
/// A state's curves animate the object's local transform relative to its rest pose:
/// "position.x|y|z" and "rotation.x|y|z" (degrees) add to it, "scale.x|y|z" multiply it.
class AnimatorControllerAsset {
public:
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };

    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        float duration = 0.25f;      // fraction of the source state's length unless fixed
        bool fixedDuration = false;  // duration in seconds
        bool hasExitTime = false;
        float exitTime = 1.0f;  // normalized time of the source state
        bool canTransitionToSelf = false;
    };

    struct Curve {
        int channel = 0;  // 0..2 position, 3..5 rotation (degrees), 6..8 scale
        AnimationCurve curve;
    };

    struct BehaviourSpec {
        std::string type;
        std::shared_ptr<const nlohmann::ordered_json> fields;
    };

    struct State {
        std::string name;
        float length = 1.0f;  // seconds of one play at speed 1
        float speed = 1.0f;
        std::string speedParameter;  // optional float parameter multiplying the speed
        bool loop = false;
        std::vector<Curve> curves;
        std::vector<AnimationEvent> events;  // sorted by time
        std::vector<BehaviourSpec> behaviours;
    };

    /// Parses the JSON form; errors go to `error` and give nullptr.
    static std::shared_ptr<const AnimatorControllerAsset> FromJson(
        const nlohmann::ordered_json& json, std::string& error);
    /// Reads and parses a file; a missing or malformed file is logged and gives nullptr.
    static std::shared_ptr<const AnimatorControllerAsset> LoadFile(
        const std::filesystem::path& file);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }
    /// Index of the state called `name`, or -1.
    int FindState(std::string_view name) const;

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

}  // namespace Engine
