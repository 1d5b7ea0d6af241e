#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/render/anim/StateMachineBehaviour.h"

namespace Engine {

/// Behaviour types by the name that state machine files use. The game registers its
/// behaviours at start-up; a factory receives the behaviour's JSON object (its "type" and
/// its fields) and returns a fresh instance.
class StateMachineBehaviourRegistry {
public:
    using Factory =
        std::function<std::unique_ptr<StateMachineBehaviour>(const nlohmann::ordered_json& fields)>;

    /// Registers (or replaces) the factory of `type`.
    static void Register(std::string type, Factory factory);
    /// True when `type` has a factory.
    static bool IsRegistered(std::string_view type);
    /// A new instance of `type`; nullptr (logged) when the type is unknown or its factory fails.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view type,
                                                         const nlohmann::ordered_json& fields);
};

}  // namespace Engine
