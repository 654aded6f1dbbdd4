#!/usr/bin/env python3
"""Writes content/lines.json from content/knowledge.json: line-joining levels in themed runs
with a growing difficulty, each pair (unordered, a chain counts as its two pairs) used at most
twice and never twice within 50 levels, nearly every level with a pair not met before, and one
answer per level (no picture goes with another row's partner in a neighbouring column).

Run by hand from the repository root, then look at the review sheets and commit the output:
    python3 tools/make_lines.py [--seed N] [--levels N] [--out content/lines.json]
Level 1 is kept as it is (the first tutorial shows its pictures). The game's loader checks the
same rules again, so a hand edit of the output that breaks one stops start-up with its level.
"""
import argparse
import json
import random
import sys
from collections import defaultdict

SPACING = 50
USES = 2
# A picture comes back at most this often in any run of SPACING levels, so late levels do not
# lean on a few busy pictures (a wave, a wheel, a musical note).
PICTURE_USES = 5
# and never on two levels closer than this.
PICTURE_GAP = 3
# Opposites of one kind (young and old, happy and sad), and pictures with their look-alike
# faces, are this many levels apart at least.
OPPOSITE_GAP = 10
CUTLERY = {"kitchen_knife", "fork_and_knife", "spoon", "chopsticks"}
FIRST_LEVEL = {"f": ["rabbit", "gorilla", "dog"], "s": ["carrot", "banana", "bone"]}


def load(path):
    with open(path) as f:
        return json.load(f)


class Knowledge:
    def __init__(self, k):
        self.themes = k["themes"]
        self.pictures = k["pictures"]
        self.links = {}
        self.plain = {}
        self.goes = defaultdict(set)
        stand_ins = defaultdict(set)
        self.kind = {}
        for link in k["links"]:
            a, rel, b = link[:3]
            self.links[frozenset((a, b))] = (a, rel, b)
            shared = [t for t in self.themes if t in k["pictures"][a]["themes"] and t in k["pictures"][b]["themes"]]
            # Growing up (boy, man, old man) is one kind with the people's opposites; a picture
            # and its look-alike face (a cat and a cat face, a laughing cat and a laughing face)
            # are a kind of their own.
            if rel == "opposite" or (rel == "becomes" and "people" in shared):
                self.kind[frozenset((a, b))] = shared[0] if shared else a
            elif rel == "same":
                self.kind[frozenset((a, b))] = "same " + (shared[0] if shared else a)
            self.plain[frozenset((a, b))] = link[3] if len(link) > 3 else 2
        for link in k["links"] + k["near"]:
            a, rel, b = link[:3]
            self.goes[a].add(b)
            self.goes[b].add(a)
            if rel in ("alike", "same"):
                stand_ins[a].add(b)
                stand_ins[b].add(a)
        self.alike = stand_ins
        extra = defaultdict(set)
        for a, partners in self.goes.items():
            for b in partners:
                for a2 in stand_ins[a]:
                    if a2 != b:
                        extra[a2].add(b)
                        extra[b].add(a2)
        for a, more in extra.items():
            self.goes[a] |= more

    def goes_with(self, a, b):
        return b in self.goes[a]

    def themes_of(self, *pics):
        out = set()
        for p in pics:
            out |= set(self.pictures[p]["themes"])
        return out


def shape_for(n, rng):
    """(rows, columns) of level n (1-based): three pairs early, then four and five, chains
    after level 100; the difficulty (rows, plus one for a third column) never falls more than
    one below the hardest level before it."""
    if n <= 60:
        return 3, 2
    if n <= 100:
        return (4, 2) if n > 66 or n % 2 == 0 else (3, 2)
    # A chain asks for two pairs a row but counts one more than its rows: the pairs last longer
    # on two columns, so chains come now and then until the last levels.
    if n <= 200:
        return rng.choice([(4, 2)] * 12 + [(5, 2)] * 6 + [(3, 3)] * 2)
    if n <= 300:
        return rng.choice([(4, 2)] * 7 + [(5, 2)] * 11 + [(3, 3)] * 1 + [(4, 3)] * 1)
    if n <= 340:
        return rng.choice([(4, 2)] * 2 + [(5, 2)] * 7 + [(4, 3)] * 1)
    # The last levels are the largest fields: five rows or chains of three.
    return rng.choice([(5, 2)] * 6 + [(4, 3)] * 4)


def difficulty(rows, cols):
    return rows + (1 if cols == 3 else 0)


