/*
 * Checks that DataFolder::FromEnvironment takes its root from QUARN_DATA_DIR, or from the given
 * fallback when the variable is empty or unset, and that Sub appends to that root.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/assets/DataFolder.h"

namespace Engine {
namespace {

// Puts $QUARN_DATA_DIR back as it was, whatever a case did to it.
class DataDirVariable {
public:
    DataDirVariable() {
        // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
        // returned. A variable set to the empty string is saved as such, apart from an unset one.
        if (const char* value = std::getenv("QUARN_DATA_DIR")) {
            saved_ = value;
        }
    }
    ~DataDirVariable() {
        if (saved_) {
            ::setenv("QUARN_DATA_DIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("QUARN_DATA_DIR");
        }
    }
    DataDirVariable(const DataDirVariable&) = delete;
    DataDirVariable& operator=(const DataDirVariable&) = delete;

private:
    std::optional<std::string> saved_;
};

TEST(DataFolderTest, TakesTheVariableWhenSetElseTheAppsFallback) {
    struct Case {
        std::optional<std::string> variable;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/quarn-data", "/srv/quarn-data"},
        {"", "/fallback/data"},
        {std::nullopt, "/fallback/data"},
    };
    // Declared before the loop so that the variable is restored even if a case fails or throws.
    DataDirVariable restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable.value_or("(unset)"));
        if (c.variable) {
            ::setenv("QUARN_DATA_DIR", c.variable->c_str(), 1);
        } else {
            ::unsetenv("QUARN_DATA_DIR");
        }
        const DataFolder folder = DataFolder::FromEnvironment("/fallback/data");
        EXPECT_EQ(folder.Root(), std::filesystem::path(c.expected));
        EXPECT_EQ(folder.Sub("audio"), std::filesystem::path(c.expected) / "audio");
    }
}

}  // namespace
}  // namespace Engine
