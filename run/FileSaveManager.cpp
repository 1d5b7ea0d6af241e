// FileSaveManager: writing the in-run record after each new node, and resuming from it.
#include "run/FileSaveManager.h"

#include <any>
#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "run/GameManager.h"
#include "run/buffs/TempBuffManager.h"
#include "run/exp/ExpManager.h"
#include "run/weapons/FlySword.h"
#include "run/world/AreaPathRecorder.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Game {

namespace {

// The hero's flying swords, big ones included, in the order of its summons.
std::vector<FlySword*> HeroSwords(const BaseHero& hero) {
    std::vector<FlySword*> swords;
    for (const Engine::Ref<Summons>& summon : hero.SummonsList()) {
        // The cast also yields null for an empty reference, so gone summons and summons of other
        // kinds are both left out and the swords close up: with summons sword, other, sword, the
        // second sword has index 1.
        if (auto* sword = dynamic_cast<FlySword*>(summon.Get())) {
            swords.push_back(sword);
        }
    }
    return swords;
}

// Pairs swords and cooldowns by position, so it relies on GetWeaponData having written them in the
// order of HeroSwords. The shorter list ends the loop: with three swords and two stored values,
// the third sword keeps the cooldown it has.
void SetSwordCoolDowns(const BaseHero& hero, const std::vector<float>& coolDowns) {
    const std::vector<FlySword*> swords = HeroSwords(hero);
    for (std::size_t i = 0; i < swords.size() && i < coolDowns.size(); ++i) {
        // An endless or undefined wait would keep the sword from ever striking again.
        if (!std::isfinite(coolDowns[i])) {
            Engine::Log::Error("FileSaveManager: the cooldown of sword {} is unusable; skipped", i);
            // Skipping by index, not by removing the entry, keeps the later cooldowns on their own
            // swords.
            continue;
        }
        swords[i]->SetCurCDTime(coolDowns[i]);
    }
}

// The hero casts its summons a moment after it is made (in real time), which is usually after
// the resume has run: the cooldowns wait for the swords they belong to.
Engine::Task<void> SetSwordCoolDownsOnceSummoned(Engine::Ref<BaseHero> hero,
                                                 std::vector<float> coolDowns) {
    // The hero is held by reference object and the list by value because both must last across the
    // wait, when the caller's data may be gone.
    BaseHero* target = hero.Get();
    if (target == nullptr) {
        co_return;
    }
    // The condition also holds once the hero is gone, so the wait does not go on for a hero that
    // can no longer summon. The destroy token ties the wait to the hero's scene object as well.
    auto summoned = Engine::WaitUntil(
        [hero] {
            const BaseHero* current = hero.Get();
            return current == nullptr || current->startFindTarget;
        },
        target->GetSceneObject().DestroyToken());
    co_await summoned;
    // The hero is looked up again after the wait, since the pointer taken before it may no longer
    // be valid.
    if (const BaseHero* current = hero.Get()) {
        SetSwordCoolDowns(*current, coolDowns);
    }
}

// A scroll's resume values as the record holds them: whole numbers as 64-bit integers, other
// numbers as doubles. A value of another kind cannot be stored and is written as null.
Save::ExtraValue ToRecordValue(const std::any& value) {
    // std::any_cast matches the exact type held and does not convert, so int and std::int64_t, and
    // float and double, need a test each. A new kind of resume value needs its own branch here, or
    // it ends in the null below.
    if (const auto* flag = std::any_cast<bool>(&value)) {
        return *flag;
    }
    if (const auto* number = std::any_cast<int>(&value)) {
        return static_cast<std::int64_t>(*number);
    }
    if (const auto* number = std::any_cast<std::int64_t>(&value)) {
        return *number;
    }
    if (const auto* number = std::any_cast<float>(&value)) {
        return static_cast<double>(*number);
    }
    if (const auto* number = std::any_cast<double>(&value)) {
        return *number;
    }
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return *text;
    }
    Engine::Log::Error(
        "FileSaveManager: a scroll's resume value of an unknown kind is stored as null");
    // The caller still appends this null, so the values after it keep their positions in the
    // scroll's list.
    return {};
}

