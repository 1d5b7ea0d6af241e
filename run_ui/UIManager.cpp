// UIManager: the run scene's panel controller: bus events open the run panels.
#include "run_ui/UIManager.h"

#include <exception>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "framework/events/BusEvents.h"
#include "run/GameManager.h"
#include "run_ui/BaseUIController.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIGetEventPanel.h"
#include "run_ui/UIGetItemPanel.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "run_ui/UIRevivePanel.h"
#include "run_ui/UISelectEventPanel.h"
#include "run_ui/UIYouAreDeadPanel.h"
#include "run_ui/codex/UIWeaponPanel.h"
#include "run_ui/map/UIMapPanel.h"
#include "run_ui/pause/UIPackPanel.h"
#include "run_ui/pause/UIPauseMenuPanel.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"

namespace Quarn::UI {

namespace {

// Turns bus events, the Escape key and direct calls into open run panels. Handlers that need a
// payload check it first and log an error when it does not fit; they then start an opening
// coroutine, which awaits LoadRunPanel and hands the payload to the panel's OpenPanel.
// LoadRunPanel keeps a loaded panel in a member reference, so later requests reuse it until
// ReleaseAllPanels clears the references. The game is paused from the request on, so a load has to
// end in an opened panel or in ResumeIfNoneOpen. Init and OnReset pass the run's own calls on to
// the UI controllers.
void InvalidArguments(const char* handler) {
    Engine::Log::Error("Invalid arguments for {}", handler);
}

// The level a meeting carries first, or null (with the console error) when the payload does
// not start with an int.
const int* MeetingLevel(const Event::EventArgs& args, const char* handler) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The type
    // must match exactly, so a bool or a long in the first place is rejected too.
    const int* level = args.empty() ? nullptr : std::any_cast<int>(&args[0]);
    if (level == nullptr) {
        InvalidArguments(handler);
    }
    return level;
}

// Tells whether at least one entry is usable: an empty list and a list such as [null, null] both
// count as no offer.
bool HasScroll(const Bus::ScrollList& offer) {
    for (const Game::ScrollData* scroll : offer) {
        if (scroll != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

void UIManager::OnCreate() {
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    // The subscriptions bind this, so they are collected in subscriptions_ for OnDestroy to drop
    // together. A new event needs its Add here, or nothing removes its handler when the manager
    // goes.
    subscriptions_.Add(Bus::Subscribe<Bus::PauseMenu>(*bus, this, &UIManager::OpenPauseMenu));
    subscriptions_.Add(Bus::Subscribe<Bus::OpenStatus>(*bus, this, &UIManager::OpenStatus));
    subscriptions_.Add(
        Bus::Subscribe<Bus::YouAreDead>(*bus, this, &UIManager::OpenYouAreDeadPanel));
    subscriptions_.Add(Bus::Subscribe<Bus::GameOver>(*bus, this, &UIManager::OpenGameOverPanel));
    // A win and a defeat share one handler, which tells them apart by the bool in the payload and
    // not by the event.
    subscriptions_.Add(Bus::Subscribe<Bus::Victory>(*bus, this, &UIManager::OpenGameOverPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::StartSelectScroll>(*bus, this, &UIManager::CreateSelectEventPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::StartSelectWeapon>(*bus, this, &UIManager::CreateSelectWeaponPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::OpenRevivePanel>(*bus, this, &UIManager::OpenRevivePanel));
    subscriptions_.Add(Bus::Subscribe<Bus::MeetAngel>(*bus, this, &UIManager::OpenAngelPanel));
    subscriptions_.Add(Bus::Subscribe<Bus::MeetDevil>(*bus, this, &UIManager::OpenDevilPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::MeetBlackSmith>(*bus, this, &UIManager::OpenBlackSmithPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::MeetMerchant>(*bus, this, &UIManager::OpenMerchantPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::GetAndShowScroll>(*bus, this, &UIManager::CreateGetEventPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::GetInGameItem>(*bus, this, &UIManager::CreateGetItemPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::PreviewScroll>(*bus, this, &UIManager::CreatePreviewEventPanel));
    subscriptions_.Add(Bus::Subscribe<Bus::OpenMapPanel>(*bus, this, &UIManager::OpenMapPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::OnLeaveInGame>(*bus, this, &UIManager::ReleaseAllPanels));
}

void UIManager::OnDestroy() {
    // Ends the bindings to this, so an event sent after the destruction no longer reaches the
    // manager.
    subscriptions_.Clear();
}

void UIManager::OnUpdate() {
    Engine::UiSystem* ui = Engine::UiSystem::For(GetWorld());
    if (ui == nullptr || !ui->GetInput().GetKeyDown(Engine::Key::Escape)) {
        return;
    }
    // Escape works as a toggle: it closes an open pause menu and otherwise requests the full one.
    // The reference is still empty during the menu's first load, so a second press then counts as
    // another request and waits in LoadRunPanel.
    if (m_uiPauseMenuPanel && m_uiPauseMenuPanel->IsOpen()) {
        m_uiPauseMenuPanel->ClosePanel();
        return;
    }
    ShowPauseMenu(true);
}

void UIManager::OpenPauseMenu(Event::EventArgs& /*args*/) {
    ShowPauseMenu(true);
}

void UIManager::OpenStatus(Event::EventArgs& /*args*/) {
    ShowPauseMenu(false);
}

void UIManager::OpenPackPanel() {
    ShowPack();
}

Engine::Task<void> UIManager::ShowPauseMenu(bool full) {
    // The full menu and the status view are one panel behind one reference; the flag only chooses
    // which of its two openings runs once it is loaded.
    auto load = LoadRunPanel(&m_uiPauseMenuPanel, m_AssetRefuiPauseMenuPanel);
    if (UIPauseMenuPanel* panel = co_await load) {
        full ? panel->OpenMenuPanel() : panel->OpenStatusPanel();
    }
}

Engine::Task<void> UIManager::ShowPack() {
    auto load = LoadRunPanel(&m_uiPackPanel, m_AssetRefuiPackPanel);
    if (UIPackPanel* panel = co_await load) {
        panel->OpenPanel();
    }
}

// Calls the listed controllers first, then those found under the hero node. Empty list entries are
// skipped, and without a hero node the listed ones are still served. The two sources are not
// compared, so a controller present in both gets the call twice.
template <class Call>
void UIManager::ForEachController(Game::GameManager& run, Call call) {
    for (const Engine::Ref<BaseUIController>& controller : controllers) {
        if (controller) {
            call(*controller);
        }
    }
    Engine::SceneObject* heroNode = run.m_HeroNode.Get();
    if (heroNode == nullptr) {
        return;
    }
    for (BaseUIController* controller : heroNode->GetComponentsInChildren<BaseUIController>(true)) {
        call(*controller);
    }
}

void UIManager::Init(Game::GameManager& run) {
    ForEachController(run, [&run](BaseUIController& controller) { controller.Init(run); });
}

void UIManager::OnReset(Game::GameManager& run) {
    ForEachController(run, [](BaseUIController& controller) { controller.OnReset(); });
}

void UIManager::ReleaseAllPanels(Event::EventArgs& args) {
    // The base runs first, then the typed references are emptied. LoadRunPanel takes an empty
    // reference as a first request, so a panel added to this class needs its line here too, or a
    // request in the next run would take the released panel for a loaded one.
    PanelControllerBase::ReleaseAllPanels(args);
    m_uiPauseMenuPanel = nullptr;
    m_uiPackPanel = nullptr;
    m_uiGameOverPanel = nullptr;
    m_uiYouAreDeadPanel = nullptr;
    m_uiSelectEventPanel = nullptr;
    m_uiSelectWeaponPanel = nullptr;
    m_uiRevivePanel = nullptr;
    m_uiAngelPanel = nullptr;
    m_uiDevilPanel = nullptr;
    m_uiBlackSmithPanel = nullptr;
    m_uiMerchantPanel = nullptr;
    m_uiGetEventPanel = nullptr;
    m_uiGetItemPanel = nullptr;
    m_uiMapPanel = nullptr;
    m_uiWeaponPanel = nullptr;
}

Engine::Task<Engine::SceneObject*> UIManager::LoadPanelObject(
    Engine::Ref<Engine::SceneObject> existing, std::string assetRef, bool showLoading,
    const std::type_info& panelType) {
    // Every request pauses, also one for a panel that is already loaded.
    PauseRun();
    // Handing over comes after the pause, so the game already stands still while an asset loads.
    // The matching resume comes from the last panel's close or from LoadRunPanel's failure path.
    return PanelControllerBase::LoadPanelObject(existing, std::move(assetRef), showLoading,
                                                panelType);
}

// Brings up the panel kept in *field, loading it when the field is empty, and returns it active
// but not yet opened; the caller opens it with its own arguments. The field is written during the
// load, so it must outlive the coroutine, which is why callers pass members of the manager. Null
// means that the failure is already logged and the pause already dealt with, so callers just do
// nothing.
template <class T>
Engine::Task<T*> UIManager::LoadRunPanel(Engine::Ref<T>* field, std::string assetRef) {
    // A request arriving during the panel's first load waits for it and reuses its instance,
    // so one panel is never made twice.
    if (pendingLoads_.contains(assetRef)) {
        // The asset reference is the key of a running load. If request A is loading a panel and B
        // asks for the same one, B waits here until A erases the key, then finds the field filled
        // and opens A's instance. The lambda keeps its own copy of the key.
        auto loaded =
            Engine::WaitWhile([this, key = assetRef] { return pendingLoads_.contains(key); });
        co_await loaded;
    }
    // Read after the wait, because the load waited for may have filled the field. If that load
    // failed, the field is still empty and this request becomes the first and tries again itself.
    const bool first = !*field;
    if (first) {
        pendingLoads_.insert(assetRef);
    }
    T* panel = nullptr;
    try {
        auto load = LoadPanel<T>(
            *field, [field](T* made) { *field = made; }, assetRef, true);
        panel = co_await load;
    } catch (const std::exception& failure) {
        // The exception stops here so that the key is still erased below. A key left behind would
        // make later requests for this panel wait without end. The panel stays null and takes the
        // same path as a load that returns nothing.
        Engine::Log::Error("UIManager: loading \"{}\" failed: {}", assetRef, failure.what());
    }
    // Only the request that entered the key removes it; a request for a panel already loaded never
    // entered one.
    if (first) {
        pendingLoads_.erase(assetRef);
    }
    if (panel == nullptr) {
        // Nothing will open, so nothing would ever close and resume the game.
        Engine::Log::Error("UIManager: panel \"{}\" could not be shown", assetRef);
        // Resumes only when the list of open panels is empty: if this load failed while another
        // run panel is open, that panel keeps its pause.
        UIInGamePanel::ResumeIfNoneOpen();
        co_return nullptr;
    }
    // A reused panel may sit before siblings added since its last opening, so it is moved to the
    // end on each request.
    panel->GetSceneObject().SetAsLastSibling();
    panel->GetSceneObject().SetActive(true);
    co_return panel;
}

// --- handlers -------------------------------------------------------------------------------

void UIManager::OpenYouAreDeadPanel(Event::EventArgs& /*args*/) {
    ShowYouAreDead();
}

void UIManager::OpenRevivePanel(Event::EventArgs& /*args*/) {
    ShowRevive();
}

void UIManager::OpenGameOverPanel(Event::EventArgs& args) {
    // Only a real bool is accepted; an int 1 gives null and is reported, so a wrong payload cannot
    // settle the run as a win or a defeat.
    const bool* isVictory = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
    if (isVictory == nullptr) {
        InvalidArguments("OpenGameOverPanel");
        return;
    }
    ShowGameOver(*isVictory);
}

void UIManager::CreateSelectEventPanel(Event::EventArgs& args) {
    // Two entries are required, but only the offer's type is checked here. A second entry that is
    // not a type list is let through and becomes an empty list in ShowSelectEvent.
    if (args.size() < 2 || Bus::Payload<Bus::StartSelectScroll, 0>(args) == nullptr) {
        InvalidArguments("CreateSelectEventPanel");
        return;
    }
    ShowSelectEvent(args);
}

void UIManager::CreateSelectWeaponPanel(Event::EventArgs& args) {
    // [offer, types, activeTimes, selectTimes], as the level-up and the weapon pick-up send it.
    const int* activeTimes = Bus::Payload<Bus::StartSelectWeapon, 2>(args);
    const int* selectTimes = Bus::Payload<Bus::StartSelectWeapon, 3>(args);
    if (args.size() < 4 || Bus::Payload<Bus::StartSelectWeapon, 0>(args) == nullptr ||
        activeTimes == nullptr || selectTimes == nullptr) {
        InvalidArguments("CreateSelectWeaponPanel");
        return;
    }
    ShowSelectWeapon(args, *activeTimes, *selectTimes);
}

void UIManager::OpenAngelPanel(Event::EventArgs& args) {
    if (const int* level = MeetingLevel(args, "OpenAngelPanel")) {
        ShowLevelPanel(&m_uiAngelPanel, m_AssetRefuiAngelPanel, *level);
    }
}

void UIManager::OpenDevilPanel(Event::EventArgs& args) {
    if (const int* level = MeetingLevel(args, "OpenDevilPanel")) {
        ShowLevelPanel(&m_uiDevilPanel, m_AssetRefuiDevilPanel, *level);
    }
}

void UIManager::OpenMerchantPanel(Event::EventArgs& args) {
    if (const int* level = MeetingLevel(args, "OpenMerchantPanel")) {
        ShowLevelPanel(&m_uiMerchantPanel, m_AssetRefuiMerchantPanel, *level);
    }
}

void UIManager::OpenBlackSmithPanel(Event::EventArgs& args) {
    // The offer is checked before any load starts, because LoadPanelObject pauses the game as soon
    // as a panel is requested.
    const Bus::ScrollList* offer = Bus::Payload<Bus::MeetBlackSmith, 0>(args);
    if (args.size() < 2 || offer == nullptr) {
        InvalidArguments("CreateBlackSmithPanel");
        return;
    }
    // Nothing to trade: no panel, no pause.
    if (!HasScroll(*offer)) {
        Engine::Log::Warning("UIManager: the blacksmith offers nothing; no trade opens");
        return;
    }
    ShowBlackSmith(args);
}

void UIManager::CreateGetEventPanel(Event::EventArgs& args) {
    const Bus::ScrollList* scrolls = Bus::Payload<Bus::GetAndShowScroll, 0>(args);
    if (scrolls == nullptr) {
        InvalidArguments("CreateGetEventPanel");
        return;
    }
    // The false marks a real reward, so the panel grants the scrolls after it closes; the preview
    // handler passes true and nothing is granted.
    CreateGetEventPanel(*scrolls, false);
}

void UIManager::CreatePreviewEventPanel(Event::EventArgs& args) {
    const Bus::ScrollList* scrolls = Bus::Payload<Bus::PreviewScroll, 0>(args);
    if (scrolls == nullptr) {
        InvalidArguments("CreatePreviewEventPanel");
        return;
    }
    CreateGetEventPanel(*scrolls, true);
}

void UIManager::CreateGetItemPanel(Event::EventArgs& args) {
    const Common::QuarnItem* item = Bus::Payload<Bus::GetInGameItem, 0>(args);
    if (item == nullptr) {
        InvalidArguments("CreateGetItemPanel");
        return;
    }
    CreateGetItemPanel(*item);
}

void UIManager::OpenMapPanel(Event::EventArgs& /*args*/) {
    ShowPanel(&m_uiMapPanel, m_AssetRefuiMapPanel);
}

void UIManager::OpenWeaponPanel() {
    ShowPanel(&m_uiWeaponPanel, m_AssetRefuiWeaponPanel);
}

// --- openings -------------------------------------------------------------------------------

Engine::Task<void> UIManager::ShowGameOver(bool isVictory) {
    auto load = LoadRunPanel(&m_uiGameOverPanel, m_AssetRefuiGameOverPanel);
    if (UIGameOverPanel* panel = co_await load) {
        panel->OpenPanel(isVictory);
    }
}

Engine::Task<void> UIManager::ShowYouAreDead() {
    auto load = LoadRunPanel(&m_uiYouAreDeadPanel, m_AssetRefuiYouAreDeadPanel);
    if (UIYouAreDeadPanel* panel = co_await load) {
        panel->OpenPanel();
    }
}

Engine::Task<void> UIManager::ShowRevive() {
    auto load = LoadRunPanel(&m_uiRevivePanel, m_AssetRefuiRevivePanel);
    if (UIRevivePanel* panel = co_await load) {
        panel->OpenPanel();
    }
}

// Takes the arguments by value: the handler has only a reference to the sender's, and this
// coroutine may go on after the sender has returned. The pointers fetched after the wait point
// into this copy.
Engine::Task<void> UIManager::ShowSelectEvent(Event::EventArgs args) {
    auto load = LoadRunPanel(&m_uiSelectEventPanel, m_AssetRefuiSelectEventPanel);
    UISelectEventPanel* panel = co_await load;
    const Bus::ScrollList* offer = Bus::Payload<Bus::StartSelectScroll, 0>(args);
    const Bus::ScrollTypeList* types = Bus::Payload<Bus::StartSelectScroll, 1>(args);
    if (panel != nullptr) {
        // The offer is dereferenced without a test because the handler let only a payload with a
        // valid offer through. The counts are fixed at 1 and 1, where the weapon choice takes them
        // from its event.
        panel->OpenPanel(*offer, types != nullptr ? *types : Bus::ScrollTypeList{}, 1, 1);
    }
}

Engine::Task<void> UIManager::ShowSelectWeapon(Event::EventArgs args, int activeTimes,
                                               int selectTimes) {
    auto load = LoadRunPanel(&m_uiSelectWeaponPanel, m_AssetRefuiSelectWeaponPanel);
    UISelectWeaponPanel* panel = co_await load;
    const Bus::ScrollList* offer = Bus::Payload<Bus::StartSelectWeapon, 0>(args);
    const Bus::ScrollTypeList* types = Bus::Payload<Bus::StartSelectWeapon, 1>(args);
    if (panel != nullptr) {
        panel->OpenPanel(*offer, types != nullptr ? *types : Bus::ScrollTypeList{}, activeTimes,
                         selectTimes);
    }
}

// Serves the angel, devil and merchant panels, which differ only in type, field and asset; T needs
// an OpenPanel that takes the level.
template <class T>
Engine::Task<void> UIManager::ShowLevelPanel(Engine::Ref<T>* field, std::string assetRef,
                                             int level) {
    auto load = LoadRunPanel(field, std::move(assetRef));
    if (T* panel = co_await load) {
        panel->OpenPanel(level);
    }
}

// The list is copied into the coroutine, so it holds through the load even when the event's
// arguments are gone. The copy covers the pointers, not the scrolls they point to.
Engine::Task<void> UIManager::CreateGetEventPanel(Bus::ScrollList scrolls, bool isPreview) {
    auto load = LoadRunPanel(&m_uiGetEventPanel, m_AssetRefuiGetEventPanel);
    if (UIGetEventPanel* panel = co_await load) {
        panel->OpenPanel(scrolls, isPreview);
    }
}

Engine::Task<void> UIManager::CreateGetItemPanel(Common::QuarnItem item) {
    auto load = LoadRunPanel(&m_uiGetItemPanel, m_AssetRefuiGetItemPanel);
    if (UIGetItemPanel* panel = co_await load) {
        panel->OpenPanel(item);
    }
}

template <class T>
Engine::Task<void> UIManager::ShowPanel(Engine::Ref<T>* field, std::string assetRef) {
    auto load = LoadRunPanel(field, std::move(assetRef));
    if (T* panel = co_await load) {
        panel->OpenPanel();
    }
}

Engine::Task<void> UIManager::ShowBlackSmith(Event::EventArgs args) {
    auto load = LoadRunPanel(&m_uiBlackSmithPanel, m_AssetRefuiBlackSmithPanel);
    UIBlackSmithPanel* panel = co_await load;
    if (panel == nullptr) {
        co_return;
    }
    // Read from the coroutine's own copy after the load. The handler has already made sure of the
    // offer, while the types may still be null and then become an empty list.
    const Bus::ScrollTypeList* types = Bus::Payload<Bus::MeetBlackSmith, 1>(args);
    panel->OpenPanel(*Bus::Payload<Bus::MeetBlackSmith, 0>(args),
                     types != nullptr ? *types : Bus::ScrollTypeList{}, 1, 1);
}

}  // namespace Quarn::UI
