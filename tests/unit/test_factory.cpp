// Layout files and the display-object factory: every kind built from a small
// fixture layout with its fields, children and events, and what bad layouts
// get.
#include "layout_support.h"

#include "utility/factory.h"

#include <gtest/gtest.h>

using namespace platform;
using support::EventLog;
using support::LayoutGame;

namespace {

// Each test gets its own game with the "kinds" layout already built into g.view. The order of the
// two members matters, because assets is initialised by a call on g.
class FactoryTest : public ::testing::Test {
protected:
    LayoutGame g;
    game::Assets assets = g.load("kinds");

    // Looks the name up with find, as operator[] would insert an empty entry and change the size
    // of the map. A missing name is recorded as a failure and gives null, but the test runs on, so
    // callers assert the result before they use it.
    ObjectPtr object(const std::string& name) {
        auto it = assets.find(name);
        EXPECT_NE(it, assets.end()) << name;
        return it == assets.end() ? nullptr : it->second.object;
    }
    // Gives null and a failure when the object has another class. A name that is missing
    // altogether is reported twice, once by object() and once here, since casting null gives null.
    template <class T>
    std::shared_ptr<T> as(const std::string& name) {
        auto o = std::dynamic_pointer_cast<T>(object(name));
        EXPECT_TRUE(o) << name << " is not of the expected class";
        return o;
    }
};

// One expected object; the position of a row in the table is also the expected position among the
// view's children.
struct KindCase {
    const char* name;
    const char* type;
    Kind kind;
    double x, y;  // where the object itself sits
};

TEST_F(FactoryTest, EveryKindIsBuiltInListOrderWithNameTypeAndPosition) {
    // Groups stay at their parent's origin; everything else sits at W * xPos, H * yPos.
    const KindCase cases[] = {
        {"logo", "image", Kind::Image, 568, 192},
        {"natural", "image", Kind::Image, 852, 576},
        {"scaled", "image", Kind::Image, 142, 96},
        {"title", "text", Kind::Text, 568, 96},
        {"plain", "text", Kind::Text, 284, 96},
        {"boxed", "text", Kind::Text, 852, 96},
        {"panel", "rect", Kind::Rect, 284, 384},
        {"net", "input_net", Kind::Rect, 994, 672},
        {"net_image", "input_net_image", Kind::Image, 994, 480},
        {"play", "one_state_button", Kind::Image, 142, 288},
        {"scope", "one_state_button", Kind::Image, 426, 288},
        {"pan", "two_state_button", Kind::Group, 710, 288},
        {"button_music", "toggle_button", Kind::Group, 0, 0},
        {"belt", "animation", Kind::Group, 568, 384},
        {"item", "draggable", Kind::Group, 0, 0},
        {"fruit_spawner", "draggable_spawner", Kind::Group, 0, 0},
        {"shelf_wide", "rect_spawner", Kind::Rect, 710, 480},
        {"shelf_tall", "rect_spawner", Kind::Rect, 710, 672},
        {"scale", "hitbox_object", Kind::Group, 0, 0},
    };
    // Both counts are asserted before the loop, which indexes the children by row and would
    // otherwise run past the end of a short list.
    ASSERT_EQ(assets.size(), std::size(cases));
    ASSERT_EQ(g.view->numChildren(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        auto o = object(c.name);
        ASSERT_TRUE(o);
        // The map is looked up by name and says nothing about order, so order is checked against
        // the children of the view.
        EXPECT_EQ(g.view->children()[i], o) << "inserted out of list order";
        EXPECT_EQ(o->name, c.name);
        EXPECT_EQ(o->kind(), c.kind);
        EXPECT_DOUBLE_EQ(o->x, c.x);
        EXPECT_DOUBLE_EQ(o->y, c.y);
        // Wrapped in std::string because == on two char pointers would compare addresses. The
        // group of an animation is left out of this check and is recognised below by its animation
        // pointer, which must be null for the other types.
        if (std::string(c.type) != "animation") {
            EXPECT_EQ(o->type, c.type);
        }
        EXPECT_EQ(assets[c.name].animation != nullptr, std::string(c.type) == "animation");
    }
}

TEST_F(FactoryTest, ImagesTakeTheirSizeScaleRotationAndFilenameFromTheDescriptor) {
    auto logo = object("logo");
    EXPECT_EQ(logo->filename, "images/button.png");
    EXPECT_DOUBLE_EQ(logo->width(), 100);
    EXPECT_DOUBLE_EQ(logo->height(), 50);
    EXPECT_DOUBLE_EQ(logo->rotation, 30);
    EXPECT_EQ(logo->fields.text("tool"), "scanner");

    auto natural = object("natural");  // neither width nor height: its own size
    EXPECT_DOUBLE_EQ(natural->width(), 300);
    EXPECT_DOUBLE_EQ(natural->height(), 200);
    EXPECT_FALSE(std::static_pointer_cast<Image>(natural)->missing);

    auto scaled = object("scaled");
    // width() does not include the scale: it stays at 80 although xScale is 2.
    EXPECT_DOUBLE_EQ(scaled->width(), 80);
    EXPECT_DOUBLE_EQ(scaled->xScale, 2);
    EXPECT_DOUBLE_EQ(scaled->yScale, 3);
}

// Expected font and box of one text; a box of 0 by 0 stands for a text whose layout gives no box.
struct TextCase {
    const char* name;
    const char* font;
    double size, boxWidth, boxHeight;
};

// An absent font and the word "default" both end up as Mecha, while another name such as Arial
// passes through unchanged. The calls to layoutFont at the end check the same rule without a
// layout.
TEST_F(FactoryTest, TextsUseMechaUnlessAnotherFontIsNamed) {
    const TextCase cases[] = {
        {"title", "Mecha", 30, 0, 0},   // "default"
        {"plain", "Mecha", 20, 0, 0},   // no font at all
        {"boxed", "Arial", 20, 200, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = as<Text>(c.name);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->font, c.font);
        EXPECT_DOUBLE_EQ(text->size, c.size);
        EXPECT_DOUBLE_EQ(text->boxWidth, c.boxWidth);
        EXPECT_DOUBLE_EQ(text->boxHeight, c.boxHeight);
    }
    EXPECT_EQ(as<Text>("title")->text, "Hello");
    EXPECT_EQ(game::layoutFont(""), "Mecha");
    EXPECT_EQ(game::layoutFont("default"), "Mecha");
    EXPECT_EQ(game::layoutFont("Arial"), "Arial");
}

// The wanted components are on the scale from 0 to 1, whichever scale the layout used.
struct ColourCase {
    const char* name;
    Color want;
};

// A list on the 255 scale is divided down, so 255 becomes 1 and an alpha of 128 becomes 128 / 255,
// about 0.502. A list already between 0 and 1 is kept, so 0.25 stays 0.25. Where the list has only
// three numbers, alpha becomes 1, as for "title" and "net".
TEST_F(FactoryTest, ColourListsAreReadOnEitherScale) {
    const ColourCase cases[] = {
        {"title", {1, 0, 0, 1}},             // [255, 0, 0]
        {"plain", {0.5, 0.25, 0, 0.5}},      // [0.5, 0.25, 0, 0.5]
        {"panel", {0, 0, 1, 128 / 255.0}},   // [0, 0, 255, 128]
        {"net", {0, 0, 0, 1}},               // [0, 0, 0]
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = object(c.name);
        ASSERT_TRUE(o);
        EXPECT_DOUBLE_EQ(o->fill.r, c.want.r);
        EXPECT_DOUBLE_EQ(o->fill.g, c.want.g);
        EXPECT_DOUBLE_EQ(o->fill.b, c.want.b);
        EXPECT_DOUBLE_EQ(o->fill.a, c.want.a);
    }
}

TEST_F(FactoryTest, RectanglesAndInputNetsHaveTheirSizeAndOpacity) {
    auto panel = object("panel");
    EXPECT_DOUBLE_EQ(panel->width(), 100);
    EXPECT_DOUBLE_EQ(panel->height(), 60);
    EXPECT_DOUBLE_EQ(panel->alpha, 1);
    // The layout gives alpha in percent, so 50 turns into 0.5.
    EXPECT_DOUBLE_EQ(object("net")->alpha, 0.5);  // alpha 50 percent
}

// Puts a listening rectangle beneath the net and sends it one dragged touch and one tap. The net
// must report each step as inputNetTouched and let none of them through to the rectangle.
TEST_F(FactoryTest, InputNetsSwallowEveryPhaseAndTapAndReportThem) {
    EventLog log(g.rt.bus, {"inputNetTouched"});
    bool below = false;
    // Large enough to lie under 1100, 740 too, so it would notice the moved and ended phases if
    // the net stopped holding the touch.
    auto under = support::addRect(*g.rt.stage.root(), 994, 672, 300, 300);
    g.rt.stage.root()->insertAt(0, under);  // beneath the whole view
    // The value of the assignment is also the return value, so the listener records the call and
    // answers true in one expression.
    under->addListener("touch", [&](TouchEvent&) { return below = true; });
    under->addListener("tap", [&](TouchEvent&) { return below = true; });

    // A touch that begins on the net keeps coming to it after the finger leaves it.
    g.touch(Phase::Began, 994, 672);
    g.touch(Phase::Moved, 1100, 740);
    g.touch(Phase::Ended, 1100, 740);
    g.tap(994, 672);

    std::vector<std::string> phases;
    // A report of a tap has no phase field, so the fallback text marks it. The drag gives began,
    // moved and ended; the tap then gives began, ended and "(tap)", six reports in all.
    for (auto& e : log.events) phases.push_back(e.fields.text("phase", "(tap)"));
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended", "began", "ended", "(tap)"}));
    EXPECT_FALSE(below);
    EXPECT_EQ(g.rt.stage.focus(), nullptr) << "the net released the focus when the finger was lifted";

    log.clear();
    g.tap(994, 480);  // the input net image
    // One tap makes three reports: its began phase, its ended phase and the tap itself.
    EXPECT_EQ(log.count("inputNetTouched"), 3u);
}

// The first tap finds the net in front: three reports from the net and nothing from the button.
// Once the net is hidden, the same tap at the same place reaches the button, which shows that the
// net was what held it back and that hidden objects take no touches.
TEST(FactoryBlockingNet, AHalfTransparentNetBlocksTheButtonBelowIt) {
    LayoutGame g;
    auto assets = g.load("blocking_net");
    EventLog log(g.rt.bus, {"play_hit", "inputNetTouched"});
    g.tap(568, 384);
    EXPECT_DOUBLE_EQ(assets["net"].object->alpha, 0.5);
    EXPECT_EQ(log.count("play_hit"), 0u);
    EXPECT_EQ(log.count("inputNetTouched"), 3u);

    // Hiding it is what takes it out of touch handling; an alpha of 0.5 did not.
    assets["net"].object->isVisible = false;
    g.tap(568, 384);
    EXPECT_EQ(log.count("play_hit"), 1u);
}

TEST_F(FactoryTest, AOneStateButtonTapRaisesItsEventWithTargetAndSwallowsTheTouch) {
    EventLog log(g.rt.bus, {"play_hit", "inputNetTouched"});
    g.tap(142, 288);
    // The began and ended phases are reported as inputNetTouched, and the tap that follows raises
    // play_hit where a net would make its third report. The order of the list is therefore part of
    // the check.
    EXPECT_EQ(log.names(), (std::vector<std::string>{"inputNetTouched", "inputNetTouched", "play_hit"}));
    // Last in the log because the tap comes after both phases.
    const auto& hit = log.events.back();
    EXPECT_EQ(hit.fields.object("target"), object("play"));
    auto* tap = hit.fields.get<TouchEvent>("event");
    ASSERT_TRUE(tap);
    EXPECT_TRUE(tap->isTap);
    EXPECT_DOUBLE_EQ(tap->x, 142);
}

TEST_F(FactoryTest, TheButtonNamedScopeIsMirroredVertically) {
    EXPECT_DOUBLE_EQ(object("scope")->xScale, 1.5);
    // The negative sign flips the image top to bottom while its size factor stays 2. The button
    // "play" has the same type and keeps a positive scale, so the flip is not a property of the
    // type.
    EXPECT_DOUBLE_EQ(object("scope")->yScale, -2);
    EXPECT_DOUBLE_EQ(object("play")->yScale, 1);
}

// Follows a press through its phases: the pressed image replaces the normal one at began, and the
// event waits for ended. A second press that is dragged away before it ends must raise nothing.
TEST_F(FactoryTest, ATwoStateButtonShowsItsPressedImageAndRaisesItsEventOnRelease) {
    auto pan = as<PushButton>("pan");
    ASSERT_TRUE(pan);
    EXPECT_EQ(pan->normalImage()->filename, "images/button.png");
    EXPECT_EQ(pan->pressedImage()->filename, "images/button_down.png");
    EXPECT_DOUBLE_EQ(pan->rotation, 90);
    EventLog log(g.rt.bus, {"pan_hit"});

    g.touch(Phase::Began, 710, 288);
    EXPECT_TRUE(pan->pressedImage()->isVisible);
    EXPECT_FALSE(pan->normalImage()->isVisible);
    EXPECT_EQ(log.count("pan_hit"), 0u) << "nothing before the finger is lifted";
    g.touch(Phase::Ended, 710, 288);
    ASSERT_EQ(log.count("pan_hit"), 1u);
    EXPECT_EQ(log.events[0].fields.object("target"), pan);

    // Lifted outside the button: no event.
    g.touch(Phase::Began, 710, 288);
    g.touch(Phase::Moved, 710, 500);
    g.touch(Phase::Ended, 710, 500);
    // The log is not cleared in between, so the one event counted here is still that of the first
    // press.
    EXPECT_EQ(log.count("pan_hit"), 1u);
}

// The toggle is a group with both images inside, exactly one of them visible at a time. A tap
// swaps the two and sends the state it has changed to, so two taps from the initial "on" report
// "off" and then "on".
TEST_F(FactoryTest, AToggleStartsOnAndEachTapFlipsItAndReportsTheNewState) {
    auto toggle = std::static_pointer_cast<Group>(object("button_music"));
    // The group keeps its two images in its fields under these names, so other code can reach them
    // without relying on child order.
    auto off = toggle->fields.object("toggleOff"), on = toggle->fields.object("toggleOn");
    ASSERT_TRUE(off && on);
    ASSERT_EQ(toggle->numChildren(), 2u);
    EXPECT_EQ(toggle->children()[0], off);
    EXPECT_EQ(off->filename, "images/button_down.png");
    EXPECT_EQ(on->filename, "images/button.png");
    EXPECT_FALSE(off->isVisible);
    EXPECT_TRUE(on->isVisible);
    EXPECT_DOUBLE_EQ(on->x, 994);

    EventLog log(g.rt.bus, {"button_music"});
    // Aims at the images, which sit at x 994, because the group itself stays at 0, 0.
    g.tap(994, 288);
    EXPECT_TRUE(off->isVisible);
    EXPECT_FALSE(on->isVisible);
    g.tap(994, 288);
    // Asserted, as the next two lines index the log.
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].fields.text("toggle"), "off");
    EXPECT_EQ(log.events[1].fields.text("toggle"), "on");
    EXPECT_TRUE(on->isVisible);
    EXPECT_FALSE(off->isVisible);
}

