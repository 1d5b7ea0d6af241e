// ServerSettings: everything quarn-server can be told, with the defaults the game expects.
#include "tools/server/ServerSettings.h"

#include <cstdlib>
#include <string_view>

namespace Quarn::Tools {
namespace {

// Derives the default folder and database path from environment variables with fallbacks, and
// checks the default secret's length at compile time.
static_assert(std::string_view(ServerSettings::kDefaultSharedSecret).size() == 18,
              "the game's signing secret is 18 ASCII characters");

// Maps an unset variable to an empty string, so callers treat unset and empty alike.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string ServerSettings::DefaultConfigDir() {
    const std::string dataDir = Env("QUARN_DATA_DIR");
    if (!dataDir.empty()) {
        return dataDir + "/server";
    }
    return std::string(QUARN_SOURCE_DIR) + "/data/server";
}

std::string ServerSettings::DefaultDatabasePath() {
    const std::string home = Env("QUARN_SERVER_HOME");
    if (!home.empty()) {
        return home + "/server.db";
    }
    std::string base = Env("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string user = Env("HOME");
        // With XDG_DATA_HOME empty and HOME=/srv/q the result is
        // /srv/q/.local/share/quarn-server/server.db; without HOME it is relative to the working
        // directory.
        base = (user.empty() ? std::string(".") : user) + "/.local/share";
    }
    return base + "/quarn-server/server.db";
}

}  // namespace Quarn::Tools
