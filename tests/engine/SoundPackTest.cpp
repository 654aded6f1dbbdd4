#include <gtest/gtest.h>

#include <algorithm>

#include "engine/SoundPack.h"
#include "presentation/SoundBank.h"

using namespace engine;

namespace {

bool Same(const std::vector<SoundClip>& a, const std::vector<SoundClip>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].rate != b[i].rate || a[i].loop != b[i].loop || a[i].samples != b[i].samples)
            return false;
    return true;
}

void PutU32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// What the site's baker writes is what the page's game gets back: every sample of every clip,
// the extremes of the sample range and the music's loop flag included.
TEST(SoundPackTest, TheGameSoundsComeBackAsTheyWereMade) {
    std::vector<SoundClip> clips = MakeGameSounds();
    clips.push_back({"extremes", 22050, {-32768, -1, 0, 1, 32767}, false});
    std::vector<SoundClip> back;
    std::string error;
    ASSERT_TRUE(UnpackSounds(PackSounds(clips), back, error)) << error;
    EXPECT_TRUE(Same(clips, back));
    EXPECT_TRUE(std::any_of(back.begin(), back.end(), [](const SoundClip& c) { return c.loop; }));
}

// A damaged pack is refused with a reason, never read past its end, never trusted for a size,
// and leaves what the caller had alone.
TEST(SoundPackTest, DamagedPacksAreRefusedAndLeaveTheClipsAlone) {
    const std::vector<SoundClip> two{{"join", 44100, {1, -2, 3}, false}, {"music", 44100, {4, 5}, true}};
    const std::string good = PackSounds(two);
    struct Case {
        const char* what;
        std::string pack;
        const char* says;
    };
    std::vector<Case> cases{
        {"empty", "", "not a sound pack"},
        {"another format", "FPSOUND2" + good.substr(8), "not a sound pack"},
        {"bytes to spare", good + "x", "bytes to spare"},
        {"a count it cannot hold", good, "cut short"},
        {"a sample count it cannot hold", good, "cut short"},
        {"a clip without a name", good, "not a sound"},
        {"a rate of zero", good, "not a sound"},
        {"a loop flag that is not one", good, "not a sound"},
    };
    PutU32(cases[3].pack, 8, 0xFFFFFFFFu);
    const size_t firstClip = 12, rateAt = firstClip + 4 + 4, loopAt = rateAt + 4, samplesAt = loopAt + 1;
    PutU32(cases[4].pack, samplesAt, 0x7FFFFFFFu);
    PutU32(cases[5].pack, firstClip, 0);
    cases[5].pack.erase(firstClip + 4, 4);  // the name's bytes go with its length
    PutU32(cases[6].pack, rateAt, 0);
    cases[7].pack[loopAt] = 7;
    for (size_t cut = 8; cut < good.size(); ++cut) cases.push_back({"cut short", good.substr(0, cut), "cut short"});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(c.pack.size()) + " bytes)");
        std::vector<SoundClip> clips{{"kept", 8000, {9}, false}};
        std::string error;
        EXPECT_FALSE(UnpackSounds(c.pack, clips, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].name, "kept");
    }
}
