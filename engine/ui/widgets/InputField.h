// Engine::InputField: a single-line text entry.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

class Text;

/// A text the player types into. A click focuses it (the UI then sends it typed text,
/// Backspace and Enter); a press elsewhere or Enter ends editing and raises onEndEdit. Typed
/// text is cut at characterLimit code points (0: no limit); control characters and line
/// breaks are dropped. The text component shows the text literally (its rich-text tags are
/// switched off, so what a player types cannot restyle the screen); the placeholder object is
/// shown while the text is empty. A read-only field keeps its text but can still be focused.
class InputField : public Selectable, public PointerClickHandler {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Ref<SceneObject> placeholder;

    const std::string& GetText() const { return text_; }
    /// Sets the text (cut to the limit), raising onValueChanged when it changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return characterLimit_; }
    /// Sets the limit and cuts the current text to it.
    void SetCharacterLimit(int limit);
    bool readOnly = false;
    /// The label that shows the text.
    void SetTextComponent(Text* text);

    bool IsFocused() const { return focused_; }
    /// Typed text arrives here while focused.
    void InsertText(const std::string& typed);
    /// Removes the last character while focused.
    void Backspace();
    /// Called by the UI when focus arrives or leaves.
    void SetFocused(bool focused);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;

private:
    void Set(std::string text, bool notify);
    void Refresh();

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
    Ref<Text> textComponent_;
};

}  // namespace Engine
