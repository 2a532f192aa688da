#pragma once
// A one-line text entry. Clicking it (or ActivateInputField) focuses it; while focused
// it takes typed UTF-8 text (EventSystem::ProcessTextInput, fed by the window's
// SDL_TEXTINPUT events), Backspace, Left and Right; Return ends the edit, Escape ends it
// and restores the text it had when focused, and losing the selection ends it too.
// Every end raises onEndEdit(text); every change raises onValueChanged(text).
//  - characterLimit (0: none) counts code points, so multi-byte letters count once; text
//    set by code is cut to the limit too.
//  - contentType filters what may be typed (and is applied to text set by code).
//  - Password and Pin show one '*' per code point.
// The caret sits between code points and blinks in unscaled time. Main thread only.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class Image;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler, public ISubmitHandler {
public:
    enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    float caretBlinkRate = 0.85f;  // blinks per second
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }  // in code points
    void SetCaretPosition(int pos);

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData&) override;
    void OnTextInput(std::string_view utf8) override;
    void OnSubmit() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Would this code point be accepted at code point index `at` of `text`?
    bool Accepts(const std::u32string& text, size_t at, char32_t cp) const;

private:
    void Set(std::string text, bool notify);
    void Insert(std::u32string_view cps);
    void Backspace();
    void EndEdit(bool restore);
    void RefreshDisplay();
    void PlaceCaret();

    std::string text_;
    std::string original_;  // the text when focus came
    bool focused_ = false;
    int caret_ = 0;
    float blink_ = 0;
    int focusFrame_ = -1;  // keys of the frame that focused it are not edits
    Ref<Image> caretImage_;
};

} // namespace engine
