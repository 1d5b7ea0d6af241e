// DebugObjects: one-line components that manage debug-only and persistent scene objects.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Framework {

/// Marks an object that exists only while a scene is authored: it removes its object as soon
/// as it is created in the running game (the engine destroys objects at the end of the frame,
/// before anything is drawn).
class DebugObject : public Engine::Component {
public:
    void OnCreate() override;
};

/// Keeps its (root) object across scene loads.
class DontDestroyOnLoadObject : public Engine::Component {
public:
    void OnCreate() override;
};

/// A leftover watcher with no behaviour: its object is removed at the end of its first frame.
class IdleWatcher : public Engine::Component {
public:
    void OnCreate() override;
};

}  // namespace Quarn::Framework
