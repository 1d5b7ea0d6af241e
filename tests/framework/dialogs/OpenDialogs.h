// The dialogs shown in a world's loaded and persistent scenes, for fixtures that answer them.
#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/dialogs/UIDialog.h"

namespace Quarn::Testing {

/// Every active dialog, scene by scene in load order, the persistent scene last.
inline std::vector<Dialog::UIDialog*> OpenDialogs(Engine::World& world) {
    std::vector<Dialog::UIDialog*> open;
    std::vector<Engine::Scene*> scenes = world.GetSceneManager().LoadedScenes();
    scenes.push_back(&world.GetSceneManager().PersistentScene());
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* top : scene->RootObjects()) {
            for (Dialog::UIDialog* dialog : top->GetComponentsInChildren<Dialog::UIDialog>(false)) {
                open.push_back(dialog);
            }
        }
    }
    return open;
}

}  // namespace Quarn::Testing
