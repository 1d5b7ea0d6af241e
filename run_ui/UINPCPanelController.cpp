// UINPCPanelController: opens the characters' panels when the hero meets them.
#include "run_ui/UINPCPanelController.h"

#include <exception>

#include "engine/core/Log.h"
#include "framework/events/BusEvents.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "scrolls/ScrollData.h"

namespace Quarn::UI {

namespace {

// The level a meeting carries first, or null when the payload does not start with an int.
const int* MeetingLevel(const Event::EventArgs& args, const char* handler) {
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so an empty
    // payload and a wrong first type both end in the one error below. The result points into args
    // and must not outlive it.
    const int* level = args.empty() ? nullptr : std::any_cast<int>(&args[0]);
    if (level == nullptr) {
        Engine::Log::Error("Invalid arguments for {}", handler);
    }
    return level;
}

// An offer made only of null entries counts as empty, just like one without entries.
bool HasScroll(const Bus::ScrollList& offer) {
    for (const Game::ScrollData* scroll : offer) {
        if (scroll != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Each subscription is undone in OnDestroy with the same event and method, so a handler added here
// needs its line there too.
void UINPCPanelController::OnCreate() {
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    Bus::Subscribe<Bus::MeetAngel>(*bus, this, &UINPCPanelController::OpenAngelPanel);
    Bus::Subscribe<Bus::MeetDevil>(*bus, this, &UINPCPanelController::OpenDevilPanel);
    Bus::Subscribe<Bus::MeetMerchant>(*bus, this, &UINPCPanelController::OpenMerchantPanel);
    Bus::Subscribe<Bus::MeetBlackSmith>(*bus, this, &UINPCPanelController::OpenBlackSmithPanel);
    Bus::Subscribe<Bus::OnLeaveInGame>(*bus, this, &UINPCPanelController::ReleaseAllPanels);
}

void UINPCPanelController::OnDestroy() {
    Bus::Unsubscribe<Bus::MeetAngel>(this, &UINPCPanelController::OpenAngelPanel);
    Bus::Unsubscribe<Bus::MeetDevil>(this, &UINPCPanelController::OpenDevilPanel);
    Bus::Unsubscribe<Bus::MeetMerchant>(this, &UINPCPanelController::OpenMerchantPanel);
    Bus::Unsubscribe<Bus::MeetBlackSmith>(this, &UINPCPanelController::OpenBlackSmithPanel);
    Bus::Unsubscribe<Bus::OnLeaveInGame>(this, &UINPCPanelController::ReleaseAllPanels);
}

void UINPCPanelController::ReleaseAllPanels(Event::EventArgs& args) {
    PanelControllerBase::ReleaseAllPanels(args);
    // With the fields null, the next meeting hands LoadPanel an empty reference instead of a panel
    // that was released.
    m_uiAngelPanel = nullptr;
    m_uiDevilPanel = nullptr;
    m_uiMerchantPanel = nullptr;
    m_uiBlackSmithPanel = nullptr;
}

Engine::Task<Engine::SceneObject*> UINPCPanelController::LoadPanelObject(
    Engine::Ref<Engine::SceneObject> existing, std::string assetRef, bool showLoading,
    const std::type_info& panelType) {
    // The pause comes before the base starts loading, so the run stands still during the load. A
    // path that then shows no panel has to undo it, as LoadNPCPanel and ShowBlackSmith do through
    // ResumeIfNoneOpen.
    PauseRun();
    return PanelControllerBase::LoadPanelObject(existing, std::move(assetRef), showLoading,
                                                panelType);
}

// The coroutine writes through field when the load ends, so field must point to something that
// outlives the load, such as the controller's own members; the address of a caller's local would
// dangle. assetRef is taken by value so that it survives the suspension.
template <class T>
Engine::Task<T*> UINPCPanelController::LoadNPCPanel(Engine::Ref<T>* field, std::string assetRef) {
    T* panel = nullptr;
    try {
        auto load = LoadPanel<T>(
            *field, [field](T* made) { *field = made; }, assetRef, true);
        // A load that throws surfaces here and leaves panel null, so it runs into the same cleanup
        // as a load that yields null. It logs two errors: the reason, then that the panel could
        // not be shown.
        panel = co_await load;
    } catch (const std::exception& failure) {
        Engine::Log::Error("UINPCPanelController: loading \"{}\" failed: {}", assetRef,
                           failure.what());
    }
    if (panel == nullptr) {
        Engine::Log::Error("UINPCPanelController: panel \"{}\" could not be shown", assetRef);
        UIInGamePanel::ResumeIfNoneOpen();
        co_return nullptr;
    }
    panel->GetSceneObject().SetAsLastSibling();
    // The object is active before the caller opens the panel; ShowBlackSmith switches it off again
    // when the opening is refused.
    panel->GetSceneObject().SetActive(true);
    co_return panel;
}

// The level arrives as a copy, since the event payload it came from may be gone when the load
// ends.
template <class T>
Engine::Task<void> UINPCPanelController::ShowLevelPanel(Engine::Ref<T>* field, std::string assetRef,
                                                        int level) {
    auto load = LoadNPCPanel(field, std::move(assetRef));
    if (T* panel = co_await load) {
        panel->OpenPanel(level);
    }
}

// args is a copy because the payload is read only after the load, when the reference the handler
// received may no longer be valid.
Engine::Task<void> UINPCPanelController::ShowBlackSmith(Event::EventArgs args) {
    auto load = LoadNPCPanel(&m_uiBlackSmithPanel, m_AssetRefuiBlackSmithPanel);
    UIBlackSmithPanel* panel = co_await load;
    if (panel == nullptr) {
        co_return;
    }
    // A second entry of another type gives null here, and an empty type list takes its place. The
    // first entry is dereferenced without a test because OpenBlackSmithPanel checked it before
    // starting this coroutine.
    const Bus::ScrollTypeList* types = Bus::Payload<Bus::MeetBlackSmith, 1>(args);
    if (!panel->OpenPanel(*Bus::Payload<Bus::MeetBlackSmith, 0>(args),
                          types != nullptr ? *types : Bus::ScrollTypeList{}, 1, 1)) {
        panel->GetSceneObject().SetActive(false);
        UIInGamePanel::ResumeIfNoneOpen();
    }
}

// --- handlers -------------------------------------------------------------------------------

void UINPCPanelController::OpenAngelPanel(Event::EventArgs& args) {
    if (const int* level = MeetingLevel(args, "OpenAngelPanel")) {
        ShowLevelPanel(&m_uiAngelPanel, m_AssetRefuiAngelPanel, *level);
    }
}

void UINPCPanelController::OpenDevilPanel(Event::EventArgs& args) {
    if (const int* level = MeetingLevel(args, "OpenDevilPanel")) {
        ShowLevelPanel(&m_uiDevilPanel, m_AssetRefuiDevilPanel, *level);
    }
}

void UINPCPanelController::OpenMerchantPanel(Event::EventArgs& args) {
    if (const int* level = MeetingLevel(args, "OpenMerchantPanel")) {
        ShowLevelPanel(&m_uiMerchantPanel, m_AssetRefuiMerchantPanel, *level);
    }
}

void UINPCPanelController::OpenBlackSmithPanel(Event::EventArgs& args) {
    const Bus::ScrollList* offer = Bus::Payload<Bus::MeetBlackSmith, 0>(args);
    // Only the presence of a second entry is required here; its type is looked at in
    // ShowBlackSmith, where a mismatch is no error.
    if (args.size() < 2 || offer == nullptr) {
        Engine::Log::Error("Invalid arguments for CreateBlackSmithPanel");
        return;
    }
    // Nothing to trade: no panel, no pause.
    if (!HasScroll(*offer)) {
        Engine::Log::Warning("UINPCPanelController: the blacksmith offers nothing; no trade opens");
        return;
    }
    ShowBlackSmith(args);
}

}  // namespace Quarn::UI
