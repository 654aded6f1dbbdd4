#include "content/ContentPack.h"
#include "levels/drag/RowKind.h"
#include "levels/lines/LinesKind.h"
#include "levels/tap/ConstructorKind.h"
#include "levels/tap/DrawKind.h"

#include <gtest/gtest.h>

#include <string>

#ifndef FP_CONTENT_DIR
#define FP_CONTENT_DIR FP_SOURCE_DIR "/content"
#endif

namespace {

// The shipped content comes back whole from its pack, every kind and field.
TEST(ContentPack, GivesBackTheCheckedContentWhole) {
    const content::Content c = content::LoadContent(FP_CONTENT_DIR);
    content::Content back = content::UnpackContent(content::PackContent(c), "content.pack");
    EXPECT_EQ(back.dir, "content.pack");
    back.dir = c.dir;
    EXPECT_TRUE(back == c);
    // Spot checks, so a failure says where.
    EXPECT_EQ(back.pictures, c.pictures);
    EXPECT_EQ(back.codepoints, c.codepoints);
    EXPECT_EQ(back.status, c.status);
    EXPECT_EQ(back.List<content::LinesLevel>(), c.List<content::LinesLevel>());
    EXPECT_EQ(back.List<content::RowLevel>(), c.List<content::RowLevel>());
    EXPECT_EQ(back.List<content::RowFamily>(), c.List<content::RowFamily>());
    EXPECT_EQ(back.List<content::ConstructorLevel>(), c.List<content::ConstructorLevel>());
    EXPECT_EQ(back.List<content::DrawLevel>(), c.List<content::DrawLevel>());
    EXPECT_EQ(back.texts, c.texts);
    EXPECT_GT(c.texts.table.size(), 1u);
    const auto& families = c.List<content::RowFamily>();
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::any_of(families.begin(), families.end(), [](const auto& f) { return f.cycle; }));
}

// A pack that is not whole is refused with one line naming it, never read past its end.
TEST(ContentPack, RefusesADamagedPack) {
    const std::string pack = content::PackContent(content::LoadContent(FP_CONTENT_DIR));
    std::string longer = pack + "x";
    std::string otherVersion = pack;
    otherVersion[otherVersion.find('\n') - 1] = '9';
    // After the header line: the number of pictures, then the first picture's name (its length
    // twice over, the low bit clear for a text given here, and its bytes), then its codepoints.
    const size_t count = pack.find('\n') + 1;
    size_t name = count;
    while (static_cast<unsigned char>(pack[name]) & 0x80) ++name;
    ++name;
    ASSERT_EQ(static_cast<unsigned char>(pack[name]) & 0x81, 0) << "a short name given here";
    const size_t codepoints = name + 1 + static_cast<unsigned char>(pack[name]) / 2;
    const std::string head = pack.substr(0, count), afterCount = pack.substr(name);
    const std::string hugeCount = head + "\xff\xff\xff\xff\x0f" + afterCount;
    const std::string overlong = head + "\xff\xff\xff\xff\x1f" + afterCount;
    // The first name as a reference to the first text, which has not come yet.
    const std::string ahead = pack.substr(0, name) + "\x01" + pack.substr(codepoints);
    // The first picture's one codepoint a surrogate, which no text can hold.
    std::string surrogate = pack.substr(0, codepoints) + "\x01\x80\xb0\x03";
    const size_t firstCount = static_cast<unsigned char>(pack[codepoints]);
    size_t rest = codepoints + 1;
    for (size_t k = 0; k < firstCount; ++k) {
        while (static_cast<unsigned char>(pack[rest]) & 0x80) ++rest;
        ++rest;
    }
    surrogate += pack.substr(rest);
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a content pack"},
        {"another format", "{\"pictures\": []}", "not a content pack"},
        {"another version", otherVersion, "not a content pack"},
        {"header only", pack.substr(0, pack.find('\n') + 1), "cut short"},
        {"a byte short", pack.substr(0, pack.size() - 1), "cut short"},
        {"a byte over", longer, "bytes to spare"},
        {"a count past the end", hugeCount, "cut short"},
        {"a number past 32 bits", overlong, "a number too large"},
        {"a text named before it is given", ahead, "a text refers to one not given before"},
        {"a picture's codepoint no character", surrogate, "not a character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            content::UnpackContent(c.bytes, "site/content.pack");
            ADD_FAILURE() << "accepted";
        } catch (const content::ContentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("site/content.pack: ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Cut anywhere, it is refused.
    for (size_t n = 0; n < pack.size(); n += 37)
        EXPECT_THROW(content::UnpackContent(std::string_view(pack).substr(0, n), "content.pack"), content::ContentError) << n;
}

}  // namespace
