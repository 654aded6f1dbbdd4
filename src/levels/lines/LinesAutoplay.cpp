// The line-joining kind: the correct pairs come from the level's permutations (f i belongs with
// s j when perm1[i] == perm2[j], s j with t k when perm2[j] == perm3[k]). Like a player who does
// not look back, the autoplayer only joins pictures that are still free: the first correct pair
// of free pictures, or (when a wrong line has taken a partner) any pair of free pictures, which
// completes the level and fails it. A wrong move joins a free pair that does not belong together.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "automation/AutoplayKinds.h"
#include "engine/World.h"
#include "levels/lines/LevelManager.h"
#include "levels/lines/LinesKind.h"

using namespace engine;

namespace automation {

namespace {

using Pair = std::pair<std::string, std::string>;

Pair Ordered(std::string a, std::string b) {
    if (b < a) std::swap(a, b);
    return {a, b};
}

std::string Pic(char column, size_t row) { return std::string(1, column) + std::to_string(row); }

}  // namespace

SolveResult SolveLines(World& world, GameObject* level, bool wrong, Random& rng, AutoMove& move) {
    auto* lm = level ? level->GetComponent<LevelManager>() : nullptr;
    if (!lm) return SolveResult::Unknown;
    GameObject* field = lm->currentField;
    if (lm->ended || !field || !field->ActiveInHierarchy()) return SolveResult::Wait;

    const bool three = !lm->emojies3.empty();
    std::vector<Pair> right, others;
    for (size_t i = 0; i < lm->perm1.size(); ++i)
        for (size_t j = 0; j < lm->perm2.size(); ++j)
            (lm->perm1[i] == lm->perm2[j] ? right : others).push_back({Pic('f', i), Pic('s', j)});
    if (three)
        for (size_t j = 0; j < lm->perm2.size(); ++j)
            for (size_t k = 0; k < lm->perm3.size(); ++k)
                (lm->perm2[j] == lm->perm3[k] ? right : others).push_back({Pic('s', j), Pic('t', k)});

    std::set<Pair> joined;
    std::set<std::string> taken;  // "f0", "t2", and for middle pictures "s1f" / "s1t"
    auto end = [](const std::string& p, const std::string& other) { return p[0] == 's' ? p + other[0] : p; };
    for (size_t i = 0; i < lm->points1.size() && i < lm->points2.size(); ++i) {
        if (!lm->points1[i] || !lm->points2[i]) continue;
        const std::string a = lm->points1[i]->name, b = lm->points2[i]->name;
        joined.insert(Ordered(a, b));
        taken.insert(end(a, b));
        taken.insert(end(b, a));
    }
    auto pick = [&](const std::vector<Pair>& from, bool freeOnly) {
        std::vector<Pair> out;
        for (const Pair& p : from) {
            if (joined.count(Ordered(p.first, p.second))) continue;
            if (freeOnly && (taken.count(end(p.first, p.second)) || taken.count(end(p.second, p.first)))) continue;
            out.push_back(p);
        }
        return out;
    };
    std::vector<Pair> choice;
    if (wrong) {
        choice = pick(others, true);
        if (choice.empty()) choice = pick(others, false);
    }
    move.wrong = wrong && !choice.empty();
    if (!move.wrong) {
        choice = pick(right, true);
        if (choice.empty()) {
            choice = pick(others, true);  // only wrong pairs are left free: join them and see
            move.wrong = !choice.empty();
        }
        if (choice.empty()) choice = pick(right, false);
    }
    if (choice.empty()) return SolveResult::Wait;
    const Pair& p = wrong ? choice[static_cast<size_t>(rng.Range(0, static_cast<int>(choice.size())))] : choice[0];

    GameObject* a = field->Find(p.first);
    GameObject* b = field->Find(p.second);
    if (!a || !b) return SolveResult::Wait;
    move.kind = AutoMove::Kind::Path;
    move.points = WorldPath(world, a->Position(), b->Position());
    return SolveResult::Move;
}

}  // namespace automation
