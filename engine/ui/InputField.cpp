/*
 * Edits one line of text from typed characters and keys and shows it through a Text, a placeholder
 * and a caret image. text_ is UTF-8 while caret_ counts code points, so edits decode, change and
 * encode again. Changes pass through Accepts, then RefreshDisplay, and only then reach the
 * listeners, who therefore see a field already up to date. Focus runs from ActivateInputField to
 * EndEdit, and Update handles keys only in between.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Letters beyond ASCII count as letters for names (accents, other scripts).
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }
} // namespace

// Judges one character against the text so far and the index it would go to, not the finished
// value, so a lone '-' or '.' passes. With "12" as an integer, '-' is taken at index 0 and refused
// at index 2.
bool InputField::Accepts(const std::u32string& t, size_t at, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;  // control characters, newlines included
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password: return true;
    case ContentType::Pin: return IsDigit(c);
    case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && at == 0 && t.find('-') == std::u32string::npos);
    case ContentType::DecimalNumber:
        if (IsDigit(c)) return true;
        if (c == '-') return at == 0 && t.find('-') == std::u32string::npos;
        return c == '.' && t.find('.') == std::u32string::npos;
    case ContentType::Alphanumeric: return IsAsciiLetter(c) || IsDigit(c);
    case ContentType::Name: return IsLetter(c) || c == ' ' || c == '\'' || c == '-';
    case ContentType::EmailAddress:
        return IsAsciiLetter(c) || IsDigit(c) || std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
    }
    return true;
}

void InputField::SetText(std::string t) { Set(std::move(t), true); }
void InputField::SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }

// Filters against the growing result, so the one-sign and one-point rules hold: "1-2" set on an
// integer field becomes "12".
void InputField::Set(std::string t, bool notify) {
    // Code may set anything; keep only what could have been typed, within the limit.
    std::u32string in = utf8::Decode(t), out;
    for (char32_t c : in) {
        if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
        if (Accepts(out, out.size(), c)) out.push_back(c);
    }
    std::string clean = utf8::Encode(out);
    caret_ = std::clamp(caret_, 0, static_cast<int>(out.size()));
    // Unchanged text still redraws, for example after a change of contentType, but does not
    // notify.
    if (clean == text_) {
        RefreshDisplay();
        return;
    }
    text_ = std::move(clean);
    RefreshDisplay();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int pos) {
    // Clamped in code points; the byte length would allow positions past the end for accented
    // text.
    caret_ = std::clamp(pos, 0, static_cast<int>(utf8::Length(text_)));
    blink_ = 0;
    PlaceCaret();
}

// Refused characters are skipped and the rest goes on: "a1b" in a Pin field inserts "1". Listeners
// hear once per call, not once per character, and not at all if nothing got in.
void InputField::Insert(std::u32string_view cps) {
    std::u32string cur = utf8::Decode(text_);
    bool changed = false;
    for (char32_t c : cps) {
        if (characterLimit > 0 && static_cast<int>(cur.size()) >= characterLimit) break;
        size_t at = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(cur.size())));
        if (!Accepts(cur, at, c)) continue;
        cur.insert(cur.begin() + static_cast<long>(at), c);
        caret_ = static_cast<int>(at) + 1;
        changed = true;
    }
    if (!changed) return;
    text_ = utf8::Encode(cur);
    // Restarting the blink shows the caret at once while typing.
    blink_ = 0;
    RefreshDisplay();
    onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
    std::u32string cur = utf8::Decode(text_);
    if (caret_ <= 0 || cur.empty()) return;
    int at = std::min(caret_, static_cast<int>(cur.size()));
    // Removes the one code point before the caret, so a letter built from a base and a combining
    // accent takes two presses.
    cur.erase(cur.begin() + (at - 1));
    caret_ = at - 1;
    text_ = utf8::Encode(cur);
    blink_ = 0;
    RefreshDisplay();
    onValueChanged.Invoke(text_);
}

void InputField::OnTextInput(std::string_view utf8Text) {
    if (!focused_ || !IsInteractable()) return;
    Insert(utf8::Decode(utf8Text));
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable() || focused_) return;
    // Set before the selection changes, so a callback that comes back here stops at the focused_
    // check.
    focused_ = true;
    // Remembered so Update ignores keys for the rest of this frame; otherwise the Return that
    // focused the field would also end the edit.
    focusFrame_ = Time::frameCount();
    // Kept for Escape, which puts this text back.
    original_ = text_;
    caret_ = static_cast<int>(utf8::Length(text_));
    blink_ = 0;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
    RefreshDisplay();
}

void InputField::DeactivateInputField() { EndEdit(false); }

void InputField::EndEdit(bool restore) {
    if (!focused_) return;
    // Cleared before any listener runs, so a nested call, say from a listener that deselects the
    // field, returns early and onEndEdit fires once per edit.
    focused_ = false;
    // Escape after typing "abcd" over "abc" sends onValueChanged and then onEndEdit, both with
    // "abc".
    if (restore && text_ != original_) {
        text_ = original_;
        onValueChanged.Invoke(text_);
    }
    RefreshDisplay();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSubmit() {
    // Return on a focused field ends the edit (Update does that); on an unfocused one it focuses.
    if (!focused_) ActivateInputField();
}

void InputField::OnSelect() { Selectable::OnSelect(); }

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    EndEdit(false);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    if (textComponent) textComponent->supportRichText = false;  // typed '<' is a letter
    RefreshDisplay();
}

void InputField::OnDisable() {
    // Ends the edit first, so a field disabled while focused keeps its text and still reports it.
    EndEdit(false);
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // Losing interactability in mid-edit ends the edit and keeps what was typed.
    if (!IsInteractable()) {
        EndEdit(false);
        return;
    }
    blink_ += Time::unscaledDeltaTime();
    if (focusFrame_ == Time::frameCount()) {
        PlaceCaret();
        return;
    }
    // Checked before Return, so if both go down in one frame the text is restored.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        EndEdit(false);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::LeftArrow)) SetCaretPosition(caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(caret_ + 1);
    PlaceCaret();
}

void InputField::RefreshDisplay() {
    if (Text* t = textComponent.get()) {
        bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
        // One star per code point, not per byte, so caret_ still matches what is shown.
        t->SetText(masked ? std::string(utf8::Length(text_), '*') : text_);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Text* t = textComponent.get();
    if (!t) return;
    // Made only once focused; a field that is never edited has no caret object.
    if (!caretImage_ && focused_) {
        // The caret is a thin image beside the text, made when first needed.
        GameObject* go = GameObject::CreateWith<RectTransform>("Caret", t->transform());
        caretImage_ = go->AddComponent<Image>();
        caretImage_->raycastTarget = false;
    }
    Image* img = caretImage_.get();
    if (!img) return;
    // The caret shows during the first half of each blink cycle: at rate 2 and 0.3 seconds the
    // fraction is 0.6, so it is hidden. A rate of 0 or less keeps it lit.
    bool on = focused_ && (caretBlinkRate <= 0 || std::fmod(blink_ * caretBlinkRate, 1.0f) < 0.5f);
    img->color = caretColor;
    img->SetEnabled(on);
    if (!on) return;
    const auto& letters = t->Letters();
    RectTransform* tr = t->rectTransform();
    Rect r = tr ? tr->rect() : Rect{};
    float h = static_cast<float>(t->fontSize) * 1.2f;
    float x = r.x, y = r.y + r.height * 0.5f;
    if (!letters.empty()) {
        size_t i = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(letters.size())));
        const Text::Letter& ref = letters[std::min(i, letters.size() - 1)];
        // The caret stands at the start of the letter it precedes; past the end it uses the last
        // letter's far side. For "abc" and caret 3 that is letter 2's x plus its advance.
        x = i < letters.size() ? ref.x : ref.x + ref.advance;
        y = ref.baseline + ref.size * 0.35f;
    } else if (t->alignment == TextAnchor::UpperCenter || t->alignment == TextAnchor::MiddleCenter ||
               t->alignment == TextAnchor::LowerCenter) {
        // Empty text has no letters to measure, so centred alignments start in the middle and the
        // others at the left edge.
        x = r.x + r.width * 0.5f;
    }
    RectTransform* cr = img->rectTransform();
    cr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    cr->SetSizeDelta({2.0f, h});
    // Anchors at the text's centre: offsets are from there.
    cr->SetAnchoredPosition({x - (r.x + r.width * 0.5f) + 1.0f, y - (r.y + r.height * 0.5f)});
}

} // namespace engine
