// The card payment: the terminal and the card's slide, the swipe and what
// does not count as one, the authorizing texts, the coins paid into the save
// once per customer, the award alert and the way back to the title screen.
#include "menu_screens.h"
#include "support/coverage.h"

#include <optional>

namespace {

using namespace menu_screens;

// The terminal's place as shares of the 1136 by 768 canvas: x = 965.6, y = 268.8.
constexpr double kTerminalX = 0.85 * 1136, kTerminalY = 0.35 * 768;
// When the card has slid in and the swipe becomes possible.
constexpr double kCardInAt = 700;
// After the first move on the card: the texts, the coins, the alert.
constexpr double kFirstTextAfter = 800, kSuccessAfter = 2000, kAlertAfter = 2300;
// Well inside a frame, so that a check lands on the right side of a step.
constexpr double kMargin = 10;

// A game on the payment screen, with the clock counted from the entry.
struct Visit {
    // Credits are written to the save before the screen is entered. With enterNow false the test
    // can set up the customer first and call enter() itself.
    explicit Visit(long long credits = 0, bool enterNow = true) : g(realSizes()) {
        g.start();
        settle(g);
        setSave(g, credits);
        if (enterNow) enter();
    }
    // May be called again for another customer in the same game; both clocks then start anew, so
    // no time is carried over from the visit before.
    void enter() {
        swipedAt.reset();
        g.game.changeScene("scene_payment");
        ASSERT_EQ(g.scene(), "scene_payment");
        enteredAt = g.rt.clock.now();
    }
    // Waits until ms after the entry.
    void until(double ms) { g.wait(enteredAt + ms - g.rt.clock.now()); }
    // Waits until ms after the swipe.
    void untilAfterSwipe(double ms) { g.wait(*swipedAt + ms - g.rt.clock.now()); }

    // The card must be on screen, since the result is used without a check.
    platform::Bounds cardBox() { return *shown(g, "cc")->contentBounds(); }
    // A finger on the card's middle that moves by (dx, dy) in one step, then lifts.
    void touchCard(double dx, double dy) {
        auto box = cardBox();
        double x = box.centerX(), y = box.centerY();
        g.rt.touch(platform::Phase::Began, x, y);
        // Only the first touch sets the time, so a later one on the same card leaves
        // untilAfterSwipe() counting from the first. A test that wants to count from a later touch
        // resets swipedAt before it.
        if (!swipedAt) swipedAt = g.rt.clock.now();
        // With dx and dy both zero no move is sent, which makes the touch a plain tap.
        if (dx != 0 || dy != 0) g.rt.touch(platform::Phase::Moved, x + dx, y + dy);
        g.rt.touch(platform::Phase::Ended, x + dx, y + dy);
    }
    // Swipes the card down once it has slid in.
    void swipe() {
        until(kCardInAt + kMargin);
        // Drops the time of any earlier touch, so the waits that follow count from this swipe.
        swipedAt.reset();
        touchCard(0, 40);
    }
    // Swipes, waits for the alert and presses "Okay".
    void pay() {
        // Leaves the game on the title screen with the coins paid. A failed ASSERT ends only this
        // helper, not the test that called it.
        swipe();
        untilAfterSwipe(kAlertAfter + kMargin);
        ASSERT_TRUE(g.rt.alerts.current());
        ASSERT_TRUE(g.rt.alerts.press("Okay"));
    }

    // Gives nothing while no text is up. More than one text at once fails the test, so an old text
    // has to be removed when the next appears.
    std::optional<std::string> status() {
        auto texts = named(g, "payment_status");
        if (texts.empty()) return std::nullopt;
        EXPECT_EQ(texts.size(), 1u) << "one text at a time";
        return static_cast<platform::Text&>(*texts.back()).text;
    }
    long long credits() { return save(g)["credits"].get<long long>(); }