// The reverse of ToRecordValue, but it does not narrow: an int saved as 7 comes back as a
// std::int64_t and a float as a double. Whoever reads the restored values with any_cast has to ask
// for the wide types. A null becomes an empty any.
std::any FromRecordValue(const Save::ExtraValue& value) {
    return std::visit(
        [](const auto& held) -> std::any {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else {
                return held;
            }
        },
        value.value);
}

// Gives JSON text, not the bare name: quotes are added and special characters escaped, and a
// missing asset becomes the word null without quotes. The dump throws on a name that is not valid
// UTF-8, which FillRecord catches.
std::string AssetNameJson(const std::string* name) {
    return name != nullptr ? nlohmann::json(*name).dump() : std::string("null");
}

std::string EventSettingJson(const GameEventSetting* row) {
    if (row == nullptr) {
        return "null";
    }
    // The ordered variant writes the members in the order they are assigned below; the plain json
    // type would sort them by name.
    nlohmann::ordered_json object;
    object["EventSN"] = row->EventSN;
    object["EventType"] = row->EventType;
    object["GameMode"] = row->GameMode;
    object["BossID"] = row->BossID;
    object["NPCID"] = row->NPCID;
    object["MinAmount"] = row->MinAmount;
    object["MaxAmount"] = row->MaxAmount;
    object["MinLevel"] = row->MinLevel;
    object["MaxLevel"] = row->MaxLevel;
    object["HardCoefMulti"] = row->HardCoefMulti;
    object["Weight"] = row->Weight;
    object["AreaConfigName"] = row->AreaConfigName;
    return object.dump();
}

// A record's integer value within the attribute's range (truncated toward zero on the way).
template <class T>
T ClampWhole(const Save::SavedNumber& value) {
    // Compared as 64-bit before the cast, so a value too large is held at the limit instead of
    // wrapping: for std::int32_t, 3000000000 becomes 2147483647. For std::int64_t neither
    // comparison can be true and the value passes unchanged.
    const std::int64_t whole = value.AsInt64();
    if (whole < std::numeric_limits<T>::min()) {
        return std::numeric_limits<T>::min();
    }
    if (whole > std::numeric_limits<T>::max()) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(whole);
}

template <class T>
T OrEmpty(const std::optional<T>& member) {
    // Returns a copy, with an absent member read as an empty one. The loading steps therefore walk
    // their own data, even if a handler they set off changes the record meanwhile.
    return member.value_or(T{});
}

}  // namespace

// --- life --------------------------------------------------------------------------------

Common::GameSave* FileSaveManager::RunSave() const {
    // Null when there is no run or the run has no save; callers check for it before touching the
    // record.
    GameManager* run = Run();
    return run != nullptr ? run->SaveData() : nullptr;
}

BaseHero* FileSaveManager::RunHero() const {
    GameManager* run = Run();
    return run != nullptr ? run->GameData().Hero() : nullptr;
}

void FileSaveManager::OnCreate() {
    InSceneSingleton<FileSaveManager>::OnCreate();
    flagRecord = {};
    // Held by shared pointer because FillRecord hands this same object to the save; it is not
    // copied there.
    saveData = std::make_shared<Save::FileSavedData>();
}

void FileSaveManager::OnStart() {
    if (GameManager* run = Run()) {
        run->OnPlayerGetBuffItem.Add(this, &FileSaveManager::SaveBuffRecord);
        run->OnGameRestart.Add(this, &FileSaveManager::OnRunRestart);
    }
    // Only nodes finished after this point set off a write, as the generator's event is what
    // starts it.
    if (WorldGenerator* generator = Generator()) {
        generator->OnEndCreateAreaNode.Add(this, &FileSaveManager::TrySaveFile);
    }
    // Both ways a run can end drop the record, so a finished run is not offered for resuming.
    subscriptions_.Add(Bus::Subscribe<Bus::GameOver>(this, &FileSaveManager::DeleteLastRecord));
    subscriptions_.Add(Bus::Subscribe<Bus::Victory>(this, &FileSaveManager::DeleteLastRecord));
    wired_ = true;
}

