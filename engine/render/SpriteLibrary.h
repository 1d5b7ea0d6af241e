// Engine::SpriteLibrary: sprites by key from data/sprites, with drawn placeholders.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"

namespace Engine {

/// Loads data/sprites/<key>.png on first request and keeps it. A key without a file (or a
/// file that does not decode) gets a placeholder drawn once: a frame in a colour derived from
/// the key, a faint fill and a short label, so every screen is legible before its art exists;
/// the miss is reported once per key. Keys are relative names ("icons/gold"); a key that
/// would leave the sprite folder (absolute, "..", backslashes) is refused and shown as a
/// placeholder. Textures live on the back end given to SetBackend.
class SpriteLibrary {
public:
    /// spriteFolder is usually <data>/sprites; fontPath draws the placeholder labels.
    explicit SpriteLibrary(
        std::filesystem::path spriteFolder,
        std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    /// The back end textures are created on; changing it forgets every loaded sprite.
    void SetBackend(RenderBackend* backend);
    /// The sprite of a key, loading it or drawing its placeholder on first use. The reference
    /// stays valid until SetBackend changes the back end.
    const Sprite& Get(std::string_view key);
    /// Whether a key names a file under the sprite folder (without loading it).
    bool HasFile(std::string_view key) const;
    /// Whether a key is a safe relative sprite name (AssetKey::IsValid).
    static bool IsValidKey(std::string_view key);
    /// The colour a placeholder of this key is framed with (stable per key).
    static Color PlaceholderColor(std::string_view key);
    /// The short label a placeholder of this key shows.
    static std::string PlaceholderLabel(std::string_view key);

private:
    Sprite Load(std::string_view key);
    Sprite MakePlaceholder(std::string_view key);

    std::filesystem::path folder_;
    std::string fontPath_;
    RenderBackend* backend_ = nullptr;
    // Looked up by the caller's view as it is: a layout asks for an image's sprite on every
    // measure, and most keys are longer than a string holds without allocating.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    std::unordered_map<std::string, std::unique_ptr<Sprite>, KeyHash, std::equal_to<>> sprites_;
};

}  // namespace Engine
