#pragma once

#include <cstdint>
#include <span>

namespace mk::qt {

// The program's icon at one size: size × size premultiplied ARGB pixels, row by row.
struct IconPixels {
    int size;
    const std::uint32_t* pixels;
};

// Every size of the program's icon, smallest first, made from its PNG files when the program is
// built (MakeIconPixels): the window and the tray show it without decoding a picture.
extern const std::span<const IconPixels> kProgramIcons;

}  // namespace mk::qt