    TestGame g;
    double enteredAt = 0;
    // Empty until the card is touched. untilAfterSwipe() reads it without a check, so a touch has
    // to come first.
    std::optional<double> swipedAt;
};

// Compares the four edges separately, so a box that moved and one that changed size both fail; the
// text given as when names the moment in the failure.
void expectSameBox(const platform::Bounds& a, const platform::Bounds& b, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_NEAR(a.xMin, b.xMin, 1e-6);
    EXPECT_NEAR(a.yMin, b.yMin, 1e-6);
    EXPECT_NEAR(a.xMax, b.xMax, 1e-6);
    EXPECT_NEAR(a.yMax, b.yMax, 1e-6);
}

TEST(Payment, TheTerminalPopsUpAndStaysPutWhileTheCardSlidesInAndOut) {
    Visit v;
    auto terminal = shown(v.g, "terminal");
    auto card = named(v.g, "cc").at(0);
    // The pop starts from almost nothing and reaches 0.75 within 400 ms.
    EXPECT_DOUBLE_EQ(terminal->xScale, 0.01);
    EXPECT_FALSE(card->isShown()) << "the card waits hidden";
    EXPECT_DOUBLE_EQ(card->x, 1.5 * 1136);
    // Objects of one parent are drawn in index order, so a higher index lies on top.
    auto layer = [&](const char* name) { return terminal->parent()->indexOf(shown(v.g, name).get()); };
    EXPECT_GT(layer("terminal"), layer("button_home")) << "drawn above the whole layout";

    v.until(400 + kMargin);
    EXPECT_DOUBLE_EQ(terminal->xScale, 0.75);
    EXPECT_DOUBLE_EQ(terminal->yScale, 0.75);
    // Measured once the pop is over, as the fixed reference for the checks made while the card
    // moves. Any earlier, the growing scale would still change them.
    auto back = *shown(v.g, "back")->contentBounds();
    auto machine = *shown(v.g, "machine")->contentBounds();

    // Between the end of the pop at 400 ms and the card's arrival at 700 ms, so the slide is
    // caught on its way.
    v.until(550);
    EXPECT_TRUE(card->isShown());
    EXPECT_GT(card->x, 0.85 * 1136) << "still on its way in from the right";
    expectSameBox(*shown(v.g, "machine")->contentBounds(), machine, "while the card slides in");

    v.until(kCardInAt + kMargin);
    EXPECT_DOUBLE_EQ(card->x, 0.85 * 1136);
    auto whole = *terminal->contentBounds();
    EXPECT_NEAR(whole.centerX(), kTerminalX, 1e-6) << "the assembled terminal is centred on its place";
    EXPECT_NEAR(whole.centerY(), kTerminalY, 1e-6);
    auto cardBox = v.cardBox();
    EXPECT_GT(cardBox.xMin, back.xMin);
    EXPECT_LT(cardBox.xMax, back.xMax) << "the card sits in the terminal";
    // The back, the card and the machine share one parent, so their indexes there give the
    // layering directly.
    const auto* pieces = card->parent();
    ASSERT_TRUE(pieces);
    EXPECT_LT(pieces->indexOf(shown(v.g, "back").get()), pieces->indexOf(card.get()));
    EXPECT_LT(pieces->indexOf(card.get()), pieces->indexOf(shown(v.g, "machine").get()))
        << "behind the machine, in front of the back";

    // Read before the swipe, since the card's rest height is the start of its 800 units of travel.
    // These are units inside the terminal, before its 0.75 scale is applied.
    double restY = card->y;
    v.swipe();
    v.untilAfterSwipe(400 + kMargin);
    EXPECT_DOUBLE_EQ(card->y, restY + 800) << "in the terminal's own units";
    EXPECT_GT(card->alpha, 0.9) << "the fade has only begun";
    expectSameBox(*shown(v.g, "machine")->contentBounds(), machine, "while the card goes through");
    expectSameBox(*shown(v.g, "back")->contentBounds(), back, "while the card goes through");
    // The slide ends 400 ms after the swipe and the fade 400 ms after that.
    v.untilAfterSwipe(800 + kMargin);
    EXPECT_DOUBLE_EQ(card->alpha, 0);
}

TEST(Payment, TheArrowPromptsTheSwipeAgainAndAgainUntilTheSwipe) {
    Visit v;
    v.until(kCardInAt - kMargin);
    // Checked 10 ms before the card is in and again 10 ms after, which pins the arrow's appearance
    // to the card's arrival.
    EXPECT_TRUE(named(v.g, "swipe_arrow").empty());

    v.until(kCardInAt + kMargin);
    auto arrow = shown(v.g, "swipe_arrow");
    EXPECT_EQ(arrow->filename, "assets/images/cc/HS_ArrowDown1.png");
    EXPECT_NEAR(arrow->contentBounds()->width(), 115, 1e-6);
    EXPECT_NEAR(arrow->contentBounds()->height(), 377, 1e-6);
    EXPECT_GT(arrow->parent()->indexOf(arrow.get()), arrow->parent()->indexOf(shown(v.g, "terminal").get()));

    // Where the arrow is in the middle of each step after the card came in:
    // down over 400 ms, faded over 400 ms, back at rest for 400 ms, again.
    // Each step starts in the frame the last one ended, so allow a few frames.
    struct Moment {
        double at;
        double y, alpha;
    };
    // Time allowed for the late starts, in ms. At the arrow's speed it comes to 250 * 50 / 400 =
    // 31.25 units of height and 50 / 400 = 0.125 of alpha.
    const double drift = 50;
    // One round takes 1200 ms. At 200 ms the arrow is halfway from 450 to 700, so 575; at 600 it
    // stands at 700, half faded; at 1000 it is back at 450. The moments 1400 and 2600 are the
    // first one again, one and two rounds later.
    for (const Moment& m : {Moment{200, 575, 1}, Moment{600, 700, 0.5}, Moment{1000, 450, 1},
                            Moment{1400, 575, 1}, Moment{1800, 700, 0.5}, Moment{2200, 450, 1},
                            Moment{2600, 575, 1}}) {
        SCOPED_TRACE(m.at);
        v.until(kCardInAt + m.at);
        EXPECT_DOUBLE_EQ(arrow->x, 1067);
        EXPECT_NEAR(arrow->y, m.y, 250 * drift / 400);
        EXPECT_NEAR(arrow->alpha, m.alpha, drift / 400);
    }
    EXPECT_GT(v.g.rt.tweens.countTag("pointer"), 0u);

    // The arrow must go in the same step as the move, as no time passes before the checks. Its
    // animation has to end with it, or the next step of the round would act on a removed object.
    v.touchCard(0, 30);
    EXPECT_TRUE(arrow->isRemoved());
    EXPECT_TRUE(named(v.g, "swipe_arrow").empty());
    EXPECT_EQ(v.g.rt.tweens.countTag("pointer"), 0u);
}

// The arrow's picture, wherever the arrow's slide takes it (measured as
// if it were not fading), lies whole on the canvas and clear of the
// terminal and the card in it.
TEST(Payment, TheArrowStaysOnTheCanvasAndOffTheTerminalAllAlongItsSlide) {
    Visit v;
    v.until(kCardInAt + kMargin);
    auto arrow = shown(v.g, "swipe_arrow");
    auto terminal = shown(v.g, "terminal");
    double lowest = 0;
    // Samples one full round of 1200 ms, every fourth frame.
    for (double t = 0; t < 1200; t += 4 * platform::kFrameMs) {
        SCOPED_TRACE(t);
        v.until(kCardInAt + kMargin + t);
        double alpha = arrow->alpha;
        // The scene is built while the arrow is opaque, so that its whole picture is measured even
        // when it is nearly gone. The alpha is put back straight after, and the game's own fade
        // goes on undisturbed.
        arrow->alpha = 1;
        coverage::Scene scene(v.g.rt.stage, PLAYSHOP_RESOURCES_DIR);
        arrow->alpha = alpha;
        auto drawn = scene.drawnExtent(*arrow);
        lowest = std::max(lowest, drawn.yMax);
        EXPECT_GE(drawn.xMin, 0);
        EXPECT_GE(drawn.yMin, 0);
        EXPECT_LE(drawn.xMax, 1136);
        EXPECT_LE(drawn.yMax, 768);
        // Not one pixel may be common to the arrow and the terminal, which has the card inside it.
        EXPECT_EQ(scene.sharedPixels(*arrow, *terminal), 0);
    }
    // Without this the test could pass on samples that never came near the bottom of the slide.
    EXPECT_GT(lowest, 700) << "the slide was seen at its far end";
    if (getenv("PLAYSHOP_PRINT_SHARES")) printf("arrow lowest drawn y %.1f\n", lowest);
}

TEST(Payment, OnlyAMoveOnTheCardThatHasSlidInSwipesIt) {
    struct Case {
        const char* what;
        double at;  // after the entry
        double dx, dy;
        bool swipes;
    };
    // The first case touches at 650 ms, 50 ms before the card is in. The last moves by only two
    // units, so a swipe needs neither length nor a certain direction.
    for (const Case& c : {Case{"a drag on the card still sliding in", 650, 0, 60, false},
                          Case{"a tap on the card in place", kCardInAt + 100, 0, 0, false},
                          Case{"down", kCardInAt + kMargin, 0, 30, true},
                          Case{"up", kCardInAt + kMargin, 0, -30, true},
                          Case{"left", kCardInAt + kMargin, -30, 0, true},
                          Case{"right", kCardInAt + kMargin, 30, 0, true},
                          Case{"a move of two units", kCardInAt + 500, 2, 0, true}}) {
        SCOPED_TRACE(c.what);
        Visit v;
        v.until(c.at);
        v.touchCard(c.dx, c.dy);
        // For the early drag this is 650 + 810 = 1460 ms after the entry, when the arrow is up
        // because no swipe has counted. After a real swipe the first text is up and the arrow
        // gone.
        v.until(c.at + kFirstTextAfter + kMargin);
        EXPECT_EQ(v.status().has_value(), c.swipes);
        EXPECT_EQ(named(v.g, "swipe_arrow").empty(), c.swipes);
        if (c.swipes) continue;
        v.until(kCardInAt + 5000);
        EXPECT_FALSE(v.status()) << "nothing follows later either";
        EXPECT_EQ(v.credits(), 0);
        // touchCard() keeps the first time it recorded, so without the reset the wait below would
        // count from the failed touch and already be over.
        v.swipedAt.reset();
        v.touchCard(0, 40);
        v.untilAfterSwipe(kFirstTextAfter + kMargin);
        EXPECT_EQ(v.status(), "authorizing") << "the card still answers a real swipe";
    }
}

TEST(Payment, TheTerminalAuthorizesThenPaysAndAnnouncesTheCoins) {
    Visit v(250);
    v.swipe();
    // A second swipe on the card on its way out counts for nothing.
    v.untilAfterSwipe(100);
    // The times below still count from the first swipe. If this one started the sequence again,
    // the first text would be 100 ms late and missing at 810 ms.
    v.touchCard(0, 30);

    struct Step {
        double at;  // after the swipe
        // Empty means that no text may be up yet.
        std::optional<std::string> text;
        long long credits;
    };
    // The first text comes at 800 ms and a dot is added every 300 ms: 1100, 1400, 1700. Success
    // replaces it at 2000 and brings the coins at once, 250 + 100 = 350, while the alert waits
    // until 2300.
    for (const Step& s : {Step{kFirstTextAfter - kMargin, std::nullopt, 250},
                          Step{kFirstTextAfter + kMargin, "authorizing", 250},
                          Step{1100 + kMargin, "authorizing.", 250}, Step{1400 + kMargin, "authorizing..", 250},
                          Step{1700 + kMargin, "authorizing...", 250},
                          Step{kSuccessAfter - kMargin, "authorizing...", 250},
                          Step{kSuccessAfter + kMargin, "Success!", 350},
                          Step{kAlertAfter - kMargin, "Success!", 350}}) {
        SCOPED_TRACE(s.at);
        v.untilAfterSwipe(s.at);
        EXPECT_EQ(v.status(), s.text);
        EXPECT_EQ(v.credits(), s.credits);
        EXPECT_FALSE(v.g.rt.alerts.current());
    }
    auto text = std::static_pointer_cast<platform::Text>(shown(v.g, "payment_status"));
    EXPECT_EQ(text->font, "Arial");
    EXPECT_DOUBLE_EQ(text->size, 36);
    // The three parts are summed, so one check covers them: black is zero in each.
    EXPECT_DOUBLE_EQ(text->fill.r + text->fill.g + text->fill.b, 0) << "black";
    EXPECT_DOUBLE_EQ(text->x, 568);
    EXPECT_DOUBLE_EQ(text->y, 0.575 * 768);

    v.untilAfterSwipe(kAlertAfter + kMargin);
    const auto* alert = v.g.rt.alerts.current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Congratulations");
    EXPECT_EQ(alert->message, "You've received 100 coins for completing this game mode!");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"Okay"});
    // The alert is left unanswered for the rest of a minute, in which neither a second alert nor a
    // second payment may come.
    v.until(60000);
    EXPECT_EQ(v.g.rt.alerts.count(), 1u) << "one award";
    EXPECT_EQ(v.credits(), 350) << "paid once, however long the alert waits";
}

