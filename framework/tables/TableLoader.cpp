// TableLoader: reads an authored table file into its typed table through the table's Load.
#include "framework/tables/TableLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Json.h"

namespace Quarn::Game {

// Holds parsed JSON behind a shared pointer to const, either copied from a document already parsed
// or read from a file, ready for a table's reader.
TableDocument TableDocument::FromJson(const nlohmann::ordered_json& document) {
    return TableDocument{std::make_shared<const nlohmann::ordered_json>(document)};
}

const nlohmann::ordered_json& TableDocument::Root() const {
    // A TableDocument made without json still has a root: this static object outlives the call, so
    // the returned reference stays valid.
    static const nlohmann::ordered_json kEmpty = nlohmann::ordered_json::object();
    return json ? *json : kEmpty;
}

std::shared_ptr<const nlohmann::ordered_json> TableLoader::ReadDocument(
    const std::filesystem::path& file) {
    std::string error;
    std::optional<Engine::Json::Document> document = Engine::Json::LoadObjectFile(file, &error);
    if (!document) {
        Engine::Log::Error("Table {} not loaded: {}", file.string(), error);
        return nullptr;
    }
    return std::make_shared<const nlohmann::ordered_json>(std::move(*document));
}

}  // namespace Quarn::Game