void FileSaveManager::OnDestroy() {
    // Without OnStart nothing was added, so there is nothing to take back.
    if (!wired_) {
        return;
    }
    // Mirrors OnStart: a handler added there must be removed here, or the event would keep
    // pointing at a manager that is gone. Run and generator are checked again because either may
    // have been destroyed first.
    if (GameManager* run = Run()) {
        run->OnPlayerGetBuffItem.Remove(this, &FileSaveManager::SaveBuffRecord);
        run->OnGameRestart.Remove(this, &FileSaveManager::OnRunRestart);
    }
    if (WorldGenerator* generator = Generator()) {
        generator->OnEndCreateAreaNode.Remove(this, &FileSaveManager::TrySaveFile);
    }
    subscriptions_.Clear();
}

WorldGenerator* FileSaveManager::Generator() const {
    // A generator set on this component takes precedence; the run's own is the fallback. The
    // result can be null, and it is looked up afresh at each call.
    if (WorldGenerator* own = worldGenerator.Get()) {
        return own;
    }
    GameManager* run = Run();
    return run != nullptr ? run->GetWorldGenerator() : nullptr;
}

void FileSaveManager::OnRunRestart() {
    // A restart is a new run: its buffs count from zero, writes still waiting belong to the
    // run that was left, and that run can no longer be resumed.
    ++runGeneration_;
    flagRecord = {};
    // DeleteLastRecord has the signature of a bus handler but ignores its arguments, so an empty
    // list is enough to call it directly.
    Event::EventArgs none;
    DeleteLastRecord(none);
}

// --- counting and writing ----------------------------------------------------------------

void FileSaveManager::SaveBuffRecord(const std::string& /*source*/, const std::string& key,
                                     float value) {
    // The value is part of the count key, so the same ability picked up twice with one value gives
    // a count of 2, while another value starts an entry of its own. The source is ignored: buffs
    // replayed by TryLoadFlagBuff are counted here too, which rebuilds the counts after a resume.
    const std::string countKey = Save::MakeFlagBuffKey(key, value);
    flagRecord.Set(countKey, flagRecord.Get(countKey) + 1);
    // The stored record shares the counts with the run, so a buff picked up after the last
    // write is in the save the next time it is stored.
    if (saveData->FlagData) {
        saveData->FlagData = flagRecord;
    }
}

void FileSaveManager::TrySaveFile(AreaNode* node, bool isInit) {
    if (node == nullptr) {
        return;
    }
    // The ID is passed as a copy because the task outlives this call and the node pointer may not
    // stay valid for as long.
    TrySaveFileTask(node->ID, isInit).Detach();
}

Engine::Task<void> FileSaveManager::TrySaveFileTask(std::string nodeId, bool isInit) {
    GameManager* run = Run();
    // Nodes made during initialisation and the Main mode are not recorded.
    if (isInit || run == nullptr || run->CurMode() == Main::GameMode::Main) {
        co_return;
    }
    // Remembers which run asked for the write. If a restart raises the counter from 0 to 1 during
    // the delay, the comparison after it fails and the old node is not written into the new run's
    // record.
    const unsigned generation = runGeneration_;
    auto wait = Engine::Delay(kSaveDelay);
    co_await wait;
    if (generation != runGeneration_) {
        co_return;
    }
    FillRecord(nodeId);
}

// Writes at once for the current node, without the delay and the mode check of TrySaveFileTask.
void FileSaveManager::DebugSaveFile() {
    WorldGenerator* generator = Generator();
    if (generator != nullptr && generator->curAreaNode) {
        FillRecord(generator->curAreaNode->ID);
    }
}

