// The content step: catalogs published in a folder are installed once, their bundles downloaded
// by size, and every failure is toasted with the content service's operation name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/login/LoginContext.h"
#include "app/login/LoginStepAddressable.h"
#include "engine/assets/ContentCatalogs.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Hex.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/services/Crypto.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Login {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBundle = "banner bundle\n";

class LoginStepAddressableTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("quarn-content-step-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "published" / "bundles");
        fs::create_directories(root_ / "published" / "catalogs");
        Framework::SingletonWorld::Set(&world_);
        catalogs_ = std::make_unique<Engine::ContentCatalogs>(
            Engine::ContentCatalogs::Settings{root_ / "published", root_ / "cache"},
            world_.GetMainThreadQueue());
        auto context = std::make_shared<LoginContext>();
        context->catalogs = catalogs_.get();
        step_ = std::make_unique<LoginStepAddressable>(context);
    }
    void TearDown() override {
        step_.reset();
        catalogs_.reset();
        Framework::SingletonWorld::Set(nullptr);
        fs::remove_all(root_);
    }

    void Write(const fs::path& relative, const std::string& text) {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    void Publish(const std::string& version) {
        Write("published/bundles/banner.bin", kBundle);
        const std::string bundle = kBundle;
        const std::string sha = Engine::Hex::Encode(Engine::Crypto::Sha256(
            {reinterpret_cast<const std::uint8_t*>(bundle.data()), bundle.size()}));
        Write("published/catalogs/main.json",
              R"({"id": "main", "version": ")" + version +
                  R"(", "bundles": [{"name": "banner", "file": "bundles/banner.bin", "size": )" +
                  std::to_string(bundle.size()) + R"(, "sha256": ")" + sha +
                  R"(", "keys": ["Lobby_Banner"]}]})");
    }

    /// Runs the step to its end; the toasts it showed, in order (there is no dialog service
    /// here, so each one is a console warning).
    bool Run(std::vector<std::string>* toasts) {
        Engine::LogCapture log;
        Engine::Task<bool> task = step_->Execute({});
        Engine::HeadlessDriver(world_).RunUntil([&] { return task.IsDone(); }, 1'000'000);
        EXPECT_TRUE(task.IsDone());
        const std::string prefix = "No dialog service for the toast: ";
        for (const auto& entry : log.Entries()) {
            if (entry.message.rfind(prefix, 0) == 0) {
                toasts->push_back(entry.message.substr(prefix.size()));
            }
        }
        return task.IsDone() && task.Result();
    }

    fs::path root_;
    Engine::World world_;
    std::unique_ptr<Engine::ContentCatalogs> catalogs_;
    std::unique_ptr<LoginStepAddressable> step_;
};

TEST_F(LoginStepAddressableTest, AnUpdateDownloadsItsBundlesOnceAndThenThereIsNothingToDo) {
    Publish("1");
    std::vector<std::string> toasts;
    ASSERT_TRUE(Run(&toasts));
    EXPECT_EQ(toasts,
              (std::vector<std::string>{"Found updates, downloading...",
                                        "Total size " + std::to_string(std::strlen(kBundle)),
                                        "Downloaded update of main"}));
    EXPECT_TRUE(fs::exists(root_ / "cache" / "catalogs" / "main.json"));

    toasts.clear();
    ASSERT_TRUE(Run(&toasts));
    EXPECT_TRUE(toasts.empty()) << "no catalog changed, so no toast";
}

TEST_F(LoginStepAddressableTest, ANewCatalogWhoseBundlesAreCachedDownloadsNothing) {
    Publish("1");
    std::vector<std::string> toasts;
    ASSERT_TRUE(Run(&toasts));
    Publish("2");
    toasts.clear();
    ASSERT_TRUE(Run(&toasts));
    EXPECT_EQ(toasts, (std::vector<std::string>{"Found updates, downloading...", "Total size 0"}));
}

TEST_F(LoginStepAddressableTest, AFailedCheckIsToastedAndFailsTheStepWithItsErrorText) {
    fs::remove_all(root_ / "published" / "catalogs");
    std::vector<std::string> toasts;
    EXPECT_FALSE(Run(&toasts));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].rfind("CheckForCatalogUpdates failed: no published catalogs", 0), 0u)
        << toasts[0];

    Engine::LogCapture log;
    EXPECT_EQ(step_->GetErrorMsg(), "Faild to load addressable");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Faild to load addressable"));
}

}  // namespace
}  // namespace Quarn::Login
