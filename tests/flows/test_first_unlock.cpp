// From launch, as a new player would: press play, find the drugstore
// locked, watch rewarded videos until the balance pays for it, unlock it and
// go in. Driven only through the script driver's commands.
#include "automation/scriptDriver.h"

#include "support/test_game.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testing_support::TestGame;
using testing_support::TestGameOptions;

// Speaks to the game as a script file would: a line of text goes in, the printed answer comes out,
// and the checks compare that text.
class Player {
public:
    Player() : g_(options()) { g_.start(); }

    // The answers of one script line.
    std::string run(const std::string& line) {
        // The stream is shared by all calls, so it is emptied first; otherwise an answer would
        // carry the lines of earlier commands.
        out_.str("");
        std::istringstream in(line + "\n");
        EXPECT_EQ(driver_.run(in), 0) << line << ": " << err_.str();
        return out_.str();
    }

    // Taps the middle of the first shown object of that name; false when none shows.
    bool tap(const std::string& name) {
        std::istringstream answers(run("find " + name));
        std::string line;
        while (std::getline(answers, line)) {
            std::istringstream words(line);
            std::string found, n, shown;
            double x, y, x0, y0, x1, y1;
            // A line that lacks one of the numbers fails to read and is passed over. A box from
            // 100 to 300 across and 40 to 80 down is tapped at 200 60.
            if (words >> found >> n >> x >> y >> x0 >> y0 >> x1 >> y1 >> shown && shown == "visible") {
                std::ostringstream tapLine;
                tapLine << "tap " << (x0 + x1) / 2 << " " << (y0 + y1) / 2;
                run(tapLine.str());
                return true;
            }
        }
        return false;
    }

    void closeAds() {
        while (tap("ad_close")) {
        }
    }

private:
    static TestGameOptions options() {
        TestGameOptions o;
        o.realGraphics = true;
        return o;
    }
    TestGame g_;
    std::ostringstream out_, err_;
    // Built from the members above. Members are initialised in declaration order, so this one has
    // to stay last.
    automation::ScriptDriver driver_{g_.rt, g_.game, out_, err_};
};

TEST(FirstUnlock, EarnCoinsWithVideosUnlockTheDrugstoreAndGoIn) {
    Player p;
    p.run("wait 1000");
    p.closeAds();
    ASSERT_TRUE(p.tap("button_play"));
    EXPECT_EQ(p.run("scene"), "scene scene_modes\n");
    p.run("wait 1000");
    p.closeAds();

    ASSERT_TRUE(p.tap("drug"));
    EXPECT_NE(p.run("find unlock_drug").find(" visible"), std::string::npos) << "the lock prompt";
    ASSERT_TRUE(p.tap("unlock_drug"));
    EXPECT_EQ(p.run("alert"), "alert Not enough coins | You don't have enough coins.  Get some from the shop! | Okay\n");
    p.run("press Okay");
    ASSERT_TRUE(p.tap("prompt_dim"));

    // Eight videos at 200 make 1600. The drugstore costs 1500, since 100 is left after the unlock;
    // seven videos, 1400, would fall short.
    for (int video = 1; video <= 8; ++video) {
        SCOPED_TRACE(video);
        ASSERT_TRUE(p.tap("button_video"));
        p.run("wait 5200");
        // The space before and the line end after pin the whole number, so 200 is not found inside
        // 1200.
        EXPECT_NE(p.run("texts").find(" " + std::to_string(200 * video) + "\n"), std::string::npos)
            << "the counter shows the new balance";
    }
    EXPECT_NE(p.run("save").find("\"credits\":1600"), std::string::npos);

    ASSERT_TRUE(p.tap("drug"));
    ASSERT_TRUE(p.tap("unlock_drug"));
    EXPECT_EQ(p.run("alert"), "alert Unlocked | Game Unlocked! | Okay\n");
    p.run("press Okay");
    // In the save false means open: drug has flipped, while gas and quick stay locked.
    EXPECT_EQ(p.run("save"),
              "save {\"credits\":100,\"drug\":false,\"gas\":true,\"high_score\":{},\"quick\":true,\"supermarket\":false}\n");
    ASSERT_TRUE(p.tap("drug"));
    EXPECT_EQ(p.run("scene"), "scene scene_drug_modes\n");
}

}  // namespace
