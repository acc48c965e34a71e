/*
 * Checks the gate that stands between a child and the web addresses the game can open. A table
 * lists the ways out; knock goes to one and taps it, and the tests then answer rightly, wrongly,
 * beside the card or with a back request. Addresses that would open are collected by the game's
 * urls object, and takeOpened hands them over and empties the list, so a check covers only what
 * happened since the one before. The rest looks at the numbers asked and at the card's keys.
 */
#include "menu_screens.h"

#include "shopMenu.h"

#include <set>

namespace {

using namespace menu_screens;

// Every way out of the game, and the address it leads to.
struct WayOut {
    const char* scene;
    const char* button;
    bool throughCoinShop;
    // A pointer to a member and not a string, because the settings belong to a game that does not
    // exist yet when the table is built. It is resolved later with settings.*address.
    std::string game::Settings::*address;
};

// Eight rows: two on the title, which has no coin shop row, and two on each of the three select
// screens, one direct and one through the shop. The looping tests build a new game for each row.
const WayOut kWaysOut[] = {
    {"scene_menu", "button_moregames", false, &game::Settings::MORE_GAMES_LINK},
    {"scene_menu", "demo_button", false, &game::Settings::DEMO_GAME_URL},
    {"scene_modes", "button_moregames", false, &game::Settings::MORE_GAMES_LINK},
    {"scene_supermarket_modes", "button_moregames", false, &game::Settings::MORE_GAMES_LINK},
    {"scene_drug_modes", "button_moregames", false, &game::Settings::MORE_GAMES_LINK},
    {"scene_modes", "shop_moregames", true, &game::Settings::MORE_GAMES_LINK},
    {"scene_supermarket_modes", "shop_moregames", true, &game::Settings::MORE_GAMES_LINK},
    {"scene_drug_modes", "shop_moregames", true, &game::Settings::MORE_GAMES_LINK},
};

std::string describe(const WayOut& w) {
    return std::string(w.scene) + " " + w.button + (w.throughCoinShop ? " (coin shop)" : "");
}

// Goes where the way out is and taps it, which opens the gate.
void knock(TestGame& g, const WayOut& w) {
    g.start();
    // The title is skipped because start already shows it.
    if (std::string(w.scene) != "scene_menu") g.game.changeScene(w.scene);
    settle(g);
    if (w.throughCoinShop) tapOn(g, "coins");
    // Emptied before the tap, so whatever is found afterwards was opened by the tap or by the
    // gate.
    g.rt.urls().takeOpened();
    tapOn(g, w.button);
}

TEST(ParentGate, EveryWayOutOpensTheGateAndItsAddressOnlyWhenSolved) {
    for (const auto& w : kWaysOut) {
        SCOPED_TRACE(describe(w));
        TestGame g(realSizes());
        knock(g, w);
        ASSERT_TRUE(game::parentGate::isOpen(g.game));
        EXPECT_TRUE(g.rt.urls().takeOpened().empty()) << "nothing opens at the tap";
        auto digits = game::parentGate::asked(g.game);
        // Stops before the last digit, which is tapped separately below because that is the one
        // that should open the address. Writing i + 1 < size also avoids subtracting from an
        // unsigned zero if the list were empty.
        for (size_t i = 0; i + 1 < digits.size(); ++i) {
            tapOn(g, gateKey(g, digits[i]));
            EXPECT_TRUE(g.rt.urls().takeOpened().empty()) << "nothing opens half-way";
        }
        tapOn(g, gateKey(g, digits.back()));
        EXPECT_EQ(g.rt.urls().takeOpened(), std::vector<std::string>{g.game.settings.*w.address});
        EXPECT_FALSE(game::parentGate::isOpen(g.game));
        EXPECT_FALSE(isShown(g, "parent_gate"));
        EXPECT_EQ(g.scene(), w.scene);
        EXPECT_FALSE(game::shopMenu::isOpen(g.game)) << "the coin shop closes once the address opened";
    }
}

TEST(ParentGate, AWrongKeyAtAnyStepOrATapBesideTheCardOpensNothing) {
    for (const auto& w : kWaysOut) {
        // The bound is inclusive on purpose. With three digits asked, 0 to 2 put the wrong key
        // first, second or third after that many right ones, and 3 stands for the tap beside the
        // card. The literal 3 below has to agree with kDigitsAsked.
        for (size_t wrongAt = 0; wrongAt <= game::parentGate::kDigitsAsked; ++wrongAt) {
            SCOPED_TRACE(describe(w) + (wrongAt < 3 ? ", wrong key " + std::to_string(wrongAt + 1) : ", beside"));
            TestGame g(realSizes());
            knock(g, w);
            // Read while the gate is open, because the digits are needed again once it has closed.
            // By then there are no keys to look up, so places on the grid are tapped: 5 gives
            // column 1 and row 1, at (568, 478), and 9 gives (686, 596).
            auto digits = game::parentGate::asked(g.game);
            if (wrongAt == 3) {
                g.tap(60, 700);  // on the dim, beside the card
            } else {
                for (size_t i = 0; i < wrongAt; ++i) tapOn(g, gateKey(g, digits[i]));
                tapOn(g, gateKey(g, wrongDigit(g, wrongAt)));
            }
            EXPECT_FALSE(game::parentGate::isOpen(g.game));
            EXPECT_FALSE(isShown(g, "parent_gate"));
            EXPECT_EQ(game::shopMenu::isOpen(g.game), w.throughCoinShop)
                << "turned away, the coin shop stays as it was";
            // The right numbers afterwards reach nothing: the gate is gone.
            for (int digit : digits) g.tap(568 + double((digit - 1) % 3 - 1) * 118, 360 + double((digit - 1) / 3) * 118);
            // Leaves time for anything started with a delay to show itself.
            g.wait(100);
            EXPECT_TRUE(g.rt.urls().takeOpened().empty());
        }
    }
}

TEST(ParentGate, TheCardItselfAndTheScreenBeneathHearNothing) {
    TestGame g(realSizes());
    g.start();
    settle(g);
    tapOn(g, "button_moregames");
    // The character and the logo lie beneath the card, beside its keys.
    g.tap(300, 450);
    g.tap(560, 120);
    g.tap(250, 650);
    EXPECT_TRUE(game::parentGate::isOpen(g.game)) << "a tap on the card is no answer";
    EXPECT_EQ(g.scene(), "scene_menu");
    // The gate can still be solved after the stray taps, so they were not counted as wrong
    // answers, and exactly one address opens.
    solveGate(g);
    EXPECT_EQ(g.rt.urls().takeOpened().size(), 1u);
}

TEST(ParentGate, AsksThreeNumbersInWordsDrawnAfreshEachTime) {
    TestGame g(realSizes());
    g.start();
    settle(g);
    // Holds the digits in their order, so the same three numbers in another order count as a new
    // draw. Of eight openings at least six must differ, which allows for a chance repeat.
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 8; ++i) {
        tapOn(g, "button_moregames");
        auto digits = game::parentGate::asked(g.game);
        ASSERT_EQ(digits.size(), 3u);
        std::string task = textOf(g, "parent_gate_task");
        std::string expected = "Tap the numbers ";
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_GE(digits[k], 1);
            EXPECT_LE(digits[k], 9);
            expected += (k ? ", " : "") + std::string(game::parentGate::numberWord(digits[k]));
        }
        EXPECT_EQ(task, expected);
        EXPECT_EQ(task.find_first_of("0123456789"), std::string::npos) << "words only, no digits";
        seen.insert(digits);
        g.tap(60, 700);
    }
    EXPECT_GE(seen.size(), 6u) << "each opening draws new numbers";
}