TEST(Payment, TheCoinsAreAddedToTheBalanceSavedAtThatMoment) {
    Visit v(40);
    game::Json before = save(v.g);
    v.swipe();
    // The balance changes on disk while the terminal authorizes.
    v.untilAfterSwipe(1500);
    // Written between the swipe and success at 2000 ms. The payment must start from this balance,
    // 1234 + 100 = 1334; one remembered from the entry would give 140 and lose the change to the
    // other entry.
    setSave(v.g, 1234, {{"drug", false}});
    v.untilAfterSwipe(kSuccessAfter + kMargin);
    game::Json after = save(v.g);
    EXPECT_EQ(after["credits"], 1334);
    EXPECT_EQ(after["drug"], false) << "the rest of the record as it was saved";
    // The old record with just these two changes must equal the new one, which shows that the
    // payment leaves the other entries alone.
    before["credits"] = 1334;
    before["drug"] = false;
    EXPECT_EQ(after, before);
}

TEST(Payment, OkayRaisesTheInterstitialAndThenGoesToTheTitle) {
    Visit v;
    std::vector<std::string> raisedOn;
    // Notes the scene at the moment of the event, so the list tells both how often it was raised
    // and that the screen had not changed yet.
    auto listener = platform::makeListener([&](const platform::Event&) { raisedOn.push_back(v.g.scene()); });
    v.g.rt.bus.add("showInterstitial", listener);
    v.pay();
    // Taken off with the same handle it was added with, so that only the events raised by pay()
    // are recorded.
    v.g.rt.bus.remove("showInterstitial", listener);
    EXPECT_EQ(raisedOn, std::vector<std::string>{"scene_payment"}) << "once, before leaving";
    EXPECT_EQ(v.g.scene(), "scene_menu");
    EXPECT_FALSE(v.g.rt.alerts.current());
    EXPECT_EQ(v.credits(), 100);
}

