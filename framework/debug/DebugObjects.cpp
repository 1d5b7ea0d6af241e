// DebugObjects: removal and keeping of marked objects.
#include "framework/debug/DebugObjects.h"

#include "engine/core/SceneObject.h"

namespace Quarn::Framework {

void DebugObject::OnCreate() {
    GetSceneObject().Destroy();
}

void DontDestroyOnLoadObject::OnCreate() {
    GetSceneObject().MarkDontDestroyOnLoad();
}

void IdleWatcher::OnCreate() {
    GetSceneObject().Destroy();
}

}  // namespace Quarn::Framework