void FileSaveManager::FillRecord(const std::string& nodeId) {
    GameManager* run = Run();
    Common::GameSave* save = RunSave();
    if (run == nullptr || save == nullptr) {
        Engine::Log::Error("FileSaveManager: no run or save to record node {}", nodeId);
        return;
    }
    // The getters below may throw, for instance on a missing hero or an attribute of an unexpected
    // type. One such failure gives up the whole write, so the assignment after the block is not
    // reached.
    try {
        Save::FileSavedData& record = *saveData;
        record.Mode = run->CurMode();
        AreaPathRecorder* recorder = run->GetAreaPathRecorder();
        record.PassedAreaRecord =
            recorder != nullptr ? recorder->TraveledNodeIDList() : std::vector<std::string>{};
        record.AreaID = nodeId;
        const ExpManager* exp = ExpManager::Instance();
        record.Exp = exp != nullptr ? exp->CurTotalExp() : 0.0f;
        // A copy of the running counts; SaveBuffRecord refreshes it when more buffs come in
        // between two writes.
        record.FlagData = flagRecord;
        record.ScrollData = GetSavedScrollList();
        record.ActiveSkillData = GetActiveSkillData();
        record.TempBuffData = GetTempBuffData();
        record.PlayerData = GetPlayerSavedData();
        record.WeaponData = GetWeaponData();
        record.Map = GetMapData();
    } catch (const std::exception& error) {
        // What was filled stays in the record object; the save points at it only once a
        // write has completed.
        Engine::Log::Error("FileSaveManager: the record of node {} was not completed: {}", nodeId,
                           error.what());
        return;
    }
    // Shares the object with the save rather than copying it, which is what lets SaveBuffRecord
    // reach the stored counts later.
    save->IngameRecord = saveData;
}

std::vector<Save::ScrollSavedData> FileSaveManager::GetSavedScrollList() const {
    std::vector<Save::ScrollSavedData> list;
    const ScrollManager* scrolls = ScrollManager::Instance();
    const ScrollContainer* catalogue = scrolls != nullptr ? scrolls->Catalogue() : nullptr;
    if (scrolls == nullptr) {
        return list;
    }
    for (const ScrollActiveData& owned : scrolls->ValidScrollList()) {
        if (owned.Scroll == nullptr) {
            continue;
        }
        Save::ScrollSavedData& entry = list.emplace_back();
        // The name is the link back to the scroll: TryLoadScroll looks the entry up by it and
        // skips names it cannot find.
        entry.name = catalogue != nullptr ? catalogue->GetScrollName(owned.Scroll) : "";
        entry.activeTimes = owned.ActiveTimes;
        for (const std::any& value : owned.Scroll->GetSaveData()) {
            entry.extraData.push_back(ToRecordValue(value));
        }
    }
    return list;
}

std::vector<Save::PlayerDataSavedData> FileSaveManager::GetPlayerSavedData() const {
    std::vector<Save::PlayerDataSavedData> list;
    GameManager* run = Run();
    if (run == nullptr) {
        return list;
    }
    PlayerData& sheet = run->m_PlayerData();
    // The key list decides which attributes survive a resume; an attribute missing from it is not
    // written here.
    for (const std::string& key : Save::InRunRecordAttributeKeys()) {
        Save::PlayerDataSavedData& entry = list.emplace_back();
        entry.key = key;
        const PlayerData::FieldRef ref = PlayerData::Fields().RefByName(sheet, key);
        // The reference is a variant of typed attribute pointers, so get_if yields a pointer to a
        // pointer, hence the double step to the value. The type words "int", "long" and "float"
        // are compared literally in TryLoadPlayer and must change in both places together.
        if (const auto* const* whole =
                std::get_if<Framework::PlayerAttribute<std::int32_t>*>(&ref)) {
            entry.type = "int";
            entry.value = (*whole)->Value();
        } else if (const auto* const* big =
                       std::get_if<Framework::PlayerAttribute<std::int64_t>*>(&ref)) {
            entry.type = "long";
            entry.value = (*big)->Value();
        } else if (const auto* const* real =
                       std::get_if<Framework::PlayerAttribute<float>*>(&ref)) {
            entry.type = "float";
            entry.value = (*real)->Value();
        } else {
            // Reached when the key resolves to none of the three types. Throwing stops the write
            // in FillRecord instead of storing an attribute that could not be restored.
            throw std::invalid_argument(PlayerData::MismatchMessage(key));
        }
    }
    return list;
}

std::vector<Save::ActiveSkillSavedData> FileSaveManager::GetActiveSkillData() const {
    std::vector<Save::ActiveSkillSavedData> list;
    const BaseHero* hero = RunHero();
    if (hero == nullptr) {
        // Unlike GetWeaponData, which returns an empty list without a hero, this abandons the
        // record: an empty skill list would look like a hero with no cooldowns.
        throw std::runtime_error("the run has no hero");
    }
    for (const auto& skill : hero->ActiveSkills()) {
        Save::ActiveSkillSavedData& entry = list.emplace_back(skill->GetSkillName());
        entry.AddTimeCD(skill->GetCurCDTime(), skill->GetFullCDTime());
    }
    return list;
}

