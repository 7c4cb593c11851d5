/*
 * Checks how ReadAnswer turns the body of a server answer into a typed record. Good bodies must
 * fill the fields by name, and absent fields keep their defaults while unknown ones are skipped. A
 * body that is not JSON, is not an object, or has a value of the wrong kind must give a failed
 * result whose message tells which of these it was.
 */
#include "core/io/api_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

TEST(ApiRecords, EachRecordReadsItsFieldsByName) {
    Result<APIRegister> reg =
        ReadAnswer<APIRegister>(R"({"api_token":"t0k","name":"佚名","id":17})");
    ASSERT_TRUE(reg) << reg.message();
    EXPECT_EQ(reg->id, 17);
    EXPECT_EQ(reg->name, "佚名");
    EXPECT_EQ(reg->api_token, "t0k");

    // The adjacent raw strings join into one body; no piece is valid JSON by itself. uSave holds a
    // save as text inside the JSON, so its quotes are escaped once and must come back as plain
    // JSON text, not as a parsed object.
    Result<APIAccount> account =
        ReadAnswer<APIAccount>(R"({"user":{"id":3,"point":250,"name":"老王","api_token":"abc"},)"
                               R"("extra":{"ver":70,"name":"云","point":9,"status":1,"signing":2,)"
                               R"("heroCold":[4,5],"renameCold":6,"uSave":"{\"ver\":70}",)"
                               R"("updatedTime":"2026-12-24 09:00:00"}})");
    ASSERT_TRUE(account) << account.message();
    EXPECT_EQ(account->user.id, 3);
    EXPECT_EQ(account->user.point, 250);
    EXPECT_EQ(account->user.name, "老王");
    EXPECT_EQ(account->user.api_token, "abc");
    const Extra& e = account->extra;
    EXPECT_EQ(e.ver, 70);
    EXPECT_EQ(e.name, "云");
    EXPECT_EQ(e.point, 9);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.signing, 2);
    EXPECT_EQ(e.heroCold, (std::vector<int>{4, 5}));
    EXPECT_EQ(e.renameCold, 6);
    EXPECT_EQ(e.uSave, R"({"ver":70})");
    EXPECT_EQ(e.updatedTime, "2026-12-24 09:00:00");

    Result<SavedAPI> saved = ReadAnswer<SavedAPI>(R"({"uSave":"","ver":0,"name":null})");
    ASSERT_TRUE(saved) << saved.message();
    EXPECT_EQ(saved->uSave, "");
    // The body has null for name, and a null text field reads as empty instead of being refused.
    EXPECT_EQ(saved->name, "");

    Result<ForbiddenMessage> forbidden = ReadAnswer<ForbiddenMessage>(R"({"message":"密码不对"})");
    ASSERT_TRUE(forbidden) << forbidden.message();
    EXPECT_EQ(forbidden->message, "密码不对");
}

TEST(ApiRecords, MissingFieldsKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    Result<APIAccount> account =
        ReadAnswer<APIAccount>(R"({"user":{"name":"甲","extraField":[1,{"x":2}]},"more":true})");
    ASSERT_TRUE(account) << account.message();
    EXPECT_EQ(account->user.name, "甲");
    EXPECT_EQ(account->user.id, 0);
    EXPECT_EQ(account->user.api_token, "");
    // The whole extra record is absent here, so its members must hold their defaults too.
    EXPECT_EQ(account->extra.ver, 0);
    EXPECT_EQ(account->extra.uSave, "");
    EXPECT_TRUE(account->extra.heroCold.empty());

    // An object without members is a valid answer, unlike the empty body refused below.
    Result<SavedAPI> empty = ReadAnswer<SavedAPI>("{}");
    ASSERT_TRUE(empty) << empty.message();
    EXPECT_EQ(empty->ver, 0);
    EXPECT_EQ(empty->uSave, "");
}

struct RefusedCase {
    const char* name;
    const char* body;
    const char* says;  // part of the message
};

class ApiRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ApiRefused, ABodyThatDoesNotFitIsRefusedWithAMessage) {
    Result<APIAccount> account = ReadAnswer<APIAccount>(GetParam().body);
    ASSERT_FALSE(account);
    EXPECT_NE(account.message().find(GetParam().says), std::string::npos) << account.message();
}

// The rows follow the reading in order: the text must parse, the top level must be an object, and
// each field must fit its type. Field errors give the dotted path with the list index, as in
// extra.heroCold[1] for the "a" in [1, "a"]. Nothing is converted on the way: "3" is no number,
// 2.5 is not cut to 2, and 99999999999 is past the int range.
INSTANTIATE_TEST_SUITE_P(
    ApiRecords, ApiRefused,
    ::testing::Values(RefusedCase{"Empty", "", "not JSON"},
                      RefusedCase{"Html", "<html>502 Bad Gateway</html>", "not JSON"},
                      RefusedCase{"Truncated", R"({"user":{"id":1)", "not JSON"},
                      RefusedCase{"Array", "[1,2,3]", "not a JSON object"},
                      RefusedCase{"String", R"("1")", "not a JSON object"},
                      RefusedCase{"Number", "1", "not a JSON object"},
                      RefusedCase{"TextForNumber", R"({"user":{"id":"3"}})", "user.id"},
                      RefusedCase{"FractionForNumber", R"({"user":{"point":2.5}})", "user.point"},
                      RefusedCase{"TooLarge", R"({"user":{"id":99999999999}})", "user.id"},
                      RefusedCase{"NumberForText", R"({"extra":{"uSave":5}})", "extra.uSave"},
                      RefusedCase{"ObjectForRecord", R"({"user":[]})", "user"},
                      RefusedCase{"TextInList", R"({"extra":{"heroCold":[1,"a"]}})",
                                  "extra.heroCold[1]"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qm
