/*
 * Keeps a text that is edited at its end and mirrors it into a text view and a placeholder.
 * Typing, deleting and changing the limit go through Set, which cuts the text, stores it,
 * refreshes the views and then notifies. One static reference names the focused field: the static
 * feeders pass input to it, while Update polls the keys for a field that has focus. Submitting,
 * deselecting, disabling or focusing another field ends the edit and raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/content/Archive.h"
#include "engine/core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

#include <vector>

namespace engine {

REGISTER_COMPONENT(InputField);

namespace {
Ref<InputField>& FocusedField() {
    static Ref<InputField> field;
    return field;
}
StaticReset resetFocus([] { FocusedField() = nullptr; });

// UTF-8 split into whole characters.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 0xE, so
        // three. A stray continuation byte counts as one character, so the loop still advances.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // substr stops at the end of the string, so a sequence cut short gives a shorter last
        // piece.
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
} // namespace

void InputField::Set(std::string t, bool notify) {
    if (limit > 0) {
        auto chars = Characters(t);
        if (static_cast<int>(chars.size()) > limit) {
            std::string cut;
            for (int i = 0; i < limit; ++i)
                cut += chars[static_cast<std::size_t>(i)];
            t = cut;
        }
    }
    // Setting the same text again ends here, with no refresh and no event.
    if (t == value) return;
    value = std::move(t);
    ShowText();
    // Value and views are already updated, so a listener that reads the field sees the new text.
    if (notify) onValueChanged.Invoke(value);
}

void InputField::SetCharacterLimit(int n) {
    limit = n < 0 ? 0 : n;
    // Passes the current text through Set again, so a tighter limit cuts it at once and notifies.
    Set(value, true);
}

void InputField::SetTextComponent(Text* t) {
    textView = t;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholderView = g;
    ShowText();
}

void InputField::ShowText() {
    if (Text* t = textView.get()) {
        if (contentType == ContentType::Password) {
            // One star per character, not per byte: a two-byte character shows as one star.
            std::string stars(Characters(value).size(), '*');
            t->SetText(stars);
        } else {
            t->SetText(value);
        }
    }
    if (Graphic* p = placeholderView.get()) p->SetEnabled(value.empty());
}

bool InputField::Accepts(char32_t c) const {
    switch (contentType) {
    case ContentType::IntegerNumber:
        return (c >= '0' && c <= '9') || c == '-';
    case ContentType::DecimalNumber:
        return (c >= '0' && c <= '9') || c == '-' || c == '.';
    case ContentType::Alphanumeric:
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    default:
        return lineType != LineType::SingleLine || c != '\n';
    }
}

void InputField::Append(const std::string& typed) {
    if (readOnly) return;
    std::string next = value;
    for (const std::string& ch : Characters(typed)) {
        char32_t first = static_cast<unsigned char>(ch[0]);
        if (ch.size() == 1 && !Accepts(first)) continue;
        if (ch.size() > 1 && contentType != ContentType::Standard && contentType != ContentType::Password)
            continue;
        // Counts the text already there too: with a limit of 5 and "abc" in the field, typing
        // "xyz" adds "xy".
        if (limit > 0 && static_cast<int>(Characters(next).size()) >= limit) break;
        next += ch;
    }
    // One call for the whole batch, so onValueChanged fires at most once per Append.
    Set(next, true);
}

void InputField::DeleteLastCharacter() {
    if (readOnly || value.empty()) return;
    auto chars = Characters(value);
    chars.pop_back();
    std::string next;
    for (auto& c : chars)
        next += c;
    Set(next, true);
}

void InputField::Submit() {
    if (!focused) return;
    onSubmit.Invoke(value);
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    // The previous field ends its edit, and its onEndEdit runs, before this one is recorded as
    // focused.
    if (InputField* other = FocusedField().get(); other && other != this) other->DeactivateInputField();
    focused = true;
    FocusedField() = this;
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event, so a listener that deactivates the field again stops at the check
    // above instead of raising onEndEdit twice.
    focused = false;
    if (FocusedField().get() == this) FocusedField() = nullptr;
    onEndEdit.Invoke(value);
}

void InputField::TypeText(const std::string& typed) {
    if (InputField* f = FocusedField().get()) f->Append(typed);
}
void InputField::Backspace() {
    if (InputField* f = FocusedField().get()) f->DeleteLastCharacter();
}
void InputField::SubmitFocused() {
    if (InputField* f = FocusedField().get()) f->Submit();
}
InputField* InputField::Focused() {
    return FocusedField().get();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused) return;
    if (Input::GetKeyDown(KeyCode::Backspace)) DeleteLastCharacter();
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (lineType == LineType::MultiLineNewline)
            Append("\n");
        else
            Submit();
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

InputField::~InputField() {
    if (FocusedField().get() == this) FocusedField() = nullptr;
}

void InputField::Visit(Archive& a) {
    Selectable::Visit(a);
    a("text", value);
    a("characterLimit", limit);
    a("contentType", contentType);
    a("lineType", lineType);
    a("readOnly", readOnly);
    a("textComponent", textView);
    a("placeholder", placeholderView);
}

} // namespace engine
