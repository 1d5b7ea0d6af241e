// Engine::ImageFile: reading and writing PNG files as PixelImage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace Engine {

/// Image input and output independent of any back end, so sprites can be decoded and
/// screenshots written with or without a renderer. Decoding goes through SDL2_image; encoding
/// through libpng alone, which keeps no shared state, so a writer thread may encode while the
/// main thread loads sprites.
class ImageFile {
public:
    /// Decodes an image file into RGBA; nullopt (and an error text in *error) on failure.
    static std::optional<PixelImage> Load(const std::filesystem::path& path,
                                          std::string* error = nullptr);
    /// Writes an image as PNG, creating missing parent folders; false on failure. The file
    /// appears whole: it is written under a temporary name beside it and renamed into place,
    /// so a reader sees the previous file or the new one, never a part of it. Safe to call
    /// from any thread.
    static bool SavePng(const PixelImage& image, const std::filesystem::path& path,
                        std::string* error = nullptr);
    /// The PNG encoding of an image (RGBA, 8 bits a channel); nullopt on failure.
    static std::optional<std::vector<uint8_t>> EncodePng(const PixelImage& image,
                                                         std::string* error = nullptr);
    /// Writes bytes to a file whole, as SavePng does; false (and the old file kept) on failure.
    static bool WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                           std::string* error = nullptr);
};

}  // namespace Engine