std::vector<Save::TempBuffSavedData> FileSaveManager::GetTempBuffData() const {
    std::vector<Save::TempBuffSavedData> list;
    const TempBuffManager* buffs = TempBuffManager::Instance();
    if (buffs == nullptr) {
        return list;
    }
    // Flattens the groups into one list and repeats the source name in every entry: a source with
    // two buffs and another with one give three entries. TryLoadTempBuffData needs the name to add
    // each buff under its source again.
    for (const TempBuffManager::SourceBuffs& source : buffs->ActiveBuffs()) {
        for (const TempBuffManager::TempBuffPtr& buff : source.buffs) {
            Save::TempBuffSavedData& entry = list.emplace_back();
            entry.SourceName = source.source;
            entry.Key = buff->buffKey;
            entry.Value = buff->buffValue;
            entry.RemainTime = buff->existTime;
        }
    }
    return list;
}

Save::PlayerWeaponSavedData FileSaveManager::GetWeaponData() const {
    Save::PlayerWeaponSavedData weapons;
    if (const BaseHero* hero = RunHero()) {
        for (const FlySword* sword : HeroSwords(*hero)) {
            // Cooldowns carry no sword identity, only their place in the list, so the order of
            // HeroSwords is part of the stored format.
            weapons.SwordCDList.push_back(sword->CurCoolDown());
        }
    }
    return weapons;
}

Save::AreaNodeLayers FileSaveManager::GetMapData() const {
    Save::AreaNodeLayers layers;
    WorldGenerator* generator = Generator();
    if (generator == nullptr) {
        return layers;
    }
    // Keeps the nesting of the map: one stored list for each layer, in the same order, with an
    // empty layer stored as an empty list.
    for (const std::vector<AreaNode>& layer : generator->Map()) {
        std::vector<Save::AreaNodeSavedData>& stored = layers.emplace_back();
        for (const AreaNode& node : layer) {
            Save::AreaNodeSavedData& entry = stored.emplace_back();
            // The kinds are stored as numbers (a Mix base area as 1), so renumbering either
            // enumeration would change what existing records mean.
            entry.EventType = static_cast<std::int32_t>(node.EventType);
            entry.BaseAreaType = static_cast<std::int32_t>(node.BaseAreaType);
            entry.Level = node.Level;
            entry.ID = node.ID;
            // Only the asset's name goes into the record, as JSON text, not its contents; an unset
            // configuration is written as null.
            entry.baseAreaConfig.text =
                AssetNameJson(node.baseAreaConfig ? &node.baseAreaConfig->name : nullptr);
            entry.eventConfig.text =
                AssetNameJson(node.eventConfig ? &node.eventConfig->name : nullptr);
            entry.NextNodeIDList = node.NextNodeIDList;
            entry.EventSettingData.text = EventSettingJson(node.EventSettingData());
        }
    }
    return layers;
}

// --- ending --------------------------------------------------------------------------------

void FileSaveManager::DeleteLastRecord(Event::EventArgs& /*args*/) {
    if (Common::GameSave* save = RunSave()) {
        // Drops only the save's share. This manager keeps its object and fills it again at the
        // next write.
        save->IngameRecord.reset();
    }
    if (GameManager* run = Run(); run != nullptr && run->App() != nullptr) {
        // The application holds saved data of its own, which has to be cleared along with the
        // save's.
        run->App()->SetFileSavedData(nullptr);
    }
}

// --- resuming ------------------------------------------------------------------------------

