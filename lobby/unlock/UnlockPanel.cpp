// UnlockPanel: announces one newly opened lobby system and flies its icon to its button.
#include "lobby/unlock/UnlockPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <memory>
#include <string>

#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/analytics/LogManager.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"
#include "lobby/unlock/SystemUnlocker.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

// Presents one opened system, from recording it in the save to the follow-up event after closing.
// Setup has to run before the panel opens, because the opening step reads the key and the fast
// flag it stores; a fast system closes there with no icon, lock or text prepared. Otherwise the
// continue press either closes directly or starts the flight coroutine, which closes the panel at
// its end. The after-close step then releases the unlocker for its next entry.
void UnlockPanel::Setup(UnlockSys system) {
    const std::string name(ToString(system));
    Log::LogManager::Instance()->LogCustomEvent(
        fmt::format("{}_{}", Log::ToString(Log::CustomEventID::UnlockSystem), name), {});
    // Recorded before the fast exit below, so that fast systems are saved too. Without a save the
    // announcement still goes on.
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->SystemLock.Set(name, 1);
    }
    currentKey = system;
    isFast = std::find(m_fastUnlock.begin(), m_fastUnlock.end(), system) != m_fastUnlock.end();
    if (isFast) {
        return;
    }
    if (Engine::Image* icon = m_icon.Get()) {
        // A reused panel starts from where its icon was built, not where the last flight ended.
        Engine::Transform& at = icon->GetSceneObject().GetTransform();
        // Read only the first time, before a flight has moved the icon; reading it on each setup
        // would take the last landing place as home.
        if (!iconHome_) {
            iconHome_ = at.LocalPosition();
        }
        at.SetLocalPosition(*iconHome_);
        at.SetLocalScale(glm::vec3(1.0f));
        // The item display table's icon of the system; its default entry when it has none.
        const Item::ItemSpriteConfig* items = Res::ResourcesManager::IsExist()
                                                  ? Res::ResourcesManager::Instance()->ItemConfig()
                                                  : nullptr;
        // For Store the table is asked for "Sys_Store"; without a table the sprite is "sys/Store".
        icon->SetSprite(items != nullptr ? items->GetItemSprite("Sys_" + name) : "sys/" + name);
    }
    if (Engine::SceneObject* lockObject = m_lockObj.Get()) {
        lockObject->SetActive(true);
        ShakeLock(*lockObject);
    }
    isClosing = false;
}

void UnlockPanel::ShakeLock(Engine::SceneObject& lockObject) {
    // The earlier shake loops without end, so it has to stop first, or two tweens would write the
    // same position.
    if (lockShake_) {
        lockShake_.Kill();
    }
    auto* rect = lockObject.GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Read once, while the symbol is at rest. A reading taken in the middle of a shake would move
    // the centre of the later ones.
    if (!lockHome_) {
        lockHome_ = rect->AnchoredPosition();
    }
    rect->SetAnchoredPosition(*lockHome_);
    // Each second one shake of 10 jolts of strength 10, in any direction (randomness 90 of
    // 180 degrees from the last jolt's), fading out to rest before the next shake begins.
    Engine::Ref<Engine::RectTransform> shaken(rect);
    const glm::vec2 home = *lockHome_;
    // Shared pointers let both values outlive this call and carry over from one callback to the
    // next. Starting at -1 makes jolt 0 count as new, so the first call already picks a direction.
    auto jolt = std::make_shared<int>(-1);
    auto angle = std::make_shared<float>(0.0f);
    lockShake_ = Engine::Tweens::Value(
                     0.0f, 1.0f, kShakeSeconds,
                     [this, shaken, home, jolt, angle](float t) {
                         // The loop has no end of its own, so each call tests whether the symbol
                         // is still there.
                         if (!shaken) {
                             return;
                         }
                         // Progress picks the jolt: t = 0.37 gives 3. At t = 1 the product is 10,
                         // which is capped to 9, the last of the ten.
                         const int now =
                             std::min(static_cast<int>(t * kShakeVibrato), kShakeVibrato - 1);
                         // The direction changes once per jolt and holds in between. The turn lies
                         // between 90 and 270 degrees, so a jolt never points close to the one
                         // before it.
                         if (now != *jolt) {
                             *jolt = now;
                             *angle += glm::radians(180.0f + shakeRandom_.Range(-90.0f, 90.0f));
                         }
                         // The offset shrinks steadily within one loop: 10 long at t = 0, 7.5 at t
                         // = 0.25 and 0 at t = 1.
                         const float strength = kShakeStrength * (1.0f - t);
                         shaken->SetAnchoredPosition(
                             home + strength * glm::vec2(std::cos(*angle), std::sin(*angle)));
                     })
                     .SetEase(Engine::Ease::Linear)
                     .SetLoops(-1)
                     .SetTimeMode(Engine::TimeMode::Unscaled)
                     .SetTarget(&lockObject);
}

