/*
 * Reports clicks on the tile's button with the tile itself as the argument, and switches the
 * highlight when told to.
 */
#include "screens/UIButtonSelect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

using namespace engine;

void UIButtonSelect::Start() {
    if (!button) button = GetComponent<Button>();
    Button* b = button.get();
    if (!b) return;
    // Listeners added to this button before Start are dropped too.
    b->onClick.RemoveAllListeners();
    Ref<UIButtonSelect> self(this);
    b->onClick.AddListener([self] {
        if (UIButtonSelect* s = self.get()) s->OnSelected.Invoke(s);
    });
}

void UIButtonSelect::OnActive() {
    if (GameObject* g = activeImg.get()) g->SetActive(true);
}

void UIButtonSelect::OnDeActive() {
    if (GameObject* g = activeImg.get()) g->SetActive(false);
}
