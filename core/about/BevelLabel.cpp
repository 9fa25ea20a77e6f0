/*
 * Turns a bevel label's state into an ordered list of text draws, and keeps the control's
 * properties so that a real change reports a repaint. A property setter stores the new value and
 * calls invalidate(), which counts the request and announces Prop::Drawing. Paint() later packs
 * the current properties into a BevelPaintState, and paintBevel() builds the list from that alone.
 * List order is stacking order: a later draw covers an earlier one.
 */
#include "core/about/BevelLabel.h"

#include <cmath>

namespace mk {

namespace {
// The system colours the ordinary label draws a disabled caption with.
constexpr Color BtnHighlight = 0xFF000014;  // system colour 20
constexpr Color BtnShadow = 0xFF000010;     // system colour 16
}  // namespace

// Each byte is summed with room for the carry and halved before it is shifted back, so nothing
// spills into the neighbouring byte. Teal 0x808000 with white: (0x80 + 0xFF) / 2 = 0xBF and (0x00
// + 0xFF) / 2 = 0x7F, giving 0xBFBF7F.
Color mixColors(Color a, Color b) {
    Color mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const Color sum = ((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu);
        mixed |= (sum / 2) << shift;
    }
    return mixed;
}

std::string withoutFirstAmpersand(const std::string& caption) {
    std::string text = caption;
    if (const auto at = text.find('&'); at != std::string::npos) {
        text.erase(at, 1);
    }
    return text;
}

std::vector<TextDraw> paintBevel(const BevelPaintState& s) {
    std::vector<TextDraw> draws;
    // The label base draws the caption first, engraved when disabled.
    if (s.enabled) {
        draws.push_back({s.caption, 0, 0, s.fontColor, DrawKind::LabelCaption});
    } else {
        draws.push_back({s.caption, 1, 1, BtnHighlight, DrawKind::LabelCaption});
        draws.push_back({s.caption, 0, 0, BtnShadow, DrawKind::LabelCaption});
    }

    // The layers go out as PlainText, which does not process accelerators, so the marker has to be
    // taken out here.
    const std::string text = withoutFirstAmpersand(s.caption);
    auto draw = [&](int x, int y, Color c) { draws.push_back({text, x, y, c}); };

    // The early return leaves bevel type, width and colours without effect on a disabled label.
    if (!s.enabled) {
        draw(0, 0, colors::White);
        draw(-1, -1, colors::GrayText);
        return draws;
    }

    const Color fc = s.fontColor;
    const Color h = s.colorBrend ? mixColors(fc, s.highLight) : s.highLight;
    const Color sh = s.colorBrend ? mixColors(fc, s.shadow) : s.shadow;
    // At width 0 the shadow loops below would not run at all; a BevelLabel passes at least 1,
    // because its setter stores 1 for 0.
    const int w = static_cast<int>(s.bevelWidth);
    // In each type the layers run from the topmost offset to the lowest, so the shadow comes first
    // when it points up and the highlight first when it points down. btLeftTop at width 2 gives
    // -2, -1, then the highlight at 1.
    switch (s.bevelType) {
        case BevelType::btLeftTop:
            for (int i = w; i >= 1; --i) {
                draw(-i, -i, sh);
            }
            draw(1, 1, h);
            break;
        case BevelType::btRightBottom:
            draw(-1, -1, h);
            for (int i = 1; i <= w; ++i) {
                draw(i, i, sh);
            }
            break;
        case BevelType::btRightTop:
            for (int i = w; i >= 1; --i) {
                draw(i, -i, sh);
            }
            draw(-1, 1, h);
            break;
        case BevelType::btLeftBottom:
            draw(1, -1, h);
            for (int i = 1; i <= w; ++i) {
                draw(-i, i, sh);
            }
            break;
        case BevelType::btNone:
            break;
    }
    // Last, so that the caption in its own colour lies over the layers; for btNone it is the only
    // plain draw.
    draw(0, 0, fc);
    return draws;
}

BevelLabel::BevelLabel(std::string name, Control* parent, ITextMetrics* metrics, int dpi)
    : Label(std::move(name), parent, Rect{0, 0, 125, 26}, {}, metrics, LabelSize::ToCaption,
            LabelWrap::None, ControlKind::BevelLabel) {
    // A point is 1/72 inch, so at 96 dpi this is 20 * 96 / 72 = 26.67, rounded to 27 pixels.
    const int twentyPoints = static_cast<int>(std::lround(20.0 * dpi / 72.0));
    setFont(FontSpec{
        .family = "Tahoma", .pixelSize = twentyPoints, .bold = true, .color = colors::Teal});
    // Stated again after the font, so that the starting size holds whatever setFont() did to the
    // bounds.
    setBounds({0, 0, 125, 26});
}

// The count goes up before the notification, so an observer already reads the new number.
void BevelLabel::invalidate() {
    ++invalidations_;
    changed(Prop::Drawing);
}

void BevelLabel::captionOrFontChanged() {
    // The label base re-measures first; the bevel layers then need a repaint of their own.
    Label::captionOrFontChanged();
    invalidate();
}

void BevelLabel::setHighLightColor(Color c) {
    if (c != highLight_) {
        highLight_ = c;
        invalidate();
    }
}

void BevelLabel::setShadowColor(Color c) {
    if (c != shadow_) {
        shadow_ = c;
        invalidate();
    }
}

void BevelLabel::setBevelType(BevelType t) {
    if (t != bevelType_) {
        bevelType_ = t;
        invalidate();
    }
}

void BevelLabel::setBevelWidth(std::uint32_t w) {
    if (w != bevelWidth_) {
        bevelWidth_ = w == 0 ? 1 : w;
        invalidate();
    }
}

void BevelLabel::setColorBrend(bool b) {
    if (b != colorBrend_) {
        colorBrend_ = b;
        invalidate();
    }
}

// The state is filled by position: the order here must match the members of BevelPaintState, and
// swapping the two neighbouring colours would still compile.
std::vector<TextDraw> BevelLabel::Paint() const {
    return paintBevel({caption(), enabled(), font().color, highLight_, shadow_, bevelType_,
                       bevelWidth_, colorBrend_});
}

}  // namespace mk
