// AssetTestFolder: a temp data folder with helpers to write JSON files into it.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace Engine::Testing {

/// A fresh folder for one test's asset files, removed afterwards.
class AssetTestFolder {
public:
    AssetTestFolder() {
        std::random_device seed;
        for (;;) {
            path_ =
                std::filesystem::temp_directory_path() / ("quarn-assets-" + std::to_string(seed()));
            std::error_code code;
            if (std::filesystem::create_directory(path_, code)) {
                break;
            }
        }
    }
    ~AssetTestFolder() {
        std::error_code code;
        std::filesystem::remove_all(path_, code);
    }
    AssetTestFolder(const AssetTestFolder&) = delete;
    AssetTestFolder& operator=(const AssetTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// Writes text to the file at the relative path, creating folders.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace Engine::Testing
