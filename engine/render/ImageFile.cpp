/*
 * Decodes image files into tightly packed RGBA and writes such images back as PNG. SavePng chains
 * the two writing steps: EncodePng builds the whole file in memory, then WriteWhole puts it on
 * disk, so a failed encoding never touches the target. Failures come back as an empty result or
 * false, with a text for callers that passed an error pointer.
 */
#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace Engine {

std::optional<PixelImage> ImageFile::Load(const std::filesystem::path& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded == nullptr) {
        if (error != nullptr) {
            *error = IMG_GetError();
        }
        return std::nullopt;
    }
    // Files decode to differing pixel formats; after this step each pixel is four bytes in R, G,
    // B, A order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return std::nullopt;
    }
    PixelImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // The surface may pad its rows, so the source advances by pitch and the destination by
        // width * 4.
        std::memcpy(
            image.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
            static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

namespace {

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// A name beside the file that no other writer of this process or another one uses.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
    // The process id separates processes and the atomic counter separates threads and repeated
    // writes within one.
    static std::atomic<uint64_t> next{0};
    std::filesystem::path temporary = path;
    temporary += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(next++);
    return temporary;
}

}  // namespace

std::optional<std::vector<uint8_t>> ImageFile::EncodePng(const PixelImage& image,
                                                         std::string* error) {
    // Checked before libpng reads the buffer: a 2 by 2 image needs 16 bytes. A longer buffer is
    // accepted and its tail ignored.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        SetError(error, "empty image");
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // Screenshots are read back by tests and people, not shipped: speed beats a smaller file.
    png.flags = PNG_IMAGE_FLAG_FAST;
    // The bound is reached only by incompressible pixels; one pass then, never a second one.
    std::vector<uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(png));
    png_alloc_size_t size = bytes.size();
    // Size goes in as the buffer's capacity and comes back as the encoded length, to which the
    // vector is then cut.
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), image.width * 4,
                                  nullptr) == 0) {
        SetError(error, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

bool ImageFile::WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                           std::string* error) {
    std::error_code code;
    if (path.has_parent_path()) {
        // The result is not checked here, since a folder that could not be made shows up as a
        // failing fopen below.
        std::filesystem::create_directories(path.parent_path(), code);
    }
    const std::filesystem::path temporary = TemporaryBeside(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        SetError(error, "cannot create " + temporary.string() + ": " + std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved at once because fclose may overwrite errno.
    const int writeErrno = errno;
    // Buffered bytes may reach the disk only now, so a full disk can show up here even though
    // fwrite succeeded.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        SetError(error, "cannot write " + temporary.string() + ": " +
                            std::strerror(written ? errno : writeErrno));
        std::filesystem::remove(temporary, code);
        return false;
    }
    // The file must be closed by now so that its contents are complete. Both names lie in one
    // folder, which lets the rename replace an existing target in a single step.
    std::filesystem::rename(temporary, path, code);
    if (code) {
        SetError(error, "cannot install " + path.string() + ": " + code.message());
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

bool ImageFile::SavePng(const PixelImage& image, const std::filesystem::path& path,
                        std::string* error) {
    const std::optional<std::vector<uint8_t>> bytes = EncodePng(image, error);
    return bytes && WriteWhole(path, *bytes, error);
}

}  // namespace Engine
