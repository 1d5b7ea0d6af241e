// Tests of ContentCatalogs over real published and cache folders, as the login's content step
// drives them.
#include <gtest/gtest.h>

#include <fstream>

#include "AssetTestFolder.h"
#include "engine/assets/ContentCatalogs.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Hex.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/services/Crypto.h"
#include "tests/support/StepUntil.h"

namespace Engine {
namespace {

// Gives the hex form of the SHA-256 of the bytes, which BundleEntry writes into a catalog whenever
// a test doesn't supply a hash of its own.
std::string Sha(const std::string& bytes) {
    return Hex::Encode(Crypto::Sha256(Crypto::BytesOf(bytes)));
}

// Builds the JSON object for one bundle. The size comes from the bytes, and so does the hash
// unless one is passed in, so by default an entry agrees with a file holding those bytes; passing
// a hash is how a test makes the two disagree. The keys are spliced in unquoted and must already
// be the text of a JSON array, and nothing is escaped, so names and paths have to be free of
// quotes and backslashes.
std::string BundleEntry(const std::string& name, const std::string& file, const std::string& bytes,
                        const std::string& keys, const std::string& hash = {}) {
    return R"({"name": ")" + name + R"(", "file": ")" + file + R"(", "size": )" +
           std::to_string(bytes.size()) + R"(, "sha256": ")" + (hash.empty() ? Sha(bytes) : hash) +
           R"(", "keys": )" + keys + "}";
}

// Holds one folder that plays the publisher and one that plays the local cache. Both belong to the
// fixture rather than to a ContentCatalogs, so a second instance built from the same Settings sees
// what the first one installed.
class ContentCatalogsTest : public ::testing::Test {
protected:
    // Overwrites the same three files for each version. The font bytes don't change between calls,
    // so a new version with different panel bytes leaves one of its two bundles identical to the
    // previous version's.
    void Publish(const std::string& version, const std::string& panelBytes) {
        content_.Write("bundles/panels.bin", panelBytes);
        content_.Write("bundles/fonts.bin", fontBytes_);
        content_.Write(
            "catalogs/main.json",
            R"({"id": "main", "version": ")" + version + R"(", "bundles": [)" +
                BundleEntry("panels", "bundles/panels.bin", panelBytes,
                            R"(["Panel_Store", "Panel_Gacha"])") +
                ", " + BundleEntry("fonts", "bundles/fonts.bin", fontBytes_, R"(["Font_CJK"])") +
                "]}");
    }

    // Steps frames until the operation is done, then checks its status and hands back its result.
    // It uses EXPECT because ASSERT needs a function returning void. Callers that pass a temporary
    // operation copy the result or use it within the same statement, so they don't depend on the
    // reference staying valid after that.
    template <class T>
    const T& Finish(const ContentOperation<T>& operation, AssetStatus expected) {
        EXPECT_TRUE(Quarn::Testing::StepUntil(driver_, [&] { return operation.IsDone(); }));
        EXPECT_EQ(operation.Status(), expected) << operation.Name() << ": " << operation.Error();
        // Static so that the returned reference stays valid for an operation without a result, as
        // a failed one may be.
        static const T empty{};
        return operation.Result() != nullptr ? *operation.Result() : empty;
    }

    ContentCatalogs::Settings Settings() const { return {content_.Path(), cache_.Path()}; }

    std::string fontBytes_ = std::string(3000, 'f');
    Testing::AssetTestFolder content_;
    Testing::AssetTestFolder cache_;
    World world_;
    // Declared after the world because it is built from it, and members are constructed in
    // declaration order.
    HeadlessDriver driver_{world_};
};