TEST(Payment, EveryCustomerPaysOnceWhicheverShopTheyCameFrom) {
    auto item = std::make_shared<platform::Fields>();
    item->set("name", "pharmacy3");
    struct Case {
        const char* shop;
        std::optional<game::Basket> basket;
        std::optional<int> customer;
    };
    for (const Case& c : {Case{"supermarket", std::nullopt, std::nullopt},
                          Case{"drugstore", game::Basket{{"pharmacy", {item}}, {"toys", {}}}, 2},
                          Case{"quick mart", game::Basket{{"quick", {item}}}, 3}}) {
        SCOPED_TRACE(c.shop);
        // Not entered yet: the basket and the customer have to be in the game's state before the
        // payment screen opens.
        Visit v(500, false);
        // Two customers in one game, paid from 500 to 600 and then to 700, so a payment remembered
        // from the first visit would show up in the second.
        for (long long served : {1, 2}) {
            SCOPED_TRACE(served);
            v.g.game.state.GATHERED_ITEMS = c.basket;
            v.g.game.state.CUSTOMER = c.customer;
            v.enter();
            v.pay();
            EXPECT_EQ(v.g.scene(), "scene_menu");
            EXPECT_EQ(v.credits(), 500 + 100 * served);
            // Lets the title screen come to rest before the next customer's state is set.
            settle(v.g);
        }
    }
}

