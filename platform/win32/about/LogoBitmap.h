#pragma once
// The dialog's logo: a PNG built into the program, decoded and scaled once.

#include <windows.h>

#include "platform/win32/common/Handles.h"

namespace mk::win {

// The logo scaled to fit width x height with its proportions kept (never enlarged), as a
// top-left aligned bitmap; empty when the picture cannot be decoded. Needs COM.
struct ScaledLogo {
    UniqueBitmap bitmap;
    int width = 0;
    int height = 0;
};
ScaledLogo loadLogo(int width, int height);

}  // namespace mk::win
