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
    std::string hugeCount = pack;
    // The first count (pictures) right after the header line: the largest there is.
    for (size_t i = pack.find('\n') + 1, k = 0; k < 4; ++i, ++k) hugeCount[i] = '\xff';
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
