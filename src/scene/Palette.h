#pragma once
#include "engine/Math.h"

// The colours the game's screens and panels share, so that they look like one game.
namespace palette {

inline constexpr engine::Color kInk = engine::Color::Rgb255(38, 50, 96);       // text, outlines
inline constexpr engine::Color kMuted = engine::Color::Rgb255(120, 130, 160);  // secondary text
inline constexpr engine::Color kPale = engine::Color::Rgb255(222, 228, 240);   // backs of bars and switches
inline constexpr engine::Color kWhite = engine::Color::White();
inline constexpr engine::Color kGreen = engine::Color::Rgb255(76, 200, 96);
inline constexpr engine::Color kPurple = engine::Color::Rgb255(150, 92, 230);
inline constexpr engine::Color kYellow = engine::Color::Rgb255(255, 206, 48);

}  // namespace palette
