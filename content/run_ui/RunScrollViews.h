// RunScrollViews: the scrolling lists of the run's panels, clipped to their frame.
#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace Engine {
class SceneObject;
class ScrollRect;
}  // namespace Engine

namespace Quarn::Content {

/// A list that scrolls up and down inside a frame of size at position (the centre, in the
/// parent's space): a clipped viewport that takes drags, and the content under it, which
/// grows downwards with its entries. Gives the content, where the entries go.
struct ScrollingList {
    Engine::SceneObject* viewport = nullptr;
    Engine::SceneObject* content = nullptr;
    Engine::ScrollRect* scroll = nullptr;
};

/// Entries in rows of cells of cellSize, as many to a row as the frame's width holds.
ScrollingList ScrollingGrid(Engine::SceneObject& parent, std::string name, glm::vec2 position,
                            glm::vec2 size, glm::vec2 cellSize, glm::vec2 spacing);
/// Entries one under another, each at its own size, centred in the frame's width.
ScrollingList ScrollingColumn(Engine::SceneObject& parent, std::string name, glm::vec2 position,
                              glm::vec2 size, float spacing);

}  // namespace Quarn::Content
