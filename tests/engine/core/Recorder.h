// A component that writes every hook it receives to a shared journal, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace EngineTest {

class Recorder : public Engine::Component {
public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        ++updates;
        if (logUpdates) {
            Note("update");
        }
    }
    void OnLateUpdate() override {
        if (logUpdates) {
            Note("late");
        }
    }
    void OnFixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    int updates = 0;
    int fixedUpdates = 0;
    // Off by default, so a journal holds only lifecycle entries unless a test asks for the update
    // ones; the counters advance either way.
    bool logUpdates = false;

private:
    // Builds entries such as "first:enable", so a journal shared by several objects still tells
    // them apart.
    void Note(const char* hook) { journal_.push_back(GetSceneObject().Name() + ":" + hook); }
    // Held by reference, so the journal must outlive the component: OnDestroy still writes to it
    // at the very end.
    std::vector<std::string>& journal_;
};

}  // namespace EngineTest
