#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Sound.h"
#include "presentation/SoundBank.h"

using namespace engine;

namespace {

// An output that writes down what reached it.
struct HeardOutput : SoundOutput {
    // Points at a vector owned by the test, because the output itself is handed over to Sound and
    // its log must still be readable after it is replaced.
    std::vector<std::string>* heard;
    explicit HeardOutput(std::vector<std::string>* h) : heard(h) {}
    void Load(const std::vector<SoundClip>& clips) override { heard->push_back("load " + std::to_string(clips.size())); }
    void PlayEffect(const std::string& n) override { heard->push_back("effect " + n); }
    void StartMusic(const std::string& n) override { heard->push_back("music " + n); }
    void StopMusic() override { heard->push_back("stop"); }
};

}  // namespace

TEST(SoundTest, EffectsAreRecordedWithTheirTimeAndNoneWhileSwitchedOff) {
    std::vector<std::string> heard;
    Sound s;
    s.SetOutput(std::make_unique<HeardOutput>(&heard));
    s.now = 1.5;
    s.Play("join");
    s.SetEffectsOn(false);
    s.now = 2;
    s.Play("wrong");
    s.SetEffectsOn(true);
    s.now = 2.5;
    s.Play("win");
    ASSERT_EQ(s.Played().size(), 2u);
    EXPECT_EQ(s.Played()[0].name, "join");
    EXPECT_DOUBLE_EQ(s.Played()[0].time, 1.5);
    EXPECT_EQ(s.Played()[1].name, "win");
    EXPECT_EQ(heard, (std::vector<std::string>{"effect join", "effect win"}));
    // The start time is inclusive: win, played at 2.5, counts from 2.5, while join at 1.5 is
    // before 2.
    EXPECT_EQ(s.CountSince("win", 2.5), 1);
    EXPECT_EQ(s.CountSince("join", 2), 0);
}

TEST(SoundTest, MusicFollowsItsSwitchAtOnceAndSurvivesAChangeOfOutput) {
    std::vector<std::string> heard;
    Sound s;
    s.SetOutput(std::make_unique<HeardOutput>(&heard));
    s.SetMusicOn(false);
    // Asked for while music is off, the loop is only remembered: the output hears nothing until
    // the switch goes on.
    s.PlayMusic("music");
    EXPECT_EQ(s.MusicPlaying(), "");
    s.SetMusicOn(true);
    EXPECT_EQ(s.MusicPlaying(), "music");
    s.SetMusicOn(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"music music", "stop"}));

    // Samples that arrive late start the loop that was waiting for them.
    heard.clear();
    s.SetMusicOn(true);
    s.Load({SoundClip{"music", 8000, {0, 1}, true}});
    EXPECT_EQ(heard, (std::vector<std::string>{"music music", "load 1", "music music"}));

    // A new output gets the clips and the loop.
    std::vector<std::string> second;
    s.SetOutput(std::make_unique<HeardOutput>(&second));
    EXPECT_EQ(second, (std::vector<std::string>{"load 1", "music music"}));
    EXPECT_EQ(heard.back(), "stop") << "the old output is silenced";
}

TEST(SoundTest, TheRecordKeepsOnlyTheNewestEffects) {
    Sound s;
    // Ten more than the limit are played at times 0, 1, 2 and so on, so times 0 to 9 drop out and
    // the oldest left is 10.
    for (size_t i = 0; i < Sound::kKeep + 10; ++i) {
        s.now = double(i);
        s.Play("star");
    }
    ASSERT_EQ(s.Played().size(), Sound::kKeep);
    EXPECT_DOUBLE_EQ(s.Played().front().time, 10);
}

