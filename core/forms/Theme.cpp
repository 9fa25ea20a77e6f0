/*
 * Chooses a control's drawn colours by its kind: buttons copy theme roles directly, while other
 * kinds pass their model colours through the theme's resolver.
 */
#include "core/forms/Theme.h"

#include "core/forms/Controls.h"

namespace mk {

ControlColors controlColors(const Theme& theme, const Control& c, Color formColor) {
    switch (c.kind()) {
        case ControlKind::Button:
            return {.background = theme.buttonFace,
                    .text = theme.buttonText,
                    .disabledText = theme.disabledText};
        case ControlKind::Panel:
        case ControlKind::GroupBox: {
            // A caption in the stored window text follows the look; a colour of its own stays.
            const Color font = c.font().color;
            // Any system colour counts as not its own and takes the caption roles. A plain colour
            // such as lime is used for both states, so disabling does not grey it.
            const bool ownColor = !isSystemColor(font);
            return {
                .background = resolveColor(theme, c.color()),
                .text = ownColor ? resolveColor(theme, font) : theme.groupCaption,
                .disabledText = ownColor ? resolveColor(theme, font) : theme.groupCaptionDisabled};
        }
        default: {
            // Only the direct parent is consulted; a label without one uses the form's colour.
            const Color back = c.parent() != nullptr ? c.parent()->color() : formColor;
            return {.background = resolveColor(theme, back),
                    .text = resolveColor(theme, c.font().color),
                    .disabledText = theme.disabledText};
        }
    }
}

}  // namespace mk
