// TableFixture: builds tables from short JSON snippets and captures what their loads note.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/LogCapture.h"
#include "framework/tables/TableSource.h"

namespace Quarn::Testing {

/// Parses text and reads it as a T through its Load entry, with the source named "test.json".
template <class T>
T TableFrom(const std::string& text, Game::TableSource* source = nullptr) {
    Game::TableSource local("test.json");
    Game::TableSource& used = source != nullptr ? *source : local;
    return T::Load(nlohmann::ordered_json::parse(text), used);
}

}  // namespace Quarn::Testing