void FileSaveManager::TryLoadFile(const std::shared_ptr<Save::FileSavedData>& /*lastRecord*/) {
    Common::GameSave* save = RunSave();
    // Reads the record from the save and ignores the argument. The local shared pointer keeps the
    // record alive through all the steps, even if one of them leads to the save dropping it.
    const std::shared_ptr<Save::FileSavedData> record =
        save != nullptr ? save->IngameRecord : nullptr;
    if (record == nullptr) {
        return;
    }
    // Each step applies what it can, so one damaged member does not lose the others.
    const auto step = [](const char* what, const auto& apply) {
        try {
            apply();
        } catch (const std::exception& error) {
            Engine::Log::Error("FileSaveManager: the record's {} could not be restored: {}", what,
                               error.what());
        }
    };
    // The counts go first because replaying them changes attributes. The hero attributes are set
    // afterwards and so replace the replay's result: if the replay brings a recorded attribute to
    // 120 and the record says 115, it ends at 115.
    step("buff counts", [&] { TryLoadFlagBuff(OrEmpty(record->FlagData)); });
    step("scrolls", [&] { TryLoadScroll(OrEmpty(record->ScrollData)); });
    step("hero attributes", [&] { TryLoadPlayer(OrEmpty(record->PlayerData)); });
    step("skill cooldowns", [&] { TryLoadActiveSkill(OrEmpty(record->ActiveSkillData)); });
    step("timed buffs", [&] { TryLoadTempBuffData(OrEmpty(record->TempBuffData)); });
    step("sword cooldowns", [&] { TryLoadWeaponData(OrEmpty(record->WeaponData)); });
    step("travelled path", [&] { TryLoadPassedAreaRecord(record->PassedAreaRecord); });
    step("experience", [&] {
        if (ExpManager* exp = ExpManager::Instance()) {
            // A negative, infinite or undefined amount starts the experience at 0 instead of being
            // passed on.
            exp->SetupExp(std::isfinite(record->Exp) && record->Exp > 0.0f ? record->Exp : 0.0f);
        }
    });
}

void FileSaveManager::TryLoadFlagBuff(const Save::FlagCounts& counts) {
    GameManager* run = Run();
    if (run == nullptr) {
        return;
    }
    for (const auto& [countKey, count] : counts.entries) {
        const Save::FlagBuffKeyParts parts = Save::SplitFlagBuffKey(countKey);
        // A key without a usable value is logged and carried on with 0 rather than skipped; the
        // checks below still apply to it.
        float value = 0.0f;
        if (parts.value && std::isfinite(*parts.value)) {
            value = *parts.value;
        } else {
            Engine::Log::Error("flag buff parse error {}", countKey);
        }
        // An excluded ability is passed over entirely, neither applied nor announced. It is tested
        // before the attribute check, so an excluded key that names no attribute is not reported
        // as an error.
        if (std::find(excludeFlagBuffList.begin(), excludeFlagBuffList.end(), parts.abilityKey) !=
            excludeFlagBuffList.end()) {
            continue;
        }
        if (!PlayerData::HasAttribute(parts.abilityKey)) {
            Engine::Log::Error("FileSaveManager: the counted buff {} names no attribute; skipped",
                               countKey);
            continue;
        }
        // Caps the repetitions so that a damaged count cannot hold up the resume; a count of zero
        // or less runs the loop not at all.
        const std::int32_t times = std::min(count, Save::InRunRecordLimits::kMaxCount);
        for (std::int32_t i = 0; i < times; ++i) {
            // Each pick-up is replayed singly, so a count of 3 with value 0.1 applies 0.1 three
            // times, not 0.3 once. The event follows each one with the load source as its origin,
            // and through it SaveBuffRecord counts the buff again for the next write.
            run->m_PlayerData().GetBuffValue(parts.abilityKey, value);
            run->OnPlayerGetBuffItem.Invoke(std::string(kLoadSource), parts.abilityKey, value);
        }
    }
}

void FileSaveManager::TryLoadScroll(const std::vector<Save::ScrollSavedData>& scrolls) {
    const ScrollManager* manager = ScrollManager::Instance();
    if (manager == nullptr) {
        Engine::Log::Error("FileSaveManager: no scroll manager; the record's scrolls are lost");
        return;
    }
    for (const Save::ScrollSavedData& stored : scrolls) {
        const ScrollData* entry = manager->GetScroll(stored.name);
        // A scroll no longer known by that name, or one without activations, is left out without
        // stopping the others.
        if (entry == nullptr || stored.activeTimes <= 0) {
            continue;
        }
        // The values go back in their stored order, nulls included as empty values, because a
        // scroll can tell them apart only by position.
        Event::EventArgs extra;
        for (const Save::ExtraValue& value : stored.extraData) {
            extra.push_back(FromRecordValue(value));
        }
        Bus::Send<Bus::LoadRecoverScroll>(entry, static_cast<int>(stored.activeTimes), extra);
    }
}

