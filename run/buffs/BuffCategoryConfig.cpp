// BuffCategoryConfig: the families' tables and their authored form.
#include "run/buffs/BuffCategoryConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/tables/RowReader.h"

namespace Quarn::Game {

namespace {

// Turns a list of weapon families into their flag or enemy tables, and loads those tables from an
// authored document. Both getters share one helper and differ only in the member pointer they
// pass, which says which table to take from each family. The results are copies, so they stay
// valid after the configuration is gone.
std::vector<BuffConfig> Pick(const BuffCategoryConfig& config, const std::vector<BuffType>& types,
                             BuffConfig BuffCategoryData::*table) {
    std::vector<BuffConfig> picked;
    picked.reserve(types.size());
    for (BuffType type : types) {
        // Order and repeats of the request are kept: Sword, Arrow, Sword gives three tables. An
        // unknown family is logged and left out, so the result can be shorter than the request and
        // positions need not match.
        if (const BuffCategoryData* family = config.GetBuff(type)) {
            picked.push_back(family->*table);
        } else {
            Engine::Log::Error("BuffCategoryConfig: no buff family {}", static_cast<int>(type));
        }
    }
    return picked;
}

}  // namespace

// The pointer leads into this object and must not outlive it.
const BuffCategoryData* BuffCategoryConfig::GetBuff(BuffType type) const {
    switch (type) {
        case BuffType::Arrow:
            return &ArrowBuff;
        case BuffType::Sword:
            return &SwordBuff;
        case BuffType::Axe:
            return &AxeBuff;
        case BuffType::General:
            return &GeneralBuff;
        case BuffType::Dog:
            return &DogBuff;
        case BuffType::Dragon:
            return &DragonBuff;
    }
    // Reached by a number cast to BuffType that names no family, such as 9.
    return nullptr;
}

std::vector<BuffConfig> BuffCategoryConfig::GetFlagBuff(const std::vector<BuffType>& types) const {
    return Pick(*this, types, &BuffCategoryData::FlagBuff);
}

std::vector<BuffConfig> BuffCategoryConfig::GetEnemyBuff(const std::vector<BuffType>& types) const {
    return Pick(*this, types, &BuffCategoryData::EnemyBuff);
}

BuffCategoryConfig BuffCategoryConfig::Load(const nlohmann::ordered_json& document,
                                            TableSource& source) {
    BuffCategoryConfig config;
    RowReader root(document, "", source);
    // Each family is an object holding two nested tables; the callbacks write straight into the
    // local config through references.
    const auto family = [&root](const char* name, BuffCategoryData& data) {
        root.ReadObject(name, [&data](RowReader& reader) {
            reader.ReadObject(
                "FlagBuff", [&data](RowReader& table) { data.FlagBuff = BuffConfig::Read(table); });
            reader.ReadObject("EnemyBuff", [&data](RowReader& table) {
                data.EnemyBuff = BuffConfig::Read(table);
            });
        });
    };
    family("ArrowBuff", config.ArrowBuff);
    family("SwordBuff", config.SwordBuff);
    family("AxeBuff", config.AxeBuff);
    family("GeneralBuff", config.GeneralBuff);
    family("DogBuff", config.DogBuff);
    family("DragonBuff", config.DragonBuff);
    return config;
}

}  // namespace Quarn::Game
