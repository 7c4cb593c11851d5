/*
 * Pins down the byte layout of the stream that wraps one string: a header, a string record, a
 * length prefix, the text and an end record. Expected streams are put together by hand from raw
 * bytes, so an encoder and a decoder that shared a mistake would still be caught. The reject tests
 * then damage one part at a time and check which complaint the decoder gives, which also fixes the
 * order of its checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/io/nrbf_stream.h"
#include "support/case_name.h"

namespace {

using qm::test::PrintTo;

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Builds from a list so that zero bytes are kept; a string made from a plain literal would end at
// the first one.
std::string Bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

const std::string kHeader = Bytes({
    0x00,                    // serialization header record
    0x01, 0x00, 0x00, 0x00,  // root id 1
    0xFF, 0xFF, 0xFF, 0xFF,  // header id -1
    0x01, 0x00, 0x00, 0x00,  // major version 1
    0x00, 0x00, 0x00, 0x00,  // minor version 0
});
const std::string kStringRecord = Bytes({0x06, 0x01, 0x00, 0x00, 0x00});  // object id 1

// Header 17, string record type and id 1 + 4, length 1, end record 1.
TEST(StreamEncode, EmptyTextIsTwentyFourBytes) {
    const std::string want = kHeader + kStringRecord + Bytes({0x00, 0x0B});
    ASSERT_EQ(want.size(), 24u);
    EXPECT_EQ(qm::EncodeStringStream("").value(), want);
}

// Pairs a text size with the length prefix it must produce.
struct LengthCase {
    const char* name;
    std::size_t size;
    std::string prefix;
};

class StreamLength : public ::testing::TestWithParam<LengthCase> {};

// Each prefix byte holds seven bits of the length, lowest first, and its high bit says that
// another byte follows. For 200, the low seven bits are 72, which with the high bit gives 0xC8,
// and the rest is 0x01. The sizes sit on both sides of each step to a longer prefix: 127 and 128,
// 16383 and 16384.
TEST_P(StreamLength, PrefixIsSevenBitEncoded) {
    const std::string text(GetParam().size, 'j');
    const std::string want = kHeader + kStringRecord + GetParam().prefix + text + "\x0B";
    const std::string got = qm::EncodeStringStream(text).value();
    EXPECT_EQ(got, want);
    const auto decoded = qm::DecodeStringStream(got);
    ASSERT_TRUE(decoded.ok()) << decoded.message();
    EXPECT_EQ(*decoded, text);
}

INSTANTIATE_TEST_SUITE_P(
    Stream, StreamLength,
    ::testing::Values(LengthCase{"One", 1, Bytes({0x01})},
                      LengthCase{"LargestOneByte", 127, Bytes({0x7F})},
                      LengthCase{"SmallestTwoByte", 128, Bytes({0x80, 0x01})},
                      LengthCase{"TwoHundred", 200, Bytes({0xC8, 0x01})},
                      LengthCase{"LargestTwoByte", 16383, Bytes({0xFF, 0x7F})},
                      LengthCase{"SmallestThreeByte", 16384, Bytes({0x80, 0x80, 0x01})},
                      LengthCase{"TwentyThousand", 20000, Bytes({0xA0, 0x9C, 0x01})}),
    [](const auto& test) { return std::string(test.param.name); });

// The prefix counts bytes, not characters: the two characters of the first text take 6 bytes, and
// the last text has 3006.
TEST(StreamRoundTrip, KeepsChineseTextByteForByte) {
    for (const std::string& text : {
             std::string("仓库"),
             std::string(R"({"cityName":"青石镇","day":12,"日记":"商队带回了铁矿与💎"})"),
             std::string(3000, 'a') + "城墙",  // multi-byte characters across a long text
         }) {
        const std::string stream = qm::EncodeStringStream(text).value();
        const auto decoded = qm::DecodeStringStream(stream);
        ASSERT_TRUE(decoded.ok()) << decoded.message();
        EXPECT_EQ(*decoded, text);
    }
}

// The phrase is the start of the message the decoder must give for these bytes.
struct RejectCase {
    const char* name;
    std::string bytes;
    const char* phrase;
};

// A valid stream of "hi" with the bytes from `at` overwritten by `with`.
std::string Hi() {
    return qm::EncodeStringStream("hi").value();
}
// Overwrites without changing the size, so offsets stay fixed: 0 record type, 1 root id, 5 header
// id, 9 major and 13 minor version, 17 string record type, 18 object id, 22 length, 23 text and 25
// end record.
std::string Patched(std::size_t at, const std::string& with) {
    std::string s = Hi();
    s.replace(at, with.size(), with);
    return s;
}
// Joins a valid start with a length and remainder chosen freely, so the two can disagree; rest has
// to bring its own end record if the case needs one.
std::string WithLength(const std::string& length, const std::string& rest) {
    return kHeader + kStringRecord + length + rest;
}

class StreamReject : public ::testing::TestWithParam<RejectCase> {};

TEST_P(StreamReject, SaysWhatIsWrong) {
    const auto decoded = qm::DecodeStringStream(GetParam().bytes);
    ASSERT_FALSE(decoded.ok());
    // Only the start is compared, because details such as sizes may follow the phrase.
    EXPECT_THAT(decoded.message(), StartsWith(GetParam().phrase));
}

// Several cases differ by a single value. The five-byte length ending in 0x07 is 2147483647, the
// largest accepted, and fails only for want of data; ending in 0x08 it is too large as a number.
// 0x82 0x00 also means 2, but in more bytes than needed. A length of 1 over "hi" makes the decoder
// find i where the end record belongs. RootIdTwoEverywhere changes both ids so that they agree,
// which shows that the root id must be 1 and not merely match.
INSTANTIATE_TEST_SUITE_P(
    Stream, StreamReject,
    ::testing::Values(
        RejectCase{"Empty", "", "bad header"},
        RejectCase{"ShortHeader", kHeader.substr(0, 16), "bad header"},
        RejectCase{"RecordTypeNotHeader", Patched(0, Bytes({0x01})), "bad header"},
        RejectCase{"HeaderIdNotMinusOne", Patched(5, Bytes({0x00, 0x00, 0x00, 0x00})),
                   "bad header"},
        RejectCase{"MajorVersionTwo", Patched(9, Bytes({0x02})), "bad header"},
        RejectCase{"MinorVersionOne", Patched(13, Bytes({0x01})), "bad header"},
        RejectCase{"RootIdTwoEverywhere", Patched(1, Bytes({0x02})).replace(18, 1, Bytes({0x02})),
                   "bad header"},
        RejectCase{"NothingAfterHeader", kHeader, "root is not a string"},
        RejectCase{"RecordNotString", Patched(17, Bytes({0x07})), "root is not a string"},
        RejectCase{"ObjectIdNotRoot", Patched(18, Bytes({0x02})), "root is not a string"},
        RejectCase{"ObjectIdHighByte", Patched(21, Bytes({0x01})), "root is not a string"},
        RejectCase{"StringRecordCut", kHeader + Bytes({0x06, 0x01, 0x00}), "root is not a string"},
        RejectCase{"LengthMissing", kHeader + kStringRecord, "bad length"},
        RejectCase{"LengthCut", WithLength(Bytes({0x80}), ""), "bad length"},
        RejectCase{"LengthSixBytes", WithLength(Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), ""),
                   "bad length"},
        RejectCase{"LengthAboveInt32", WithLength(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x08}), ""),
                   "bad length"},
        RejectCase{"LengthNotShortest", WithLength(Bytes({0x82, 0x00}), "hi\x0B"), "bad length"},
        RejectCase{"LengthInt32MaxPastEnd",
                   WithLength(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}), "hi\x0B"),
                   "length past the end"},
        RejectCase{"LengthOnePastEnd", WithLength(Bytes({0x04}), "hi\x0B"), "length past the end"},
        RejectCase{"EndRecordCutOff", Hi().substr(0, Hi().size() - 1), "missing end record"},
        RejectCase{"EndRecordWrong", Patched(25, Bytes({0x0C})), "missing end record"},
        RejectCase{"LengthTooShort", WithLength(Bytes({0x01}), "hi\x0B"), "missing end record"},
        RejectCase{"TrailingByte", Hi() + Bytes({0x00}), "trailing bytes"},
        RejectCase{"SecondStream", Hi() + Hi(), "trailing bytes"},
        RejectCase{"OverlongInText", WithLength(Bytes({0x02}), "\xC0\x80\x0B"), "invalid UTF-8"},
        RejectCase{"SurrogateInText", WithLength(Bytes({0x03}), "\xED\xA0\x80\x0B"),
                   "invalid UTF-8"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(StreamRejectDetail, NamesSizesAndOffsets) {
    // The prefix 0xC8 0x01 promises 200 bytes, while five letters and the end record leave 6.
    const auto past = qm::DecodeStringStream(WithLength(Bytes({0xC8, 0x01}), "short\x0B"));
    ASSERT_FALSE(past.ok());
    EXPECT_THAT(past.message(), HasSubstr("200 bytes"));
    EXPECT_THAT(past.message(), HasSubstr("6 are left"));

    // A header that is cut short must be reported with the size that was found.
    const auto shortHeader = qm::DecodeStringStream(kHeader.substr(0, 5));
    ASSERT_FALSE(shortHeader.ok());
    EXPECT_THAT(shortHeader.message(), HasSubstr("5 bytes"));
}

}  // namespace