// The synthesised sounds: every effect named exists once, each is short, soft and ends quietly
// (no click when it stops), and the music is a loop.
TEST(SoundBankTest, EveryEffectIsShortSoftAndEndsInSilence) {
    const std::vector<SoundClip> clips = MakeGameSounds(22050);
    std::set<std::string> names;
    for (const SoundClip& c : clips) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(names.insert(c.name).second) << "named twice";
        ASSERT_FALSE(c.samples.empty());
        EXPECT_EQ(c.rate, 22050);
        int peak = 0;
        for (int16_t v : c.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 32767 / 10) << "too quiet to hear";
        EXPECT_LT(peak, 32767 / 2) << "louder than -6 dB of full scale";
        const double seconds = double(c.samples.size()) / c.rate;
        if (c.name == sfx::kMusic) {
            EXPECT_TRUE(c.loop);
            EXPECT_GT(seconds, 8);
        } else {
            EXPECT_FALSE(c.loop);
            EXPECT_LE(seconds, 1.6);
            EXPECT_LT(std::abs(int(c.samples.back())), 32767 / 200) << "ends with a click";
        }
    }
    // The bank makes exactly the effects the game can play, and the music.
    std::set<std::string> listed(sfx::EffectNames().begin(), sfx::EffectNames().end());
    EXPECT_EQ(listed.size(), sfx::EffectNames().size()) << "an effect is listed twice";
    for (const std::string& e : listed) EXPECT_TRUE(names.count(e)) << e << " has no samples";
    listed.insert(sfx::kMusic);
    for (const std::string& n : names) EXPECT_TRUE(listed.count(n)) << n << " is made but no effect of the game's list";
}

// The music comes round without a click: across the seam from its last sample to its first the
// wave bends no more sharply than anywhere near it (a note cut at the end would jump there).
TEST(SoundBankTest, TheMusicLoopJoinsItsEndToItsStartSmoothly) {
    const std::vector<SoundClip> clips = MakeGameSounds(22050);
    const auto music = std::find_if(clips.begin(), clips.end(), [](const SoundClip& c) { return c.name == sfx::kMusic; });
    ASSERT_NE(music, clips.end());
    const std::vector<int16_t>& s = music->samples;
    const long n = static_cast<long>(s.size());
    ASSERT_GT(n, 1000);
    auto at = [&](long i) { return double(s[static_cast<size_t>(((i % n) + n) % n)]); };
    auto bend = [&](long i) { return std::fabs(at(i) - 2 * at(i - 1) + at(i - 2)); };  // around sample i - 1
    double nearby = 0;
    for (long i = n - 200; i < n + 200; ++i)
        if (i != n && i != n + 1) nearby = std::max(nearby, bend(i));
    EXPECT_LE(bend(n), nearby) << "the loop clicks as it comes round (last sample " << at(n - 1) << ", first " << at(0) << ")";
    EXPECT_LE(bend(n + 1), nearby) << "the loop clicks as it comes round";
}

// A joined line is judged only with the last one, so its sound must not praise: short, no
// rising notes, softer than the win. The pitch is read from zero crossings in each half.
TEST(SoundBankTest, AJoinSoundsNeutralAndThePraiseComesWithTheVerdict) {
    const std::vector<SoundClip> clips = MakeGameSounds(22050);
    auto find = [&](const char* name) {
        const auto it = std::find_if(clips.begin(), clips.end(), [&](const SoundClip& c) { return c.name == name; });
        EXPECT_NE(it, clips.end()) << name;
        return it;
    };
    const auto join = find(sfx::kJoin), win = find(sfx::kWin);
    ASSERT_NE(join, clips.end());
    ASSERT_NE(win, clips.end());
    const std::vector<int16_t>& s = join->samples;
    EXPECT_LE(double(s.size()) / join->rate, 0.15) << "a join is a short tick, not a chime";
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    auto peak = [](const SoundClip& c) {
        int p = 0;
        for (int16_t v : c.samples) p = std::max(p, std::abs(int(v)));
        return p;
    };
    // Over what is heard: up to the last sample above a tenth of the peak.
    size_t end = s.size();
    while (end > 0 && std::abs(int(s[end - 1])) < peak(*join) / 10) --end;
    ASSERT_GT(end, 30u);
    EXPECT_LE(crossings(2 * end / 3, end), crossings(0, end / 3)) << "the join's pitch rises like praise";
    EXPECT_LT(peak(*join), peak(*win));
}
