/*
 * Turns a sprite, a tint and the fill settings into quads or triangles for the painter. Populate
 * first fits the rectangle to the sprite's proportions, then draws it whole, cuts it for a
 * straight fill or passes it to PopulateRadial. Texture coordinates are measured against the whole
 * fitted rectangle, so a partial fill uncovers the sprite instead of squeezing it. The size
 * queries find the sprite through the UI system, as they have no painter at hand.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The rectangle's y grows upwards while v is flipped, so the bottom edge gets v = 1 and the top
// edge v = 0. A side of zero length skips the division.
glm::vec2 UvOf(const Engine::Rect& full, glm::vec2 p) {
    const float u = full.width != 0.0f ? (p.x - full.x) / full.width : 0.0f;
    const float v = full.height != 0.0f ? (p.y - full.y) / full.height : 0.0f;
    return {u, 1.0f - v};
}

void AddPart(UiPainter& painter, const Engine::Rect& full, glm::vec2 min, glm::vec2 max,
             TextureId texture, const Color& tint) {
    const glm::vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const glm::vec2 uvs[4] = {UvOf(full, corners[0]), UvOf(full, corners[1]),
                              UvOf(full, corners[2]), UvOf(full, corners[3])};
    painter.AddQuad(corners, uvs, texture, tint);
}

}  // namespace

void Image::SetSprite(std::string key) {
    // The preferred size comes from the sprite, so a new key needs a new layout; setting the same
    // key again costs nothing.
    if (key != spriteKey_) {
        spriteKey_ = std::move(key);
        MarkLayoutDirty();
    }
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

glm::ivec2 Image::SpriteSize() const {
    if (spriteKey_.empty()) {
        return {0, 0};
    }
    SpriteLibrary* sprites = UiSystem::SpritesFor(*this);
    return sprites != nullptr ? sprites->Get(spriteKey_).size : glm::ivec2(0);
}

void Image::SetNativeSize() {
    const glm::ivec2 size = SpriteSize();
    // Without a key or a sprite library the size is zero, and the rectangle is left as it was
    // instead of collapsing.
    if (size.x > 0 && size.y > 0) {
        Rect().SetSizeWithCurrentAnchors(Axis::Horizontal, static_cast<float>(size.x));
        Rect().SetSizeWithCurrentAnchors(Axis::Vertical, static_cast<float>(size.y));
    }
}

float Image::PreferredWidth() const {
    return static_cast<float>(SpriteSize().x);
}
float Image::PreferredHeight() const {
    return static_cast<float>(SpriteSize().y);
}

void Image::Populate(UiPainter& painter, const Engine::Rect& rectIn, const Color& tint) {
    TextureId texture = 0;
    glm::ivec2 spriteSize(0);
    if (!spriteKey_.empty() && painter.Sprites() != nullptr) {
        const Sprite& sprite = painter.Sprites()->Get(spriteKey_);
        texture = sprite.texture;
        spriteSize = sprite.size;
    }
    Engine::Rect rect = rectIn;
    if (preserveAspect && spriteSize.x > 0 && spriteSize.y > 0 && rect.width > 0 &&
        rect.height > 0) {
        // Shrinks the side that is too long and centres the result. A 100x50 sprite in a 300x100
        // rectangle has aspect 2 against 3, so the width becomes 200 and x moves by 50.
        const float aspect = static_cast<float>(spriteSize.x) / static_cast<float>(spriteSize.y);
        if (rect.width / rect.height > aspect) {
            const float w = rect.height * aspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            const float h = rect.width / aspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    if (type == Type::Simple || fillAmount_ >= 1.0f) {
        AddPart(painter, rect, rect.min(), rect.max(), texture, tint);
        return;
    }
    // Also keeps a zero sweep out of PopulateRadial, which divides by it.
    if (fillAmount_ <= 0.0f) {
        return;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const float w = rect.width * fillAmount_;
            // Origins other than Right fill from the left, and in the vertical case those other
            // than Top fill from the bottom.
            if (fillOrigin == FillOrigin::Right) {
                AddPart(painter, rect, {rect.xMax() - w, rect.yMin()}, rect.max(), texture, tint);
            } else {
                AddPart(painter, rect, rect.min(), {rect.xMin() + w, rect.yMax()}, texture, tint);
            }
            break;
        }
        case FillMethod::Vertical: {
            const float h = rect.height * fillAmount_;
            if (fillOrigin == FillOrigin::Top) {
                AddPart(painter, rect, {rect.xMin(), rect.yMax() - h}, rect.max(), texture, tint);
            } else {
                AddPart(painter, rect, rect.min(), {rect.xMax(), rect.yMin() + h}, texture, tint);
            }
            break;
        }
        case FillMethod::Radial360:
            PopulateRadial(painter, rect, texture, tint);
            break;
    }
}

// Builds a triangle fan from the centre to points on the rectangle's outline, one for each angle
// in the sweep.
void Image::PopulateRadial(UiPainter& painter, const Engine::Rect& rect, TextureId texture,
                           const Color& tint) {
    const glm::vec2 c = rect.center();
    const float hw = rect.width * 0.5f;
    const float hh = rect.height * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) {
        return;
    }
    float start = 0.0f;
    switch (fillOrigin) {
        case FillOrigin::Bottom:
            start = -kPi / 2;
            break;
        case FillOrigin::Right:
            start = 0.0f;
            break;
        case FillOrigin::Top:
            start = kPi / 2;
            break;
        case FillOrigin::Left:
            start = kPi;
            break;
    }
    // Angles grow counter-clockwise from the right, so a clockwise fill has a negative sweep. A
    // quarter fill clockwise from the top starts at pi/2, sweeps -pi/2 and ends at 0, pointing
    // right.
    const float sweep = fillAmount_ * 2.0f * kPi * (fillClockwise ? -1.0f : 1.0f);
    // Sample the sweep finely and add the rect's corner directions, so the edge is exact.
    std::vector<float> angles;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        angles.push_back(start + sweep * static_cast<float>(i) / steps);
    }
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                   std::atan2(-hh, hw)};
    // atan2 stays within -pi to pi but a sweep can run past that, so each corner is also tried
    // whole turns away. Half a counter-clockwise fill from the left covers pi to 2 pi; a square's
    // bottom-left corner at -3 pi/4 falls inside only as 5 pi/4, at t = 0.25.
    for (float corner : cornerAngles) {
        for (int turn = -2; turn <= 2; ++turn) {
            const float a = corner + static_cast<float>(turn) * 2.0f * kPi;
            const float t = (a - start) / sweep;
            // The ends are left out because the samples above already include them.
            if (t > 0.0f && t < 1.0f) {
                angles.push_back(a);
            }
        }
    }
    // Dividing by the signed sweep orders the angles from start to end in either direction;
    // sorting by plain angle would reverse a clockwise fan.
    std::sort(angles.begin(), angles.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    std::vector<glm::vec2> positions;
    std::vector<glm::vec2> uvs;
    std::vector<int> indices;
    positions.push_back(c);
    uvs.push_back(UvOf(rect, c));
    for (float a : angles) {
        const glm::vec2 d(std::cos(a), std::sin(a));
        // Distances along the ray to the vertical and the horizontal edge; the nearer one is on
        // the outline. With half sizes 50 and 20, a 45 degree ray gives about 70.7 and 28.3, so
        // the point lies (20, 20) from the centre. The huge value rules out an edge the ray runs
        // parallel to.
        const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
        const glm::vec2 p = c + d * std::min(tx, ty);
        positions.push_back(p);
        uvs.push_back(UvOf(rect, p));
    }
    // Index 0 is the centre, and each triangle joins it to two neighbouring outline points. The 49
    // samples alone make 48 triangles, and each corner added makes one more.
    for (int i = 1; i + 1 < static_cast<int>(positions.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    painter.AddTriangles(positions, uvs, indices, texture, tint);
}

}  // namespace Engine
