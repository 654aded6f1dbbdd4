#pragma once
// The constructor kind (ConstructorLevelManager): tap the two pieces the picture is made of.
#include <string>
#include <vector>

#include "kinds/LevelKind.h"

namespace content {

// A constructor level: the main picture is made of pieces[answer1] and pieces[answer2].
struct ConstructorLevel {
    std::string main;
    std::vector<std::string> pieces;  // exactly 5
    int answer1 = 0;
    int answer2 = 0;

    bool operator==(const ConstructorLevel&) const = default;
};

}  // namespace content

extern const LevelKind kConstructorKind;
