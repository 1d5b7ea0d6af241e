/*
 * Collects world-space items and draws them back to front for a camera. The Add methods only
 * record an Item stamped with the current sorting order; Draw measures depths, sorts indices,
 * skips what lies behind the camera and sends each item to its drawing path. Boxes, spheres, discs
 * and quads all end in DrawPolygon, which clips, projects and submits them, while lines and
 * sprites are projected directly. Draw empties the list but leaves the sorting order, light and
 * ambient level as they were set.
 */
#include "engine/render/WorldDrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/SpriteLibrary.h"

namespace Engine {

namespace {

constexpr int kSphereRings = 6;
constexpr int kSphereSegments = 10;

}  // namespace

void WorldDrawList::AddBox(const glm::vec3& center, const glm::vec3& halfExtents,
                           const glm::quat& rotation, const Color& color) {
    Item item;
    item.kind = Kind::Box;
    item.a = center;
    item.b = halfExtents;
    item.rotation = rotation;
    item.color = color;
    item.order = sortingOrder_;
    items_.push_back(std::move(item));
}

void WorldDrawList::AddSphere(const glm::vec3& center, float radius, const Color& color) {
    Item item;
    item.kind = Kind::Sphere;
    item.a = center;
    // Only x is used, as the radius; Reach and DrawSphere both read it from there.
    item.b = glm::vec3(radius, 0, 0);
    item.color = color;
    item.order = sortingOrder_;
    items_.push_back(std::move(item));
}

void WorldDrawList::AddDisc(const glm::vec3& center, float radius, const Color& color,
                            int segments) {
    Item item;
    item.kind = Kind::Disc;
    item.a = center;
    // The segment count travels as a float beside the radius and is cast back in Draw; whole
    // numbers up to 128 survive that exactly. Fewer than 3 points would make no polygon.
    item.b = glm::vec3(radius, static_cast<float>(std::clamp(segments, 3, 128)), 0);
    item.color = color;
    item.order = sortingOrder_;
    items_.push_back(std::move(item));
}

void WorldDrawList::AddQuad(const glm::vec3 (&corners)[4], const Color& color) {
    Item item;
    item.kind = Kind::Quad;
    std::copy(std::begin(corners), std::end(corners), item.corners);
    // The mean of the corners serves as the centre, from which both depth and reach are measured.
    item.a = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    item.color = color;
    item.order = sortingOrder_;
    items_.push_back(std::move(item));
}

void WorldDrawList::AddLine(const glm::vec3& from, const glm::vec3& to, const Color& color,
                            float widthPixels) {
    Item item;
    item.kind = Kind::Line;
    item.corners[0] = from;
    item.corners[1] = to;
    item.a = (from + to) * 0.5f;
    item.size = glm::vec2(widthPixels, 0);
    item.color = color;
    item.order = sortingOrder_;
    items_.push_back(std::move(item));
}

void WorldDrawList::AddSprite(const std::string& spriteKey, const glm::vec3& position,
                              const glm::vec2& worldSize, const Color& tint) {
    Item item;
    item.kind = Kind::Sprite;
    item.a = position;
    item.size = worldSize;
    item.color = tint;
    item.sprite = spriteKey;
    item.order = sortingOrder_;
    items_.push_back(std::move(item));
}

// Gives the radius of a sphere around the item's centre that encloses it, whatever its rotation.
// Draw adds it to the centre's depth to decide whether any part can still be ahead. For a box it
// is the half diagonal: half extents (1, 2, 2) reach 3.
float WorldDrawList::Reach(const Item& item) {
    switch (item.kind) {
        case Kind::Box:
            return glm::length(item.b);
        case Kind::Sphere:
        case Kind::Disc:
            return item.b.x;
        case Kind::Quad: {
            float reach = 0.0f;
            for (const glm::vec3& corner : item.corners) {
                reach = std::max(reach, glm::length(corner - item.a));
            }
            return reach;
        }
        case Kind::Line:
            // The centre is the midpoint, so one end's distance, half the length, covers both.
            return glm::length(item.corners[0] - item.a);
        case Kind::Sprite:
            break;
    }
    return 0.0f;
}

void WorldDrawList::Clear() {
    items_.clear();
}

// The light vector points the way the light travels, so it is negated to face the source. A face
// turned from it keeps the ambient share and one square to it the full colour; at ambient 0.45 a
// diffuse of 0.5 gives 0.725. Alpha is untouched.
Color WorldDrawList::Shade(const Color& color, const glm::vec3& normal) const {
    const float diffuse = std::max(0.0f, glm::dot(normal, -light_));
    const float k = ambient_ + (1.0f - ambient_) * diffuse;
    return Color{color.r * k, color.g * k, color.b * k, color.a};
}

void WorldDrawList::DrawPolygon(const glm::vec3* points, int count, const Color& color,
                                const PerspectiveCamera& camera, RenderBackend& backend) {
    // Clipped to the part in front of the near plane: the ground under the camera reaches far
    // behind it and must still show where it lies ahead.
    const float nearDepth = camera.nearPlane * (1.0f + 1e-4f);
    const glm::vec3 forward = camera.Forward();
    depths_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Signed distance past the clipping plane: zero or more is kept, negative is cut away.
        depths_[static_cast<size_t>(i)] =
            glm::dot(points[i] - camera.position, forward) - nearDepth;
    }
    clipped_.clear();
    for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % count;
        const glm::vec3& a = points[i];
        const glm::vec3& b = points[next];
        const float da = depths_[static_cast<size_t>(i)];
        const float db = depths_[static_cast<size_t>(next)];
        if (da >= 0.0f) {
            clipped_.push_back(a);
        }
        // An edge whose ends lie on different sides adds its crossing point. With distances 3 and
        // -1 the factor is 3 / 4, where the interpolated distance is 0. The signs differ, so the
        // divisor is never zero.
        if ((da >= 0.0f) != (db >= 0.0f)) {
            clipped_.push_back(a + (b - a) * (da / (da - db)));
        }
    }
    // Nothing, or a mere point or edge, is left in front.
    if (clipped_.size() < 3) {
        return;
    }
    vertices_.clear();
    indices_.clear();
    for (const glm::vec3& point : clipped_) {
        auto p = camera.WorldToScreen(point);
        if (!p) {
            return;
        }
        vertices_.push_back(Vertex2D{p->pixel, color, {0, 0}});
    }
    // A fan from the first point fills the outline, which works because cutting a convex polygon
    // by a plane leaves it convex. A quad with one corner behind becomes five points and three
    // triangles.
    for (int i = 1; i + 1 < static_cast<int>(clipped_.size()); ++i) {
        indices_.insert(indices_.end(), {0, i, i + 1});
    }
    backend.DrawGeometry(0, vertices_, indices_);
}

