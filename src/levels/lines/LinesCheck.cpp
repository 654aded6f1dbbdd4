/*
 * Walks the levels in play order and throws on the first fault, so faults further on show up only
 * once the earlier one is gone. Three things carry over from level to level: the highest
 * difficulty so far, the levels in which each pair was used, and the levels without a new pair.
 * Difficulty is tested first, then each pair, then the neighbouring columns for second answers.
 * The share of levels without a new pair can be judged only after the loop.
 */
#include "levels/lines/LinesCheck.h"

#include <algorithm>
#include <map>
#include <utility>

namespace content {

namespace {

std::string Q(const std::string& s) { return "\"" + s + "\""; }

using Pair = std::pair<std::string, std::string>;

// Used as the map key, so a pair asked as a, b and later as b, a shares one history.
Pair Unordered(const std::string& a, const std::string& b) { return a < b ? Pair{a, b} : Pair{b, a}; }

// The joins a level asks for: f-s of every row, and s-t where there is a third column.
std::vector<Pair> Joins(const LinesLevel& l) {
    std::vector<Pair> out;
    // The rows are counted by f, so s, and t when present, must be at least as long.
    for (size_t k = 0; k < l.f.size(); ++k) {
        out.push_back({l.f[k], l.s[k]});
        if (!l.t.empty()) out.push_back({l.s[k], l.t[k]});
    }
    return out;
}

std::string List(const std::vector<size_t>& levels, size_t most = 12) {
    std::string out;
    for (size_t i = 0; i < levels.size() && i < most; ++i) out += (i ? ", " : "") + std::to_string(levels[i]);
    if (levels.size() > most) out += ", ...";
    return out;
}

// Two neighbouring columns of one level: a picture that goes with another row's partner offers
// the player a second answer.
void OneAnswer(const std::vector<std::string>& left, const std::vector<std::string>& right, const Knowledge& k,
               const std::string& file, const std::string& at) {
    // Row i of both columns belongs together, so only links between different rows count as a
    // second answer.
    for (size_t i = 0; i < left.size(); ++i)
        for (size_t j = 0; j < right.size(); ++j)
            if (i != j && k.GoesWith(left[i], right[j]))
                throw ContentError(file + ": " + at + ": two answers: " + Q(left[i]) + " also goes with " +
                                   Q(right[j]) + ", the partner of " + Q(left[j]));
}

}  // namespace

int LinesDifficulty(const LinesLevel& level) {
    return static_cast<int>(level.f.size()) + (level.t.empty() ? 0 : 1);
}

void CheckLinesLevels(const std::vector<LinesLevel>& levels, const Knowledge& knowledge, const Volume& volume,
                      const std::string& file) {
    std::map<Pair, std::vector<size_t>> uses;  // pair -> the levels that ask for it
    std::vector<size_t> stale;                 // levels that bring no pair the player has not met
    int hardest = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LinesLevel& l = levels[i];
        const size_t number = i + 1;
        const std::string at = "level " + std::to_string(number);
        const auto fail = [&](const std::string& fault) { throw ContentError(file + ": " + at + ": " + fault); };

        const int difficulty = LinesDifficulty(l);
        if (difficulty < hardest - 1)
            fail("difficulty falls back from " + std::to_string(hardest) + " pairs to " + std::to_string(difficulty) +
                 " (a level may ask at most one pair less than the hardest before it)");
        // The limit follows the hardest level so far, not the previous one: 5, 4, 4 passes, but 5,
        // 4, 3 fails at 3.
        hardest = std::max(hardest, difficulty);

        bool fresh = false;
        for (const auto& [a, b] : Joins(l)) {
            if (!knowledge.PairOf(a, b))
                fail("pair " + Q(a) + ", " + Q(b) + " is not a link of the knowledge base, so no child is sure to make it");
            std::vector<size_t>& seen = uses[Unordered(a, b)];
            if (std::find(seen.begin(), seen.end(), number) != seen.end()) fail("pair " + Q(a) + ", " + Q(b) + " is asked twice");
            if (seen.size() >= static_cast<size_t>(volume.pairUses))
                fail("pair " + Q(a) + ", " + Q(b) + " is used more than " + std::to_string(volume.pairUses) +
                     " times (also in levels " + List(seen) + ")");
            // Numbers are added in rising order, so back() is the latest use. Levels 3 and 7 are 4
            // apart, enough for a pairSpacing of 4 but not of 5.
            if (!seen.empty() && number - seen.back() < static_cast<size_t>(volume.pairSpacing))
                fail("pair " + Q(a) + ", " + Q(b) + " comes back " + std::to_string(number - seen.back()) +
                     " levels after level " + std::to_string(seen.back()) + " (at least " +
                     std::to_string(volume.pairSpacing) + " apart)");
            // This has to come before push_back, after which seen is never empty.
            fresh = fresh || seen.empty();
            seen.push_back(number);
        }
        if (!fresh) stale.push_back(number);

        OneAnswer(l.f, l.s, knowledge, file, at);
        if (!l.t.empty()) OneAnswer(l.s, l.t, knowledge, file, at);
    }
    // The division rounds down: 30 levels with a share of 95 allow 150 / 100 = 1. The share must
    // not exceed 100, or the negative rest would turn into a huge unsigned number.
    const size_t allowed = levels.size() * static_cast<size_t>(100 - volume.newPairShare) / 100;
    if (stale.size() > allowed)
        throw ContentError(file + ": " + std::to_string(stale.size()) + " of " + std::to_string(levels.size()) +
                           " levels bring no pair the player has not met, at most " + std::to_string(allowed) +
                           " may (levels " + List(stale) + ")");
}

}  // namespace content
