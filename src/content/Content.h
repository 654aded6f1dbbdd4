#pragma once

// The game's level content: the picture catalog and, for every level kind, which pictures each
// level shows. It is plain data read from the JSON files in content/ (see content/README.md),
// each kind reading its own levels (LevelKind::load), and checked as a whole before the first
// frame, so that a bad file stops start-up with a message naming the file, the level and the
// fault, instead of a level that cannot be played.
// No engine dependency: the scene builder turns these names into sprites.

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "content/Texts.h"

// A build whose content is fixed when it is built (the web build, FP_CONTENT_FILES=0) reads only
// the content pack that was checked as it was made: the content files' readers and checks and
// the review sheets stay out of its code. FileOnly(f): a kind's reader or review sheet where
// content files are read, else none.
#ifndef FP_CONTENT_FILES
#define FP_CONTENT_FILES 1
#endif
template <class F>
constexpr F* FileOnly(F* f) {
    return FP_CONTENT_FILES ? f : nullptr;
}

namespace content {

// A content file that cannot be used. The message reads "<file>: <where>: <fault>", e.g.
// "content/lines.json: level 7: unknown picture \"doge\"", with levels counted from 1 in their list.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The level lists of the kinds, one list per level type (and per other entry type a kind keeps,
// such as the row kind's families). Each kind declares its own types in its folder; this holds
// them without knowing them. A list never written reads as empty.
class KindLists {
public:
    KindLists() = default;
    KindLists(const KindLists& other);
    KindLists& operator=(const KindLists& other);
    KindLists(KindLists&&) noexcept = default;
    KindLists& operator=(KindLists&&) noexcept = default;

    template <class T>
    std::vector<T>& Get() {
        std::unique_ptr<Any>& slot = lists_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Of<T>>();
        return static_cast<Of<T>&>(*slot).items;
    }
    template <class T>
    const std::vector<T>& Get() const {
        static const std::vector<T> none;
        const auto it = lists_.find(std::type_index(typeid(T)));
        return it == lists_.end() ? none : static_cast<const Of<T>&>(*it->second).items;
    }

    // Equal when every list is; an empty list equals one never written.
    bool operator==(const KindLists& other) const;

private:
    struct Any {
        virtual ~Any() = default;
        virtual std::unique_ptr<Any> Copy() const = 0;
        virtual bool Empty() const = 0;
        virtual bool Equals(const Any& other) const = 0;
    };
    template <class T>
    struct Of final : Any {
        std::vector<T> items;
        std::unique_ptr<Any> Copy() const override { return std::make_unique<Of>(*this); }
        bool Empty() const override { return items.empty(); }
        bool Equals(const Any& other) const override { return items == static_cast<const Of&>(other).items; }
    };
    bool Covers(const KindLists& other) const;

    std::map<std::type_index, std::unique_ptr<Any>> lists_;
};

// Everything in content/, checked.
struct Content {
    std::map<std::string, std::string> pictures;                // picture name -> UTF-8 text of its emoji
    std::map<std::string, std::vector<char32_t>> codepoints;    // picture name -> its codepoints
    std::vector<std::string> status;                            // the 30 pictures of the IQ title ladder, in order
    KindLists lists;  // the levels of every kind
    // The album's themes in order, each with the catalog pictures of that theme (the themes of
    // knowledge.json; none when the content has no such file).
    std::vector<std::pair<std::string, std::vector<std::string>>> themes;
    Texts texts;      // lang/: every text a player sees, by language
    std::string dir;  // where the files were read from

    // The path of one of the content files, for messages about it.
    std::string File(const char* name) const;

    // A kind's list of levels (or of its other entries): c.List<content::SortLevel>().
    template <class T>
    std::vector<T>& List() {
        return lists.Get<T>();
    }
    template <class T>
    const std::vector<T>& List() const {
        return lists.Get<T>();
    }

    bool operator==(const Content&) const = default;
};

// The bytes of a content file: a regular file of bounded size, opened without blocking; throws
// ContentError "<file>: <why>" for anything else.
std::string ReadContentFile(const std::string& file);

// Parses a catalog code string: hex codepoints joined by '-' ("1F415", "1F468-200D-1F373").
// Throws std::invalid_argument for anything else, surrogates and values above U+10FFFF included.
std::vector<char32_t> ParseCodepoints(std::string_view hex);

// UTF-8 encoding of the given codepoints, which must be valid scalar values.
std::string EncodeUtf8(const std::vector<char32_t>& codepoints);

// ParseCodepoints followed by EncodeUtf8: "1F415" -> "\xF0\x9F\x90\x95".
std::string HexToUtf8(std::string_view hex);

// How much content the game needs: the main sequence's (line-joining) levels and each bonus
// kind's, and how often and how soon one pair of pictures may come back in all the
// line-joining levels.
struct Volume {
    size_t lines = 400;
    size_t bonusEach = 30;  // per kind: with 7 kinds, every seven bonus levels hold one of each
    int pairUses = 2;
    int pairSpacing = 50;   // levels between two uses of one pair, at least
    int newPairShare = 95;  // percent of line-joining levels that bring a pair not met before, at least
};

// Loads emoji.json, status.json, every level kind's file (LevelKinds()) and lang/ from dir
// and checks them all; throws ContentError on the first fault found.
Content LoadContent(const std::string& dir, const Volume& volume = {});

}  // namespace content
