#pragma once

// What the pictures show and what they plainly go with (content/knowledge.json, described in
// content/README.md). Line-joining levels are written against it and checked with it: every pair
// of a level is one of its links, and no picture of a level goes with another picture's partner.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace content {

struct PictureFacts {
    std::string means;                // a short reading of the picture for people
    std::vector<std::string> themes;  // one or more of Knowledge::themes

    bool operator==(const PictureFacts&) const = default;
};

// "a relation b": ["dog", "eats", "bone"], or with how plain it is: ["dog", "eats", "bone", 1].
struct Link {
    std::string a;
    std::string relation;
    std::string b;
    int plain = 2;  // 1: the first levels may use it; 2: any level; 3: only players with practice

    bool operator==(const Link&) const = default;
};

class Knowledge {
public:
    std::vector<std::string> themes;     // in album order
    std::vector<std::string> relations;
    std::map<std::string, PictureFacts> pictures;
    std::vector<Link> links;  // pairs a child joins at once
    std::vector<Link> near;   // what a child might also join: never a level's pair

    // The link that makes a and b a pair, in either order, or nullptr.
    const Link* PairOf(const std::string& a, const std::string& b) const;
    // a and b plainly go together: a link or a near link between them, or between one of them
    // and a picture "alike" or the "same" as the other.
    bool GoesWith(const std::string& a, const std::string& b) const;
    // Builds the lookups; LoadKnowledge calls it, code that fills the lists by hand must too.
    void Index();

    bool operator==(const Knowledge& o) const {
        return themes == o.themes && relations == o.relations && pictures == o.pictures && links == o.links &&
               near == o.near;
    }

private:
    std::map<std::pair<std::string, std::string>, size_t> pair_;  // (lesser, greater name) -> links index
    std::set<std::pair<std::string, std::string>> goes_;          // both orders
};

// Reads and checks knowledge.json: known themes and relations, every picture in the catalog
// (`catalog`: picture name -> its emoji) with a meaning and a theme, every link between listed
// pictures, and no pair listed twice. Throws ContentError "<file>: <where>: <fault>".
Knowledge LoadKnowledge(const std::string& file, const std::map<std::string, std::string>& catalog);

}  // namespace content
