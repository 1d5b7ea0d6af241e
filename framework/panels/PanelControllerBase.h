// PanelControllerBase: the base of the panel hubs, which load panels lazily and reuse them.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/TemplateHandles.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventArgs.h"

namespace Engine {
class TemplateRegistry;
}

namespace Quarn::Framework {

/// A hub of panels (the lobby's, the run's). A panel is instantiated from its template the
/// first time it is asked for, under panelParent and on top of its siblings; later requests get
/// the live instance back. Every instance made is remembered until ReleaseAllPanels, which the
/// hubs call when their scene is left. Loading does not open: callers load, then OpenPanel.
///
/// An asynchronous load is framed by the bus events "ShowLoadingIcon" and "HideLoadingIcon"
/// when asked to; the hide is sent for every load that ends, also a failed one, so the icon
/// never outlives its load. A template that cannot be made gives null with a console error.
/// Two loads of one panel started before the first ends both instantiate (the setter's last
/// call wins). Main thread only.
class PanelControllerBase : public Engine::Component {
public:
    /// Where the panel templates are registered (set by the scene; none: nothing loads).
    Engine::TemplateRegistry* templates = nullptr;

    /// Releases every remembered panel that still exists and forgets them all. The arguments
    /// are ignored, so it can be registered as a bus handler.
    virtual void ReleaseAllPanels(Event::EventArgs& args);

    /// The panels made so far, in load order (null for one destroyed since).
    std::vector<Engine::SceneObject*> LoadedPanelInstances() const;

protected:
    PanelControllerBase() = default;

    /// The panel component T: `existing` when it is still alive (its object is activated, no
    /// icon, no setter call), else a new instance of the template under assetRef, passed to
    /// setter so the caller can keep it in the field it passes as `existing` next time; null
    /// when it cannot be made. Build the task in a named local before awaiting it when the
    /// setter is a lambda.
    template <class T>
    Engine::Task<T*> LoadPanel(Engine::Ref<T> existing, std::function<void(T*)> setter,
                               std::string assetRef, bool showLoading);

    /// The untyped part of LoadPanel, the one subclasses extend (the run's pauses the game
    /// first): the live existing object activated, else a new, remembered instance, or null.
    virtual Engine::Task<Engine::SceneObject*> LoadPanelObject(
        Engine::Ref<Engine::SceneObject> existing, std::string assetRef, bool showLoading,
        const std::type_info& panelType);

    /// Logs that a panel of the type could not be loaded.
    static void ReportLoadFailure(const std::type_info& panelType);

    /// The parent of every panel this controller makes (set by the scene).
    Engine::Ref<Engine::SceneObject> panelParent;

private:
    std::vector<Engine::InstanceHandle> _loadedPanelInstances;
};

template <class T>
Engine::Task<T*> PanelControllerBase::LoadPanel(Engine::Ref<T> existing,
                                                std::function<void(T*)> setter,
                                                std::string assetRef, bool showLoading) {
    Engine::Ref<Engine::SceneObject> existingObject;
    if (T* live = existing.Get(); live != nullptr && !live->IsDestroyed()) {
        existingObject = &live->GetSceneObject();
    }
    auto load = LoadPanelObject(existingObject, std::move(assetRef), showLoading, typeid(T));
    Engine::SceneObject* object = co_await load;
    if (object == nullptr) {
        co_return nullptr;
    }
    if (T* live = existing.Get(); live != nullptr && &live->GetSceneObject() == object) {
        co_return live;
    }
    T* panel = object->GetComponent<T>();
    if (panel == nullptr) {
        // The template makes something, but not this panel: an authoring mistake.
        ReportLoadFailure(typeid(T));
        co_return nullptr;
    }
    if (setter) {
        setter(panel);
    }
    co_return panel;
}

}  // namespace Quarn::Framework
