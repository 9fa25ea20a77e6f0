#pragma once

#include <string>

#include "core/forms/Color.h"

namespace mk {

// A font by family and pixel size: the character height without internal leading, in the
// window's pixels (the stored forms give it at 96 DPI).
struct FontSpec {
    std::string family = "Tahoma";
    int pixelSize = 11;
    bool bold = false;
    Color color = colors::WindowText;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

// Measures a caption as the platform would draw it; lines are separated by "\r\n".
// Sizes are in the window's pixels.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    virtual TextSize measure(const std::string& text, const FontSpec& font) = 0;
};

}  // namespace mk
