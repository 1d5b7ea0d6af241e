// PanelControllerBase: the base of the panel hubs, which load panels lazily and reuse them.
#include "framework/panels/PanelControllerBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Log.h"
#include "framework/panels/TemplateLoading.h"

namespace Quarn::Framework {

namespace {

// The namespace-qualified name of a type, as the failure message names the panel.
std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // With no output buffer passed in, __cxa_demangle allocates the result with malloc, so the
    // pointer has to be given back with std::free; delete would be wrong here.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails the raw type name is returned, so the message still names some type.
    return (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace

void PanelControllerBase::ReportLoadFailure(const std::type_info& panelType) {
    Engine::Log::Error("❌ 無法載入面板 {0}", FullTypeName(panelType));
}

std::vector<Engine::SceneObject*> PanelControllerBase::LoadedPanelInstances() const {
    std::vector<Engine::SceneObject*> objects;
    objects.reserve(_loadedPanelInstances.size());
    for (const Engine::InstanceHandle& handle : _loadedPanelInstances) {
        objects.push_back(handle.Get());
    }
    return objects;
}

void PanelControllerBase::ReleaseAllPanels(Event::EventArgs& /*args*/) {
    // A panel destroyed on its own reads as null and is skipped; the list is cleared afterwards,
    // so a second call finds nothing to release.
    for (Engine::InstanceHandle& handle : _loadedPanelInstances) {
        if (handle.Get() != nullptr) {
            handle.Release();
        }
    }
    _loadedPanelInstances.clear();
}

Engine::Task<Engine::SceneObject*> PanelControllerBase::LoadPanelObject(
    Engine::Ref<Engine::SceneObject> existing, std::string assetRef, bool showLoading,
    const std::type_info& panelType) {
    // Reuse returns before any wait and leaves the sibling order alone, so a reused panel keeps
    // the place it had among its siblings.
    if (Engine::SceneObject* live = existing.Get(); live != nullptr && !live->IsDestroyed()) {
        live->SetActive(true);
        co_return live;
    }
    auto load = InstantiateBehindLoadingIcon(templates, std::move(assetRef), panelParent.Get(),
                                             showLoading);
    Engine::InstanceHandle handle = co_await load;
    // Tested before the null check below, so a load that fails while the controller is being
    // destroyed does not reach ReportLoadFailure.
    if (IsDestroyed()) {
        // The controller is going away meanwhile: nobody would ever release the panel.
        handle.Release();
        co_return nullptr;
    }

    Engine::SceneObject* object = handle.Get();
    if (object == nullptr) {
        ReportLoadFailure(panelType);
        co_return nullptr;
    }
    // Remembered only after both exits above, so the list starts out with real objects only, and
    // ReleaseAllPanels reaches each one even if LoadPanel then finds no matching component on it.
    _loadedPanelInstances.push_back(handle);
    object->SetParent(panelParent.Get(), false);
    object->SetAsLastSibling();
    co_return object;
}

}  // namespace Quarn::Framework
