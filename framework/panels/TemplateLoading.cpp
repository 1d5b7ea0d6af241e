// TemplateLoading: one guard for the icon events and one failure path for every template load.
#include "framework/panels/TemplateLoading.h"

#include <exception>
#include <utility>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::Framework {

namespace {

// The event type is the template argument, so both icon events share one condition. The bus is
// looked up anew at each send, because it may have gone away during the wait between the two.
template <class E>
void SendLoadingEvent(bool showLoading) {
    if (showLoading && Event::Dispatcher::IsExist()) {
        Bus::Send<E>();
    }
}

}  // namespace

Engine::Task<Engine::InstanceHandle> InstantiateBehindLoadingIcon(
    Engine::TemplateRegistry* templates, std::string key, Engine::SceneObject* parent,
    bool showLoading) {
    // Returns before the show event goes out, so no hide event is owed on this path.
    if (templates == nullptr) {
        Engine::Log::Error("Templates: no template registry to make \"{}\" with", key);
        co_return Engine::InstanceHandle();
    }
    SendLoadingEvent<Bus::ShowLoadingIcon>(showLoading);
    Engine::InstanceHandle handle = templates->InstantiateAsync(key, parent);
    std::string failure;
    // An exception leaving here would skip the hide event below, so each one is turned into a
    // failure text first.
    try {
        auto made = handle.Completion();
        co_await made;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "an unknown error";
    }
    SendLoadingEvent<Bus::HideLoadingIcon>(showLoading);
    // A wait that ends without throwing can still leave no object; the handle's own error is then
    // the reason, or "no object" when it has none.
    if (failure.empty() && handle.Get() == nullptr) {
        failure = handle.Error().empty() ? "no object" : handle.Error();
    }
    if (!failure.empty()) {
        Engine::Log::Error("Templates: could not make \"{}\": {}", key, failure);
        handle.Release();
        co_return Engine::InstanceHandle();
    }
    co_return handle;
}

}  // namespace Quarn::Framework
