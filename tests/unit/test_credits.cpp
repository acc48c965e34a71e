// The saved balance at the edges of what it can hold: a save edited by hand
// or carried over from a long, long game must neither wrap round to a debt
// nor stop the game.
#include "utility/credits.h"

#include "support/test_game.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

namespace {

using game::Json;
using testing_support::TestGame;

void writeSave(TestGame& g, const std::string& text) {
    std::ofstream(g.documents() / game::FileParsing::kSaveFile) << text;
}

long long savedCredits(TestGame& g) { return g.game.fileParsing.getUserData()["credits"].get<long long>(); }

TEST(SavedBalance, NumbersBeyondWhatTheBalanceHoldsReadAsTheNearestItCanHold) {
    struct Case {
        const char* file;
        long long expected;
    } cases[] = {
        {R"({"credits": 1e300})", LLONG_MAX},
        {R"({"credits": -1e300})", LLONG_MIN},
        {R"({"credits": 18446744073709551615})", LLONG_MAX},
        {R"({"credits": 9223372036854775808})", LLONG_MAX},
        {R"({"credits": 9223372036854775807})", LLONG_MAX},
        {R"({"credits": 1500})", 1500},
    };
    TestGame g;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeSave(g, c.file);
        EXPECT_EQ(savedCredits(g), c.expected);
    }
}

TEST(SavedBalance, EarningOnAFullBalanceKeepsItFull) {
    TestGame g;
    for (const char* full : {R"({"credits": 9223372036854775807})", R"({"credits": 9223372036854775757})"}) {
        SCOPED_TRACE(full);
        writeSave(g, full);
        game::addCredits(g.game, game::COINS_ON_COMPLETE);
        EXPECT_EQ(savedCredits(g), LLONG_MAX);
    }
    writeSave(g, R"({"credits": 40})");
    game::addCredits(g.game, game::COINS_ON_COMPLETE);
    EXPECT_EQ(savedCredits(g), 140);
}

}  // namespace
