// TempFolder: a fresh folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace Engine::Testing {

/// A new empty folder under the system temp folder, deleted with everything in it when the
/// object goes away. Each test that writes files makes its own.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("quarn-test-" + std::to_string(seed()));
            std::error_code code;
            if (std::filesystem::create_directory(path_, code)) {
                break;
            }
        }
    }
    ~TempFolder() {
        std::error_code code;
        std::filesystem::remove_all(path_, code);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace Engine::Testing