TEST_F(FactoryTest, ButtonsCarryTheirEventAndTheListenerThatRaisesIt) {
    // What the script driver lists as buttons: a dispatch field and a tap or touch listener.
    const std::pair<const char*, const char*> buttons[] = {
        {"play", "play_hit"}, {"scope", "scope_hit"}, {"pan", "pan_hit"}, {"button_music", "button_music"}};
    for (const auto& [name, event] : buttons) {
        SCOPED_TRACE(name);
        auto o = object(name);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->fields.text("dispatch"), event);
        // Either listener will do, because the kinds differ: "play" answers to a tap, while "pan"
        // follows the touch phases and raises its event on release.
        EXPECT_TRUE(o->hasListeners("tap") || o->hasListeners("touch"));
    }
    // Objects that only show something must have neither listener, or they would be taken for
    // buttons.
    for (const char* passive : {"logo", "title", "panel", "scale"}) {
        EXPECT_FALSE(object(passive)->hasListeners("tap") || object(passive)->hasListeners("touch")) << passive;
    }
}

// The map entry carries the animation and its group together. The group is the object shown, so it
// has to be both the entry's object and a child of the view.
TEST_F(FactoryTest, AnAnimationEntryGivesTheAnimationAndItsGroupGoesIntoTheParent) {
    auto& built = assets["belt"];
    ASSERT_TRUE(built.animation);
    EXPECT_EQ(built.object, built.animation->group);
    EXPECT_EQ(built.animation->name, "belt");
    EXPECT_EQ(built.animation->numFrames, 4);
    EXPECT_EQ(built.object->parent(), g.view.get());
}

