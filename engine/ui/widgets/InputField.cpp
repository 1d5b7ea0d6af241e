/*
 * Each text change, from code or from typing, passes through Set, which cleans, cuts, stores and
 * shows the text before it raises onValueChanged, so a handler already reads the new value. Typing
 * and Backspace work at the end of the text.
 */
#include "engine/ui/widgets/InputField.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/SdlInputSource.h"
#include "engine/ui/text/RichTextParser.h"

namespace Engine {

namespace {

// Drops the C0 controls, DEL and the C1 controls, so tabs and line breaks go too.
std::u32string Clean(std::u32string text) {
    std::erase_if(text,
                  [](char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); });
    return text;
}

}  // namespace

void InputField::Set(std::string text, bool notify) {
    std::u32string chars = Clean(RichTextParser::DecodeUtf8(text));
    // Cleaning comes first, so dropped characters do not use up the limit. The count is in code
    // points, not bytes.
    if (characterLimit_ > 0 && chars.size() > static_cast<size_t>(characterLimit_)) {
        chars.resize(static_cast<size_t>(characterLimit_));
    }
    std::string cleaned = RichTextParser::EncodeUtf8(chars);
    // Text typed at the limit is cut back to the same string, so it ends here without an event.
    if (cleaned == text_) {
        Refresh();
        return;
    }
    text_ = std::move(cleaned);
    Refresh();
    if (notify) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Set(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    if (text != nullptr) {
        text->SetRichText(false);
    }
    Refresh();
}

void InputField::InsertText(const std::string& typed) {
    if (!focused_ || readOnly || !IsInteractable()) {
        return;
    }
    Set(text_ + typed, true);
}

void InputField::Backspace() {
    if (!focused_ || readOnly || !IsInteractable() || text_.empty()) {
        return;
    }
    // Decoding first removes a whole code point, however many bytes it takes in text_.
    std::u32string chars = RichTextParser::DecodeUtf8(text_);
    chars.pop_back();
    Set(RichTextParser::EncodeUtf8(chars), true);
}

void InputField::SetFocused(bool focused) {
    // A repeated call does nothing, so onEndEdit is raised once per loss of focus.
    if (focused == focused_) {
        return;
    }
    focused_ = focused;
    SdlInputSource::SetTextInput(focused);
    if (!focused) {
        onEndEdit.Invoke(text_);
    }
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (IsInteractable() && data.system != nullptr) {
        data.system->Focus(this);
    }
}

void InputField::OnEnable() {
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) {
        t->SetText(text_);
    }
    if (SceneObject* p = placeholder.Get()) {
        p->SetActive(text_.empty());
    }
}

}  // namespace Engine
