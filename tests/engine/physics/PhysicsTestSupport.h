#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Engine::PhysicsTest {

/// Axes of a box turned about +y.
inline glm::mat3 RotationY(float degrees) {
    return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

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

/// Disables its object's collider at the first enter it hears, as a shot stops at its target.
class StopAtFirstEnter : public Component {
public:
    void OnTriggerEnter(Collider&) override {
        GetSceneObject().GetComponent<Collider>()->SetEnabled(false);
    }
};

}  // namespace Engine::PhysicsTest
