// TempBuffManager: applying, timing and undoing the timed buffs.
#include "run/buffs/TempBuffManager.h"

#include <algorithm>
#include <exception>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"

namespace Quarn::Game {

// Applies timed changes to the hero's sheet and takes them back with an undo value stored beside
// each one. AddBuff files an entry under its source, the tick loop measures the game time that
// passed and hands it to CheckActiveBuff, and expiry and removal both end in UndoSource. Events
// are raised in the middle of these steps and their listeners may call back in, so much of the
// code works on copies or looks things up again. The loop runs from OnEnable until OnDisable.
PlayerData* TempBuffManager::Sheet() {
    if (playerData != nullptr) {
        return playerData;
    }
    GameManager* run = gameManager.Get();
    return run != nullptr ? &run->m_PlayerData() : nullptr;
}

// The pointer leads into the vector, so adding or erasing a source can invalidate it. Don't hold
// it across an event.
TempBuffManager::SourceBuffs* TempBuffManager::FindSource(std::string_view buffSource) {
    auto it = std::find_if(_buffMap.begin(), _buffMap.end(),
                           [buffSource](const SourceBuffs& s) { return s.source == buffSource; });
    return it == _buffMap.end() ? nullptr : &*it;
}

TempBuffManager::TempBuffPtr TempBuffManager::FindBuff(std::string_view buffSource,
                                                       std::string_view buffKey) const {
    for (const SourceBuffs& source : _buffMap) {
        if (source.source != buffSource) {
            continue;
        }
        for (const TempBuffPtr& buff : source.buffs) {
            if (buff->buffKey == buffKey) {
                return buff;
            }
        }
    }
    return nullptr;
}

float TempBuffManager::GetAbilityClearValue(std::string_view key, float value) {
    // A factor of 1.25 is undone by 1 / 1.25 = 0.8, an addition of 20 by -20.
    return PlayerData::IsMultiplicative(key) ? 1.0f / value : -value;
}

void TempBuffManager::AddPlayerBuff(const std::string& key, float value) {
    if (PlayerData* sheet = Sheet()) {
        sheet->GetBuffValue(key, value);
    } else {
        Engine::Log::Error("TempBuffManager: no hero sheet to change '{}' on", key);
    }
}

void TempBuffManager::ClearPlayerBuff(const TempBuff& buff, bool hideIcon) {
    // The event goes out before the sheet changes, so listeners still find the buffed value there.
    if (!hideIcon) {
        OnClearBuff.Invoke(buff.buffSourceName, buff.buffKey);
    }
    if (!buff.buffKey.empty()) {
        AddPlayerBuff(buff.buffKey, buff.clearValue);
    }
}

void TempBuffManager::AddBuff(const std::string& buffSource, const std::string& buffKey,
                              float buffValue, float existTime, bool hideIcon) {
    // Multiplying by 0 cannot be undone: the attribute would stay 0 (or become NaN) for the
    // rest of the run.
    if (!buffKey.empty() && PlayerData::IsMultiplicative(buffKey) && buffValue == 0.0f) {
        Engine::Log::Error(
            "TempBuffManager: refused '{}' of '{}': a multiplying key needs a "
            "value other than 0",
            buffKey, buffSource);
        return;
    }
    TempBuffPtr entry = FindBuff(buffSource, buffKey);
    if (entry) {
        // The old value must come off before the new one goes on: a refresh from +10 to +15
        // applies -10, then +15, and nets +5 instead of stacking.
        ClearPlayerBuff(*entry, hideIcon);
    }
    const float clearValue = GetAbilityClearValue(buffKey, buffValue);
    if (!buffKey.empty()) {
        AddPlayerBuff(buffKey, buffValue);
    }
    // A listener of the refresh's OnClearBuff may have removed the source meanwhile; the entry
    // is then stored again as new.
    if (entry && FindBuff(buffSource, buffKey) == entry) {
        entry->buffValue = buffValue;
        entry->existTime = existTime;
        entry->clearValue = clearValue;
    } else {
        entry = std::make_shared<TempBuff>();
        entry->buffSourceName = buffSource;
        entry->buffKey = buffKey;
        entry->buffValue = buffValue;
        entry->existTime = existTime;
        entry->clearValue = clearValue;
        // Looked up only now, since the events raised above may have changed the list of sources.
        SourceBuffs* source = FindSource(buffSource);
        if (source == nullptr) {
            source = &_buffMap.emplace_back(SourceBuffs{buffSource, {}});
        }
        // New keys go to the back, so the source's clock stays with its first key: if that has 2 s
        // left, a key added now with 10 s also ends in about 2 s.
        source->buffs.push_back(entry);
    }
    if (!hideIcon) {
        OnAddTempBuff.Invoke(entry);
    }
}

bool TempBuffManager::UndoSource(const std::string& buffSource) {
    SourceBuffs* source = FindSource(buffSource);
    if (source == nullptr) {
        return false;
    }
    // A copy, so that listeners that add or remove buffs cannot pull the list from under the
    // walk.
    const std::vector<TempBuffPtr> buffs = source->buffs;
    for (const TempBuffPtr& buff : buffs) {
        ClearPlayerBuff(*buff, false);
    }
    // Erased by name, because listeners may have moved the list and left the source pointer stale.
    std::erase_if(_buffMap, [&buffSource](const SourceBuffs& s) { return s.source == buffSource; });
    return true;
}

void TempBuffManager::RemoveBuff(const std::string& buffSource) {
    UndoSource(buffSource);
}

void TempBuffManager::RemoveAllBuff() {
    // The names are copied first because RemoveBuff erases from the list being walked.
    std::vector<std::string> sources;
    for (const SourceBuffs& source : _buffMap) {
        sources.push_back(source.source);
    }
    for (const std::string& source : sources) {
        RemoveBuff(source);
    }
    _buffMap.clear();  // also what listeners may have added meanwhile
}

void TempBuffManager::CheckActiveBuff(float elapsed) {
    if (_buffMap.empty()) {
        return;
    }
    _toRemove.clear();
    for (const SourceBuffs& source : _buffMap) {
        if (source.buffs.empty()) {
            continue;
        }
        // Keep the entry alive through listeners of its countdown.
        const TempBuffPtr first = source.buffs.front();
        // Only the first entry counts down. With 0.25 s left and checks 0.1 s apart it reads 0.15,
        // 0.05, then -0.05, and ends at the third check.
        first->existTime -= elapsed;
        first->OnRemainTimeUpdate.Invoke(first->existTime);
        // Tested after the event, so a listener that refreshes the entry in time keeps the source.
        if (first->existTime <= 0.0f) {
            _toRemove.push_back(source.source);
        }
    }
    // Sources are ended after the walk, since undoing erases from the list, and from a copy, since
    // a nested check would clear the shared one.
    const std::vector<std::string> ended = _toRemove;
    for (const std::string& name : ended) {
        // False when a listener of an earlier source has already removed this one; its time-up
        // event is then not raised.
        if (UndoSource(name)) {
            OnTempBuffTimeUp.Invoke(name);
        }
    }
}

void TempBuffManager::OnEnable() {
    // An earlier loop is cancelled first, or two loops would run the same clocks down at double
    // speed.
    _cts.Cancel();
    _cts = Engine::CancellationSource();
    loop_ = TickLoop(_cts.Token());
}

void TempBuffManager::OnDisable() {
    _cts.Cancel();
}

Engine::Task<void> TempBuffManager::TickLoop(Engine::CancellationToken token) {
    double last = GetWorld().GetTime().time;
    while (!token.IsCancelled()) {
        auto wait = Engine::Delay(checkInterval, Engine::TimeMode::Scaled, token).Quietly();
        if (!co_await wait) {
            co_return;
        }
        // The time really passed is measured, not assumed to be checkInterval: a wait of 0.1 s
        // that ends after 0.13 s takes 0.13 s off the clocks.
        const double now = GetWorld().GetTime().time;
        // A failing listener must not stop the clocks of every other buff.
        try {
            CheckActiveBuff(static_cast<float>(now - last));
        } catch (const std::exception& error) {
            Engine::Log::Error("TempBuffManager: a timed-buff listener failed: {}", error.what());
        }
        // Reached after a caught exception too, so the same stretch of time is not charged again
        // at the next check.
        last = now;
    }
}

}  // namespace Quarn::Game
