#pragma once
// A label whose caption is drawn embossed: highlight and shadow layers at small pixel offsets,
// then the caption in the font colour on top. The model computes the list of text draws; a
// platform view executes it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/forms/Controls.h"

namespace mk {

// Which corner the shadow falls towards.
enum class BevelType : std::uint8_t { btLeftTop, btRightBottom, btRightTop, btLeftBottom, btNone };

enum class DrawKind {
    LabelCaption,  // the ordinary label drawing: accelerator characters processed
    PlainText,     // text output as it stands, only the glyphs
};

// One text output, at an offset from the control's top-left corner.
struct TextDraw {
    std::string text;
    int x = 0;
    int y = 0;
    Color color = 0;
    DrawKind kind = DrawKind::PlainText;
    friend bool operator==(const TextDraw&, const TextDraw&) = default;
};

// Everything the painting depends on.
struct BevelPaintState {
    std::string caption;
    bool enabled = true;
    Color fontColor = colors::Teal;
    Color highLight = colors::White;
    Color shadow = colors::Black;
    BevelType bevelType = BevelType::btRightBottom;
    std::uint32_t bevelWidth = 2;
    bool colorBrend = true;
};

// Each of the three low bytes averaged, the remainder dropped; system colours are mixed by
// their raw bytes, not resolved.
Color mixColors(Color a, Color b);

// The caption as the bevel layers draw it: only its first "&" removed.
std::string withoutFirstAmpersand(const std::string& caption);

// The ordered text draws of one repaint, bottom layer first.
std::vector<TextDraw> paintBevel(const BevelPaintState& state);

class BevelLabel : public Label {
public:
    // A fresh control: 125 x 26, 20-point bold teal font, bevel properties at their defaults.
    BevelLabel(std::string name, Control* parent, ITextMetrics* metrics, int dpi = 96);

    Color highLightColor() const { return highLight_; }
    void setHighLightColor(Color c);
    Color shadowColor() const { return shadow_; }
    void setShadowColor(Color c);
    BevelType bevelType() const { return bevelType_; }
    void setBevelType(BevelType t);
    std::uint32_t bevelWidth() const { return bevelWidth_; }
    // Zero is kept as one layer.
    void setBevelWidth(std::uint32_t w);
    bool colorBrend() const { return colorBrend_; }
    void setColorBrend(bool b);

    std::vector<TextDraw> Paint() const;

    // How many times the control asked its view for a repaint.
    int invalidations() const { return invalidations_; }

protected:
    void captionOrFontChanged() override;

private:
    void invalidate();

    Color highLight_ = colors::White;
    Color shadow_ = colors::Black;
    BevelType bevelType_ = BevelType::btRightBottom;
    std::uint32_t bevelWidth_ = 2;
    bool colorBrend_ = true;
    int invalidations_ = 0;
};

}  // namespace mk
