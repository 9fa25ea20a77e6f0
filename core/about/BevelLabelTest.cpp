/*
 * Checks the bevel label at two levels. The free functions are tested on plain values: colour
 * mixing, ampersand removal and the exact list of draws for a given BevelPaintState. The control
 * is then built on fake text metrics to check its defaults, when it asks for a repaint and what
 * its observer hears. Draw lists are compared whole, so order, offset, colour and draw kind all
 * count.
 */
#include <gtest/gtest.h>

#include "core/about/BevelLabel.h"
#include "core/testing/FakeForms.h"

namespace mk {
namespace {

// One font colour with the results expected from mixing it with white and with black.
struct MixCase {
    Color font;
    Color highLight;
    Color shadow;
};

// Mixing with white lifts a zero byte to 0x7F and leaves 0xFF as it is; mixing with black halves,
// so 0xFF becomes 0x7F with the remainder dropped. Red 0x0000FF therefore gives 0x7F7FFF and
// 0x00007F.
TEST(BevelColors, MixWithWhiteAndBlackHalvesEachByte) {
    const MixCase cases[] = {
        {0x0000FF, 0x7F7FFF, 0x00007F},  // red
        {0x008000, 0x7FBF7F, 0x004000},  // green
        {0x00FFFF, 0x7FFFFF, 0x007F7F},  // yellow
        {0x808000, 0xBFBF7F, 0x404000},  // teal
    };
    for (const MixCase& c : cases) {
        EXPECT_EQ(mixColors(c.font, colors::White), c.highLight) << std::hex << c.font;
        EXPECT_EQ(mixColors(c.font, colors::Black), c.shadow) << std::hex << c.font;
    }
    // A system colour is mixed by its raw bytes and the top byte is dropped.
    EXPECT_EQ(mixColors(colors::GrayText, colors::White), 0x7F7F88u);
}

// Covers a doubled ampersand, where one stays, two separate ones, where the later one stays, and a
// caption without one, which comes back unchanged.
TEST(BevelText, OnlyTheFirstAmpersandIsRemoved) {
    EXPECT_EQ(withoutFirstAmpersand("A&&B"), "A&B");
    EXPECT_EQ(withoutFirstAmpersand("&A&B"), "A&B");
    EXPECT_EQ(withoutFirstAmpersand("Ver 1.22 "), "Ver 1.22 ");
}

using Draws = std::vector<TextDraw>;

// Strips exactly one draw, which fits enabled states only: a disabled label starts with two
// LabelCaption draws, and the second would be left among the layers.
Draws layersOf(const BevelPaintState& s) {
    Draws all = paintBevel(s);
    // The first draw is the ordinary label caption; the layers follow.
    EXPECT_EQ(all.front().kind, DrawKind::LabelCaption);
    return Draws(all.begin() + 1, all.end());
}

TEST(BevelPaint, EachBevelTypeDrawsItsLayersInOrder) {
    // Teal 0x808000 mixed with the default white highlight and black shadow, since colorBrend is
    // on by default. The shadow appears twice in each bevelled case because the default width is
    // 2.
    constexpr Color H = 0xBFBF7F;
    constexpr Color S = 0x404000;
    constexpr Color F = colors::Teal;
    const std::string t = "Ab";
    struct Case {
        BevelType type;
        Draws layers;
    };
    const Case cases[] = {
        {BevelType::btLeftTop, {{t, -2, -2, S}, {t, -1, -1, S}, {t, 1, 1, H}, {t, 0, 0, F}}},
        {BevelType::btRightBottom, {{t, -1, -1, H}, {t, 1, 1, S}, {t, 2, 2, S}, {t, 0, 0, F}}},
        {BevelType::btRightTop, {{t, 2, -2, S}, {t, 1, -1, S}, {t, -1, 1, H}, {t, 0, 0, F}}},
        {BevelType::btLeftBottom, {{t, 1, -1, H}, {t, -1, 1, S}, {t, -2, 2, S}, {t, 0, 0, F}}},
        {BevelType::btNone, {{t, 0, 0, F}}},
    };
    for (const Case& c : cases) {
        BevelPaintState s;
        // The ampersand sits inside the caption so that the expected "Ab" also proves the layers
        // use the stripped text.
        s.caption = "A&b";
        s.bevelType = c.type;
        EXPECT_EQ(layersOf(s), c.layers) << static_cast<int>(c.type);
    }
}

// Width 3 yields shadows at 1, 2 and 3 but still a single highlight. The odd colour values would
// come out changed if any mixing took place.
TEST(BevelPaint, WidthSetsTheShadowDepthAndColorBrendOffUsesTheColoursAsThey) {
    BevelPaintState s;
    s.caption = "X";
    s.fontColor = colors::Red;
    s.highLight = 0x123456;
    s.shadow = 0x654321;
    s.colorBrend = false;
    s.bevelWidth = 3;
    EXPECT_EQ(layersOf(s), (Draws{{"X", -1, -1, 0x123456},
                                  {"X", 1, 1, 0x654321},
                                  {"X", 2, 2, 0x654321},
                                  {"X", 3, 3, 0x654321},
                                  {"X", 0, 0, colors::Red}}));
}

// Looks at the full list instead of layersOf(), because both engraved captions of the base matter
// here. A bevelled type and btNone must give the same four draws.
TEST(BevelPaint, DisabledDrawsTheEngravedPairWhateverTheBevel) {
    for (BevelType type : {BevelType::btRightBottom, BevelType::btNone}) {
        BevelPaintState s;
        s.caption = "&Go";
        s.enabled = false;
        s.bevelType = type;
        const Draws all = paintBevel(s);
        // Stops the test on a wrong size, before the indexing below could run past the end.
        ASSERT_EQ(all.size(), 4u);
        // The label base's own disabled caption keeps the accelerator for its text drawing.
        EXPECT_EQ(all[0], (TextDraw{"&Go", 1, 1, 0xFF000014, DrawKind::LabelCaption}));
        EXPECT_EQ(all[1], (TextDraw{"&Go", 0, 0, 0xFF000010, DrawKind::LabelCaption}));
        EXPECT_EQ(all[2], (TextDraw{"Go", 0, 0, colors::White}));
        EXPECT_EQ(all[3], (TextDraw{"Go", -1, -1, colors::GrayText}));
    }
}

TEST(BevelLabelControl, StartsWithTheDefaults) {
    testing::FakeTextMetrics metrics;
    BevelLabel label("BevelLabel1", nullptr, &metrics);
    EXPECT_EQ(label.kind(), ControlKind::BevelLabel);
    EXPECT_EQ(label.width(), 125);
    EXPECT_EQ(label.height(), 26);
    // 27 pixels is 20 points at the default 96 dpi, rounded from 26.67.
    EXPECT_EQ(label.font(),
              (FontSpec{.family = "Tahoma", .pixelSize = 27, .bold = true, .color = colors::Teal}));
    EXPECT_EQ(label.highLightColor(), colors::White);
    EXPECT_EQ(label.shadowColor(), colors::Black);
    EXPECT_EQ(label.bevelType(), BevelType::btRightBottom);
    EXPECT_EQ(label.bevelWidth(), 2u);
    EXPECT_TRUE(label.colorBrend());
}

TEST(BevelLabelControl, RepaintsOnlyWhenAPropertyChanges) {
    testing::FakeTextMetrics metrics;
    BevelLabel label("L", nullptr, &metrics);
    // Construction may already have counted repaints, so the checks compare against this starting
    // value.
    const int before = label.invalidations();
    label.setHighLightColor(colors::White);
    label.setShadowColor(colors::Black);
    label.setBevelType(BevelType::btRightBottom);
    label.setBevelWidth(2);
    label.setColorBrend(true);
    EXPECT_EQ(label.invalidations(), before);

    label.setHighLightColor(colors::Yellow);
    label.setShadowColor(colors::Red);
    label.setBevelType(BevelType::btNone);
    label.setColorBrend(false);
    EXPECT_EQ(label.invalidations(), before + 4);

    // The width was still 2, so 0 is a change: it is stored as 1 and repaints once. Setting 1
    // afterwards matches the stored value and adds nothing.
    label.setBevelWidth(0);
    EXPECT_EQ(label.bevelWidth(), 1u);
    EXPECT_EQ(label.invalidations(), before + 5);
    label.setBevelWidth(1);
    EXPECT_EQ(label.invalidations(), before + 5);
}

TEST(BevelLabelControl, ANewCaptionResizesAndRepaints) {
    testing::FakeTextMetrics metrics;
    BevelLabel label("L", nullptr, &metrics);
    std::vector<Prop> seen;
    label.setObserver([&](Control&, Prop p) { seen.push_back(p); });
    const int before = label.invalidations();
    label.setCaption("Ver 1.22 ");
    EXPECT_EQ(label.invalidations(), before + 1);
    label.adjustSize();                // the layout measures
    EXPECT_EQ(label.width(), 9 * 13);  // nine ASCII characters, half of 27 pixels each
    EXPECT_EQ(label.height(), 27);
    // Drawing precedes Caption because captionOrFontChanged() has already invalidated by the time
    // the observer is told of the caption.
    EXPECT_EQ(seen, (std::vector<Prop>{Prop::Drawing, Prop::Caption, Prop::Bounds}));
    // The same caption again must not lead to another repaint.
    label.setCaption("Ver 1.22 ");
    EXPECT_EQ(label.invalidations(), before + 1);

    const Draws draws = label.Paint();
    EXPECT_EQ(draws.back(), (TextDraw{"Ver 1.22 ", 0, 0, colors::Teal}));
}

}  // namespace
}  // namespace mk
