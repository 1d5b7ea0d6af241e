// PanelManager: the scroll detail panel, shown over any scene.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Engine {
class RectTransform;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::Main {

/// Shows the scroll detail panel over whatever scene is active: "ScrollBook_ClickInfoByScroll"
/// opens it with the scroll book's buttons, "ScrollBook_ScrollViewOnly" opens it view-only;
/// both carry the scroll as a `const Game::ScrollData*`. Each panel type is created once from
/// its template under m_panelRoot (framed by the loading icon events) and reused while its
/// object lives; requests arriving while it is being created wait for that one creation.
/// A global manager with authored fields: it comes from the start scene.
class PanelManager : public Framework::GlobalSingleton<PanelManager> {
public:
    // --- set by the start scene ------------------------------------------------------------
    /// The parent under which panels are created.
    Engine::Ref<Engine::RectTransform> m_panelRoot;
    /// Template key of the scroll detail panel.
    std::string m_scrollPreviewPrefab;
    /// The templates the panels are made from.
    Engine::TemplateRegistry* templates = nullptr;

    /// Registers the two scroll events.
    void OnStart() override;
    /// Removes them while the bus exists.
    void OnDestroy() override;

    /// The live panel of the type, or one made from the template (null when that failed).
    Engine::Task<Engine::SceneObject*> GetOrCreatePanel(std::type_index panelType,
                                                        std::string templateKey);

    /// Bus handler: opens the scroll detail panel with its book buttons.
    void ShowScrollPanel(Event::EventArgs& args);
    /// Bus handler: opens the scroll detail panel without its book buttons.
    void ShowScrollPanelViewOnly(Event::EventArgs& args);

    /// The created object of a panel type, if it lives.
    Engine::SceneObject* FindPanel(std::type_index panelType) const;

private:
    static Engine::Task<Engine::SceneObject*> CreatePanel(Engine::Ref<PanelManager> self,
                                                          std::type_index panelType,
                                                          std::string templateKey);
    static Engine::Task<void> Instantiate(
        Engine::Ref<PanelManager> self, std::type_index panelType, std::string templateKey,
        std::shared_ptr<Engine::TaskCompletionSource<void>> created);
    static Engine::Task<void> OpenScroll(Engine::Ref<PanelManager> self,
                                         const Game::ScrollData* scroll, bool viewOnly);
    static const Game::ScrollData* ScrollArgument(const Event::EventArgs& args);

    std::map<std::type_index, Engine::Ref<Engine::SceneObject>> panelInstances;
    // Creations in flight, so that a second request waits for the first instead of making a
    // second panel.
    std::map<std::type_index, std::shared_ptr<Engine::TaskCompletionSource<void>>> creating_;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Main
