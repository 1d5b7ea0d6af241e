// A drawn frame written to a PNG, copied for a look by eye when asked for, and read back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/render/RenderTypes.h"

namespace Quarn::Testing {

/// Asks display for a screenshot of the next frame into folder/<name>.png, steps one frame with
/// the driver and waits for the file; copies it under the folder the environment variable
/// keepVariable names, when set; gives the picture, when one was written.
template <class Display, class Driver>
std::optional<Engine::PixelImage> ShootFrame(Display& display, Driver& driver,
                                             const std::filesystem::path& folder,
                                             const std::string& name, const char* keepVariable) {
    const std::filesystem::path path = folder / (name + ".png");
    display.RequestScreenshot(path);
    driver.RunFrames(1);
    display.WaitForScreenshots();
    if (!std::filesystem::exists(path)) {
        return std::nullopt;
    }
    if (const char* keep = std::getenv(keepVariable); keep != nullptr) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return Engine::ImageFile::Load(path);
}

}  // namespace Quarn::Testing
