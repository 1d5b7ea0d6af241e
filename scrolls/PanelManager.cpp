/*
 * Opens the scroll detail panel when either of two bus events arrives, creating it on first need
 * and reusing it afterwards. A handler unpacks the scroll and starts OpenScroll without waiting
 * for it; OpenScroll awaits GetOrCreatePanel, then fills the panel. Creation is shared through two
 * maps keyed by panel type: panelInstances for finished objects and creating_ for loads in
 * progress. The coroutines are static and hold a Ref to the manager, because it can be gone by the
 * time they resume.
 */
#include "scrolls/PanelManager.h"

#include <any>

#include "engine/assets/TemplateHandles.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/panels/TemplateLoading.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/UIScrollPreview.h"

namespace Quarn::Main {

void PanelManager::OnStart() {
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_ClickInfoByScroll>(
        *bus, this, &PanelManager::ShowScrollPanel));
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_ScrollViewOnly>(
        *bus, this, &PanelManager::ShowScrollPanelViewOnly));
}

void PanelManager::OnDestroy() {
    subscriptions_.Clear();
}

// Entries are not erased when a panel goes; CreatePanel takes a null from here as "no panel", and
// Instantiate then overwrites the old entry.
Engine::SceneObject* PanelManager::FindPanel(std::type_index panelType) const {
    const auto it = panelInstances.find(panelType);
    return it == panelInstances.end() ? nullptr : it->second.Get();
}

Engine::Task<Engine::SceneObject*> PanelManager::GetOrCreatePanel(std::type_index panelType,
                                                                  std::string templateKey) {
    return CreatePanel(Engine::Ref<PanelManager>(this), panelType, std::move(templateKey));
}

Engine::Task<Engine::SceneObject*> PanelManager::CreatePanel(Engine::Ref<PanelManager> self,
                                                             std::type_index panelType,
                                                             std::string templateKey) {
    if (Engine::SceneObject* live = self->FindPanel(panelType)) {
        co_return live;
    }
    std::shared_ptr<Engine::TaskCompletionSource<void>> created;
    if (const auto pending = self->creating_.find(panelType); pending != self->creating_.end()) {
        created = pending->second;
    } else {
        if (self->templates == nullptr || !self->m_panelRoot) {
            Engine::Log::Error("PanelManager: no {} to create \"{}\"",
                               self->templates == nullptr ? "template registry" : "panel root",
                               templateKey);
            co_return nullptr;
        }
        created = std::make_shared<Engine::TaskCompletionSource<void>>();
        // Registered before Instantiate starts, because Instantiate erases the entry. In the other
        // order, a load that finished at once would leave a stale entry behind, and later requests
        // would wait on it instead of creating a panel.
        self->creating_[panelType] = created;
        Instantiate(self, panelType, std::move(templateKey), created).Detach();
    }
    // Every request, the first included, waits for the one creation; they go on in the order
    // they came, so the last request is the one the panel shows.
    Engine::Task<void> wait = created->GetTask();
    co_await std::move(wait);
    co_return self ? self->FindPanel(panelType) : nullptr;
}

// Needs templates and m_panelRoot to be set; CreatePanel checks both before starting it.
Engine::Task<void> PanelManager::Instantiate(
    Engine::Ref<PanelManager> self, std::type_index panelType, std::string templateKey,
    std::shared_ptr<Engine::TaskCompletionSource<void>> created) {
    auto load = Framework::InstantiateBehindLoadingIcon(self->templates, templateKey,
                                                        &self->m_panelRoot->GetSceneObject(), true);
    const Engine::InstanceHandle handle = co_await load;
    Engine::SceneObject* object = handle.Get();
    if (self) {
        // Erased on failure too, so the next request starts a fresh load.
        self->creating_.erase(panelType);
        if (object != nullptr) {
            self->panelInstances[panelType] = Engine::Ref<Engine::SceneObject>(object);
        }
    }
    // Comes after the map updates, because the waiters look the panel up as soon as they resume.
    // It also runs when the load failed or the manager is gone; otherwise they would wait forever.
    created->SetResult();
}

const Game::ScrollData* PanelManager::ScrollArgument(const Event::EventArgs& args) {
    if (args.empty()) {
        return nullptr;
    }
    // any_cast matches the exact stored type and does not add const, so both pointer types are
    // tried. The pointer form yields null on a mismatch instead of throwing.
    if (const auto* scroll = std::any_cast<const Game::ScrollData*>(&args.front())) {
        return *scroll;
    }
    if (const auto* scroll = std::any_cast<Game::ScrollData*>(&args.front())) {
        return *scroll;
    }
    return nullptr;
}

void PanelManager::ShowScrollPanel(Event::EventArgs& args) {
    const Game::ScrollData* scroll = ScrollArgument(args);
    if (scroll == nullptr) {
        Engine::Log::Error("Invalid arguments for ShowScrollPanel");
        return;
    }
    OpenScroll(Engine::Ref<PanelManager>(this), scroll, false).Detach();
}

void PanelManager::ShowScrollPanelViewOnly(Event::EventArgs& args) {
    const Game::ScrollData* scroll = ScrollArgument(args);
    if (scroll == nullptr) {
        Engine::Log::Error("Invalid arguments for ShowScrollPanel");
        return;
    }
    OpenScroll(Engine::Ref<PanelManager>(this), scroll, true).Detach();
}

// The scroll pointer is used only after the await, so the catalogue entry must stay alive and in
// place until the panel is ready.
Engine::Task<void> PanelManager::OpenScroll(Engine::Ref<PanelManager> self,
                                            const Game::ScrollData* scroll, bool viewOnly) {
    Engine::Task<Engine::SceneObject*> creation =
        self->GetOrCreatePanel(typeid(Game::UIScrollPreview), self->m_scrollPreviewPrefab);
    Engine::SceneObject* object = co_await std::move(creation);
    if (object == nullptr || object->IsDestroyed()) {
        co_return;
    }
    auto* preview = object->GetComponent<Game::UIScrollPreview>();
    if (preview == nullptr) {
        Engine::Log::Error("PanelManager: the panel \"{}\" has no UIScrollPreview", object->Name());
        co_return;
    }
    preview->GetSceneObject().SetActive(true);
    preview->OpenPanel(*scroll);
    if (viewOnly) {
        preview->SetViewOnly();
    }
}

}  // namespace Quarn::Main
