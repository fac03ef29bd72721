#pragma once
// A game fixture that checks what the game answers as a table: each row a driver line and the
// reply it should get, run in order. A failing table names every row that differs, and the trace
// points at the table in the test.
//
//   ExpectReplies({{"get carShop.active", "true"},
//                  {"get bank.active", "false"},
//                  {"prefs get Car_2", "1"}});
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/support/CallSite.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

// Asks every row's question in order (`ask` gives the answer) and compares it with the row's
// expected answer; the failure lists each row that differs, so one check reports them all.
// Rows are anything of two strings: a Reply, or a {field, value} pair.
template <class Rows, class Ask>
::testing::AssertionResult AnswersMatch(const Rows& rows, Ask ask) {
    std::string differs;
    for (const auto& [question, expected] : rows) {
        const std::string actual = ask(question);
        if (actual != expected) {
            differs += "\n  " + std::string(question) + " is \"" + actual + "\", expected \"" +
                       std::string(expected) + "\"";
        }
    }
    if (differs.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differs;
}

struct Reply {
    std::string line;
    std::string reply;
};

class ReplyFixture : public GameFixture {
protected:
    void ExpectReplies(std::initializer_list<Reply> rows, CallSite at = CallSite::Here()) {
        ::testing::ScopedTrace trace(at.file, at.line, "reply table");
        EXPECT_TRUE(AnswersMatch(rows, [this](std::string_view line) { return Run(line); }));
    }
};

}  // namespace testsupport