// Checks the parts of a draggable through the group's fields and then their order as children.
// Later children lie in front, so the glow is behind the item and the hitbox on top. Only the
// first state is visible after loading.
TEST_F(FactoryTest, ADraggableHoldsEffectItemSecondStateAndScaledHiddenHitboxInThatOrder) {
    auto item = std::static_pointer_cast<Group>(object("item"));
    auto effect = item->fields.object("onImage");
    auto first = item->fields.object("firstState"), second = item->fields.object("secondState");
    auto hitbox = item->fields.object("hitbox");
    ASSERT_TRUE(effect && first && second && hitbox);
    EXPECT_EQ(item->children(), (std::vector<ObjectPtr>{effect, first, second, hitbox}));
    EXPECT_EQ(item->fields.text("dispatch"), "item_dragged");

    // The first image repeats the name, type and dispatch of its group, so either object can be
    // asked for them.
    EXPECT_EQ(first->name, "item");
    EXPECT_EQ(first->type, "draggable");
    EXPECT_EQ(first->fields.text("dispatch"), "item_dragged");
    EXPECT_EQ(first->filename, "images/item_wide.png");
    EXPECT_TRUE(first->isVisible);

    EXPECT_EQ(second->filename, "images/item_tall.png");
    EXPECT_FALSE(second->isVisible);
    // Both states share one position, so showing one and hiding the other changes the picture
    // without moving the item.
    EXPECT_DOUBLE_EQ(second->x, first->x);
    EXPECT_DOUBLE_EQ(second->y, first->y);
    EXPECT_DOUBLE_EQ(second->width(), 150);

    EXPECT_EQ(effect->filename, "images/clone.png");
    EXPECT_EQ(effect->name, "glow");
    EXPECT_FALSE(effect->isVisible);

    EXPECT_DOUBLE_EQ(hitbox->width(), 40);
    // The two factors are inverse to each other, about 1.479 and 0.676, so they change the shape
    // of the hitbox and leave its area as it was. width() above still gives the unscaled 40.
    EXPECT_DOUBLE_EQ(hitbox->xScale, 1136.0 / 768);
    EXPECT_DOUBLE_EQ(hitbox->yScale, 768.0 / 1136);
    EXPECT_DOUBLE_EQ(hitbox->x, 142);  // canvas units, not fractions
    EXPECT_DOUBLE_EQ(hitbox->y, 480);
    EXPECT_DOUBLE_EQ(hitbox->alpha, 0.6);
    EXPECT_FALSE(hitbox->isVisible);
    // Different from the group's own item_dragged: the hitbox carries the event for the drop.
    EXPECT_EQ(hitbox->fields.text("dispatch"), "item_dropped");
}

