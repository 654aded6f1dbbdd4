// The tutorial pointers aim by where the fingertip and the hand are on the hand picture: those
// shares must match the picture the colour emoji font really draws.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/sdl/SpriteArt.h"
#include "input/Pointing.h"

namespace {

TEST(HandPicture, TheFingertipAndTheHandAreWhereThePointersAimThem) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 109);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    SDL_Surface* raw = engine::RenderEmoji(font, "\U0001F446");
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);

    // The picture is drawn in a square cell, fitted and centred; shares are of the square, y up.
    const float side = static_cast<float>(std::max(s->w, s->h));
    const float ox = (side - static_cast<float>(s->w)) / 2, oy = (side - static_cast<float>(s->h)) / 2;
    const auto alpha = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >> 24;
    };
    const auto shareX = [&](float x) { return (x + ox) / side - 0.5f; };
    const auto shareY = [&](float y) { return 0.5f - (y + oy) / side; };
    int lo_x = s->w, hi_x = -1, lo_y = s->h, hi_y = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alpha(x, y) > 128) {
                lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x);
                lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
            }
    ASSERT_GE(hi_x, 0) << "the font drew nothing";
    // The finger's middle a few rows down from its top.
    int left = s->w, right = -1;
    for (int x = 0; x < s->w; ++x)
        if (alpha(x, lo_y + 4) > 128) left = std::min(left, x), right = std::max(right, x);
    const float topMid = (static_cast<float>(left + right) + 1) / 2;

    constexpr float kNear = 0.03f;
    EXPECT_NEAR(shareX(static_cast<float>(lo_x)), pointing::kHandLo.x, kNear);
    EXPECT_NEAR(shareX(static_cast<float>(hi_x + 1)), pointing::kHandHi.x, kNear);
    EXPECT_NEAR(shareY(static_cast<float>(hi_y + 1)), pointing::kHandLo.y, kNear);
    EXPECT_NEAR(shareY(static_cast<float>(lo_y)), pointing::kHandHi.y, kNear);
    EXPECT_NEAR(shareX(topMid), pointing::kTip.x, kNear) << "the fingertip across";
    EXPECT_LE(pointing::kTip.y, shareY(static_cast<float>(lo_y))) << "the fingertip is on the finger";
    EXPECT_GE(pointing::kTip.y, shareY(static_cast<float>(lo_y)) - 0.06f) << "and at its very end";
    // The fingertip itself is on the drawn finger.
    const int tx = static_cast<int>((pointing::kTip.x + 0.5f) * side - ox);
    const int ty = static_cast<int>((0.5f - pointing::kTip.y) * side - oy);
    EXPECT_GT(alpha(tx, ty), 128u);

    SDL_FreeSurface(s);
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
