#pragma once
// A game fixture that checks what the game answers as a table: each row a driver line and the
// reply it should get, run in order. A failing row names its line, and the trace points at the
// table in the test.
//
//   ExpectReplies({{"get carShop.active", "true"},
//                  {"get bank.active", "false"},
//                  {"prefs get Car_2", "1"}});
#include <gtest/gtest.h>

#include <initializer_list>
#include <source_location>
#include <string>

#include "tests/support/GameFixture.h"

namespace testsupport {

struct Reply {
    std::string line;
    std::string reply;
};

class ReplyFixture : public GameFixture {
protected:
    void ExpectReplies(std::initializer_list<Reply> rows,
                       std::source_location at = std::source_location::current()) {
        ::testing::ScopedTrace trace(at.file_name(), static_cast<int>(at.line()), "reply table");
        for (const Reply& row : rows) EXPECT_EQ(Run(row.line), row.reply) << row.line;
    }
};

}  // namespace testsupport
