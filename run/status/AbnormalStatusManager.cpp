// AbnormalStatusManager: the statuses on one enemy, their time and their badges.
#include "run/status/AbnormalStatusManager.h"

#include <algorithm>
#include <exception>
#include <glm/vec3.hpp>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/values/NumberFormat.h"
#include "run/GameManager.h"

namespace Quarn::Game {

// Keeps one timed status per kind for an enemy and mirrors each in a row of badges. AddStatus
// stores or merges, TickStatuses shortens the times and drops what has run out, and both pass the
// change on to the badge helpers, which find a badge by its condition. Badges move between a busy
// and an available list, so one is hidden and reused rather than destroyed. OnEnable starts the
// countdown loop and OnDisable cancels it, but nothing is counted until Init has handed in a run.
void AbnormalStatusManager::Init(GameManager* run) {
    if (run != run_.Get()) {
        // The old run must be let go before run_ is overwritten, because StopListeningForRestart
        // finds the subscription through run_.
        StopListeningForRestart();
        run_ = run;
    }
    if (run != nullptr) {
        // Every spawn calls Init: listen once, not once per life.
        if (!run->OnGameRestart.Contains(this, &AbnormalStatusManager::ClearAllStatus)) {
            run->OnGameRestart.Add(this, &AbnormalStatusManager::ClearAllStatus);
        }
    }
    ClearAllStatus();
}

// Merging writes into the object already in the map, so pointers handed out by GetAllStatus see
// the new numbers. The incoming status alone decides between larger and smaller. With value 3 and
// 2 s present, adding value 5 and 1 s gives 5 and 2 s if chooseBigger is set, otherwise 3 and 2 s.
void AbnormalStatusManager::AddStatus(StatusPtr statusData) {
    if (!statusData) {
        return;
    }
    auto found = _statusMap.find(statusData->condition);
    if (found != _statusMap.end()) {
        AbnormalStatusData& existing = *found->second;
        existing.existTime = std::max(existing.existTime, statusData->existTime);
        existing.value = statusData->chooseBigger ? std::max(existing.value, statusData->value)
                                                  : std::min(existing.value, statusData->value);
        UpdateIcon(existing);
        return;
    }
    // This reference is taken before the move empties statusData. It stays valid because the map
    // then owns the same object.
    const AbnormalStatusData& stored = *statusData;
    _statusMap.emplace(statusData->condition, std::move(statusData));
    AddIcon(stored);
}

AbnormalStatusManager::StatusPtr AbnormalStatusManager::GetAllStatus(
    EnemyCondition condition) const {
    auto found = _statusMap.find(condition);
    return found == _statusMap.end() ? nullptr : found->second;
}

void AbnormalStatusManager::ClearAllStatus() {
    // RemoveIcon changes only the badge lists, so the map can be walked meanwhile and emptied
    // afterwards.
    for (const auto& [kind, status] : _statusMap) {
        RemoveIcon(*status);
    }
    _statusMap.clear();
}

void AbnormalStatusManager::TickStatuses() {
    // Ended kinds are collected first, since erasing inside the range loop would invalidate its
    // iterator. A status with 0.25 s goes to 0.15, 0.05 and -0.05, so it ends on the third step.
    std::vector<EnemyCondition> ended;
    for (const auto& [kind, status] : _statusMap) {
        // The fixed interval, not the measured time: a status lasts a whole number of checks.
        status->existTime -= 0.1f;
        if (status->existTime <= 0.0f) {
            ended.push_back(kind);
        }
    }
    for (EnemyCondition kind : ended) {
        auto found = _statusMap.find(kind);
        // The badge goes first: erasing the entry may free the status that RemoveIcon reads.
        RemoveIcon(*found->second);
        _statusMap.erase(found);
    }
}

std::string AbnormalStatusManager::NewStatusText(float value) {
    std::string text = Framework::NumberFormat::Format(value, "#.#");
    // Only optional digits: a value that rounds to zero shows nothing at all.
    if (text == "0" || text == "-0") {
        text.clear();
    }
    return text;
}

std::string AbnormalStatusManager::MergedStatusText(float value) {
    return Framework::NumberFormat::Format(value, "N0");
}

void AbnormalStatusManager::RemoveIcon(const AbnormalStatusData& status) {
    auto found = std::find_if(busyIcons.begin(), busyIcons.end(), [&status](const auto& icon) {
        return icon && icon->condition == status.condition;
    });
    if (found == busyIcons.end()) {
        return;
    }
    // Copied out because the erase invalidates the iterator. The layout call at the end closes the
    // gap in the row.
    Engine::Ref<ConditionIconController> icon = *found;
    busyIcons.erase(found);
    icon->GetSceneObject().SetActive(false);
    availableIcons.push_back(icon);
    LayoutIcons();
}

void AbnormalStatusManager::UpdateIcon(const AbnormalStatusData& status) {
    // Merged values use the whole-number format, so a badge that read 2.3 when new can read 2
    // after a merge.
    const std::string text = MergedStatusText(status.value);
    for (const auto& icon : busyIcons) {
        if (icon && icon->condition == status.condition) {
            icon->UpdateValue(text);
        }
    }
}

void AbnormalStatusManager::AddIcon(const AbnormalStatusData& status) {
    ConditionIconController* icon = GetAvailableIcon();
    if (icon == nullptr) {
        return;
    }
    // The badge joins the busy list before the layout, so the row is centred with it counted.
    // Setup runs before activation, so a reused badge does not appear with its previous icon and
    // text.
    busyIcons.emplace_back(icon);
    icon->Setup(status.condition, spriteContainer.GetIcon(status.condition),
                NewStatusText(status.value));
    icon->GetSceneObject().SetActive(true);
    LayoutIcons();
}

void AbnormalStatusManager::LayoutIcons() {
    const float count = static_cast<float>(busyIcons.size());
    // Starts half the row's width left of centre. Three badges at spacing 0.45 stand at -0.45, 0
    // and 0.45; two stand at -0.225 and 0.225.
    float x = -0.5f * iconSpacing * (count - 1.0f);
    for (const auto& icon : busyIcons) {
        if (icon) {
            icon->GetTransform().SetLocalPosition(glm::vec3(x, iconHeight, 0.0f));
        }
        x += iconSpacing;
    }
}

// Tries a hidden badge first, then the template, then a bare object. The result is in neither
// list, so the caller has to add it to busyIcons.
ConditionIconController* AbnormalStatusManager::GetAvailableIcon() {
    // Badges destroyed from outside are forgotten rather than reused.
    while (!availableIcons.empty()) {
        Engine::Ref<ConditionIconController> icon = availableIcons.front();
        availableIcons.erase(availableIcons.begin());
        if (icon) {
            return icon.Get();
        }
    }
    Engine::SceneObject* made = nullptr;
    if (iconPrefab.IsValid()) {
        std::string error;
        made = iconPrefab.Instantiate(GetWorld(), &GetSceneObject(), &error);
        if (made == nullptr) {
            Engine::Log::Error("AbnormalStatusManager: the badge template {} failed: {}",
                               iconPrefab.Key(), error);
        }
    }
    if (made == nullptr) {
        made = &GetWorld().CreateObject("ConditionIcon", &GetSceneObject());
    }
    ConditionIconController* icon = made->GetComponent<ConditionIconController>();
    return icon != nullptr ? icon : &made->AddComponent<ConditionIconController>();
}

void AbnormalStatusManager::OnEnable() {
    // Cancelling first keeps a second enable from leaving two loops that both count down. The new
    // source is needed because a cancelled one would stop the new loop at once.
    _cts.Cancel();
    _cts = Engine::CancellationSource();
    loop_ = TickLoop(_cts.Token());
}

void AbnormalStatusManager::OnDisable() {
    // Only the loop stops; the statuses keep their remaining time.
    _cts.Cancel();
}

void AbnormalStatusManager::OnDestroy() {
    StopListeningForRestart();
}

void AbnormalStatusManager::StopListeningForRestart() {
    if (GameManager* run = run_.Get()) {
        run->OnGameRestart.Remove(this, &AbnormalStatusManager::ClearAllStatus);
    }
}

Engine::Task<void> AbnormalStatusManager::TickLoop(Engine::CancellationToken token) {
    // The enemy hands its run in right after this starts (at its spawn); the loop ends once
    // that run is gone.
    while (!token.IsCancelled() && !(run_.WasSet() && run_.Get() == nullptr)) {
        if (run_.Get() != nullptr && !_statusMap.empty()) {
            TickStatuses();
        }
        // The wait observes the owner's token only (a destroyed or parked enemy ends it at
        // once); a disable's cancel is seen when it wakes, before any tick: one cancellation
        // hook less on each of every enemy's ten waits a second.
        auto wait = Engine::Delay(checkInterval, Engine::TimeMode::Scaled).Quietly();
        if (!co_await wait) {
            co_return;
        }
    }
}

}  // namespace Quarn::Game