// Covers both spawner types: the draggable one is a group that starts with a single image, and the
// rectangular ones keep their filename and optional product on the rectangle itself.
TEST_F(FactoryTest, SpawnersKeepWhatTheirCopiesAreMadeOf) {
    auto spawner = std::static_pointer_cast<Group>(object("fruit_spawner"));
    ASSERT_EQ(spawner->numChildren(), 1u);
    EXPECT_EQ(spawner->children()[0]->filename, "images/button.png");
    EXPECT_EQ(spawner->fields.text("dispatch"), "spawned");

    auto wide = object("shelf_wide"), tall = object("shelf_tall");
    EXPECT_DOUBLE_EQ(wide->alpha, 0.01);
    EXPECT_DOUBLE_EQ(wide->width(), 100);
    EXPECT_EQ(wide->filename, "images/item_wide.png");
    // A product that the layout leaves out must be absent, not stored as an empty text;
    // "shelf_tall" shows the case where it is given.
    EXPECT_FALSE(wide->fields.has("product"));
    EXPECT_EQ(tall->fields.text("product"), "fruit9");
    // Practically invisible, still hit.
    auto hits = g.rt.stage.hitTest(710, 480);
    // Only asks that the shelf is among the objects hit, not that it comes first.
    EXPECT_NE(std::find(hits.begin(), hits.end(), wide), hits.end());
}