void WorldDrawList::DrawBox(const Item& item, const PerspectiveCamera& camera,
                            RenderBackend& backend) {
    // Faces as (normal axis, sign); corners wound counter-clockwise seen from outside.
    static constexpr int kFaces[6][4] = {{1, 5, 7, 3}, {4, 0, 2, 6}, {2, 3, 7, 6},
                                         {4, 5, 1, 0}, {5, 4, 6, 7}, {0, 1, 3, 2}};
    static constexpr float kNormals[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                             {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    glm::vec3 corners[8];
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z, so corner 5 is (+x, -y,
    // +z). The face table relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? item.b.x : -item.b.x, (i & 2) ? item.b.y : -item.b.y,
                              (i & 4) ? item.b.z : -item.b.z);
        corners[i] = item.a + item.rotation * local;
    }
    for (int f = 0; f < 6; ++f) {
        const glm::vec3 normal =
            item.rotation * glm::vec3(kNormals[f][0], kNormals[f][1], kNormals[f][2]);
        // The midpoint of two opposite corners is the face's centre. The view ray to it, not the
        // camera's forward direction, decides visibility, as perspective requires.
        const glm::vec3 faceCenter = (corners[kFaces[f][0]] + corners[kFaces[f][2]]) * 0.5f;
        if (glm::dot(normal, faceCenter - camera.position) >= 0.0f) {
            continue;  // back face
        }
        const glm::vec3 quad[4] = {corners[kFaces[f][0]], corners[kFaces[f][1]],
                                   corners[kFaces[f][2]], corners[kFaces[f][3]]};
        DrawPolygon(quad, 4, Shade(item.color, normal), camera, backend);
    }
}

void WorldDrawList::DrawSphere(const Item& item, const PerspectiveCamera& camera,
                               RenderBackend& backend) {
    const float r = item.b.x;
    // A point on the unit sphere: ring 0 is the top pole and the last ring the bottom one. It
    // doubles as the outward direction there.
    auto point = [&](int ring, int seg) {
        const float theta = glm::pi<float>() * static_cast<float>(ring) / kSphereRings;
        const float phi = glm::two_pi<float>() * static_cast<float>(seg) / kSphereSegments;
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                         std::sin(theta) * std::sin(phi));
    };
    for (int ring = 0; ring < kSphereRings; ++ring) {
        for (int seg = 0; seg < kSphereSegments; ++seg) {
            const glm::vec3 n[4] = {point(ring, seg), point(ring, seg + 1),
                                    point(ring + 1, seg + 1), point(ring + 1, seg)};
            // One averaged normal per patch gives flat shading. At the poles two corners coincide,
            // and the sum still points outwards.
            const glm::vec3 normal = glm::normalize(n[0] + n[1] + n[2] + n[3]);
            const glm::vec3 center = item.a + normal * r;
            if (glm::dot(normal, center - camera.position) >= 0.0f) {
                continue;
            }
            const glm::vec3 quad[4] = {item.a + n[0] * r, item.a + n[1] * r, item.a + n[2] * r,
                                       item.a + n[3] * r};
            DrawPolygon(quad, 4, Shade(item.color, normal), camera, backend);
        }
    }
}

