// Checks of how a screen is laid out.
#include "tests/support/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/text/RichTextParser.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"

namespace Quarn::Testing {
namespace {

// The checks here walk the scene trees under the given roots, measure the placed rectangles and,
// where a frame is supplied, the drawn pixels, and return one message line per fault. Collect
// gathers controls as PlacedControl boxes, cut to the mask above them, and Overlaps and
// OutOfBounds work on those; the other checks search the roots for their own component type.
// LayoutFaults runs them all and joins their lines. No state is kept between calls, but layout and
// frame must be up to date beforehand, since nothing here triggers a layout or a draw. Geometric
// comparisons forgive kSlack units, so rounding in the layout is not reported.
constexpr float kSlack = 1.0f;

// Builds the name path by putting each ancestor's name in front, so the root comes first, as in
// "Root/Panel/Button". Siblings with the same name give the same path.
std::string PathOf(const Engine::SceneObject& object) {
    std::string path = object.Name();
    for (const Engine::SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        path = up->Name() + "/" + path;
    }
    return path;
}

// Tests ancestry in the tree, not geometry. The walk starts at inner itself, so an object counts
// as inside itself.
bool Inside(const Engine::SceneObject& inner, const Engine::SceneObject& outer) {
    for (const Engine::SceneObject* up = &inner; up != nullptr; up = up->Parent()) {
        if (up == &outer) {
            return true;
        }
    }
    return false;
}

// A clear cover stretched over its parent (a lock's, a name's) stands for the parent.
bool IsCover(const Engine::RectTransform& rect) {
    // Anchors at both corners with no size delta give exactly the parent's size. A text stretched
    // in this way is still no cover, as it has content of its own to check.
    return rect.AnchorMin() == glm::vec2(0.0f) && rect.AnchorMax() == glm::vec2(1.0f) &&
           rect.SizeDelta() == glm::vec2(0.0f) && rect.GetComponent<Engine::Text>() == nullptr;
}

// Needs an object with a RectTransform, which is dereferenced unchecked; Collect tests for it
// first. The cover test comes before the others, so a stretched button is left out, and so is a
// stretched object named in regions.
bool Shows(const Engine::SceneObject& object, const std::vector<std::string>& regions) {
    if (const auto* rect = object.GetComponent<Engine::RectTransform>(); IsCover(*rect)) {
        return false;
    }
    if (object.GetComponent<Engine::Button>() != nullptr || object.Name() == "Padlock") {
        return true;
    }
    if (const auto* text = object.GetComponent<Engine::Text>();
        text != nullptr && text->IsActiveAndEnabled() && !text->VisibleText().empty()) {
        return true;
    }
    return std::find(regions.begin(), regions.end(), object.Name()) != regions.end();
}

struct Box {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Contains(const Box& inner) const {
        // The outer box is widened by kSlack on each side: a box from 0 to 100 still contains one
        // from -0.8 to 100.9, but not one that ends at 101.5.
        return inner.min.x >= min.x - kSlack && inner.min.y >= min.y - kSlack &&
               inner.max.x <= max.x + kSlack && inner.max.y <= max.y + kSlack;
    }
    bool Meets(const Box& other) const {
        // The boxes must share more than kSlack on both axes. Spans 0 to 100 and 99.5 to 150 share
        // only 0.5, so they do not meet (99.5 < 99 fails).
        return min.x < other.max.x - kSlack && other.min.x < max.x - kSlack &&
               min.y < other.max.y - kSlack && other.min.y < max.y - kSlack;
    }
};

Box BoxOf(const Engine::RectTransform& rect) {
    glm::vec2 corners[4];
    rect.GetRootCorners(corners);
    // Takes the lower and higher value per axis, so min stays at or below max even when a flipped
    // rect swaps its corners. Contains and Meets rely on that order.
    return {glm::min(corners[0], corners[2]), glm::max(corners[0], corners[2])};
}

// The nearest mask above an object (a scrolling list's viewport), if any.
const Engine::SceneObject* MaskAbove(const Engine::SceneObject& object) {
    // Starts at the parent, so an object carrying a mask is not clipped by its own. InClippedList
    // differs here, as it starts at the object itself.
    for (const Engine::SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        if (up->GetComponent<Engine::RectMask>() != nullptr) {
            return up;
        }
    }
    return nullptr;
}

// A control that a list's mask hides entirely is not shown.
bool ClippedAway(const Engine::SceneObject& object, const Box& box) {
    const Engine::SceneObject* mask = MaskAbove(object);
    const auto* rect = mask != nullptr ? mask->GetComponent<Engine::RectTransform>() : nullptr;
    // Meets carries the slack, so an entry that shows by one unit or less along an edge counts as
    // hidden. Without a mask nothing is clipped.
    return rect != nullptr && !BoxOf(*rect).Meets(box);
}

// Only what an overlay canvas draws lies on the screen's plane.
bool OnOverlay(const Engine::RectTransform& rect) {
    const Engine::Canvas* canvas = rect.GetRootCanvas();
    return canvas != nullptr && canvas->renderMode == Engine::CanvasRenderMode::ScreenSpaceOverlay;
}

void Collect(const Engine::SceneObject& object, const std::vector<std::string>& regions,
             std::vector<PlacedControl>& out) {
    // An inactive object ends the walk for its whole subtree. One that is merely not shown, or is
    // clipped away, still has its children visited below, since they may be controls with
    // rectangles of their own.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (const auto* rect = object.GetComponent<Engine::RectTransform>();
        rect != nullptr && Shows(object, regions)) {
        Box box = BoxOf(*rect);
        if (!ClippedAway(object, box)) {
            // A list's mask shows only the part of an entry inside it.
            if (const Engine::SceneObject* mask = MaskAbove(object)) {
                const Box view = BoxOf(*mask->GetComponent<Engine::RectTransform>());
                // Entry and view are known to share more than kSlack on both axes, because
                // ClippedAway has just said no, so this intersection cannot turn inside out.
                // Without the cut, an entry scrolled half out of view would seem to overlap
                // controls beside the list.
                box = {glm::max(box.min, view.min), glm::min(box.max, view.max)};
            }
            out.push_back({&object, PathOf(object), box.min, box.max});
        }
    }
    for (const Engine::SceneObject* child : object.Children()) {
        Collect(*child, regions, out);
    }
}

// Decodes UTF-8 into code points (a broken sequence reads as one replacement each byte).
std::u32string Decode(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes, and the mask below keeps its
        // payload bits. For 0xC3 0xA9, extra is 1, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives
        // 0xE9.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\n' || c == U'\t';
}

bool IsWide(char32_t c) {
    return c >= 0x2E80;  // CJK and later: lines may break between any two
}

// Whether a line of the layout begins inside a word of the text.
bool BreaksAWord(const Engine::TextLayoutResult& layout, const std::u32string& text) {
    // Index into the text, moved forward in step with the glyphs. It lets whitespace that the
    // layout gave no glyph be noticed between two glyphs.
    std::size_t at = 0;
    bool spaceSkipped = false;
    for (std::size_t g = 0; g < layout.glyphs.size(); ++g) {
        const Engine::PlacedGlyph& glyph = layout.glyphs[g];
        if (glyph.isSprite) {
            return false;  // inline pictures have no character to match
        }
        // Reset for each glyph, because only whitespace between the previous glyph and this one
        // excuses a line break here. A space earlier in the line must not count.
        spaceSkipped = false;
        while (at < text.size() && text[at] != glyph.codepoint) {
            spaceSkipped = spaceSkipped || IsSpace(text[at]);
            ++at;
        }
        // A larger pen.y than the previous glyph's marks a new line. If "unload" is split as "un"
        // and "load", the l follows n with no whitespace between them, so the word is broken;
        // "well-known" split after its hyphen passes, and so does a line that starts with a wide
        // character.
        if (g > 0 && glyph.pen.y > layout.glyphs[g - 1].pen.y && !spaceSkipped &&
            !IsSpace(layout.glyphs[g - 1].codepoint) && !IsSpace(glyph.codepoint) &&
            !IsWide(glyph.codepoint) && layout.glyphs[g - 1].codepoint != U'-') {
            return true;
        }
        ++at;
    }
    return false;
}

void CollectTexts(Engine::SceneObject& object, std::vector<std::string>& out) {
    for (Engine::Text* text : object.GetComponentsInChildren<Engine::Text>(false)) {
        if (!text->IsActiveAndEnabled() || text->VisibleText().empty()) {
            continue;
        }
        const auto* rect = text->GetSceneObject().GetComponent<Engine::RectTransform>();
        const glm::vec2 size = rect->Size();
        const Engine::TextLayoutResult& layout = text->CurrentLayout();
        const std::string where = PathOf(text->GetSceneObject()) + " \"" + text->GetText() + "\"";
        // Size is tested first and the word break only when the text fits, so a text gives one
        // line at most. A narrow frame often causes both, and the size is the more telling
        // message.
        if (layout.width > size.x + kSlack || layout.height > size.y + kSlack) {
            out.push_back(fmt::format("{}: {:.0f}x{:.0f} in a frame of {:.0f}x{:.0f}", where,
                                      layout.width, layout.height, size.x, size.y));
        } else if (BreaksAWord(layout, Decode(text->VisibleText()))) {
            out.push_back(where + ": a word broken across lines");
        }
    }
}

// Counts a mask on the object itself as well as on its ancestors, and does not ask whether the
// object is in view at the moment.
bool InClippedList(const Engine::SceneObject& object) {
    for (const Engine::SceneObject* up = &object; up != nullptr; up = up->Parent()) {
        if (up->GetComponent<Engine::RectMask>() != nullptr) {
            return true;
        }
    }
    return false;
}

// The nearest drawn image above an object: the plate it is shown on.
const Engine::SceneObject* PlateAbove(const Engine::SceneObject& object) {
    for (const Engine::SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        const auto* image = up->GetComponent<Engine::Image>();
        // Images that are switched off or almost clear are passed over, so an invisible grouping
        // or hit area is not taken for the plate.
        if (image != nullptr && image->IsActiveAndEnabled() && image->GetColor().a > 0.05f) {
            return up;
        }
    }
    return nullptr;
}

std::optional<Box> ScreenBox(const Engine::RectTransform& rect) {
    const Engine::Canvas* canvas = rect.GetRootCanvas();
    const auto* screen = canvas != nullptr
                             ? canvas->GetSceneObject().GetComponent<Engine::RectTransform>()
                             : nullptr;
    // A rect with no root canvas, or a canvas without a RectTransform, has no screen to be
    // measured against; OutOfBounds then skips only its screen test.
    if (screen == nullptr) {
        return std::nullopt;
    }
    return BoxOf(*screen);
}

bool Scrolls(const Engine::SceneObject& list) {
    for (const Engine::SceneObject* up = &list; up != nullptr; up = up->Parent()) {
        const auto* scroll = up->GetComponent<Engine::ScrollRect>();
        if (scroll == nullptr || !scroll->IsActiveAndEnabled() || !scroll->content) {
            continue;
        }
        // Being below a ScrollRect is not enough: only what lies inside its content moves. A fixed
        // row of tabs beside the content is thus still treated as unable to scroll, and the walk
        // goes on to outer ScrollRects.
        if (Inside(list, scroll->content->GetSceneObject())) {
            return true;
        }
    }
    return false;
}

// Turns one sRGB channel into linear light; ContrastRatio does the weighting of the three. A
// channel of 0.5 gives about 0.214, and values outside 0 to 1 are clamped first.
float Luminance(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::string Hex(const Engine::Color& c) {
    const auto byte = [](float v) {
        // Rounds to the nearest byte, so 0.5 becomes 127.5, then 128, and prints as 80. Alpha is
        // not printed.
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

// The colour most of a screen box shows in the frame (by 5-bit bins, the bin's mean).
std::optional<Engine::Color> ColourBehind(const Engine::PixelImage& shot, glm::vec2 min,
                                          glm::vec2 max) {
    // Floor and ceil take in pixels the box covers only partly, while the clamps keep the loops
    // within the image. The upper bounds are exclusive.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
    const int x1 = std::min(shot.width, static_cast<int>(std::ceil(max.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
    const int y1 = std::min(shot.height, static_cast<int>(std::ceil(max.y)));
    // Gives nothing for a box wholly off the frame. Past this point at least one pixel is read, so
    // bins cannot be empty when the largest is dereferenced.
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    struct Bin {
        int count = 0;
        std::array<double, 3> sum{0.0, 0.0, 0.0};
    };
    std::map<int, Bin> bins;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * shot.width + x) * 4;
            const int r = shot.rgba[at], g = shot.rgba[at + 1], b = shot.rgba[at + 2];
            // Near shades share a bin, so a slight gradient or noise does not split the count. For
            // 200, 100, 50 the parts are 25, 12 and 6, giving key 25990; reds from 200 to 207 fall
            // in the same fifth of the key.
            Bin& bin = bins[((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)];
            ++bin.count;
            bin.sum[0] += r;
            bin.sum[1] += g;
            bin.sum[2] += b;
        }
    }
    // The most frequent bin is used rather than the mean of the whole box, which would mix the
    // letters' own colour into the background. On a tie the lowest key wins, as the map is ordered
    // and max_element keeps the first.
    const auto most = std::max_element(bins.begin(), bins.end(), [](const auto& a, const auto& b) {
        return a.second.count < b.second.count;
    });
    // Dividing by the count and by 255 at once turns the byte sums into a mean between 0 and 1.
    const double n = most->second.count * 255.0;
    return Engine::Color{static_cast<float>(most->second.sum[0] / n),
                         static_cast<float>(most->second.sum[1] / n),
                         static_cast<float>(most->second.sum[2] / n), 1.0f};
}

// Calls visit only for texts whose rect exists and whose root canvas is an overlay, so a visitor
// may dereference GetRootCanvas without a test, as FaintTexts does.
template <class Visit>
void ForShownTexts(const std::vector<Engine::SceneObject*>& roots, Visit visit) {
    for (Engine::SceneObject* root : roots) {
        for (Engine::Text* text : root->GetComponentsInChildren<Engine::Text>(false)) {
            const auto* rect = text->GetSceneObject().GetComponent<Engine::RectTransform>();
            if (!text->IsActiveAndEnabled() || text->VisibleText().empty() || rect == nullptr ||
                !OnOverlay(*rect) || ClippedAway(text->GetSceneObject(), BoxOf(*rect))) {
                continue;
            }
            visit(*text, *rect);
        }
    }
}

}  // namespace

std::vector<std::string> UnreachableButtons(Engine::UiSystem& ui,
                                            const std::vector<Engine::SceneObject*>& roots) {
    std::vector<std::string> lines;
    for (Engine::SceneObject* root : roots) {
        for (Engine::Button* button : root->GetComponentsInChildren<Engine::Button>(false)) {
            Engine::SceneObject& object = button->GetSceneObject();
            const auto* rect = object.GetComponent<Engine::RectTransform>();
            // A cover (a backdrop behind a panel's frame, a lock's) stands for what it covers.
            if (!button->IsActiveAndEnabled() || rect == nullptr || IsCover(*rect) ||
                InClippedList(object)) {
                continue;
            }
            // A centre that cannot be mapped to the screen yields no hit and is reported as
            // covered by "nothing", the same as a ray that meets no object.
            const auto centre = ui.LocalToScreen(*rect, rect->GetRect().center());
            const Engine::SceneObject* hit = centre ? ui.Raycast(*centre) : nullptr;
            // A hit on something below the button, such as its label, counts as reaching it.
            if (hit == nullptr || !Inside(*hit, object)) {
                lines.push_back(PathOf(object) + " is covered by " +
                                (hit != nullptr ? PathOf(*hit) : std::string("nothing")));
            }
        }
    }
    return lines;
}

std::vector<PlacedControl> ShownControls(const std::vector<Engine::SceneObject*>& roots,
                                         const std::vector<std::string>& regions) {
    std::vector<PlacedControl> controls;
    for (const Engine::SceneObject* root : roots) {
        Collect(*root, regions, controls);
    }
    return controls;
}

std::vector<std::string> Overlaps(const std::vector<PlacedControl>& controls) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Starting after i compares each pair once. The message names first the control that came
        // earlier in the list, which follows the tree walk and does not tell which is drawn on
        // top.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const PlacedControl& a = controls[i];
            const PlacedControl& b = controls[j];
            if (Inside(*a.object, *b.object) || Inside(*b.object, *a.object)) {
                continue;
            }
            // Sharing up to kSlack on either axis still counts as apart. With a ending at 100, a b
            // starting at 99 is apart, while one starting at 98.5 overlaps if the y spans do too.
            const bool apart = a.max.x <= b.min.x + kSlack || b.max.x <= a.min.x + kSlack ||
                               a.max.y <= b.min.y + kSlack || b.max.y <= a.min.y + kSlack;
            if (!apart) {
                lines.push_back(a.path + " covers " + b.path);
            }
        }
    }
    return lines;
}

std::vector<std::string> OverflowingTexts(const std::vector<Engine::SceneObject*>& roots) {
    std::vector<std::string> lines;
    for (Engine::SceneObject* root : roots) {
        CollectTexts(*root, lines);
    }
    return lines;
}

std::vector<std::string> OutOfBounds(const std::vector<Engine::SceneObject*>& roots) {
    std::vector<std::string> lines;
    // No regions are passed, so areas named by the caller are not tested for bounds. Every control
    // returned has a RectTransform, as Collect requires one, hence the unchecked use below.
    for (const PlacedControl& control : ShownControls(roots, {})) {
        const auto* rect = control.object->GetComponent<Engine::RectTransform>();
        if (!OnOverlay(*rect) || MaskAbove(*control.object) != nullptr) {
            continue;
        }
        const Box box{control.min, control.max};
        if (const auto screen = ScreenBox(*rect); screen && !screen->Contains(box)) {
            lines.push_back(control.path + " lies outside the screen");
            // A control off the screen is reported once; its plate is not tested as well.
            continue;
        }
        const Engine::SceneObject* plate = PlateAbove(*control.object);
        if (plate != nullptr &&
            !BoxOf(*plate->GetComponent<Engine::RectTransform>()).Contains(box)) {
            lines.push_back(control.path + " reaches outside " + PathOf(*plate));
        }
    }
    return lines;
}

float ContrastRatio(float r1, float g1, float b1, float r2, float g2, float b2) {
    const float l1 = 0.2126f * Luminance(r1) + 0.7152f * Luminance(g1) + 0.0722f * Luminance(b1);
    const float l2 = 0.2126f * Luminance(r2) + 0.7152f * Luminance(g2) + 0.0722f * Luminance(b2);
    // The lighter colour goes on top, so the order of the two does not matter. White on black
    // gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f);
}

std::vector<std::string> FaintTexts(Engine::UiSystem& ui,
                                    const std::vector<Engine::SceneObject*>& roots,
                                    const Engine::PixelImage& shot, float minRatio) {
    std::vector<std::string> lines;
    const glm::ivec2 screen = ui.ScreenSize();
    // Guards the division below: with no screen width or an empty frame there is nothing to
    // compare.
    if (screen.x <= 0 || shot.width <= 0) {
        return lines;
    }
    // One factor serves both axes, so the shot must keep the screen's proportions. A screen 1280
    // wide with a shot 2560 wide gives 2.
    const float scale = static_cast<float>(shot.width) / static_cast<float>(screen.x);
    ForShownTexts(roots, [&](Engine::Text& text, const Engine::RectTransform& rect) {
        const Engine::Canvas& canvas = *rect.GetRootCanvas();
        const Box box = BoxOf(rect);
        // Goes from canvas units to screen units and then to shot pixels. In a shot 720 high, y
        // from 100 to 140 becomes rows 580 to 620 after the flip below.
        const glm::vec2 a = canvas.CanvasToScreen(box.min) * scale;
        const glm::vec2 b = canvas.CanvasToScreen(box.max) * scale;
        // The frame's rows run from the top; the screen's y runs up.
        const auto behind =
            ColourBehind(shot, {std::min(a.x, b.x), shot.height - std::max(a.y, b.y)},
                         {std::max(a.x, b.x), shot.height - std::min(a.y, b.y)});
        if (!behind) {
            return;
        }
        // The runs are rebuilt from the raw text because glyphs carry only a run index, and a
        // colour tag can give each run its own colour. The index is checked against the size
        // before use.
        const auto runs =
            text.RichText()
                ? Engine::RichTextParser::Parse(text.GetText(), text.FontSize(), text.GetColor())
                : Engine::RichTextParser::Plain(text.GetText(), text.FontSize(), text.GetColor());
        // Starts at the highest possible ratio, so a text with only sprites or spaces is not
        // reported for any minRatio up to 21. The faintest glyph decides: one pale tagged word is
        // enough to report the text.
        float worst = 21.0f;
        Engine::Color worstColour;
        for (const Engine::PlacedGlyph& glyph : text.CurrentLayout().glyphs) {
            if (glyph.isSprite || glyph.run < 0 ||
                static_cast<std::size_t>(glyph.run) >= runs.size() || IsSpace(glyph.codepoint)) {
                continue;
            }
            Engine::Color c = runs[static_cast<std::size_t>(glyph.run)].color;
            // A see-through text shows partly what lies behind it.
            const float alpha = std::clamp(c.a * text.GetColor().a, 0.0f, 1.0f);
            c = Engine::Color{c.r * alpha + behind->r * (1 - alpha),
                              c.g * alpha + behind->g * (1 - alpha),
                              c.b * alpha + behind->b * (1 - alpha), 1.0f};
            const float ratio = ContrastRatio(c.r, c.g, c.b, behind->r, behind->g, behind->b);
            if (ratio < worst) {
                worst = ratio;
                worstColour = c;
            }
        }
        if (worst < minRatio) {
            lines.push_back(fmt::format("{} \"{}\": {} on {} (contrast {:.1f}:1)",
                                        PathOf(text.GetSceneObject()), text.VisibleText(),
                                        Hex(worstColour), Hex(*behind), worst));
        }
    });
    return lines;
}

std::vector<std::string> StuckLists(const std::vector<Engine::SceneObject*>& roots) {
    std::vector<std::string> lines;
    for (Engine::SceneObject* root : roots) {
        for (Engine::LayoutGroup* group :
             root->GetComponentsInChildren<Engine::LayoutGroup>(false)) {
            const Engine::SceneObject& list = group->GetSceneObject();
            const auto* rect = list.GetComponent<Engine::RectTransform>();
            if (!group->IsActiveAndEnabled() || rect == nullptr || !OnOverlay(*rect) ||
                Scrolls(list)) {
                continue;
            }
            // Grows into the box around all laid-out children, and stays empty when there are
            // none, which skips the list below.
            std::optional<Box> entries;
            int count = 0;
            for (const Engine::SceneObject* child : list.Children()) {
                const auto* childRect = child->GetComponent<Engine::RectTransform>();
                const auto* element = child->GetComponent<Engine::LayoutElement>();
                // What the list does not lay out (a tooltip's arrow) is no entry of it.
                if (!child->ActiveSelf() || childRect == nullptr ||
                    (element != nullptr && element->ignoreLayout)) {
                    continue;
                }
                const Box box = BoxOf(*childRect);
                entries =
                    entries ? Box{glm::min(entries->min, box.min), glm::max(entries->max, box.max)}
                            : box;
                ++count;
            }
            if (!entries) {
                continue;
            }
            // The list's frame is its own rect, and the plate it lies on when it has none.
            const Box own = BoxOf(*rect);
            const auto* image = list.GetComponent<Engine::Image>();
            const Engine::SceneObject* plate =
                image != nullptr && image->IsActiveAndEnabled() ? nullptr : PlateAbove(list);
            const Box frame =
                plate != nullptr ? BoxOf(*plate->GetComponent<Engine::RectTransform>()) : own;
            // The list's own rect is tested first, then the plate. When the list draws its own
            // image or has no plate, frame equals own and the second test cannot fail after the
            // first has passed; so past points at frame only when plate is set, which keeps
            // PathOf(*plate) in the message valid.
            const Box* past = !own.Contains(*entries)     ? &own
                              : !frame.Contains(*entries) ? &frame
                                                          : nullptr;
            if (past != nullptr) {
                lines.push_back(fmt::format(
                    "{}: {} entries over {:.0f}x{:.0f} in a frame of {:.0f}x{:.0f}{}, and it "
                    "cannot scroll",
                    PathOf(list), count, entries->max.x - entries->min.x,
                    entries->max.y - entries->min.y, past->max.x - past->min.x,
                    past->max.y - past->min.y, past == &frame ? " (" + PathOf(*plate) + ")" : ""));
            }
        }
    }
    return lines;
}

std::vector<std::string> MissingSprites(Engine::UiSystem& ui,
                                        const std::vector<Engine::SceneObject*>& roots) {
    std::vector<std::string> lines;
    for (Engine::SceneObject* root : roots) {
        for (Engine::Image* image : root->GetComponentsInChildren<Engine::Image>(false)) {
            const std::string& key = image->SpriteKey();
            // An image without a key names no file and is passed over.
            if (image->IsActiveAndEnabled() && !key.empty() && !ui.Sprites().HasFile(key)) {
                lines.push_back(PathOf(image->GetSceneObject()) + " draws \"" + key +
                                "\", which has no sprite file");
            }
        }
    }
    return lines;
}

std::vector<std::string> LayoutFaults(Engine::UiSystem& ui,
                                      const std::vector<Engine::SceneObject*>& roots,
                                      const Engine::PixelImage* shot,
                                      const std::vector<std::string>& regions) {
    // Regions matter only to this overlap check. A control with several faults appears once for
    // each check that finds it, and the lines keep the order of the calls.
    std::vector<std::string> lines = Overlaps(ShownControls(roots, regions));
    const auto add = [&lines](std::vector<std::string> more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    add(OverflowingTexts(roots));
    add(UnreachableButtons(ui, roots));
    add(OutOfBounds(roots));
    // Without a frame the contrast check is left out, while the others need only the placed layout
    // and the sprite library. With one, it uses the default minRatio from the header.
    if (shot != nullptr) {
        add(FaintTexts(ui, roots, *shot));
    }
    add(StuckLists(roots));
    add(MissingSprites(ui, roots));
    return lines;
}

}  // namespace Quarn::Testing