void FileSaveManager::TryLoadPlayer(const std::vector<Save::PlayerDataSavedData>& attributes) {
    GameManager* run = Run();
    if (run == nullptr) {
        return;
    }
    PlayerData& sheet = run->m_PlayerData();
    for (const Save::PlayerDataSavedData& stored : attributes) {
        // The try sits inside the loop so that an attribute rejected with invalid_argument costs
        // only itself; the ones after it are still set.
        try {
            // The stored type word picks the attribute type to ask for. An entry with a word other
            // than these three matches no branch and is passed over without a message.
            if (stored.type == "int") {
                sheet.GetAttribute<std::int32_t>(stored.key)
                    .SetValue(ClampWhole<std::int32_t>(stored.value));
            } else if (stored.type == "long") {
                sheet.GetAttribute<std::int64_t>(stored.key)
                    .SetValue(ClampWhole<std::int64_t>(stored.value));
            } else if (stored.type == "float") {
                sheet.GetAttribute<float>(stored.key).SetValue(stored.value.AsFloat());
            }
        } catch (const std::invalid_argument& error) {
            Engine::Log::Error("FileSaveManager: hero attribute {} skipped: {}", stored.key,
                               error.what());
        }
    }
}

void FileSaveManager::TryLoadActiveSkill(const std::vector<Save::ActiveSkillSavedData>& skills) {
    const BaseHero* hero = RunHero();
    if (hero == nullptr) {
        return;
    }
    for (const Save::ActiveSkillSavedData& stored : skills) {
        Skill::BaseSkill* skill = nullptr;
        // A skill the hero does not have at this point is skipped; its cooldown is not kept for
        // later.
        if (!hero->TryGetSkill(stored.Name, skill) || skill == nullptr) {
            continue;
        }
        if (!std::isfinite(stored.curCD) || !std::isfinite(stored.fullCD)) {
            Engine::Log::Error("FileSaveManager: the cooldown of {} is no number; skipped",
                               stored.Name);
            continue;
        }
        skill->SetCDTime(stored.curCD, stored.fullCD);
    }
}

void FileSaveManager::TryLoadTempBuffData(const std::vector<Save::TempBuffSavedData>& buffs) {
    TempBuffManager* manager = TempBuffManager::Instance();
    if (manager == nullptr) {
        return;
    }
    for (const Save::TempBuffSavedData& stored : buffs) {
        // The finite test is needed beside the comparison because an undefined number is not less
        // than or equal to 0 and would get through. A buff with no time left is not added at all.
        if (!std::isfinite(stored.Value) || !std::isfinite(stored.RemainTime) ||
            stored.RemainTime <= 0.0f) {
            Engine::Log::Error("FileSaveManager: the timed buff {} of {} is unusable; skipped",
                               stored.Key, stored.SourceName);
            continue;
        }
        manager->AddBuff(stored.SourceName, stored.Key, stored.Value, stored.RemainTime, false);
    }
}

void FileSaveManager::TryLoadWeaponData(const Save::PlayerWeaponSavedData& weapons) {
    BaseHero* hero = RunHero();
    if (hero == nullptr || weapons.SwordCDList.empty()) {
        return;
    }
    // The same flag ends the wait in SetSwordCoolDownsOnceSummoned: once it is set the swords are
    // there to take their cooldowns, so no task is needed.
    if (hero->startFindTarget) {
        SetSwordCoolDowns(*hero, weapons.SwordCDList);
        return;
    }
    // The task receives its own copy of the list. The one referred to here is a temporary made by
    // TryLoadFile and is gone before the swords appear.
    SetSwordCoolDownsOnceSummoned(Engine::Ref<BaseHero>(hero), weapons.SwordCDList).Detach();
}

void FileSaveManager::TryLoadPassedAreaRecord(const std::vector<std::string>& nodeIds) {
    GameManager* run = Run();
    // Without a run or a recorder the path is left as it is; otherwise the recorder receives the
    // node IDs in the order they were stored.
    if (AreaPathRecorder* recorder = run != nullptr ? run->GetAreaPathRecorder() : nullptr) {
        recorder->InitRecordNode(nodeIds);
    }
}

}  // namespace Quarn::Game
