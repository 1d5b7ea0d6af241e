#include "framework/loading/LoadingManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::Main {

void LoadingManager::OnCreate() {
    GlobalSingleton::OnCreate();
    // Registered at creation rather than at start: the start scene's other managers announce
    // their first loads from their own start, which may run before this one's.
    if (GetSceneObject().IsDestroyed()) {
        return;  // a duplicate, on its way out
    }
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    subscriptions_.Add(
        Bus::Subscribe<Bus::ShowLoadingIcon>(*bus, this, &LoadingManager::ShowLoadingIcon));
    subscriptions_.Add(
        Bus::Subscribe<Bus::HideLoadingIcon>(*bus, this, &LoadingManager::HideLoadingIcon));
}

void LoadingManager::OnDestroy() {
    CancelTimeOut();
    // A handler left behind would make every later loading event fail in its sender.
    subscriptions_.Clear();
}

void LoadingManager::ShowLoadingIcon(Event::EventArgs& /*args*/) {
    CancelTimeOut();
    if (loadingObjBtn) {
        loadingObjBtn->SetInteractable(false);
    }
    if (loadingIconObj) {
        loadingIconObj->SetActive(true);
    }
    _cancellationTokenSource = std::make_unique<Engine::CancellationSource>();
    RunTimeOut(Engine::Ref<LoadingManager>(this), timeOutTime, _cancellationTokenSource->Token())
        .Detach();
}

void LoadingManager::HideLoadingIcon(Event::EventArgs& /*args*/) {
    if (loadingIconObj) {
        loadingIconObj->SetActive(false);
    }
    CancelTimeOut();
}

bool LoadingManager::IsShown() const {
    return loadingIconObj && loadingIconObj->ActiveInHierarchy();
}

void LoadingManager::CancelTimeOut() {
    if (_cancellationTokenSource != nullptr) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource.reset();
    }
}

Engine::Task<void> LoadingManager::RunTimeOut(Engine::Ref<LoadingManager> self, float seconds,
                                              Engine::CancellationToken token) {
    auto wait = Engine::Delay(seconds, Engine::TimeMode::Scaled, token).Quietly();
    if (!co_await wait) {
        co_return;  // a newer show or a hide took over
    }
    if (token.IsCancelled() || !self) {
        co_return;
    }
    if (self->loadingObjBtn) {
        self->loadingObjBtn->SetInteractable(true);
    }
    self->_cancellationTokenSource.reset();
}

}  // namespace Quarn::Main
