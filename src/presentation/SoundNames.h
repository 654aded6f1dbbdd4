#pragma once
#include <string>
#include <vector>

// The names of the game's sounds, as the game plays them and state dumps list them.
namespace sfx {
inline constexpr const char* kJoin = "join";        // a line joined two pictures
inline constexpr const char* kWrong = "wrong";      // a wrong line, a refused drop, a failed pick
inline constexpr const char* kDrop = "drop";        // a piece accepted by its slot
inline constexpr const char* kFlip = "flip";        // a memory card turned up or down
inline constexpr const char* kPair = "pair";        // a pair of cards found
inline constexpr const char* kPick = "pick";        // a piece picked up, a picture or part chosen
inline constexpr const char* kPutBack = "putback";  // a piece let go off any slot, a choice undone
inline constexpr const char* kReveal = "reveal";    // a stroke of a drawing revealed
inline constexpr const char* kWin = "win";
inline constexpr const char* kFail = "fail";
inline constexpr const char* kTitle = "title";      // a new IQ title
inline constexpr const char* kStar = "star";        // one star counted
inline constexpr const char* kButton = "button";    // a control pressed
inline constexpr const char* kMusic = "music";      // the music loop

// Every effect name (the music loop excluded).
const std::vector<std::string>& EffectNames();
}  // namespace sfx
