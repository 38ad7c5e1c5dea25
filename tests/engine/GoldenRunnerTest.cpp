// Tests of the golden case runner itself: a wrong expectation is reported with its case,
// step, field, expected and found values; faults in a case file fail the case; numbers
// compare to the decimals they are written with; a record that is not stored is named.
#include "golden/GoldenCase.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelan::golden {
namespace {

// These tests feed case texts to runCaseText() and check the failures it returns. caseWith() wraps
// the shared asset, one accrual step for 2006 and the given expectations into a full case, so a
// test states only what it wants compared. The remaining texts are written out whole because they
// have to be broken in one particular place. The field of a failure tells the kinds apart: a field
// name for a wrong figure, "messages" for the boxes and "(case)" for a faulty case.
const std::string OneAsset = R"(
  "assets": [ { "KVL:KORVELANKODU": "A1", "KVL:AMORTISMANAYIRMASEKLI": "D", "KVL:HESAPSEKLI": "N",
                "KVL:ALIMTARIH": "2006-01-05", "KVL:DONEMYILI": "2006", "KVL:DONEMAY": 1,
                "KVL:MIKTAR": 3, "KVL:KALANMIKTAR": 3, "KVL:TUTAR": 1000,
                "KVL:AMORTISMANAYIRMAORANI": [33.333] } ],)";

// Both arguments are JSON texts pasted in as they stand: an object for expect, an array for
// messages. The default [] is itself a check, that the run shows no box. OneAsset ends with a
// comma because "steps" follows it directly.
std::string caseWith(const std::string& expect, const std::string& messages = "[]") {
    return R"({ "name": "runner",)" + OneAsset +
           R"( "steps": [ { "run": "accrual", "code": "A1", "year": 2006,
               "expect": )" +
           expect + R"(, "messages": )" + messages + " } ] }";
}

TEST(GoldenRunner, ReportsAFailedExpectationWithCaseStepFieldExpectedAndGot) {
    const auto result = runCaseText(caseWith(R"({ "TAH:BUYILAYRILANAMORTISMAN[1]": 333,
                                                 "TAH:KALANNETDEGER[1]": 666.67 })"),
                                    "x.json");
    // The charge is 33.333 % of 1,000, rounded to 333.33, which leaves 666.67. The second
    // expectation therefore holds, and only the 333 is reported, because whole numbers are still
    // compared to two decimals.
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(failureLine(result, result.failures[0]),
              "x.json | step 1 | TAH:BUYILAYRILANAMORTISMAN[1] | expected 333 | got 333.33");
    EXPECT_EQ(result.name, "runner");
}

TEST(GoldenRunner, ComparesToTheDecimalsTheExpectationIsWrittenWith) {
    // The charge is 333.33 after rounding; the asset's unrounded fund sum is 0 exactly.
    EXPECT_TRUE(
        runCaseText(caseWith(R"({ "TAH:BUYILAYRILANAMORTISMAN[1]": 333.33 })"), "a").passed());
    EXPECT_TRUE(
        runCaseText(caseWith(R"({ "TAH:BUYILAYRILANAMORTISMAN[1]": 333.3300 })"), "b").passed());
    // Three written decimals make the comparison finer: 333.331 against 333.330 differs, while
    // 333.3300 above is read as the same number as 333.33.
    EXPECT_FALSE(
        runCaseText(caseWith(R"({ "TAH:BUYILAYRILANAMORTISMAN[1]": 333.331 })"), "c").passed());
}

TEST(GoldenRunner, ComparesTheShownMessagesInFull) {
    // The empty expect object leaves the message list as the only thing that can fail.
    const auto result = runCaseText(caseWith("{}", R"(["something"])"), "m.json");
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].field, "messages");
    EXPECT_EQ(result.failures[0].expected, R"(["something"])");
    EXPECT_EQ(result.failures[0].got, "[]");
}

TEST(GoldenRunner, FaultsInTheCaseFileFailTheCase) {
    // Each text has one fault, such as a field of another file, 30 February or index 76. The last
    // is found only when the expectation is read, after the run; the text has no messages list, so
    // no other failure can come before it.
    const char* broken[] = {
        "{ not json",
        R"({ "name": "x", "steps": [] })",
        R"({ "name": "x", "assets": [ { "KVL:NOSUCHFIELD": 1 } ], "steps": [ { "run": "accrual", "year": 2006 } ] })",
        R"({ "name": "x", "assets": [ { "TAH:MIKTAR": 1 } ], "steps": [ { "run": "accrual", "year": 2006 } ] })",
        R"({ "name": "x", "assets": [ { "KVL:DONEMAY": "bir" } ], "steps": [ { "run": "accrual", "year": 2006 } ] })",
        R"({ "name": "x", "assets": [ { "KVL:ALIMTARIH": "2006-02-30" } ], "steps": [ { "run": "accrual", "year": 2006 } ] })",
        R"({ "name": "x", "steps": [ { "run": "accrual", "year": 2006, "colour": 1 } ] })",
        R"({ "name": "x", "steps": [ { "run": "nothing", "year": 2006 } ] })",
        R"({ "name": "x", "steps": [ { "run": "currency", "year": 2006, "options": {} } ] })",
        R"({ "name": "x", "steps": [ { "run": "currency", "year": 2006, "revaluation": "E" } ] })",
        R"({ "name": "x", "steps": [ { "run": "accrual" } ] })",
        R"({ "name": "x", "steps": [ { "run": "accrual", "year": 2006, "expect": { "TAH:MIKTAR[76]": 0 } } ] })",
    };
    for (const char* text : broken) {
        const auto result = runCaseText(text, "broken.json");
        // The assertion guards failures[0] on the next line, which needs at least one failure.
        ASSERT_FALSE(result.passed()) << text;
        EXPECT_EQ(result.failures[0].field, "(case)") << text;
    }
}

TEST(GoldenRunner, AMissingRecordIsReportedAsNotStored) {
    // The part before the slash names the record to read. Only A1 is seeded, so there is no asset
    // B9 to compare with.
    const auto result = runCaseText(caseWith(R"({ "B9/KVL:KALANMIKTAR": 1 })"), "r.json");
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].got, "(no record)");
}

} // namespace
} // namespace korvelan::golden
