// TemplateLoading: making a screen's object from its template behind the loading icon.
#pragma once

#include <string>

#include "engine/assets/TemplateHandles.h"
#include "engine/async/Task.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Framework {

/// Instantiates the template under key beneath parent, with the loading icon up meanwhile when
/// showLoading is set: "ShowLoadingIcon" before, and "HideLoadingIcon" once the instantiation
/// has ended, whichever way it ended, so the icon never outlives its load. The icon events go
/// out only while a bus exists (nobody could hear them otherwise, and none is made while the
/// app shuts down). The one way the panel hubs, the dialogs and the global panels make what
/// they show.
///
/// Gives the handle of the made object. A template that cannot be made (no registry, an
/// unknown key, a builder that throws, a wait that fails) gives an empty handle after one
/// console error naming the key and the reason, with whatever was made released; the caller
/// says what its failure means (a null panel, a failed dialog).
Engine::Task<Engine::InstanceHandle> InstantiateBehindLoadingIcon(
    Engine::TemplateRegistry* templates, std::string key, Engine::SceneObject* parent,
    bool showLoading);

}  // namespace Quarn::Framework
