/*
 * Turns sprite keys into sprites held in a cache, reading a PNG where one can be loaded and
 * drawing a labelled square where it cannot. Get answers from the cache or runs Load, which falls
 * back to MakePlaceholder at each failed step, so a caller receives a sprite either way. Textures
 * belong to the current back end, so the cache lives only as long as that back end stays set. With
 * no back end, sprites still carry key and size, but their texture is 0.
 */
#include "engine/render/SpriteLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/assets/AssetKey.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace Engine {

namespace {

constexpr int kPlaceholderSize = 64;

}  // namespace

SpriteLibrary::SpriteLibrary(std::filesystem::path spriteFolder, std::string fontPath)
    : folder_(std::move(spriteFolder)), fontPath_(std::move(fontPath)) {}

SpriteLibrary::~SpriteLibrary() {
    // Destroys the textures through the back end, which must therefore still be alive here unless
    // SetBackend(nullptr) was called earlier.
    SetBackend(nullptr);
}

void SpriteLibrary::SetBackend(RenderBackend* backend) {
    // Setting the same back end again keeps the cache, and so the references Get handed out.
    if (backend == backend_) {
        return;
    }
    if (backend_ != nullptr) {
        for (auto& [key, sprite] : sprites_) {
            backend_->DestroyTexture(sprite->texture);
        }
    }
    // Also needed when the old back end was null: sprites cached then have texture 0 and must be
    // loaded again to get a real one.
    sprites_.clear();
    backend_ = backend;
}

bool SpriteLibrary::IsValidKey(std::string_view key) {
    return AssetKey::IsValid(key);
}

bool SpriteLibrary::HasFile(std::string_view key) const {
    if (!IsValidKey(key)) {
        return false;
    }
    // With an error code the check does not throw; a file system error counts as no file.
    std::error_code ec;
    return std::filesystem::is_regular_file(folder_ / (std::string(key) + ".png"), ec);
}

Color SpriteLibrary::PlaceholderColor(std::string_view key) {
    // FNV-1a: stable across runs and platforms, unlike std::hash.
    uint32_t h = 2166136261u;
    for (char c : key) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // The hue lies in [0, 6), its whole part choosing the colour sector. A hash with remainder 90
    // gives hue 1.5 and x 0.5, so case 1 yields (0.5, 1, 0), returned as (0.6, 0.95, 0.25).
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    Color c{0, 0, 0, 1};
    switch (static_cast<int>(hue)) {
        case 0:
            c = {1, x, 0, 1};
            break;
        case 1:
            c = {x, 1, 0, 1};
            break;
        case 2:
            c = {0, 1, x, 1};
            break;
        case 3:
            c = {0, x, 1, 1};
            break;
        case 4:
            c = {x, 0, 1, 1};
            break;
        default:
            c = {1, 0, x, 1};
            break;
    }
    return Color{0.25f + c.r * 0.7f, 0.25f + c.g * 0.7f, 0.25f + c.b * 0.7f, 1.0f};
}

std::string SpriteLibrary::PlaceholderLabel(std::string_view key) {
    const size_t slash = key.rfind('/');
    // "icons/gold-coin" gives "goldco"; a key ending in a slash leaves an empty name and gives
    // "?".
    std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    std::string label;
    for (char c : name) {
        if (label.size() >= 6) {
            break;
        }
        if (std::isalnum(static_cast<unsigned char>(c))) {
            label += c;
        }
    }
    return label.empty() ? std::string("?") : label;
}

const Sprite& SpriteLibrary::Get(std::string_view key) {
    auto it = sprites_.find(key);
    if (it != sprites_.end()) {
        return *it->second;
    }
    // Placeholders are cached like loaded sprites, so a file added after a miss is not noticed
    // until the back end changes.
    auto sprite = std::make_unique<Sprite>(Load(key));
    return *sprites_.emplace(std::string(key), std::move(sprite)).first->second;
}

Sprite SpriteLibrary::Load(std::string_view key) {
    // Must come before the path is built: joining an absolute path to folder_ would replace the
    // folder.
    if (!IsValidKey(key)) {
        Log::Error("render: refused sprite key \"{}\" (not a relative sprite name)", key);
        return MakePlaceholder(key);
    }
    const std::filesystem::path path = folder_ / (std::string(key) + ".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Warning("render: no sprite file for \"{}\"; drawing a placeholder", key);
        return MakePlaceholder(key);
    }
    std::string error;
    auto image = ImageFile::Load(path, &error);
    if (!image) {
        Log::Error("render: sprite {} does not decode ({}); drawing a placeholder", path.string(),
                   error);
        return MakePlaceholder(key);
    }
    Sprite sprite;
    sprite.key = std::string(key);
    sprite.size = {image->width, image->height};
    sprite.texture = backend_ != nullptr ? backend_->CreateTexture(*image) : 0;
    return sprite;
}

Sprite SpriteLibrary::MakePlaceholder(std::string_view key) {
    Sprite sprite;
    sprite.key = std::string(key);
    sprite.placeholder = true;
    sprite.size = {kPlaceholderSize, kPlaceholderSize};
    if (backend_ == nullptr) {
        return sprite;
    }
    const int n = kPlaceholderSize;
    // RGBA32 stores bytes as R, G, B, A on either endianness, so rows can be copied unconverted
    // into the image below.
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas == nullptr) {
        return sprite;
    }
    const Color frame = PlaceholderColor(key);
    auto mapped = [&](const Color& c) {
        return SDL_MapRGBA(canvas->format, Color::ToByte(c.r), Color::ToByte(c.g),
                           Color::ToByte(c.b), Color::ToByte(c.a));
    };
    SDL_FillRect(canvas, nullptr, mapped(frame));
    // Leaves a frame 4 pixels wide around a 56 by 56 fill. SDL_FillRect overwrites rather than
    // blends, so the fill's 0.85 alpha ends up in the texture.
    const SDL_Rect inner{4, 4, n - 8, n - 8};
    SDL_FillRect(canvas, &inner,
                 mapped(Color{frame.r * 0.35f, frame.g * 0.35f, frame.b * 0.35f, 0.85f}));
    // The label is optional: without SDL_ttf running or a font that opens, the square is kept
    // unlabelled.
    if (TTF_WasInit() != 0) {
        if (TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), 14)) {
            const std::string label = PlaceholderLabel(key);
            if (SDL_Surface* text =
                    TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{255, 255, 255, 255})) {
                // Centres the text: 40 by 16 pixels lands at (12, 24). Text larger than the canvas
                // gets a negative offset and is clipped by the blit.
                SDL_Rect dst{(n - text->w) / 2, (n - text->h) / 2, text->w, text->h};
                SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(text, nullptr, canvas, &dst);
                SDL_FreeSurface(text);
            }
            TTF_CloseFont(font);
        }
    }
    PixelImage image;
    image.width = n;
    image.height = n;
    image.rgba.resize(static_cast<size_t>(n) * n * 4);
    SDL_LockSurface(canvas);
    // Copies row by row because a surface's pitch may exceed the 256 bytes of pixels in a row,
    // while the image is tightly packed.
    for (int y = 0; y < n; ++y) {
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * n * 4,
                    static_cast<const unsigned char*>(canvas->pixels) +
                        static_cast<size_t>(y) * canvas->pitch,
                    static_cast<size_t>(n) * 4);
    }
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(canvas);
    sprite.texture = backend_->CreateTexture(image);
    return sprite;
}

}  // namespace Engine
