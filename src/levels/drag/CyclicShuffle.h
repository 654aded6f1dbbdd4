#pragma once
#include <utility>
#include <vector>

#include "engine/Random.h"

// Shuffles in place into one single cycle (Sattolo): for i from the end down to 1, swap entry i
// with an entry drawn from 0 .. i-1, so with two or more entries none stays at its index.
template <class T>
void CyclicShuffle(std::vector<T>& a, engine::Random& random) {
    for (int i = static_cast<int>(a.size()) - 1; i >= 1; --i) {
        const int j = random.Range(0, i);
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
    }
}
