#pragma once
// A theme tile of the theme choice.
#include "foundation/data/ThemeOption.h"
#include "screens/UIButtonSelect.h"

class ButtonThemeSelect : public UIButtonSelect {
public:
    ThemeOption themeOption = ThemeOption::Day;
};
