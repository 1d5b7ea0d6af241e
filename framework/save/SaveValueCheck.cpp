// SaveValueCheck: the ranges a save record's values must lie in, checked and repaired.
#include "framework/save/SaveValueCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "framework/save/GameSave.h"

namespace Quarn::Common {

namespace {

// The texts whose length is bounded: (field name, attribute, limit).
struct BoundedText {
    std::string_view name;
    // Points into the record given to BoundedTexts, so Repair can write through it; the list must
    // not outlive that record.
    TextAttribute* attribute;
    std::size_t maxBytes;
};

std::vector<BoundedText> BoundedTexts(GameSave& record) {
    return {{"PlayerName", &record.PlayerName, SaveValueCheck::kMaxNameBytes},
            {"UserID", &record.UserID, SaveValueCheck::kMaxIdBytes},
            {"DeviceRandomID", &record.DeviceRandomID, SaveValueCheck::kMaxIdBytes}};
}

// The longest start of text within maxBytes that ends on a whole UTF-8 character.
std::string CutText(const std::string& text, std::size_t maxBytes) {
    std::size_t cut = std::min(maxBytes, text.size());
    // text[cut] is the first byte to be dropped. A continuation byte (10xxxxxx) there means the
    // cut splits a character, so it moves back to that character's first byte. "aé" is 61 C3 A9:
    // with maxBytes 2 the cut goes from A9 back to C3 and leaves "a".
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut);
}

// Walks the record's field table and visits just the LoggedLong members, so a counted field added
// to the table is checked and repaired without a change here.
template <class Visit>
void ForEachCounted(GameSave& record, Visit visit) {
    for (const auto& field : GameSave::Fields().Fields()) {
        const GameSave::FieldRef ref = field.ref(record);
        if (const auto* counted = std::get_if<LoggedLong*>(&ref)) {
            visit(field.name, **counted);
        }
    }
}

}  // namespace

std::vector<std::string> SaveValueCheck::Problems(GameSave& record, bool requireUserID) {
    std::vector<std::string> problems;
    ForEachCounted(record, [&problems](std::string_view name, LoggedLong& counted) {
        const std::int64_t value = counted.Value();
        if (value < 0 || value > kMaxAmount) {
            problems.push_back(fmt::format("{} is {}, outside 0 to {}", name, value, kMaxAmount));
        }
    });
    for (const BoundedText& text : BoundedTexts(record)) {
        const std::size_t length = text.attribute->Value().value_or("").size();
        if (length > text.maxBytes) {
            problems.push_back(
                fmt::format("{} is {} bytes long, more than {}", text.name, length, text.maxBytes));
        }
    }
    if (requireUserID && record.UserID.Value().value_or("").empty()) {
        problems.emplace_back("UserID is empty: the save names no account");
    }
    return problems;
}

// An empty UserID is not touched here, so Problems can still report it after a repair.
std::vector<std::string> SaveValueCheck::Repair(GameSave& record) {
    std::vector<std::string> repairs;
    ForEachCounted(record, [&repairs](std::string_view name, LoggedLong& counted) {
        const std::int64_t value = counted.Value();
        // Negative gold is kept and not listed as a repair, though Problems does report it. Gold
        // above the limit still goes on to the clamp.
        if (name == "Currency_Gold" && value < 0) {
            return;
        }
        if (value < 0 || value > kMaxAmount) {
            const std::int64_t repaired = std::clamp<std::int64_t>(value, 0, kMaxAmount);
            counted.Set(repaired, Log::ResourceReason::Free);
            repairs.push_back(fmt::format("{} was {}, set to {}", name, value, repaired));
        }
    });
    for (const BoundedText& text : BoundedTexts(record)) {
        // This is a copy because the message needs the old size after SetValue. The new text can
        // be shorter than the limit named there when CutText backs up to a character start.
        const std::string value = text.attribute->Value().value_or("");
        if (value.size() > text.maxBytes) {
            text.attribute->SetValue(CutText(value, text.maxBytes));
            repairs.push_back(fmt::format("{} was {} bytes long, cut to {}", text.name,
                                          value.size(), text.maxBytes));
        }
    }
    return repairs;
}

}  // namespace Quarn::Common
