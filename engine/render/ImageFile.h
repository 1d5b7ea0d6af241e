// Engine::ImageFile: reading and writing PNG files as PixelImage.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/RenderTypes.h"

namespace Engine {

/// PNG input and output through SDL2_image, independent of any back end, so sprites can be
/// decoded and screenshots written with or without a renderer.
class ImageFile {
public:
    /// Decodes an image file into RGBA; nullopt (and an error text in *error) on failure.
    static std::optional<PixelImage> Load(const std::filesystem::path& path,
                                          std::string* error = nullptr);
    /// Writes an image as PNG, creating missing parent folders; false on failure.
    static bool SavePng(const PixelImage& image, const std::filesystem::path& path,
                        std::string* error = nullptr);
};

}  // namespace Engine
