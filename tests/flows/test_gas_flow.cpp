// The gas station from the title screen to the coins: opened with saved
// coins, then at the pump the card, the PIN, the fuel grade, the nozzle to
// the car and back, the receipt and fifty coins.
#include "flow_support.h"

namespace {

using namespace flows;

TEST(GasStationCustomer, UnlockThenThePumpFromCardToReceipt) {
    TestGame g(realSizes());
    Snapshots snap(g);
    IdleHandSweep sweep(g);
    SpokenAlerts spoken(g);
    g.start();
    settle(g);
    setSave(g, 1000);

    tap(g, "button_play");
    settle(g);
    unlockWithCoins(g, "gas");
    EXPECT_EQ(credits(g), 0);
    tap(g, "gas");
    ASSERT_EQ(g.scene(), "scene_gas");
    g.wait(500);
    snap("pump");

    // The card, held, shows the hand where it goes in.
    auto card = shown(g, "card");
    auto at = middleOf(card);
    drag(g, at, Point{at.x - 20, at.y}, false);
    auto hand = middleOf(shown(g, "pointing_hand"));
    drag(g, Point{at.x - 20, at.y}, hand);
    g.wait(900);  // the card goes in, the keypad grows
    snap("keypad");

    for (const char* key : {"key_1", "key_2", "key_3", "key_4"}) tap(g, key);
    snap("pin");
    tap(g, "key_enter");
    g.wait(500);
    snap("grades");
    tap(g, "grade2");

    drag(g, shown(g, "nozzle"), shown(g, "car"));
    g.wait(400);
    snap("fuelling");
    g.wait(5100);
    drag(g, shown(g, "nozzle"), shown(g, "pump"));
    for (int i = 0; i < 300 && !g.rt.alerts.current(); ++i) g.wait(platform::kFrameMs);
    EXPECT_EQ(alertTitle(g), "Congratulations");
    snap("receipt");
    EXPECT_EQ(credits(g), 50);

    answerAlert(g, "Okay");
    ASSERT_TRUE(reaches(g, "scene_menu", 1000));
    g.wait(3000);
    EXPECT_EQ(credits(g), 50) << "paid once";
    expectPointedOn(sweep, {"scene_modes", "scene_gas"});
    EXPECT_EQ(sweep.pointedAt().at("scene_gas"),
              (std::set<std::string>{"card", "key_1", "key_2", "key_3", "key_4", "key_enter", "grade2", "nozzle"}));
}

}  // namespace
