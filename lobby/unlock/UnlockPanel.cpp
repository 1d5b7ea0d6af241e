// UnlockPanel: announces one newly opened lobby system and flies its icon to its button.
#include "lobby/unlock/UnlockPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/analytics/LogManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"
#include "lobby/unlock/SystemUnlocker.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

void UnlockPanel::Setup(UnlockSys system) {
    const std::string name(ToString(system));
    Log::LogManager::Instance()->LogCustomEvent(
        fmt::format("{}_{}", Log::ToString(Log::CustomEventID::UnlockSystem), name), {});
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->SystemLock.Set(name, 1);
    }
    currentKey = system;
    isFast = std::find(m_fastUnlock.begin(), m_fastUnlock.end(), system) != m_fastUnlock.end();
    if (isFast) {
        return;
    }
    if (Engine::SceneObject* lockObject = m_lockObj.Get()) {
        lockObject->SetActive(true);
    }
    if (Engine::Image* icon = m_icon.Get()) {
        icon->SetSprite("sys/" + name);
    }
    isClosing = false;
}

void UnlockPanel::OnOpenPanel() {
    if (isFast) {
        ClosePanel();
        return;
    }
    if (Engine::Text* text = m_unlockTxt.Get()) {
        const std::string sys = QuarnLocalization::Get("Sys_" + std::string(ToString(currentKey)));
        text->SetText(
            fmt::format(fmt::runtime(QuarnLocalization::Get("Common_UnlockNewSys")), sys));
    }
}

void UnlockPanel::OnClickNext() {
    if (isClosing) {
        return;
    }
    isClosing = true;
    SystemUnlocker* unlocker = SystemUnlocker::Instance();
    Engine::SceneObject* target = unlocker != nullptr ? unlocker->Target(currentKey) : nullptr;
    if (target == nullptr || m_icon.Get() == nullptr) {
        ClosePanel();
        return;
    }
    FlyToTarget(this, target);
}

Engine::Task<void> UnlockPanel::FlyToTarget(UnlockPanel* self,
                                            Engine::Ref<Engine::SceneObject> target) {
    Engine::Transform& icon = self->m_icon.Get()->GetSceneObject().GetTransform();
    if (Engine::SceneObject* to = target.Get()) {
        Engine::Tweens::Move(icon, to->GetTransform().Position(), 0.8f)
            .SetEase(Engine::Ease::InBack)
            .SetTimeMode(Engine::TimeMode::Unscaled);
        Engine::Tweens::Scale(icon, 0.8f, 0.8f).SetTimeMode(Engine::TimeMode::Unscaled);
    }
    co_await Engine::Delay(0.8f, Engine::TimeMode::Unscaled);
    // The landing flash: two rings grow and fade in, then fade out.
    co_await Engine::Delay(0.4f, Engine::TimeMode::Unscaled);
    self->ClosePanel();
}

void UnlockPanel::AfterClosePanel() {
    Bus::Send<Bus::UnlockNext>();
    isClosing = false;
    const char* redDot = nullptr;
    switch (currentKey) {
        case UnlockSys::GoldUpgrade:
            Bus::Send<Bus::Tutorial_GoldUpgrade>();
            return;
        case UnlockSys::Store:
            redDot = "Store";
            break;
        case UnlockSys::ScrollBook:
            redDot = "ScrollBook";
            break;
        case UnlockSys::Challenge:
            redDot = "Challenge";
            break;
        case UnlockSys::BlackMarket:
            redDot = "BlackMarket";
            break;
        case UnlockSys::Quest:
            redDot = "Quest";
            break;
        case UnlockSys::Talent:
            redDot = "Enhance.Talent";
            break;
        case UnlockSys::Flag:
            redDot = "Enhance.Flag";
            break;
        case UnlockSys::VIPCard:
            redDot = "VIPCard";
            break;
        case UnlockSys::Pet:
            redDot = "Enhance.Pet";
            break;
        default:
            break;
    }
    if (redDot != nullptr) {
        Bus::Send<Bus::UpdateRedDot>(std::string(redDot));
    }
}

}  // namespace Quarn::Lobby
