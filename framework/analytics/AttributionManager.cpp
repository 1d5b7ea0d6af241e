// AttributionManager: attribution start-up guarded so that it can never stop the app.
#include "framework/analytics/AttributionManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/analytics/LogDispatcher.h"

// Keeps the component's object across scene loads when it has no parent, then starts the bound
// attribution tracker; a null tracker or a thrown exception leaves the app running without
// attribution.
void AttributionManager::OnCreate() {
    if (GetSceneObject().Parent() == nullptr) {
        GetSceneObject().MarkDontDestroyOnLoad();
    }
}

void AttributionManager::OnStart() {
    try {
        Engine::AttributionTracker* tracker =
            Quarn::Log::Internal::LogDispatcher::Services().attribution;
        // Services must be bound before this component starts: a null tracker ends the start-up
        // here and nothing tries again.
        if (tracker == nullptr) {
            return;
        }
        tracker->Initialize(devKey, "", this);
        tracker->Start();
    } catch (const std::exception& error) {
        Engine::Log::Warning("Attribution start-up failed: {}", error.what());
    } catch (...) {
        Engine::Log::Warning("Attribution start-up failed");
    }
}