TEST(Payment, HomeLeavesAtOnceAndPaysOnlyAfterSuccess) {
    struct Case {
        const char* when;
        std::optional<double> afterSwipe;  // none: before the swipe
        long long coins;
    };
    // The coins are tied to success at 2000 ms: leaving at 1990 pays nothing, leaving at 2010
    // keeps the 100 although the alert at 2300 has not come.
    for (const Case& c : {Case{"while the card slides in", std::nullopt, 0}, Case{"during the swipe", 400, 0},
                          Case{"while authorizing", 1500, 0}, Case{"just before success", kSuccessAfter - kMargin, 0},
                          Case{"between success and the alert", kSuccessAfter + kMargin, 100}}) {
        SCOPED_TRACE(c.when);
        Visit v(10);
        if (c.afterSwipe) {
            v.swipe();
            v.untilAfterSwipe(*c.afterSwipe);
        } else {
            // No swipe in this case, so the time counts from the entry: 550 ms, with the card
            // still sliding in.
            v.until(550);
        }
        EventCounter clicks(v.g.rt.bus, "button_sound");
        tapOn(v.g, "button_home");
        EXPECT_EQ(clicks.count, 1);
        EXPECT_EQ(v.g.scene(), "scene_menu");
        // Checked with no wait in between, so leaving itself has to stop the animations and the
        // pending steps under these tags.
        EXPECT_EQ(v.g.rt.tweens.countTag("pay"), 0u);
        EXPECT_EQ(v.g.rt.tweens.countTag("pointer"), 0u);
        EXPECT_EQ(v.g.game.eventManager.countTag("pay"), 0u);
        EXPECT_TRUE(named(v.g, "terminal").empty());
        // Longer than the whole sequence from the swipe to the alert, so a step that outlived the
        // screen would have run by now.
        v.g.wait(5000);
        EXPECT_EQ(v.g.rt.alerts.count(), 0u) << "no award after leaving";
        EXPECT_EQ(v.credits(), 10 + c.coins);
    }
}

TEST(Payment, TheRegisterKeysOnlyClick) {
    for (const char* key : {"numHit", "cartHit", "totalHit"}) {
        SCOPED_TRACE(key);
        Visit v;
        v.until(kCardInAt + kMargin);
        EventCounter clicks(v.g.rt.bus, "button_sound");
        // The register's key events are sent on the bus directly. An arrow that is still showing
        // means none of them was taken for a swipe.
        v.g.rt.bus.dispatch(key);
        EXPECT_EQ(clicks.count, 1);
        EXPECT_EQ(v.g.scene(), "scene_payment");
        EXPECT_TRUE(isShown(v.g, "swipe_arrow")) << "the payment goes on";
    }
}

}  // namespace
