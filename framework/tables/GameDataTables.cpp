// GameDataTables: the game-data tables the app root holds, loaded together from data/tables.
#include "framework/tables/GameDataTables.h"

#include "framework/tables/TableLoader.h"

namespace Quarn::Game {

namespace {

// Fills a GameDataTables by expanding the table list into one assignment per table, either from a
// folder or through the asset store. Both routes get their table from TableLoader and pass it to
// OrEmpty, which puts a default-built table in place of a null one.
template <class T>
std::shared_ptr<const T> OrEmpty(std::shared_ptr<T> table) {
    if (table) {
        return table;
    }
    return std::make_shared<const T>();
}

template <class T>
std::shared_ptr<const T> FromFolder(const std::filesystem::path& dataFolder, const char* name) {
    return OrEmpty(TableLoader::LoadFile<T>(dataFolder / "tables" / (std::string(name) + ".json")));
}

template <class T>
Engine::Task<std::shared_ptr<const T>> FromStore(Engine::DataAssetStore& store, const char* name) {
    std::shared_ptr<T> table =
        co_await TableLoader::LoadAsync<T>(store, "tables/" + std::string(name));
    co_return OrEmpty(std::move(table));
}

}  // namespace

GameDataTables GameDataTables::LoadFolder(const std::filesystem::path& dataFolder) {
    GameDataTables tables;
// The gachaLevel entry expands to a FromFolder<GachaLevelConfigs> call with "gacha_level", which
// reads tables/gacha_level.json.
#define QUARN_TABLE_READ(type, field, file, member) \
    tables.field = FromFolder<type>(dataFolder, file);
    QUARN_GAME_DATA_TABLES(QUARN_TABLE_READ)
#undef QUARN_TABLE_READ
    return tables;
}

// The coroutine keeps store by reference across its suspensions, so the store must outlive the
// task.
Engine::Task<GameDataTables> GameDataTables::LoadAsync(Engine::DataAssetStore& store) {
    GameDataTables tables;
    // One after the other: the store loads a key at a time.
#define QUARN_TABLE_LOAD(type, field, file, member) \
    tables.field = co_await FromStore<type>(store, file);
    QUARN_GAME_DATA_TABLES(QUARN_TABLE_LOAD)
#undef QUARN_TABLE_LOAD
    co_return tables;
}

}  // namespace Quarn::Game
