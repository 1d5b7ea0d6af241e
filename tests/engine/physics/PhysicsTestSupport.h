#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Engine::PhysicsTest {

/// Records every trigger callback its object hears as "enter Other", "stay Other", ...
class ContactRecorder : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }

    std::vector<std::string> events;

    /// Returns and forgets the events so far.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

private:
    void Add(const char* what, Collider& other) {
        events.push_back(std::string(what) + " " + other.GetSceneObject().Name());
    }
};

}  // namespace Engine::PhysicsTest
