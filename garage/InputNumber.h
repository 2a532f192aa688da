#pragma once
// The plate-number input of the plate shop: up to 6 characters, kept in upper case,
// written onto the showroom car's plate and into the game record when the edit ends (it
// reaches the save file with the next save). Letters are upper-cased in ASCII and the
// text is cut by code points, so no character is ever split. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class InputField;
} // namespace engine

class InputNumber : public engine::Component {
public:
    static constexpr int kMaxCharacters = 6;

    engine::Ref<engine::InputField> userInput;
    engine::Ref<engine::GameObject> inputObj;  // the field, shown only for an owned plate

    void Start() override;
    // Shows the field exactly for an owned plate, emptied.
    void OnInputNumber(bool _plateIsOwner);
    // Bound to the field's change: the text in upper case.
    void OnValueChange();
    // Bound to the end of the edit: an empty text changes nothing.
    void GetText();
};
