// TempBuffManager: the run's timed changes of the hero's attributes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/RunForward.h"

namespace Quarn::Game {

class PlayerData;

/// Keeps every timed buff of the run: a source (a scroll, an upgrade skill, a pet, the revive
/// shield, a map trigger) changes one ability key of the hero's sheet for some seconds of game
/// time, and the change is undone when the time is up or the source removes it. Buffs are
/// keyed by source and key: adding the same pair again replaces the value and restarts the
/// time (no stacking); different keys of one source and one key under different sources stack.
///
/// One source has one clock, the remaining time of its first entry: when it runs out, every
/// entry of the source is undone. The clock is checked every checkInterval seconds of game time,
/// so a buff ends at the first check at or after its time and never while the game is paused.
/// The six multiplying keys are undone by multiplying with 1 / value, every other key by adding
/// -value. A per-scene singleton; main thread only.
class TempBuffManager : public Framework::InSceneSingleton<TempBuffManager> {
public:
    /// One active timed buff. The object lives from its first AddBuff until its source runs
    /// out or is removed; a refresh keeps the same object.
    struct TempBuff {
        std::string buffSourceName;
        /// The ability key; empty for an entry that only keeps time.
        std::string buffKey;
        float buffValue = 0.0f;
        /// Remaining seconds.
        float existTime = 0.0f;
        /// The value that undoes it.
        float clearValue = 0.0f;
        /// Set by the buff icon; raised with the remaining seconds at each check while this is
        /// the first entry of its source.
        Engine::Event<float> OnRemainTimeUpdate;
    };
    using TempBuffPtr = std::shared_ptr<TempBuff>;
    /// The buffs of one source, by key in the order they were first added.
    struct SourceBuffs {
        std::string source;
        std::vector<TempBuffPtr> buffs;
    };

    /// Game seconds between two checks of the clocks.
    float checkInterval = 0.1f;
    /// The sheet the buffs change; the hero sheet of gameManager when null.
    PlayerData* playerData = nullptr;
    /// The run the buffs belong to, handed in by the run scene.
    Engine::Ref<GameManager> gameManager;

    /// A buff was added or refreshed (not raised for hidden ones).
    Engine::Event<const TempBuffPtr&> OnAddTempBuff;
    /// One buff was undone (source, key): by expiry, removal or refresh.
    Engine::Event<const std::string&, const std::string&> OnClearBuff;
    /// The time of a source ran out and all its buffs were undone (the source is gone).
    Engine::Event<const std::string&> OnTempBuffTimeUp;

    /// Adds a timed buff, or refreshes the one of the same source and key (its old value is
    /// undone first, then the new one applied and the time restarted). A multiplying key with
    /// the value 0 could never be undone: it is refused with a console error.
    void AddBuff(const std::string& buffSource, const std::string& buffKey, float buffValue,
                 float existTime, bool hideIcon = false);
    /// Undoes every buff of the source at once and forgets the source; nothing when it has
    /// none. OnTempBuffTimeUp is not raised.
    void RemoveBuff(const std::string& buffSource);
    /// Undoes every buff of every source and forgets them all, as RemoveBuff of each source in
    /// order. The run manager's restart calls it before the hero's sheet is reset, so that no
    /// timed buff outlives the run it was given in.
    virtual void RemoveAllBuff();
    /// Every active buff by source, in the order the sources were first added.
    const std::vector<SourceBuffs>& ActiveBuffs() const { return _buffMap; }
    /// The active buff of that source and key, or null.
    TempBuffPtr FindBuff(std::string_view buffSource, std::string_view buffKey) const;

    /// Unless hideIcon raises OnClearBuff, then applies the buff's undo value.
    void ClearPlayerBuff(const TempBuff& buff, bool hideIcon);
    /// Applies value to the key's attribute through the sheet's one stat entry point.
    void AddPlayerBuff(const std::string& key, float value);
    /// The value that undoes value on key: 1 / value for a multiplying key, else -value.
    static float GetAbilityClearValue(std::string_view key, float value);
    /// Lowers each source's clock by elapsed seconds and ends the sources that ran out.
    void CheckActiveBuff(float elapsed);

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<void> TickLoop(Engine::CancellationToken token);
    PlayerData* Sheet();
    SourceBuffs* FindSource(std::string_view buffSource);
    /// Undoes every buff of the source and forgets it; false when it had none.
    bool UndoSource(const std::string& buffSource);

    std::vector<SourceBuffs> _buffMap;
    std::vector<std::string> _toRemove;
    Engine::CancellationSource _cts;
    Engine::Task<void> loop_;
};

}  // namespace Quarn::Game