TEST(ParentGate, NineKeysBigEnoughForAFingerAndDrawnOverEverything) {
    TestGame g(realSizes());
    g.start();
    settle(g);
    tapOn(g, "button_moregames");
    auto keys = named(g, "parent_gate_key");
    ASSERT_EQ(keys.size(), 9u);
    std::set<int> digits;
    for (auto& key : keys) {
        auto box = key->contentBounds();
        ASSERT_TRUE(box);
        EXPECT_GE(box->xMax - box->xMin, 64);
        EXPECT_GE(box->yMax - box->yMin, 64);
        // A key without a digit would add 0, and a repeated one would leave the set short; either
        // fails the comparison with 1 to 9.
        digits.insert(int(key->fields.number("digit", 0)));
    }
    EXPECT_EQ(digits, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    auto gate = shown(g, "parent_gate");
    // The overlay is separate from the scene's own view, so the card lies above the scene and the
    // coin shop alike.
    EXPECT_EQ(gate->parent(), g.rt.stage.overlay().get());
}

TEST(ParentGate, TheSameSeedAsksTheSameNumbers) {
    // Builds a complete new game per call and takes the same steps in it, so equal numbers mean
    // that the draw depends on the game's own starting state and not on the clock or on an earlier
    // game.
    auto firstAsked = [] {
        TestGame g(realSizes());
        g.start();
        settle(g);
        tapOn(g, "button_moregames");
        return game::parentGate::asked(g.game);
    };
    EXPECT_EQ(firstAsked(), firstAsked());
}

TEST(ParentGate, ABackRequestClosesItAsATapBesideTheCardDoes) {
    for (const auto& w : kWaysOut) {
        SCOPED_TRACE(describe(w));
        TestGame g(realSizes());
        knock(g, w);
        ASSERT_TRUE(game::parentGate::isOpen(g.game));
        // One back request closes only the topmost layer: the coin shop beneath stays open if the
        // way led through it, and the scene does not change.
        g.rt.back();
        EXPECT_FALSE(game::parentGate::isOpen(g.game));
        EXPECT_TRUE(g.rt.urls().takeOpened().empty());
        EXPECT_EQ(g.scene(), w.scene) << "only the gate closed";
        EXPECT_EQ(game::shopMenu::isOpen(g.game), w.throughCoinShop);
    }
}

}  // namespace

