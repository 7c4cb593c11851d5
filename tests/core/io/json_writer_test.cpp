/*
 * Feeds JsonWriter strings that are not valid UTF-8 and checks that what it writes can still be
 * read. The text goes through the parser, and in two of the tests first through the string stream
 * of a save file, which rejects invalid UTF-8. Broken sequences must come back as replacement
 * characters while valid text returns unchanged. The tests go from chosen byte patterns over
 * random bytes to a whole city with damaged texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/io/json_value.h"
#include "core/io/json_writer.h"
#include "core/io/nrbf_stream.h"
#include "core/io/save_text.h"
#include "core/util/random.h"
#include "core/util/utf8.h"
#include "support/recording.h"

namespace qm {
namespace {

// U+FFFD in UTF-8, three bytes long.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Utf8Case {
    const char* name;
    std::string in;
    std::string want;  // the string as it reads back
};

// Gives the expected text for a number of broken sequences: R(2) is two replacement characters,
// six bytes.
std::string R(int times) {
    std::string out;
    for (int n = 0; n < times; ++n)
        out += kReplacement;
    return out;
}

// A lead byte and the continuation bytes that belong to it count as one broken sequence, so
// \xE0\x80\xAF gives one replacement. C0, C1 and bytes from F5 up are no leads at all, so each of
// them and each continuation after them counts alone: \xC0\x80\xC1\xBF gives four. Some literals
// are split because a letter such as a or b would otherwise be read as part of the hex escape
// before it.
const Utf8Case kUtf8Cases[] = {
    {"PlainAsciiAndEscapes", "a\"b\\c\n\x01", "a\"b\\c\n\x01"},
    {"WholeCharactersKept", "老 王\xF0\x9F\x8E\x9F\xEF\xB8\x8F",
     "老 王\xF0\x9F\x8E\x9F\xEF\xB8\x8F"},
    {"CutAtTheEnd", "王\xE7\x8E", "王" + R(1)},
    {"CutInTheMiddle",
     "\xE7\x8E"
     "a",
     R(1) + "a"},
    {"CutFourByteBeforeAnother", "\xF0\x9F\x8E王", R(1) + "王"},
    {"StrayContinuations",
     "a\x80\xBF"
     "b",
     "a" + R(2) + "b"},
    {"OverlongLeads", "\xC0\x80\xC1\xBF", R(4)},
    {"OverlongThreeBytes", "\xE0\x80\xAF", R(1)},
    {"Surrogate",
     "\xED\xA0\x80"
     "x",
     R(1) + "x"},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80", R(1)},
    {"LeadsPastF4", "\xF5\xFF", R(2)},
    {"LeadAlone", "\xC3", R(1)},
};

class WriterUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(WriterUtf8, EveryStringAndKeyReadsBack) {
    const Utf8Case& c = GetParam();
    for (const bool indented : {false, true}) {
        JsonWriter writer(indented);
        writer.BeginObject();
        // The same bytes serve as key and value, since both have to be repaired in the same way
        // for Find(c.want) to succeed.
        writer.Key(c.in);
        writer.String(c.in);
        writer.EndObject();
        const std::string text = writer.Take();
        ASSERT_TRUE(IsValidUtf8(text)) << text;
        // The file's own reader: the stream refuses text that is not UTF-8.
        const Result<std::string> stored = DecodeStringStream(EncodeStringStream(text).value());
        ASSERT_TRUE(stored) << stored.message();
        const Result<JsonValue> json = ParseJson(*stored);
        ASSERT_TRUE(json) << json.message();
        const JsonValue* member = json->Find(c.want);
        ASSERT_NE(member, nullptr) << text;
        ASSERT_TRUE(member->IsString());
        EXPECT_EQ(member->text, c.want);
    }
}

INSTANTIATE_TEST_SUITE_P(JsonWriter, WriterUtf8, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& i) { return std::string(i.param.name); });

// Any bytes at all: the text is UTF-8, parses, and a string that was valid stays as it was.
TEST(WriterUtf8Random, AnyBytesReadBack) {
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    Random random(5);
    for (int n = 0; n < 20000; ++n) {
        std::string in(static_cast<std::size_t>(random.Int(0, 12)), '\0');
        for (char& c : in)
            c = static_cast<char>(random.Int(0, 255));
        JsonWriter writer;
        writer.String(in);
        const std::string text = writer.Take();
        ASSERT_TRUE(IsValidUtf8(text));
        const Result<JsonValue> json = ParseJson(text);
        ASSERT_TRUE(json) << json.message();
        // Invalid input comes back changed by design, so only valid input can be compared
        // directly.
        if (IsValidUtf8(in)) {
            EXPECT_EQ(json->text, in);
        }
    }
}

TEST(WriterUtf8City, ACityWithBrokenTextsLoadsAgain) {
    test::TestWorld world;
    SaveData city{world.services};
    city.adventure.logs = "远征日记\xE6\x97";  // cut inside 日
    // A damaged map key must be repaired too; it is looked up below as 8 followed by one
    // replacement character.
    city.chartDataMoney["8\xE6"] = 120;
    const std::string text = CityText(city, false);
    const Result<std::string> stored = DecodeStringStream(EncodeStringStream(text).value());
    ASSERT_TRUE(stored) << stored.message();
    const Result<SaveData> read = ReadCityText(*stored, world.services);
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->adventure.logs, "远征日记" + R(1));
    EXPECT_EQ(read->chartDataMoney.get("8" + R(1)), 120);
}

}  // namespace
}  // namespace qm
