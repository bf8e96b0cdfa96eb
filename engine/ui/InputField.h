#pragma once
// A text entry: a click focuses it, typed text goes to the focused field (the app feeds it through
// InputField::TypeText, Backspace and Submit, or the keys Backspace and Return), and losing focus or
// submitting ends the edit.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    COMPONENT_TYPE(InputField)
    enum class ContentType {
        Standard = 0,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Password = 7
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    using OnChangeEvent = UiEvent<std::string>;
    using SubmitEvent = UiEvent<std::string>;

    const std::string& text() const { return value; }
    // Cut to characterLimit; calls onValueChanged when the text changes.
    void SetText(const std::string& t) { Set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
    // Characters (code points) at most; 0 for no limit.
    int characterLimit() const { return limit; }
    void SetCharacterLimit(int n);
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    Text* textComponent() const { return textView.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholderView.get(); }
    void SetPlaceholder(Graphic* g);
    OnChangeEvent onValueChanged;
    SubmitEvent onEndEdit;
    SubmitEvent onSubmit;

    bool isFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Appends typed text at the end (characters the content type refuses are dropped).
    void Append(const std::string& typed);
    void DeleteLastCharacter();
    void Submit();

    // Feeds the focused field (the app calls these with the window's text input).
    static void TypeText(const std::string& typed);
    static void Backspace();
    static void SubmitFocused();
    static InputField* Focused();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void Visit(Archive& a) override;
    ~InputField() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string t, bool notify);
    bool Accepts(char32_t c) const;
    void ShowText();
    std::string value;
    int limit = 0;
    bool focused = false;
    Ref<Text> textView;
    Ref<Graphic> placeholderView;
};

} // namespace engine
