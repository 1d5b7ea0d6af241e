/*
 * Keeps one process-wide table from type name to factory, guarded by a mutex, and builds state
 * behaviours from it. Create finds the factory under the lock but runs it outside, and turns a
 * standard exception into a logged nullptr.
 */
#include "engine/render/anim/StateMachineBehaviourRegistry.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>> factories;
};

// A function-local static is built on first call, so Register works even from another file's
// static initialiser.
Registry& Instance() {
    static Registry registry;
    return registry;
}

}  // namespace

void StateMachineBehaviourRegistry::Register(std::string type, Factory factory) {
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    r.factories[std::move(type)] = std::move(factory);
}

bool StateMachineBehaviourRegistry::IsRegistered(std::string_view type) {
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    return r.factories.find(type) != r.factories.end();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(
    std::string_view type, const nlohmann::ordered_json& fields) {
    // A copy, so the factory can run unlocked: std::mutex is not recursive, and a factory calling
    // Register or IsRegistered would otherwise deadlock.
    Factory factory;
    {
        Registry& r = Instance();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(type);
        if (it == r.factories.end()) {
            Log::Error("[Animator] unknown state behaviour \"{}\"; skipped", type);
            return nullptr;
        }
        factory = it->second;
    }
    try {
        return factory(fields);
    } catch (const std::exception& e) {
        Log::Error("[Animator] state behaviour \"{}\" could not be made: {}", type, e.what());
        return nullptr;
    }
}

}  // namespace Engine
