// BuffUIController: the floating texts of the stat gains the hero picks up.
#include "run_ui/hud/BuffUIController.h"

#include <algorithm>
#include <cmath>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Sequence.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/text/QuarnLocalization.h"
#include "run/BuffHelper.h"
#include "run/GameManager.h"
#include "run_ui/hud/BossArea.h"

namespace Quarn::UI {

namespace {

// Floats a text for each stat gain, spaced out in time. ShowBuff takes a text from textUIPool or
// makes one, labels it and puts it in waitShowQueue; the CheckShowQueue coroutine hands the queue
// to Show at intervals, and the end of Show's animation gives the text back through ReturnText. A
// text is thus in the pool, in the queue or on screen, one at a time. Boss meetings and deaths
// switch isMeetBoss, which sets the height of texts shown from then on.
bool StartsWith(const std::string& text, std::string_view prefix) {
    // A text shorter than the prefix compares as unequal, and position 0 is valid even in an empty
    // text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void BuffUIController::PreCreate() {
    // The template is set after the component is made, so the stack fills at the first Init.
    if (preCreated_) {
        return;
    }
    preCreated_ = true;
    for (int i = 0; i < preCreateAmount && playerTextTemplate.IsValid(); ++i) {
        Engine::SceneObject* text = playerTextTemplate.Instantiate(GetWorld(), &GetSceneObject());
        if (text == nullptr) {
            // A short stack is no obstacle, since GetText makes further texts when it runs out.
            break;
        }
        text->SetActive(false);
        textUIPool.emplace_back(text);
    }
}

// Does nothing before the first Init, when run_ is still null.
void BuffUIController::Subscribe(bool add) {
    Game::GameManager* run = run_.Get();
    if (run == nullptr) {
        return;
    }
    using Self = BuffUIController;
    if (add) {
        run->AddPlayerGetBuffListener(this, &Self::ShowBuff);
        run->OnBigBossMeet.Add(this, &Self::ChangeToBossOffset);
        run->OnBigBossDeath.Add(this, &Self::ChangeToNormalOffset);
    } else {
        run->RemovePlayerGetBuffListener(this, &Self::ShowBuff);
        run->OnBigBossMeet.Remove(this, &Self::ChangeToBossOffset);
        run->OnBigBossDeath.Remove(this, &Self::ChangeToNormalOffset);
    }
}

void BuffUIController::Init(Game::GameManager& run) {
    PreCreate();
    run_ = &run;
    Subscribe(true);
}

void BuffUIController::OnReset() {
    Subscribe(false);
    // A new run starts out of any boss fight.
    isMeetBoss = false;
    // Areas kept from the old run would still match a boss death in the new one.
    rotateAreaList.clear();
}

void BuffUIController::OnDestroy() {
    Subscribe(false);
}

std::string BuffUIController::GainText(const std::string& buffKey, float buffValue,
                                       float healRate) {
    // An item floats its name alone and the value is ignored. When the lookup hands the key itself
    // back, the text stays empty.
    if (StartsWith(buffKey, "Item_")) {
        const std::string name = Localization::QuarnLocalization::Get(buffKey);
        return name == buffKey ? std::string() : name;
    }
    if (buffKey == "Health") {
        // Health shows what the heal rate makes of it: 15 at a rate of 1.5 is 22.5, which the
        // default rounding mode takes to the even 22.
        buffValue = std::nearbyint(healRate * buffValue);
    }
    return Game::BuffHelper::GetBuffString(buffKey, buffValue);
}

void BuffUIController::ShowBuff(const std::string& source, const std::string& buffKey,
                                float buffValue) {
    // Tested before GetText, so a gain from these sources takes no text out of the stack.
    if (source == "LoadFile" || source == "Scroll_ArrowSwordSurge") {
        return;
    }
    Engine::SceneObject* text = GetText();
    if (text == nullptr) {
        return;
    }
    text->SetActive(false);
    // A reused text still has the scale and height its last animation ended with, so both go back
    // to the starting values.
    text->GetTransform().SetLocalScale(glm::vec3(0.25f));
    text->GetTransform().SetLocalPosition({0.0f, originYPos, -0.1f});
    if (auto* label = text->GetComponentInChildren<Engine::Text>(true)) {
        Game::GameManager* run = run_.Get();
        // Without a run the rate is 1, which leaves the value unscaled.
        const float healRate = run != nullptr ? run->m_PlayerData().HealRate.Value() : 1.0f;
        label->SetText(GainText(buffKey, buffValue, healRate));
    }
    waitShowQueue.emplace_back(text);
    // One coroutine serves the whole queue. While it runs, adding to the queue is enough, as it
    // looks there again after each delay; a second one would break the spacing.
    if (!isCheckingQueue) {
        queue_ = CheckShowQueue();
    }
}

Engine::SceneObject* BuffUIController::GetText() {
    // Objects may have been destroyed while they lay in the stack, so dead references are dropped
    // until a live one turns up.
    while (!textUIPool.empty()) {
        // Copied, because pop_back ends the element's life.
        Engine::Ref<Engine::SceneObject> top = textUIPool.back();
        textUIPool.pop_back();
        if (top) {
            return top.Get();
        }
    }
    if (!playerTextTemplate.IsValid()) {
        return nullptr;
    }
    Engine::SceneObject* made = playerTextTemplate.Instantiate(GetWorld(), &GetSceneObject());
    if (made != nullptr) {
        made->SetActive(false);
    }
    return made;
}

Engine::Task<void> BuffUIController::CheckShowQueue() {
    isCheckingQueue = true;
    int step = 0;
    while (!waitShowQueue.empty()) {
        Engine::Ref<Engine::SceneObject> text = waitShowQueue.front();
        waitShowQueue.pop_front();
        if (text) {
            // With cycle 5 and extraYOffset 0.6 the steps rise 0, 0.6, 1.2, 1.8 and 2.4, and the
            // sixth text starts at 0 again. A cycle of 0 must not reach the modulo; the steps then
            // keep rising. Counting starts anew with each series.
            const int k = cycle > 0 ? step % cycle : step;
            Show(*text, extraYOffset * static_cast<float>(k));
        }
        ++step;
        co_await Engine::Delay(checkInterval);
    }
    // Cleared only after the last delay, so a gain arriving during that wait joins this series.
    isCheckingQueue = false;
}

void BuffUIController::Show(Engine::SceneObject& text, float extraHeight) {
    shownSteps_.push_back(extraHeight);
    text.SetActive(true);
    Engine::Transform& transform = text.GetTransform();
    const glm::vec3 at = transform.LocalPosition();
    // The third text of a series ends at 2.5 + 1.2 + 0.7 = 4.4 with the default offsets, or at 5.7
    // in a boss fight. The boss state counts at the moment of showing, not of queueing.
    const float y = originYPos + extraHeight + (isMeetBoss ? bossYOffset : normalYOffset);
    Engine::Ref<Engine::SceneObject> handle(&text);
    // Growing and rising run side by side for showTime, then the text stays for what is left of
    // recycleTime, which is 0 with the defaults. The maximum keeps that wait from going negative.
    // The callback holds a Ref, and ReturnText ignores a text that is gone by then.
    Engine::Tweens::NewSequence(&text)
        .Append(Engine::Tweens::Scale(transform, targetScale, showTime).SetEase(easeType))
        .Join(Engine::Tweens::MoveLocal(transform, {at.x, y, at.z}, showTime))
        .AppendInterval(std::max(0.0f, recycleTime - showTime))
        .AppendCallback([this, handle] { ReturnText(handle.Get()); });
}

void BuffUIController::ReturnText(Engine::SceneObject* text) {
    if (text == nullptr) {
        return;
    }
    text->SetActive(false);
    textUIPool.emplace_back(text);
}

void BuffUIController::ChangeToBossOffset(Game::BaseEnemy* enemy) {
    if (enemy == nullptr || IsBeatenBoss(enemy)) {
        return;
    }
    // Remembered so that ChangeToNormalOffset can tell the death of a boss met here from others.
    rotateAreaList.push_back(enemy->AreaID);
    isMeetBoss = true;
}

void BuffUIController::ChangeToNormalOffset(Game::BaseEnemy* enemy) {
    // The death of a boss whose area was not recorded leaves the raised height as it is.
    if (enemy != nullptr && std::find(rotateAreaList.begin(), rotateAreaList.end(),
                                      enemy->AreaID) != rotateAreaList.end()) {
        isMeetBoss = false;
    }
}

}  // namespace Quarn::UI
