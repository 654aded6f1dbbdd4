#pragma once

// The rules a player feels in the line-joining levels as a whole, checked against the knowledge
// base: every pair is one a child makes, no pair comes back too often or too soon, nearly every
// level brings a pair the player has not met, each level has one answer, and the difficulty never
// falls back by more than one pair.

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Knowledge.h"
#include "levels/lines/LinesKind.h"

namespace content {

// How hard a level is, in pairs: one per row, and one more for a third column.
int LinesDifficulty(const LinesLevel& level);

// Throws ContentError "<file>: level N: <rule broken>" on the first level that breaks a rule,
// or "<file>: <rule broken> (levels ...)" for the share of levels without a new pair.
// Pairs are unordered and a chain of three counts as its two pairs.
void CheckLinesLevels(const std::vector<LinesLevel>& levels, const Knowledge& knowledge, const Volume& volume,
                      const std::string& file);

}  // namespace content