class Builder:
    def __init__(self, know, rng):
        self.k = know
        self.rng = rng
        self.uses = defaultdict(list)  # frozenset pair -> levels
        self.levels = []
        self.picture_last = {}  # picture -> last level it was on
        self.picture_levels = defaultdict(list)  # picture -> levels it was on
        self.kind_last = {}  # kind of opposite -> last level it was on
        self.total = 400

    def usable(self, pair, n):
        # The plainest pairs first; pairs that need practice only late.
        plain = self.k.plain[pair]
        if (n <= 60 and plain > 1) or (n <= 150 and plain > 2):
            return False
        u = self.uses[pair]
        if len(u) >= USES or (u and n - u[-1] < SPACING):
            return False
        kind = self.k.kind.get(pair)
        if kind is not None and n - self.kind_last.get(kind, -OPPOSITE_GAP) < OPPOSITE_GAP:
            return False
        return all(self.picture_free(p, n) for p in pair)

    def picture_free(self, p, n):
        seen = self.picture_levels[p]
        if seen and n - seen[-1] < PICTURE_GAP:
            return False
        return sum(1 for m in seen if n - m < SPACING) < PICTURE_USES

    def clash(self, rows, new, fine):
        """new is a row (tuple of pictures): does it offer or take a second answer?"""
        cols = len(new)
        on = {p for r in rows for p in r}
        if any(p in on for p in new):
            return True
        for r in rows:
            for c in range(cols):
                for d in (c - 1, c + 1):
                    if 0 <= d < cols and (self.k.goes_with(new[c], r[d]) or self.k.goes_with(r[c], new[d])):
                        return True
                # In the same column, or two columns apart: clear levels keep related pictures apart;
                # the late, fine levels may show look-alikes side by side.
                if not fine:
                    for d in range(cols):
                        if abs(d - c) != 1 and self.k.goes_with(new[c], r[d]):
                            return True
        return False

    def candidates(self, n, cols, theme):
        out = []
        if cols == 2:
            for pair, (a, rel, b) in self.k.links.items():
                if not self.usable(pair, n):
                    continue
                out.append(((a, b), [pair], rel))
        else:
            by = defaultdict(list)
            for pair, (a, rel, b) in self.k.links.items():
                if self.usable(pair, n):
                    by[a].append((b, pair, rel, "subject"))
                    by[b].append((a, pair, rel, "object"))
            for mid, ends in by.items():
                for i in range(len(ends)):
                    for j in range(len(ends)):
                        if i == j:
                            continue
                        a, pa, ra, wa = ends[i]
                        c, pc, rc, wc = ends[j]
                        if a == c or self.k.goes_with(a, c):
                            continue
                        # A chain reads as a story (egg, chick, hen; cow, milk, cheese): two
                        # opposites or two parts of one thing around a middle picture do not.
                        if "opposite" in (ra, rc) or ra == rc == "part_of" or "same" in (ra, rc):
                            continue
                        # Nor do two pictures that do the same to the middle one (two sea animals
                        # around a wave, two instruments around a note, two birds around a feather).
                        if ra == rc and wa == wc and ra not in ("goes_with", "used_with"):
                            continue
                        # Nor two foods around a knife or two cutleries around a dish.
                        if mid in CUTLERY or (a in CUTLERY and c in CUTLERY):
                            continue
                        out.append(((a, mid, c), [pa, pc], ra + "+" + rc))
        return out

    def score(self, cand, n, theme, fresh_weight):
        row, pairs, rel = cand
        s = 0.0
        if theme in self.k.themes_of(*row):
            s += 4
        fresh = sum(1 for p in pairs if not self.uses[p])
        s += fresh_weight * fresh
        # Plain pairs while they last, so the harder ones are left for later.
        s -= 0.7 * sum(self.k.plain[p] - 1 for p in pairs)
        # Pictures seen lately tire; pictures not seen for long are welcome back.
        for p in row:
            last = self.picture_last.get(p)
            if last is not None and n - last < 4:
                s -= 8
            elif last is not None and n - last < 10:
                s -= 3
            elif last is not None and n - last < 20:
                s -= 1
        return s + self.rng.random() * 2

    def build_level(self, n, rows_wanted, cols, theme, fine):
        cands = self.candidates(n, cols, theme)
        if not cands:
            return None
        best = None
        # New pairs spread evenly over the levels still to come, so that none runs dry.
        unused = sum(1 for p in self.k.links if not self.uses[p])
        quota = unused / max(1, self.total - n + 1)
        fresh_weight = max(-3.0, min(3.0, 3 * (quota - 1.6)))
        for attempt in range(40):
            rows, pairs = [], []
            scored = sorted(cands, key=lambda c: -self.score(c, n, theme, fresh_weight))
            # The level keeps to its run's theme; other pictures fill in only when the theme runs dry.
            in_theme = [c for c in scored if theme in self.k.themes_of(*c[0])]
            off_theme = [c for c in scored if theme not in self.k.themes_of(*c[0])]
            pool = []
            for part in (in_theme, off_theme[:300]):
                head = part[:40]
                self.rng.shuffle(head)
                pool += head + part[40:]
            # Every level brings a pair the player has not met: it opens with one.
            fresh_first = [c for c in in_theme if any(not self.uses[p] for p in c[1])][:20] or \
                [c for c in scored if any(not self.uses[p] for p in c[1])][:20]
            if fresh_first:
                pool = [self.rng.choice(fresh_first)] + pool
            kinds = set()
            for cand in pool:
                if len(rows) == rows_wanted:
                    break
                row, ps, rel = cand
                if any(p in pairs for p in ps):
                    continue
                # One kind of opposite per level at most.
                ks = {self.k.kind[p] for p in ps if p in self.k.kind}
                if ks & kinds:
                    continue
                if self.clash(rows, row, fine):
                    continue
                # Early levels keep one way round: the subject on the left.
                rows.append(row)
                pairs.extend(ps)
                kinds |= ks
            if len(rows) < rows_wanted:
                continue
            in_theme = sum(1 for r in rows if theme in self.k.themes_of(*r))
            fresh = sum(1 for p in pairs if not self.uses[p])
            value = in_theme * 3 + fresh + self.rng.random()
            if best is None or value > best[0]:
                best = (value, rows, pairs)
            if in_theme == rows_wanted and fresh >= 1:
                break
        if best is None:
            return None
        _, rows, pairs = best
        self.rng.shuffle(rows)
        return rows, pairs

    def add(self, n, rows, pairs):
        for p in pairs:
            self.uses[p].append(n)
            if p in self.k.kind:
                self.kind_last[self.k.kind[p]] = n
        for r in rows:
            for p in r:
                self.picture_last[p] = n
                self.picture_levels[p].append(n)
        cols = len(rows[0])
        level = {"f": [r[0] for r in rows], "s": [r[1] for r in rows]}
        if cols == 3:
            level["t"] = [r[2] for r in rows]
        self.levels.append(level)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=30)
    ap.add_argument("--levels", type=int, default=400)
    ap.add_argument("--knowledge", default="content/knowledge.json")
    ap.add_argument("--out", default="content/lines.json")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    know = Knowledge(load(args.knowledge))
    b = Builder(know, rng)
    b.total = args.levels

    first = FIRST_LEVEL
    b.add(1, list(zip(first["f"], first["s"])), [frozenset(p) for p in zip(first["f"], first["s"])])
    run_themes = [t for t in know.themes if t not in ("time", "letters", "money", "things")]
    recent = []
    hardest = 3
    theme = "animals"
    failed = None
    for n in range(2, args.levels + 1):
        if (n - 2) % 5 == 0:
            # The next run's theme: one with plenty of pairs left, not met in the last runs.
            left = {t: sum(1 for pair in know.links if b.usable(pair, n) and
                           t in know.themes_of(*pair)) for t in run_themes if t not in recent[-5:]}
            choices = sorted(left, key=lambda t: -left[t])[:6]
            theme = rng.choice(choices)
            recent.append(theme)
        rows, cols = shape_for(n, rng)
        while difficulty(rows, cols) < hardest - 1:
            rows += 1
        fine = n > 300
        made = None
        tries = [(rows, cols), (rows, 2), (max(3, hardest - 1), 2), (hardest, 2)]
        for r, c, strict in [(r, c, True) for r, c in tries] + [(r, c, False) for r, c in tries]:
            if difficulty(r, c) < hardest - 1 or r > 5:
                continue
            # When the rules leave too little, the same-column rule gives way before the level does.
            made = b.build_level(n, r, c, theme, fine or not strict)
            if made:
                break
        if not made:
            failed = "level %d: no level fits the rules any more (%d levels made)" % (n, n - 1)
            break
        b.add(n, *made)
        last = b.levels[-1]
        hardest = max(hardest, difficulty(len(last["f"]), 3 if "t" in last else 2))

    with open(args.out, "w") as f:
        f.write('{\n  "levels": [\n')
        f.write(",\n".join("    " + json.dumps(l) for l in b.levels))
        f.write("\n  ]\n}\n")
    stale = sum(1 for i, l in enumerate(b.levels) if i and not any(
        b.uses[frozenset(p)][0] == i + 1 for col in (("f", "s"), ("s", "t")) if col[1] in l
        for p in zip(l[col[0]], l[col[1]])))
    used = [u for u in b.uses.values() if u]
    print("%d levels, %d pairs, %d used twice, %d levels without a new pair" %
          (len(b.levels), len(used), sum(1 for u in used if len(u) == 2), stale))
    if failed:
        sys.exit(failed)


if __name__ == "__main__":
    main()
