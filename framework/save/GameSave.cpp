// GameSave: the one persistent record of the player, and its exact save text.
#include "framework/save/GameSave.h"

#include <fmt/format.h>

#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "framework/attributes/GameSaveDeserializationContext.h"

namespace Quarn::Common {

using Framework::DateTime;
using Framework::Decimal;

namespace {

// Turns the player's record into save text and back, and implements the operations other systems
// run on its fields by name. The field table drives nearly all of it: writing, reading, item
// grants, GetValue and SetValue, and the binding of logged fields to the save time stamp. A record
// read from text is not ready for use until InitPlayerAttributes has bound its logged fields and
// UpdateSaveVersion has migrated it. The clock and the scroll catalogue are shared by all records
// and start empty, so code using them has to cope with neither being installed.
std::function<DateTime()>& Clock() {
    static std::function<DateTime()> clock;
    return clock;
}

// A static inside a function is built at first use, so the catalogue can be installed during
// static initialization of another source file without depending on the order.
GameSave::ScrollLookup& Catalogue() {
    static GameSave::ScrollLookup isScroll;
    return isScroll;
}

// The packed number comes from the save text and may be any 64-bit value, while FromBinary accepts
// only valid date-times. The stored number is left alone, so every later read of the same field
// logs again.
DateTime Unpack(std::int64_t packed, const char* field) {
    try {
        return DateTime::FromBinary(packed);
    } catch (const std::out_of_range&) {
        Engine::Log::Error(
            "Save field {} holds no valid date-time ({}); reading it as "
            "0001-01-01",
            field, packed);
        return DateTime();
    }
}

}  // namespace

QUARN_FIELD_TABLE(GameSave, GameSave::FieldRef, QUARN_GAME_SAVE_FIELDS)

GameSave::GameSave() = default;

void GameSave::SetClock(std::function<DateTime()> now) {
    Clock() = std::move(now);
}

DateTime GameSave::Now() {
    const auto& clock = Clock();
    // An empty std::function throws when called, so it is tested first.
    return clock ? clock() : DateTime::UtcNow();
}

void GameSave::SetScrollCatalogue(ScrollLookup isScroll) {
    Catalogue() = std::move(isScroll);
}

std::string GameSave::ToSaveText() const {
    std::string text;
    // Only a starting capacity that spares regrowth; a longer save still fits.
    text.reserve(16 * 1024);
    Framework::JsonTextWriter writer(text);
    writer.BeginObject();
    Fields().WriteMembers(*this, writer);
    // Derived from the clock and two fields at the moment of writing. It is not in the field
    // table, so reading skips it and it cannot override the fields it comes from.
    writer.Name("CurrentMaxStamina");
    writer.Int(CurrentMaxStamina());
    writer.EndObject();
    return text;
}

std::unique_ptr<GameSave> GameSave::FromSaveText(std::string_view text, std::string* error) {
    // Checked before any parsing or allocation of a record. A text of exactly the limit is
    // accepted.
    if (text.size() > Engine::Json::kMaxTextBytes) {
        if (error != nullptr) {
            *error = fmt::format("The save text is {} bytes, more than the {} a save may have",
                                 text.size(), Engine::Json::kMaxTextBytes);
        }
        return nullptr;
    }
    auto save = std::make_unique<GameSave>();
    // Has to stay alive until ReadObject is done, since logged attributes accept plain assignment
    // only while it exists. Its destructor closes that again on every way out, including the
    // failed ones.
    Framework::GameSaveDeserializationContext::Scope reading;
    Framework::JsonTextReader reader(text);
    try {
        if (reader.Peek() != Framework::JsonKind::Object) {
            if (error != nullptr) {
                *error = "The save text is not a JSON object";
            }
            return nullptr;
        }
        Fields().ReadObject(*save, reader);
        // Anything left after the closing brace counts as damage, so two saves run together are
        // refused instead of being read as the first.
        reader.ExpectEnd();
    } catch (const Framework::JsonReadError& failure) {
        if (error != nullptr) {
            *error = std::string("The save text is damaged: ") + failure.what();
        }
        return nullptr;
    }
    // A value of the wrong kind is as much a failed reading as broken syntax: a record with
    // that field at its default would be written over the player's stored save.
    if (!reader.Errors().empty()) {
        // Every problem goes to the console, while the caller's message carries the first one and
        // a count: three problems give the first followed by "(and 2 more)".
        for (const std::string& problem : reader.Errors()) {
            Engine::Log::Error("Save text: {}", problem);
        }
        if (error != nullptr) {
            *error = "The save text holds a value of the wrong kind: " + reader.Errors().front();
            if (reader.Errors().size() > 1) {
                *error += " (and " + std::to_string(reader.Errors().size() - 1) + " more)";
            }
        }
        return nullptr;
    }
    return save;
}

// Granting is planned in full before anything changes: every amount is converted to its
// field's type first, so an amount that does not fit fails the whole grant instead of leaving
// the items before it granted and the rest not.
void GameSave::GetItems(const std::vector<std::shared_ptr<QuarnItem>>& items,
                        std::string_view reason) {
    // One planned change. Which amount is filled depends on the kind of field, and the second loop
    // picks it by the same kind.
    struct Grant {
        FieldRef field;
        std::string name;
        std::int64_t longAmount = 0;
        std::int32_t intAmount = 0;
        Decimal decimalAmount;
        bool scroll = false;
    };
    std::vector<Grant> plan;
    plan.reserve(items.size());
    const ScrollLookup& isScroll = Catalogue();
    for (const auto& item : items) {
        if (!item) {
            continue;
        }
        Grant grant;
        grant.name = item->ItemName();
        grant.field = Fields().RefByName(*this, grant.name);
        Decimal amount = item->ItemAmount();
        if (auto* counted = std::get_if<LoggedLong*>(&grant.field)) {
            // ToInt64 and ToInt32 below throw when the amount does not fit. Nothing has been
            // changed at this point, so the exception leaves the record untouched.
            grant.longAmount = amount.ToInt64();
            // Counted resources never go below zero: a grant that would take one there (a
            // gift of minus two billion gems) is refused, not stored.
            if (grant.longAmount < 0 && (*counted)->Value() < -grant.longAmount) {
                Engine::Log::Error("A grant of {} {} is refused: the balance is {}",
                                   grant.longAmount, grant.name, (*counted)->Value());
                // Only this item is skipped and the others are still granted. With a balance of
                // 100, an amount of -150 is refused, while -100 passes and leaves 0.
                continue;
            }
        } else if (std::holds_alternative<LoggedInt*>(grant.field) ||
                   std::holds_alternative<TextIntMap*>(grant.field)) {
            grant.intAmount = amount.ToInt32();
        } else if (std::holds_alternative<LoggedDecimal*>(grant.field)) {
            grant.decimalAmount = amount;
        } else if (std::holds_alternative<std::monostate>(grant.field) && isScroll &&
                   isScroll(grant.name)) {
            grant.scroll = true;
        } else {
            continue;  // plain attributes, other maps and lists, unknown names
        }
        plan.push_back(std::move(grant));
    }
    for (Grant& grant : plan) {
        if (grant.scroll) {
            // One copy of the scroll, whatever the amount.
            if (ScrollBook_ScrollLevel.GetValueOrDefault(grant.name) != 0) {
                ScrollBook_ScrollExp.Set(
                    grant.name, Framework::AttributeValueTraits<std::int32_t>::SaturatingSum(
                                    ScrollBook_ScrollExp.GetValueOrDefault(grant.name), 1));
            } else {
                ScrollBook_ScrollLevel.Set(grant.name, 1);
            }
        } else if (auto* logged = std::get_if<LoggedLong*>(&grant.field)) {
            (*logged)->Add(grant.longAmount, reason);
        } else if (auto* loggedInt = std::get_if<LoggedInt*>(&grant.field)) {
            (*loggedInt)->Add(grant.intAmount, reason);
        } else if (auto* loggedDecimal = std::get_if<LoggedDecimal*>(&grant.field)) {
            (*loggedDecimal)->Add(grant.decimalAmount, reason);
        } else if (auto* map = std::get_if<TextIntMap*>(&grant.field)) {
            // Read at this point so that several items for the same entry add up. The entry's key
            // is the item name, the same name that found the map.
            std::int32_t current = (*map)->GetValueOrDefault(grant.name);
            (*map)->Set(grant.name, Framework::AttributeValueTraits<std::int32_t>::SaturatingSum(
                                        current, grant.intAmount));
        }
    }
}

void GameSave::GetItems(const std::vector<std::shared_ptr<QuarnItem>>& items,
                        Log::ResourceReason reason) {
    GetItems(items, Log::ToString(reason));
}

std::int64_t GameSave::GetValue(std::string_view fieldName) {
    FieldRef field = Fields().RefByName(*this, fieldName);
    // An unknown name reads as an empty balance, whereas a known field of another kind, such as
    // "Talents", throws: that is a mistake in the calling code, not a missing resource.
    if (std::holds_alternative<std::monostate>(field)) {
        return 0;
    }
    if (auto* logged = std::get_if<LoggedLong*>(&field)) {
        return (*logged)->Value();
    }
    throw std::bad_cast();
}

void GameSave::SetValue(std::string_view fieldName, std::int64_t value, std::string_view reason) {
    FieldRef field = Fields().RefByName(*this, fieldName);
    // Follows GetValue: an unknown name is ignored without a log entry, and a field of another
    // kind throws before anything is changed.
    if (std::holds_alternative<std::monostate>(field)) {
        return;
    }
    if (auto* logged = std::get_if<LoggedLong*>(&field)) {
        (*logged)->Set(value, reason);
        return;
    }
    throw std::bad_cast();
}

void GameSave::SetValue(std::string_view fieldName, std::int64_t value,
                        Log::ResourceReason reason) {
    SetValue(fieldName, value, Log::ToString(reason));
}

// The pointer leads into this record, so it must not be kept beyond the record's life. Callers
// have to test for null before using it.
LoggedLong* GameSave::Challenge_Ticket(std::string_view key) {
    if (key == "Sub1") {
        return &Currency_ChallengeTicket_Sub1;
    }
    if (key == "Sub2") {
        return &Currency_ChallengeTicket_Sub2;
    }
    if (key == "Sub3") {
        return &Currency_ChallengeTicket_Sub3;
    }
    if (key == "Sub4") {
        return &Currency_ChallengeTicket_Sub4;
    }
    return nullptr;
}

// The goal is part of the id so that each step of one quest is claimed separately: quest
// "Weekly_Kill" with goal 10 gives "Weekly_Kill_10". Received rewards are stored in saves under
// this form, so changing it would make them claimable again.
std::string GameSave::QuestRewardId(std::string_view questId, std::int32_t goal) {
    return std::string(questId) + "_" + std::to_string(goal);
}

void GameSave::SetQuestRewardReceived(std::string_view questId, std::int32_t goal) {
    std::string id = QuestRewardId(questId, goal);
    // The search is case-sensitive, so "weekly" would land in the daily map. CheckQuestReward must
    // choose by the same test, or it would look in the wrong map.
    TextBoolMap& map = questId.find("Weekly") != std::string_view::npos
                           ? QuestReward_Weekly_Received
                           : QuestReward_Daily_Received;
    if (!map.ContainsKey(id)) {
        map.Add(id, true);
    }
}

bool GameSave::CheckQuestReward(std::string_view questId, std::int32_t goal) {
    std::string id = QuestRewardId(questId, goal);
    const TextBoolMap& map = questId.find("Weekly") != std::string_view::npos
                                 ? QuestReward_Weekly_Received
                                 : QuestReward_Daily_Received;
    // Presence alone counts as received; the stored bool is not looked at.
    return map.ContainsKey(id);
}

// This and the next four setters keep the date-time as one packed 64-bit number, which the
// matching getters turn back through Unpack.
void GameSave::SetLastPlayDate(const DateTime& time) {
    LastPlayDate.SetValue(time.ToBinary());
}
void GameSave::SetLastPlayWeek(const DateTime& time) {
    LastPlayWeek.SetValue(time.ToBinary());
}
void GameSave::SetLastPlayMonth(const DateTime& time) {
    LastPlayMonth.SetValue(time.ToBinary());
}
void GameSave::SetLastIdleIncome(const DateTime& time) {
    LastIdleIncome.SetValue(time.ToBinary());
}
void GameSave::SetLastStaminaUpdate(const DateTime& time) {
    LastStaminaUpdate.SetValue(time.ToBinary());
}

// The getters pass the field's name only for the log entry that Unpack writes when the number is
// invalid.
DateTime GameSave::GetLastPlayDate() const {
    return Unpack(LastPlayDate.Value(), "LastPlayDate");
}
DateTime GameSave::GetLastPlayWeek() const {
    return Unpack(LastPlayWeek.Value(), "LastPlayWeek");
}
DateTime GameSave::GetLastPlayMonth() const {
    return Unpack(LastPlayMonth.Value(), "LastPlayMonth");
}
DateTime GameSave::GetLastIdleIncome() const {
    return Unpack(LastIdleIncome.Value(), "LastIdleIncome");
}
DateTime GameSave::GetLastStaminaUpdate() const {
    return Unpack(LastStaminaUpdate.Value(), "LastStaminaUpdate");
}

// The parameter is there to fit the event's signature. SaveTime is not a logged field and is
// therefore not bound to this handler, so stamping it does not trigger another stamp.
void GameSave::UpdateSaveTime(std::int64_t /*newValue*/) {
    SaveTime.SetValue(Now());
}

// The handlers hold a raw pointer to this record, which works because a record is neither copied
// nor moved. Calling this again on the same record would add the handlers again. Plain attributes,
// maps and lists are passed over, so changing one of those does not stamp SaveTime by itself.
void GameSave::InitPlayerAttributes() {
    for (const auto& field : Fields().Fields()) {
        FieldRef ref = field.ref(*this);
        if (auto* logged = std::get_if<LoggedLong*>(&ref)) {
            (*logged)->OnValueUpdated.Add(this, &GameSave::UpdateSaveTime);
            (*logged)->SetBindName(std::string(field.name));
        } else if (auto* loggedInt = std::get_if<LoggedInt*>(&ref)) {
            (*loggedInt)->OnValueUpdated.Add([this](std::int32_t) { SaveTime.SetValue(Now()); });
            (*loggedInt)->SetBindName(std::string(field.name));
        } else if (auto* loggedDecimal = std::get_if<LoggedDecimal*>(&ref)) {
            (*loggedDecimal)->OnValueUpdated.Add([this](Decimal) { SaveTime.SetValue(Now()); });
            (*loggedDecimal)->SetBindName(std::string(field.name));
        }
    }
}

void GameSave::UpdateSaveVersion() {
    int index = Talents.IndexOf("Talent_Total");
    if (index >= 0) {
        // Keys and values are parallel lists, so both must lose the same index or every later
        // talent would take its neighbour's level. On a record already migrated the index is
        // negative and nothing happens.
        Talents.keyList.erase(Talents.keyList.begin() + index);
        Talents.valueList.erase(Talents.valueList.begin() + index);
    }
    SetupScrollBookPresets(kScrollBookPresetCount);
}

void GameSave::SetupScrollBookPresets(int presetCount) {
    if (ScrollBook_Preset_FirstTimeInit.Value()) {
        return;
    }
    // The flag is itself a saved field, so later readings return above and keep the presets the
    // player has since edited.
    ScrollBook_Preset_FirstTimeInit.SetValue(true);
    PresetList presets;
    auto first = std::make_unique<IntTextMap>();
    // Copies the text of each slot into new entries, so preset 0 and the old equip map change
    // independently from here on.
    for (std::size_t i = 0; i < ScrollBook_SlotEquipKey.keyList.size(); ++i) {
        first->Add(ScrollBook_SlotEquipKey.keyList[i],
                   ScrollBook_SlotEquipKey.valueList[i]->Value());
    }
    presets.push_back(std::move(first));
    for (int i = 1; i < presetCount; ++i) {
        auto preset = std::make_unique<IntTextMap>();
        // Slots are taken from preset 0, which is why it has to be pushed first. With slots 0 and
        // 1 equipped and a count of 3, presets 1 and 2 each get slots 0 and 1 with empty text; a
        // count of 1 leaves only preset 0.
        for (std::int32_t slot : presets.front()->keyList) {
            preset->Add(slot, Framework::NullableText(""));
        }
        presets.push_back(std::move(preset));
    }
    // The list is built aside and replaces the old one in a single step, dropping any presets held
    // before.
    ScrollBook_Preset = std::move(presets);
}

std::int64_t GameSave::CurrentMaxStamina() const {
    auto now = static_cast<std::int32_t>(Now().ToUnixSeconds());
    std::int64_t permanent = PermanentMaxStamina.Value();
    // The end stamp is exclusive: at the very second it names, the bonus is gone. With a permanent
    // maximum of 30 the result is 50 before the stamp and 30 from then on; the default stamp of 0
    // means no bonus.
    return now < Card_Month_Timestamp.Value() ? permanent + 20 : permanent;
}

}  // namespace Quarn::Common
