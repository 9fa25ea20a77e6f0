#pragma once
// Colours as the form layer stores them: 0x00BBGGRR (red in the lowest byte); a value with 0xFF
// in the top byte names a system colour by index. A look may leave a colour to the desktop's own
// scheme: such a resolved colour has 0xFE in the top byte and the system colour's index below.

#include <cstdint>

namespace mk {

using Color = std::uint32_t;

namespace colors {
inline constexpr Color Black = 0x000000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Red = 0x0000FF;
inline constexpr Color Green = 0x008000;
inline constexpr Color Lime = 0x00FF00;
inline constexpr Color Yellow = 0x00FFFF;
inline constexpr Color Fuchsia = 0xFF00FF;
inline constexpr Color Teal = 0x808000;
inline constexpr Color WindowText = 0xFF000008;    // system colour 8
inline constexpr Color BtnFace = 0xFF00000F;       // system colour 15
inline constexpr Color BtnShadow = 0xFF000010;     // system colour 16
inline constexpr Color GrayText = 0xFF000011;      // system colour 17
inline constexpr Color BtnHighlight = 0xFF000014;  // system colour 20
}  // namespace colors

inline constexpr bool isSystemColor(Color c) {
    return (c & 0xFF000000u) == 0xFF000000u;
}

// The desktop's own colour for a system colour, as a look's value: the backend reads it from the
// desktop when it draws.
inline constexpr Color desktopColor(Color systemColor) {
    return 0xFE000000u | (systemColor & 0xFFu);
}
inline constexpr bool isDesktopColor(Color c) {
    return (c & 0xFF000000u) == 0xFE000000u;
}

}  // namespace mk
