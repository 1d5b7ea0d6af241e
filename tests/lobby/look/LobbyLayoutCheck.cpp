// Checks of how a lobby screen is laid out.
#include "tests/lobby/look/LobbyLayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"

namespace Quarn::Testing {
namespace {

// Tolerance in the rectangles' own units, shared by the overlap and text checks, so that rounding
// or edges that just touch are not reported.
constexpr float kSlack = 1.0f;

// Climbs from the object to its topmost ancestor, putting each name in front, so the result reads
// from the root down, like "Page/Card/Label".
std::string PathOf(const Engine::SceneObject& object) {
    std::string path = object.Name();
    for (const Engine::SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        path = up->Name() + "/" + path;
    }
    return path;
}

// The climb starts at inner itself, so an object counts as inside itself. UnreachableButtons
// relies on this when the ray hits the button's own object.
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
    // Anchors at 0 and 1 with no size delta give the element exactly its parent's size. A text
    // stretched this way is excluded, since it has content of its own to check.
    return rect.AnchorMin() == glm::vec2(0.0f) && rect.AnchorMax() == glm::vec2(1.0f) &&
           rect.SizeDelta() == glm::vec2(0.0f) && rect.GetComponent<Engine::Text>() == nullptr;
}

// The cover test comes first, so a stretched button is left out even though it is a button. The
// rectangle is dereferenced unchecked: the caller must have made sure the object has one, as
// Collect does just before calling.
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

// Walks the tree parent first. An inactive object ends its whole branch, but a listed control does
// not: a button's label is listed as well as the button, and Overlaps later skips such nested
// pairs.
void Collect(const Engine::SceneObject& object, const std::vector<std::string>& regions,
             std::vector<PlacedControl>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (const auto* rect = object.GetComponent<Engine::RectTransform>();
        rect != nullptr && Shows(object, regions)) {
        // Corners 0 and 2 are diagonal opposites and become the control's min and max, which
        // Overlaps compares axis by axis.
        glm::vec2 corners[4];
        rect->GetRootCorners(corners);
        out.push_back({&object, PathOf(object), corners[0], corners[2]});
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
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes. For C3 A9, the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        // The size check keeps a sequence cut off at the end of the string from being read past
        // its end.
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
    // Index of the first character not yet matched to a glyph. Glyphs and text are walked in step
    // because the layout may leave out characters, such as the space where a line wraps.
    std::size_t at = 0;
    bool spaceSkipped = false;
    for (std::size_t g = 0; g < layout.glyphs.size(); ++g) {
        const Engine::PlacedGlyph& glyph = layout.glyphs[g];
        if (glyph.isSprite) {
            return false;  // inline pictures have no character to match
        }
        spaceSkipped = false;
        while (at < text.size() && text[at] != glyph.codepoint) {
            spaceSkipped = spaceSkipped || IsSpace(text[at]);
            ++at;
        }
        // A larger pen.y than the previous glyph's marks the start of a new line. With "ab cd"
        // wrapped before c, the space is either skipped in the text or is the previous glyph, so
        // nothing is reported; "abcd" wrapped there is. A break after a hyphen or before a wide
        // character is allowed.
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
        // Each text yields at most one line: word breaks are looked for only when the text fits
        // its frame.
        if (layout.width > size.x + kSlack || layout.height > size.y + kSlack) {
            out.push_back(fmt::format("{}: {:.0f}x{:.0f} in a frame of {:.0f}x{:.0f}", where,
                                      layout.width, layout.height, size.x, size.y));
        } else if (BreaksAWord(layout, Decode(text->VisibleText()))) {
            out.push_back(where + ": a word broken across lines");
        }
    }
}

// Buttons under a mask may be scrolled out of view, where a ray at their centre would meet
// something else, so UnreachableButtons passes over them.
bool InClippedList(const Engine::SceneObject& object) {
    for (const Engine::SceneObject* up = &object; up != nullptr; up = up->Parent()) {
        if (up->GetComponent<Engine::RectMask>() != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Casts a ray at each button's centre and expects to hit the button or something inside it, such
// as its label. Only the centre is tried, so a button covered just at its edge passes.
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
            const auto centre = ui.LocalToScreen(*rect, rect->GetRect().center());
            // A centre with no screen position counts as no hit and is reported as covered by
            // "nothing".
            const Engine::SceneObject* hit = centre ? ui.Raycast(*centre) : nullptr;
            if (hit == nullptr || !Inside(*hit, object)) {
                lines.push_back(PathOf(object) + " is covered by " +
                                (hit != nullptr ? PathOf(*hit) : std::string("nothing")));
            }
        }
    }
    return lines;
}

// Controls of all roots go into one list, so Overlaps also compares across them, for instance a
// page against a bar. The entries point at the scene's objects and must not be used after those
// are destroyed.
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
        // Starting after i compares each pair once and never a control with itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const PlacedControl& a = controls[i];
            const PlacedControl& b = controls[j];
            if (Inside(*a.object, *b.object) || Inside(*b.object, *a.object)) {
                continue;
            }
            // Being separate on one axis is enough. If a ends at x = 101 and b begins at 100, 101
            // <= 100 + 1 holds and they are apart; ending at 102, a overlaps b unless another side
            // separates them.
            const bool apart = a.max.x <= b.min.x + kSlack || b.max.x <= a.min.x + kSlack ||
                               a.max.y <= b.min.y + kSlack || b.max.y <= a.min.y + kSlack;
            if (!apart) {
                lines.push_back(a.path + " covers " + b.path);
            }
        }
    }
    return lines;
}

// Besides texts larger than their frames, the lines include those with a word broken across lines.
// An empty result means neither was found.
std::vector<std::string> OverflowingTexts(const std::vector<Engine::SceneObject*>& roots) {
    std::vector<std::string> lines;
    for (Engine::SceneObject* root : roots) {
        CollectTexts(*root, lines);
    }
    return lines;
}

}  // namespace Quarn::Testing