void UnlockPanel::OnOpenPanel() {
    if (isFast) {
        ClosePanel();
        return;
    }
    if (Engine::Text* text = m_unlockTxt.Get()) {
        const std::string sys = QuarnLocalization::Get("Sys_" + std::string(ToString(currentKey)));
        // The format comes from the localization and is known only at run time, so fmt::runtime is
        // needed to pass it without the compile-time check.
        text->SetText(
            fmt::format(fmt::runtime(QuarnLocalization::Get("Common_UnlockNewSys")), sys));
    }
}

void UnlockPanel::OnClickNext() {
    if (isClosing) {
        return;
    }
    // Set before anything starts, so that a second press during the flight cannot launch another
    // one. The after-close step clears it again.
    isClosing = true;
    SystemUnlocker* unlocker = SystemUnlocker::Instance();
    Engine::SceneObject* target = unlocker != nullptr ? unlocker->Target(currentKey) : nullptr;
    // With no symbol registered or no icon there is nothing to fly. The coroutine relies on this
    // test, because it uses the icon without one of its own.
    if (target == nullptr || m_icon.Get() == nullptr) {
        ClosePanel();
        return;
    }
    FlyToTarget(this, target);
}

Engine::Task<void> UnlockPanel::FlyToTarget(UnlockPanel* self,
                                            Engine::Ref<Engine::SceneObject> target) {
    Engine::Transform& icon = self->m_icon.Get()->GetSceneObject().GetTransform();
    // The fallback when the target no longer exists: the rings then flash where the icon stands.
    glm::vec3 landing = icon.Position();
    if (Engine::SceneObject* to = target.Get()) {
        landing = to->GetTransform().Position();
        Engine::Tweens::Move(icon, landing, 0.8f)
            .SetEase(Engine::Ease::InBack)
            .SetTimeMode(Engine::TimeMode::Unscaled);
        Engine::Tweens::Scale(icon, 0.8f, 0.8f).SetTimeMode(Engine::TimeMode::Unscaled);
    }
    // As long as the two tweens above, so the rings appear when the icon arrives. Waits and tweens
    // all use unscaled time, which keeps them together when the game's time scale changes.
    co_await Engine::Delay(0.8f, Engine::TimeMode::Unscaled);
    // The landing flash: two rings at the lock grow and fade in, then fade out.
    struct Ring {
        Engine::Ref<Engine::Image> image;
        float from;
        float to;
    };
    // The array lives in the coroutine across the waits and holds references, so each stage
    // fetches the image again and skips one that is gone.
    const Ring rings[] = {{self->m_finalCircle, 0.3f, 1.0f}, {self->m_finalCircle2, 0.5f, 1.5f}};
    for (const Ring& ring : rings) {
        Engine::Image* image = ring.image.Get();
        if (image == nullptr) {
            continue;
        }
        Engine::Transform& at = image->GetSceneObject().GetTransform();
        image->GetSceneObject().SetActive(true);
        at.SetPosition(landing);
        at.SetLocalScale(glm::vec3(ring.from));
        // Made fully transparent first, because the fade starts from the alpha the image has.
        image->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
        Engine::Tweens::Scale(at, ring.to, 0.3f).SetTimeMode(Engine::TimeMode::Unscaled);
        FadeRing(*image, 0.8f, 0.3f);
    }
    co_await Engine::Delay(0.3f, Engine::TimeMode::Unscaled);
    for (const Ring& ring : rings) {
        if (Engine::Image* image = ring.image.Get()) {
            FadeRing(*image, 0.0f, 0.1f);
        }
    }
    // Lets the rings reach alpha 0 before the panel closes. The waits add up to 0.8 + 0.3 + 0.1 =
    // 1.2 seconds.
    co_await Engine::Delay(0.1f, Engine::TimeMode::Unscaled);
    self->ClosePanel();
}

void UnlockPanel::FadeRing(Engine::Image& ring, float alpha, float seconds) {
    Engine::Ref<Engine::Image> faded(&ring);
    // The start value is read from the ring itself, so the fade-out goes on from whatever alpha
    // the fade-in left.
    Engine::Tweens::Fade([faded] { return faded ? faded->GetColor().a : 0.0f; },
                         [faded](float a) {
                             if (faded) {
                                 // The colour is read afresh on each step and only its alpha
                                 // replaced, so the tint is kept.
                                 Engine::Color c = faded->GetColor();
                                 c.a = a;
                                 faded->SetColor(c);
                             }
                         },
                         alpha, seconds, &ring.GetSceneObject())
        .SetTimeMode(Engine::TimeMode::Unscaled);
}

void UnlockPanel::AfterClosePanel() {
    if (lockShake_) {
        lockShake_.Kill();
    }
    // Sent before the switch, because the GoldUpgrade case returns early and the queue must be
    // released for it too.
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
            // Talent, Flag and Pet sit under "Enhance." here, so this text differs from the plain
            // system name the unlocker sent with its announcement.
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
            // Systems without a case, such as Mount or Rank, send no follow-up event.
            break;
    }
    if (redDot != nullptr) {
        Bus::Send<Bus::UpdateRedDot>(std::string(redDot));
    }
}

}  // namespace Quarn::Lobby