// Both parts sit at the same canvas position inside a group that stays at 0, 0. The hitbox comes
// second, so it lies over the image, and it carries the event while remaining hidden.
TEST_F(FactoryTest, AHitboxObjectHoldsItsImageUnderAHiddenHitbox) {
    auto holder = std::static_pointer_cast<Group>(object("scale"));
    auto image = holder->fields.object("image"), hitbox = holder->fields.object("hitbox");
    ASSERT_TRUE(image && hitbox);
    EXPECT_EQ(holder->children(), (std::vector<ObjectPtr>{image, hitbox}));
    EXPECT_DOUBLE_EQ(image->x, 426);
    EXPECT_DOUBLE_EQ(hitbox->x, 426);
    EXPECT_DOUBLE_EQ(hitbox->y, 672);
    EXPECT_DOUBLE_EQ(hitbox->width(), 50);
    EXPECT_DOUBLE_EQ(hitbox->alpha, 0.4);
    EXPECT_FALSE(hitbox->isVisible);
    EXPECT_EQ(hitbox->fields.text("dispatch"), "weigh");
}

// The layout builds three objects under two names. The earlier twin stays in the view but can no
// longer be reached through the map, whose entry points to the last child, the one of width 20.
TEST(FactoryLayouts, TwoEntriesOfOneNameAreBothShownAndTheMapKeepsTheLater) {
    LayoutGame g;
    auto assets = g.load("duplicates");
    EXPECT_EQ(g.view->numChildren(), 3u);
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets["twin"].object, g.view->children()[2]);
    EXPECT_DOUBLE_EQ(assets["twin"].object->width(), 20);
}

