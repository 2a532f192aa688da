#pragma once
// Binds a label to a string-table key: the label shows the key's text in the current
// language (with its arguments put in) and reads it again whenever the language
// changes, also when that happened while the label was hidden. A screen that changes
// what a label says sets a new key or new arguments here instead of the label's text.
//
// Adopting it is one line per label:
//     Localize(MakeLabel("Title", parent, "RACE", 40, size), "garage.race");
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace sdk {

class LocalizedText : public engine::Component {
public:
    std::string key;
    std::vector<std::string> args;

    LocalizedText() = default;
    // A copy (a template's clone) subscribes on its own when it is enabled.
    LocalizedText(const LocalizedText& o) : Component(o), key(o.key), args(o.args) {}
    LocalizedText& operator=(const LocalizedText&) = delete;

    // Shows `newKey` with `newArgs` now.
    void Set(std::string newKey, std::vector<std::string> newArgs = {});
    void SetArgs(std::vector<std::string> newArgs);
    // Writes the text into the label (nothing without a label or a key).
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    engine::Subscription token_;
};

} // namespace sdk

// The one-line hooks. Both return what they were given (null stays null); the label
// gets best fit, so a longer translation shrinks instead of being cut.
engine::Text* Localize(engine::Text* label, std::string key, std::vector<std::string> args = {});
// The caption label of a button made by the UI factory (its child "Caption").
engine::Button* Localize(engine::Button* button, std::string key, std::vector<std::string> args = {});
