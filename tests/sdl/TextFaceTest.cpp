// Text in the faces of the languages' scripts: right-to-left text keeps its numbers and Latin
// words in reading order, and a label is drawn in a face that has all its characters.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/TextCache.h"

namespace {

TEST(TextFace, RightToLeftTextKeepsItsNumbersAndLatinWordsInReadingOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {"المستوى 12", "المستوى 21"},      {"+30 ذكاء", "03+ ذكاء"},       {"50%", "%05"},
        {"فيديو: no-reward", "فيديو: drawer-on"}, {"ما التالي؟", "ما التالي؟"}, {"حاول لاحقًا.", "حاول لاحقًا."},
        {"7", "7"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(engine::ReverseLtrRuns(in), out) << in;
}

}  // namespace