TEST(FactoryLayouts, AnEmptyListGivesAnEmptyMapAndAddsNothing) {
    LayoutGame g;
    EXPECT_TRUE(g.load("empty").empty());
    EXPECT_EQ(g.view->numChildren(), 0u);
}

// Goes through createObject and the small helpers directly, without a layout file. The position
// follows the same rule as in layouts: with a width of 1136, an xPos of 0.5 gives 568.
TEST(FactoryLayouts, CreateObjectBuildsADescriptorMadeInCode) {
    LayoutGame g;
    auto built = game::createObject(g.game, game::Json{{"name", "dot"}, {"type", "rect"}, {"width", 4},
                                                        {"height", 6}, {"xPos", 0.5}, {"yPos", 0.5}});
    ASSERT_TRUE(built.object);
    EXPECT_EQ(built.object->name, "dot");
    EXPECT_DOUBLE_EQ(built.object->x, 568);
    EXPECT_EQ(game::newGroup()->type, "displayGroup");
    // Font names go through the same default rule here as in layouts.
    EXPECT_EQ(game::newText(g.game, "a", 12, "default")->font, "Mecha");
}

// A layout that fails as a whole, with the words its message has to contain.
struct BadLayoutCase {
    const char* layout;
    std::vector<std::string> mentioned;  // each must appear in what was written to stderr
};

TEST(FactoryBadInput, WholeLayoutsThatCannotBeReadAreNamedAndBuildNothing) {
    const BadLayoutCase cases[] = {
        {"no_such_layout", {"assetData/no_such_layout.json", "missing"}},
        {"broken", {"assetData/broken.json", "not JSON"}},
        {"no_list", {"assetData/no_list.json", "display_objects"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // Created anew for each case, so the child count below belongs to this layout alone.
        LayoutGame g;
        // Starts after the game is set up, so only what loading writes is captured.
        testing::internal::CaptureStderr();
        auto assets = g.load(c.layout);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(assets.empty());
        EXPECT_EQ(g.view->numChildren(), 0u);
        // Counts line ends, so the whole failure must be told in exactly one line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        for (const auto& word : c.mentioned) EXPECT_NE(err.find(word), std::string::npos) << err;
    }
}

// One bad entry must not cost the others. Entries 2, 3 and 5 are skipped, while 4 and 6 are
// reported and built all the same, so four objects remain, two of them from faulty entries.
TEST(FactoryBadInput, BadEntriesAreNamedOnALineEachAndTheRestStillBuilds) {
    LayoutGame g;
    testing::internal::CaptureStderr();
    auto assets = g.load("bad_entries");
    std::string err = testing::internal::GetCapturedStderr();

    // The good entries, the missing picture (as a placeholder box) and the
    // entry with mistyped fields are built; the others are skipped.
    for (const char* name : {"first", "ghost", "odd_fields", "last"}) EXPECT_TRUE(assets.count(name)) << name;
    EXPECT_EQ(assets.size(), 4u);
    EXPECT_EQ(g.view->numChildren(), 4u);
    // The placeholder is still an Image, told apart by its missing flag, and it has a width of 30
    // even though there is no picture to measure.
    auto ghost = std::static_pointer_cast<Image>(assets["ghost"].object);
    EXPECT_TRUE(ghost->missing);
    EXPECT_DOUBLE_EQ(ghost->width(), 30);

    const char* lines[] = {
        "bad_entries.json, entry 2 \"mystery\": has the unknown type \"hologram\"",
        "bad_entries.json, entry 3: has no \"name\"",
        "bad_entries.json, entry 4 \"ghost\": image images/no_such_picture.png does not exist",
        "bad_entries.json, entry 5: is not an object",
        "bad_entries.json, entry 6 \"odd_fields\": \"color\" is not a list",
    };
    // Looks for each message as a part of the output, so the order of the lines is left open.
    for (const char* line : lines) EXPECT_NE(err.find(line), std::string::npos) << line << "\nin:\n" << err;
}

}  // namespace
