// The album's store: pictures found, counted by theme, kept apart from the progress.
#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "progression/Album.h"

#include <algorithm>

namespace {

const std::map<std::string, std::string> kCatalog = {
    {"dog", "\U0001F415"},     {"bone", "\U0001F9B4"},  {"cat", "\U0001F408"},  {"fish", "\U0001F41F"},
    {"apple", "\U0001F34E"},   {"pear", "\U0001F350"},  {"gear", "\u2699\uFE0F"}, {"poodle", "\U0001F429"}};

std::vector<album::Theme> Themes() {
    return {{"pets", {"dog", "cat", "poodle", "dog"}},
            {"food", {"bone", "fish", "apple", "pear", "no_such_picture"}},
            {"nothing", {"unicorn_ghost"}}};
}

TEST(AlbumTest, PicturesAreKnownByTheirCodepoint) {
    EXPECT_EQ(album::FirstCodepoint("\U0001F415"), 0x1F415u);
    EXPECT_EQ(album::FirstCodepoint("\u2699\uFE0F"), 0x2699u);
    EXPECT_EQ(album::FirstCodepoint("A"), 0x41u);
    EXPECT_EQ(album::FirstCodepoint("\xC3\xA9"), 0xE9u);
    for (const char* broken : {"", "\xF0\x9F", "\xF0\x41\x41\x41", "\xFF"}) EXPECT_EQ(album::FirstCodepoint(broken), 0u);
    EXPECT_EQ(album::KeyOf(0x1F415), "album.FA0");
    EXPECT_EQ(album::BitOf(0x1F415), 21);
    EXPECT_EQ(album::KeyOf(0x1F41F), "album.FA0");  // the same key, another bit
    EXPECT_EQ(album::BitOf(0x1F41F), 31);
}

TEST(AlbumTest, ThemesKeepTheirCatalogPicturesOnce) {
    const album::Book book(kCatalog, Themes());
    ASSERT_EQ(book.Themes().size(), 2u);  // the theme with no picture of the catalog is dropped
    EXPECT_EQ(book.Themes()[0].pictures, (std::vector<std::string>{"dog", "cat", "poodle"}));
    EXPECT_EQ(book.Themes()[1].pictures, (std::vector<std::string>{"bone", "fish", "apple", "pear"}));
    EXPECT_TRUE(book.InAlbum("fish"));
    EXPECT_FALSE(book.InAlbum("gear"));
}

TEST(AlbumTest, FoundPicturesFillTheirThemes) {
    const album::Book book(kCatalog, Themes());
    engine::MemorySettings store;
    EXPECT_EQ(book.Record(store, {"dog", "bone", "dog", "no_such_picture"}),
              (std::vector<std::string>{"dog", "bone"}));
    // Found again: nothing new.
    EXPECT_TRUE(book.Record(store, {"bone", "dog"}).empty());
    auto counts = book.Counts(store);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].found, 1);
    EXPECT_EQ(counts[0].total, 3);
    EXPECT_EQ(counts[1].found, 1);
    EXPECT_FALSE(counts[0].Complete());
    // A picture of no theme is kept too, so a theme that takes it in later counts it.
    EXPECT_EQ(book.Record(store, {"gear"}), (std::vector<std::string>{"gear"}));
    EXPECT_EQ(book.Record(store, {"cat", "poodle"}).size(), 2u);
    counts = book.Counts(store);
    EXPECT_EQ(counts[0].found, 3);
    EXPECT_TRUE(counts[0].Complete());
    EXPECT_FALSE(counts[1].Complete());
    // Dog and fish share a key (codepoints 0x1F415 and 0x1F41F), the bits of both stay.
    book.Record(store, {"fish"});
    EXPECT_TRUE(book.Found(store, "dog"));
    EXPECT_TRUE(book.Found(store, "fish"));
    EXPECT_FALSE(book.Found(store, "apple"));
    // Only keys of the album's family were written.
    for (const auto& [key, value] : store.values) EXPECT_EQ(key.rfind("album.", 0), 0u) << key;
    EXPECT_LE(store.values.size(), 5u);
}

TEST(AlbumTest, ADamagedKeyCostsOnlyItsOwnPictures) {
    const album::Book book(kCatalog, Themes());
    engine::MemorySettings store;
    book.Record(store, {"dog", "cat", "apple", "pear"});
    store.values["SAVELEVEL"] = 40;
    // The key holding apple and pear is overwritten with rubbish, and junk keys of the family appear.
    store.values[album::KeyOf(0x1F34E)] = 0;
    store.values["album."] = -1;
    store.values["album.zz"] = -1;
    store.values["album.FFFFFFFFFFFF"] = -1;
    EXPECT_TRUE(book.Found(store, "dog"));
    EXPECT_TRUE(book.Found(store, "cat"));
    EXPECT_FALSE(book.Found(store, "apple"));
    EXPECT_FALSE(book.Found(store, "pear"));
    EXPECT_EQ(book.Counts(store)[0].found, 2);
    // A key with every bit set counts only the catalog's pictures of it: dog and cat were found,
    // fish now reads as found, poodle's key (0x1F429) is another and stays as it was.
    store.values[album::KeyOf(0x1F415)] = -1;
    EXPECT_EQ(book.Counts(store)[0].found, 2);
    EXPECT_EQ(book.Counts(store)[1].found, 1);
    EXPECT_EQ(store.values["SAVELEVEL"], 40);
    // Recording goes on over the damage.
    EXPECT_EQ(book.Record(store, {"apple"}), (std::vector<std::string>{"apple"}));
    EXPECT_TRUE(book.Found(store, "apple"));
}

}  // namespace

#include "content/Content.h"
#include "scene/DailyScene.h"

namespace {

// The shipped themes hold only pictures some level shows, so every theme can be completed.
TEST(AlbumTest, TheShippedThemesHoldPicturesOfTheLevels) {
    const content::Content c = content::LoadContent(FP_CONTENT_DIR);
    ASSERT_GE(c.themes.size(), 20u);
    const std::vector<album::Theme> themes = AlbumThemes(c);
    const album::Book book(c.pictures, themes);
    ASSERT_GE(book.Themes().size(), 20u);
    EXPECT_GT(book.Total(), 300);
    const album::Theme& animals = book.Themes().front();
    EXPECT_EQ(animals.id, "animals");
    EXPECT_NE(std::find(animals.pictures.begin(), animals.pictures.end(), "dog"), animals.pictures.end());
    // A picture of the knowledge base that no level shows is left out.
    size_t known = 0;
    for (const auto& [id, pictures] : c.themes) known += pictures.size();
    size_t kept = 0;
    for (const album::Theme& t : themes) kept += t.pictures.size();
    EXPECT_LT(kept, known);
}

}  // namespace
