#include "core/forms/Theme.h"

#include "core/forms/Controls.h"

namespace mk {

ControlColors controlColors(const Theme& theme, const Control& c, Color formColor) {
    const Color text = resolveColor(theme, c.font().color);
    switch (c.kind()) {
        case ControlKind::Button:
            return {.background = theme.buttonFace,
                    .text = theme.buttonText,
                    .disabledText = theme.disabledText};
        case ControlKind::Panel:
        case ControlKind::GroupBox:
            return {
                .background = resolveColor(theme, c.color()), .text = text, .disabledText = text};
        default: {
            const Color back = c.parent() != nullptr ? c.parent()->color() : formColor;
            return {.background = resolveColor(theme, back),
                    .text = text,
                    .disabledText = theme.disabledText};
        }
    }
}

}  // namespace mk
