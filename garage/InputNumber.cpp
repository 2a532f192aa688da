/*
 * Keeps the plate number in upper case while it is typed and, when GetText runs, passes it to the
 * game data and the car on show. Corrections are written back without a change event, so
 * OnValueChange does not trigger itself.
 */
#include "garage/InputNumber.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"
#include "foundation/data/DataManager.h"
#include "garage/GarageControler.h"

#include <string>

using namespace engine;

namespace {
// Replaces the field's text without raising its change event again, caret at the end.
void Rewrite(InputField& field, std::string text) {
    // Leaving matching text alone also leaves the caret where the player put it.
    if (text == field.text()) return;
    field.SetTextWithoutNotify(std::move(text));
    field.SetCaretPosition(static_cast<int>(utf8::Length(field.text())));
}
} // namespace

void InputNumber::Start() {
    if (InputField* field = userInput.get()) {
        field->characterLimit = kMaxCharacters;
        Rewrite(*field, utf8::UpperAscii(field->text()));
    }
}

void InputNumber::OnInputNumber(bool _plateIsOwner) {
    if (_plateIsOwner)
        if (InputField* field = userInput.get()) field->SetTextWithoutNotify("");
    if (GameObject* panel = inputObj.get()) panel->SetActive(_plateIsOwner);
}

void InputNumber::OnValueChange() {
    if (InputField* field = userInput.get()) Rewrite(*field, utf8::UpperAscii(field->text()));
}

void InputNumber::GetText() {
    InputField* field = userInput.get();
    if (!field) return;
    std::string text = utf8::UpperAscii(field->text());
    // An empty field stops here, so the stored plate number survives.
    if (text.empty()) return;
    text = utf8::Prefix(text, kMaxCharacters);
    if (DataManager* dm = DataManager::Instance()) dm->_gameData.plateNumberString = text;
    // The number is already stored by now, so it is kept even when no showroom is loaded.
    if (GarageControler* g = GarageControler::Instance()) g->OnInputNumber(text);
    Rewrite(*field, text);
}