// Each step feeds the next: the check yields the catalog names to update, and the update yields
// the locators whose keys are then sized and downloaded.
TEST_F(ContentCatalogsTest, TheLoginSequenceInstallsCatalogsAndBundles) {
    Publish("1", "panel bytes v1");
    ContentCatalogs catalogs(Settings(), world_.GetMainThreadQueue());
    Finish(catalogs.InitializeAsync(), AssetStatus::Succeeded);

    const auto updates = Finish(catalogs.CheckForCatalogUpdatesAsync(), AssetStatus::Succeeded);
    ASSERT_EQ(updates, std::vector<std::string>{"main"});
    const auto update = catalogs.UpdateCatalogsAsync(updates);
    EXPECT_EQ(update.Name(), "UpdateCatalogs");
    const auto locators = Finish(update, AssetStatus::Succeeded);
    ASSERT_EQ(locators.size(), 1u);
    EXPECT_EQ(locators[0].catalogId, "main");
    // The keys are those of both bundles joined in catalog order, the panel keys before the font
    // key.
    EXPECT_EQ(locators[0].keys,
              (std::vector<std::string>{"Panel_Store", "Panel_Gacha", "Font_CJK"}));
    EXPECT_EQ(catalogs.InstalledCatalogs().at("main").version, "1");

    const auto& keys = locators[0].keys;
    // Two keys share the panel bundle, which still counts once: 14 bytes of panels plus 3000 of
    // fonts give 3014.
    EXPECT_EQ(Finish(catalogs.GetDownloadSizeAsync(keys), AssetStatus::Succeeded),
              static_cast<std::int64_t>(std::string("panel bytes v1").size() + 3000));
    // Updating a catalog brings in no bundle bytes, so a key has no local file until its bundle is
    // downloaded.
    EXPECT_FALSE(catalogs.LocalFileOf("Panel_Store").has_value());
    Finish(catalogs.DownloadDependenciesAsync(keys), AssetStatus::Succeeded);
    EXPECT_EQ(Finish(catalogs.GetDownloadSizeAsync(keys), AssetStatus::Succeeded), 0);
    // Asks for the second panel key, which must lead to the same bundle file as the first.
    const auto file = catalogs.LocalFileOf("Panel_Gacha");
    ASSERT_TRUE(file.has_value());
    std::ifstream stream(*file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "panel bytes v1");

    EXPECT_TRUE(Finish(catalogs.CheckForCatalogUpdatesAsync(), AssetStatus::Succeeded).empty());

    // A new version is published; a later run starts from what this one installed.
    Publish("2", "panel bytes v2!");
    ContentCatalogs nextRun(Settings(), world_.GetMainThreadQueue());
    Finish(nextRun.InitializeAsync(), AssetStatus::Succeeded);
    // Version 2 is already published here, so seeing version 1 shows that initialising reads what
    // was installed and leaves new versions to the update step.
    EXPECT_EQ(nextRun.InstalledCatalogs().at("main").version, "1");
    ASSERT_EQ(Finish(nextRun.CheckForCatalogUpdatesAsync(), AssetStatus::Succeeded),
              std::vector<std::string>{"main"});
    Finish(nextRun.UpdateCatalogsAsync({"main"}), AssetStatus::Succeeded);
    // The font bundle is unchanged and still cached, so it adds nothing; what remains is the new
    // panel file's 15 bytes.
    EXPECT_EQ(
        Finish(nextRun.GetDownloadSizeAsync({"Panel_Store", "Font_CJK"}), AssetStatus::Succeeded),
        static_cast<std::int64_t>(std::string("panel bytes v2!").size()));
}

// Runs one instance through a series of failures, so each later step also shows that the earlier
// failure left it usable.
TEST_F(ContentCatalogsTest, FailuresAreNamedAndInstallNothing) {
    ContentCatalogs catalogs(Settings(), world_.GetMainThreadQueue());
    LogCapture log;
    // A request made too early comes back as a failed operation instead of an exception, which
    // lets the caller handle it like any other failure.
    const auto early = catalogs.CheckForCatalogUpdatesAsync();
    Finish(early, AssetStatus::Failed);
    EXPECT_EQ(early.Name(), "CheckForCatalogUpdates");
    EXPECT_NE(early.Error().find("not initialised"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CheckForCatalogUpdates failed"));
    Finish(catalogs.InitializeAsync(), AssetStatus::Succeeded);

    // The array and the object are left open, so parsing fails and the error has to name the file.
    content_.Write("catalogs/bad.json", R"({"id": "bad", "bundles": [)");
    const auto malformed = catalogs.CheckForCatalogUpdatesAsync();
    Finish(malformed, AssetStatus::Failed);
    EXPECT_NE(malformed.Error().find("bad.json"), std::string::npos);

    // The bundle path climbs out of the folder. The update must refuse the catalog as a whole,
    // which is why nothing may be listed as installed afterwards.
    content_.Write("catalogs/bad.json",
                   R"({"id": "bad", "bundles": [)" +
                       BundleEntry("escape", "../../outside.bin", "x", R"(["K"])") + "]}");
    const auto escaping = catalogs.UpdateCatalogsAsync({"bad"});
    Finish(escaping, AssetStatus::Failed);
    EXPECT_NE(escaping.Error().find("unsafe"), std::string::npos);
    EXPECT_TRUE(catalogs.InstalledCatalogs().empty());

    // The size matches the real file and the hash has the right length of 64 hex digits, so the
    // digest comparison is what has to fail.
    content_.Write("bundles/tampered.bin", "the real bytes");
    content_.Write("catalogs/bad.json",
                   R"({"id": "bad", "bundles": [)" +
                       BundleEntry("tampered", "bundles/tampered.bin", "the real bytes",
                                   R"(["Tampered"])", std::string(64, 'a')) +
                       "]}");
    // The update succeeds because the wrong hash shows up when the bundle itself is fetched.
    Finish(catalogs.UpdateCatalogsAsync({"bad"}), AssetStatus::Succeeded);
    const auto download = catalogs.DownloadDependenciesAsync({"Tampered"});
    Finish(download, AssetStatus::Failed);
    EXPECT_NE(download.Error().find("SHA-256"), std::string::npos);
    // The rejected bytes must not be offered as a local file.
    EXPECT_FALSE(catalogs.LocalFileOf("Tampered").has_value());

    // An unknown key is an error, not a size of zero, which would read as already downloaded.
    const auto unknown = catalogs.GetDownloadSizeAsync({"NoSuchKey"});
    Finish(unknown, AssetStatus::Failed);
    EXPECT_NE(unknown.Error().find("NoSuchKey"), std::string::npos);
}

}  // namespace
}  // namespace Engine
