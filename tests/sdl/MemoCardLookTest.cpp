// A face-down memory card must read at a glance: its mark stands out from the card's back as the
// colour font really draws the mark's picture, tinted as the scene tints it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Render.h"
#include "engine/sdl/SpriteArt.h"
#include "support/GameFixture.h"

namespace {

// WCAG 2 relative luminance of an sRGB colour (components 0 to 1).
double Luminance(double r, double g, double b) {
    // Undoes the sRGB transfer curve, straight near black and a power curve above, because the
    // weights below apply to linear light. They sum to 1, so a grey's luminance is its linear
    // value: 0.4667 gives about 0.184.
    auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// Max and min make the order of the arguments irrelevant. The 0.05 keeps the divisor above zero
// for black: white on black is 1.05 / 0.05 = 21.
double Contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

TEST(ContrastMeasure, MatchesTheWcagFigures) {
    EXPECT_NEAR(Contrast(Luminance(1, 1, 1), Luminance(0, 0, 0)), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(Luminance(1, 1, 1), Luminance(0.4667, 0.4667, 0.4667)), 4.48, 0.01);  // #777
    // Pure red has luminance 0.2126, so this is 1.05 / 0.2626, just under 4; it also passes the
    // darker colour first.
    EXPECT_NEAR(Contrast(Luminance(1, 0, 0), Luminance(1, 1, 1)), 4.0, 0.01);
}

class MemoCardLook : public GameFixture {};

TEST_F(MemoCardLook, TheMarkOnAFaceDownCardHasAContrastOfAtLeastThree) {
    Build();
    engine::GameObject* field = Find("Memo3_3");
    ASSERT_NE(field, nullptr);
    // With no cards the loop below would check nothing and the test would pass.
    ASSERT_GT(field->ChildCount(), 0);

    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 109);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (engine::GameObject* card : field->Children()) {
        SCOPED_TRACE(card->Path());
        const auto* back = card->Find("Back")->GetComponent<engine::SpriteRenderer>();
        const auto* mark = card->Find("Back/Mark")->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(back && mark && mark->sprite);
        const engine::Color b = back->color;
        ASSERT_GT(b.a, 0.99f) << "the back is opaque, so its colour is what the mark stands on";
        ASSERT_EQ(mark->sprite->source, engine::Sprite::Source::Emoji);

        // The mark's drawn colour: its picture's opaque pixels, averaged, times the tint.
        SDL_Surface* raw = engine::RenderEmoji(font, mark->sprite->glyph);
        ASSERT_NE(raw, nullptr) << "the font draws the mark";
        // RGBA32 means bytes in the order R, G, B, A on either endianness, which the indexing of p
        // relies on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
                const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                // Soft edge pixels and the clear surround would skew the average.
                if (p[3] < 200) continue;
                for (int c = 0; c < 3; ++c) sum[c] += p[c] / 255.0;
                ++n;
            }
        SDL_FreeSurface(s);
        // Also keeps the averages below from dividing by zero.
        ASSERT_GT(n, 100) << "the mark's picture has a body";
        // The tint multiplies the encoded components; Luminance makes them linear afterwards.
        const double r = sum[0] / n * mark->color.r, g = sum[1] / n * mark->color.g, bl = sum[2] / n * mark->color.b;
        const double contrast = Contrast(Luminance(r, g, bl), Luminance(b.r, b.g, b.b));
        EXPECT_GE(contrast, 3.0) << "mark (" << r * 255 << ", " << g * 255 << ", " << bl * 255 << ") on back ("
                                 << b.r * 255 << ", " << b.g * 255 << ", " << b.b * 255 << ")";
    }
    // The font has to be closed while SDL_ttf is still initialised.
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