void WorldDrawList::Draw(const PerspectiveCamera& camera, RenderBackend& backend,
                         SpriteLibrary* sprites) {
    // Indices are sorted instead of the items, which hold strings and are costlier to move. Depths
    // are stored first because the comparison reads them.
    order_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        items_[i].depth = camera.ViewDepth(items_[i].a);
        order_[i] = i;
    }
    // Lower sorting orders first, then far to near; stable, so shapes at equal depth keep the
    // order they were added in.
    std::stable_sort(order_.begin(), order_.end(), [&](size_t l, size_t r) {
        if (items_[l].order != items_[r].order) {
            return items_[l].order < items_[r].order;
        }
        return items_[l].depth > items_[r].depth;
    });
    for (size_t index : order_) {
        const Item& item = items_[index];
        // A large item whose centre is behind the camera is kept if its reach crosses the near
        // plane; DrawPolygon then trims it.
        if (item.depth + Reach(item) < camera.nearPlane) {
            continue;  // wholly behind the camera
        }
        switch (item.kind) {
            case Kind::Box:
                DrawBox(item, camera, backend);
                break;
            case Kind::Sphere:
                DrawSphere(item, camera, backend);
                break;
            case Kind::Disc: {
                // The ring lies flat in the xz plane and is drawn in its plain colour, with no
                // culling, so it shows from below too.
                const int segments = static_cast<int>(item.b.y);
                std::vector<glm::vec3> ring(static_cast<size_t>(segments));
                for (int i = 0; i < segments; ++i) {
                    const float phi = glm::two_pi<float>() * static_cast<float>(i) / segments;
                    ring[static_cast<size_t>(i)] =
                        item.a + glm::vec3(std::cos(phi), 0.0f, std::sin(phi)) * item.b.x;
                }
                DrawPolygon(ring.data(), segments, item.color, camera, backend);
                break;
            }
            case Kind::Quad:
                DrawPolygon(item.corners, 4, item.color, camera, backend);
                break;
            case Kind::Line: {
                auto a = camera.WorldToScreen(item.corners[0]);
                auto b = camera.WorldToScreen(item.corners[1]);
                // A line is drawn only when both ends project; it does not pass through the
                // clipping that polygons get.
                if (a && b) {
                    backend.DrawLine(a->pixel, b->pixel, item.color, item.size.x);
                }
                break;
            }
            case Kind::Sprite: {
                auto p = camera.WorldToScreen(item.a);
                if (!p) {
                    break;
                }
                const float ppu = camera.PixelsPerUnitAt(p->depth);
                // World size becomes pixels at the sprite's own depth: 2 by 1 units at 50 pixels
                // per unit is 100 by 50, placed from a corner 50 and 25 pixels before the centre.
                const glm::vec2 size = item.size * ppu;
                const TextureId texture =
                    sprites != nullptr ? sprites->Get(item.sprite).texture : 0;
                backend.DrawTexture(texture, p->pixel - size * 0.5f, size, item.color);
                break;
            }
        }
    }
    // Emptied here so that the next frame starts fresh; the vector keeps its capacity.
    items_.clear();
}

}  // namespace Engine
