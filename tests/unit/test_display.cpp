/*
 * Checks how display objects are placed on the stage and how the tree of groups behaves when
 * objects are inserted, reordered, hidden, removed or dropped. The geometry and visibility checks
 * are mostly tables: a row builds or changes a small scene, and one shared test body measures it
 * against the row's expected values. Expected boxes are in stage coordinates, with y growing
 * downwards and positive rotation turning clockwise. A plain Group on the stack plays the stage,
 * and it must outlive the measurement because it owns the groups between itself and the object
 * measured.
 */
#include "platform/display.h"
#include "unit/platform_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using support::addRect;

namespace {

// The fatal check leaves this helper before the empty optional would be dereferenced, but the
// calling test carries on. The tolerance absorbs the rounding that sines and cosines bring in.
void expectBounds(const std::optional<Bounds>& actual, const Bounds& expected) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->xMin, expected.xMin, 1e-9);
    EXPECT_NEAR(actual->yMin, expected.yMin, 1e-9);
    EXPECT_NEAR(actual->xMax, expected.xMax, 1e-9);
    EXPECT_NEAR(actual->yMax, expected.yMax, 1e-9);
}

// The order is the drawing order: index 0 is at the bottom and the last name is on top.
std::vector<std::string> childNames(const Group& group) {
    std::vector<std::string> names;
    for (const auto& c : group.children()) names.push_back(c->name);
    return names;
}

}  // namespace

// --- content bounds ---------------------------------------------------------

struct BoundsCase {
    const char* what;
    // Builds the scene under the stage group and returns the object measured.
    std::function<ObjectPtr(Group& stage)> build;
    Bounds expected;
};
// GoogleTest finds this overload by argument lookup and prints the row's label in place of the raw
// bytes of the struct.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.what; }

class ContentBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ContentBounds, AreTheAxisAlignedBoxOnTheStage) {
    Group stage;
    // Groups made inside a build function are held by the stage once the function returns, so the
    // stage has to be declared here and not inside it.
    auto object = GetParam().build(stage);
    expectBounds(object->contentBounds(), GetParam().expected);
}

// Rectangles are given as x, y, width and height, and are anchored at their centre unless a row
// changes that. The first row therefore spans 200 ± 50 by 100 ± 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentBounds,
    ::testing::Values(
        BoundsCase{"centre anchor", [](Group& s) { return addRect(s, 200, 100, 100, 50); }, {150, 75, 250, 125}},
        BoundsCase{"top-left anchor",
                   [](Group& s) {
                       auto r = addRect(s, 200, 100, 100, 50);
                       // Anchor 0 puts the position on the left and top edges, so the box runs
                       // from 200 to 300 and from 100 to 150.
                       r->anchorX = r->anchorY = 0;
                       return r;
                   },
                   {200, 100, 300, 150}},
        BoundsCase{"bottom-right anchor",
                   [](Group& s) {
                       auto r = addRect(s, 200, 100, 100, 50);
                       r->anchorX = r->anchorY = 1;
                       return r;
                   },
                   {100, 50, 200, 100}},
        BoundsCase{"scaled unevenly",
                   [](Group& s) {
                       auto r = addRect(s, 200, 100, 100, 50);
                       // The scale works about the anchor: 100 becomes 200 wide and 50 becomes 25
                       // high, giving 200 ± 100 by 100 ± 12.5.
                       r->xScale = 2;
                       r->yScale = 0.5;
                       return r;
                   },
                   {100, 87.5, 300, 112.5}},
        BoundsCase{"mirrored by a negative scale",
                   [](Group& s) {
                       auto r = addRect(s, 200, 100, 100, 50);
                       r->anchorX = 0;
                       // The box extends right from its anchor, and the flip sends it left, from
                       // 200 to 100. The edges must be sorted again afterwards, or xMin would
                       // exceed xMax.
                       r->xScale = -1;
                       return r;
                   },
                   {100, 75, 200, 125}},
        BoundsCase{"rotated a quarter turn",
                   [](Group& s) {
                       auto r = addRect(s, 200, 100, 100, 50);
                       // The sides change places about the centre, giving 200 ± 25 by 100 ± 50.
                       r->rotation = 90;
                       return r;
                   },
                   {175, 50, 225, 150}},
        BoundsCase{"rotated 45 degrees",
                   [](Group& s) {
                       auto r = addRect(s, 0, 0, 100, 100);
                       // The corners now point along the axes, so the box reaches half a diagonal
                       // each way, 50 times the root of 2 or about 70.7.
                       r->rotation = 45;
                       return r;
                   },
                   {-50 * M_SQRT2, -50 * M_SQRT2, 50 * M_SQRT2, 50 * M_SQRT2}},
        BoundsCase{"rotated about a corner anchor",
                   [](Group& s) {
                       auto r = addRect(s, 0, 0, 100, 50);
                       // A quarter turn sends (x, y) to (-y, x), so the far corner (100, 50) lands
                       // on (-50, 100).
                       r->anchorX = r->anchorY = 0;
                       r->rotation = 90;  // clockwise: the box swings down and to the left
                       return r;
                   },
                   {-50, 0, 0, 100}},
        BoundsCase{"inside a moved and scaled group",
                   [](Group& s) {
                       auto g = std::make_shared<Group>();
                       g->x = 100;
                       g->y = 100;
                       // The group's scale applies to the child's offset as well as its size: the
                       // centre goes to 100 + 2 * 10 = 120, and the 20 unit square becomes 40
                       // units wide.
                       g->xScale = g->yScale = 2;
                       s.insert(g);
                       return addRect(*g, 10, 0, 20, 20);
                   },
                   {100, 80, 140, 120}},
        BoundsCase{"inside a rotated group",
                   [](Group& s) {
                       auto g = std::make_shared<Group>();
                       // The child's centre (50, 0) swings round to (0, 50), and its 20 by 10 box
                       // becomes 10 wide and 20 high.
                       g->rotation = 90;
                       s.insert(g);
                       return addRect(*g, 50, 0, 20, 10);
                   },
                   {-5, 40, 5, 60}},
        BoundsCase{"three levels deep",
                   [](Group& s) {
                       auto outer = std::make_shared<Group>();
                       outer->x = 500;
                       s.insert(outer);
                       auto middle = std::make_shared<Group>();
                       middle->y = 100;
                       // Transforms apply from the innermost outwards. The centre (0, -10) keeps x
                       // at 0 under the stretch, then moves down 100 and right 500 to (500, 90),
                       // while the half width grows from 5 to 15.
                       middle->xScale = 3;
                       outer->insert(middle);
                       auto inner = std::make_shared<Group>();
                       inner->x = 10;
                       inner->rotation = 180;
                       middle->insert(inner);
                       return addRect(*inner, 10, 10, 10, 10);
                   },
                   // inner puts the rect's centre at (0, -10); middle stretches x by 3
                   {500 - 15, 85, 500 + 15, 95}},
        BoundsCase{"a group: its children's boxes, hidden ones included",
                   [](Group& s) {
                       auto g = std::make_shared<Group>();
                       g->x = 1000;
                       s.insert(g);
                       addRect(*g, 0, 0, 10, 10);
                       // Leaving out the hidden child would end the box at (1005, 5) instead of
                       // (1105, 55).
                       addRect(*g, 100, 50, 10, 10)->isVisible = false;
                       return g;
                   },
                   {995, -5, 1105, 55}},
        BoundsCase{"a rotated group of a rotated child",
                   [](Group& s) {
                       auto g = std::make_shared<Group>();
                       g->rotation = 45;
                       s.insert(g);
                       auto r = addRect(*g, 0, 0, 100, 100);
                       // This tells apart true corners from nested boxes. Turning the child's
                       // already enlarged box in the group by another 45 degrees would give ± 100,
                       // whereas its real corners give ± 50.
                       r->rotation = -45;  // upright on the stage again
                       return g;
                   },
                   {-50, -50, 50, 50}}));

TEST(ContentBoundsOfGroups, AnEmptyGroupHasNone) {
    Group stage;
    auto g = std::make_shared<Group>();
    stage.insert(g);
    EXPECT_FALSE(g->contentBounds().has_value());
    // An empty child group adds nothing, not even a point at its own position. Width still answers
    // with 0 where the bounds have no value.
    g->insert(std::make_shared<Group>());
    EXPECT_FALSE(g->contentBounds().has_value());
    EXPECT_EQ(g->width(), 0);
}

// --- content-anchored groups ------------------------------------------------

struct AnchoredCase {
    const char* what;
    double anchorX, anchorY, rotation, scale;
    Bounds expected;
};
void PrintTo(const AnchoredCase& c, std::ostream* os) { *os << c.what; }

class ContentAnchoredGroup : public ::testing::TestWithParam<AnchoredCase> {};

// Two squares side by side, their combined box 300 by 100 around (100, 0) in
// the group's own coordinates; the group stands at (500, 400).
TEST_P(ContentAnchoredGroup, PlacesItsChildrensBoxAtItsPosition) {
    const auto& c = GetParam();
    Group stage;
    auto g = std::make_shared<Group>();
    // With this flag the anchor refers to the combined box of the children, and that point of the
    // box is placed at the group's position.
    g->anchorChildren = true;
    g->x = 500;
    g->y = 400;
    g->anchorX = c.anchorX;
    g->anchorY = c.anchorY;
    g->rotation = c.rotation;
    g->xScale = g->yScale = c.scale;
    stage.insert(g);
    addRect(*g, 0, 0, 100, 100);
    addRect(*g, 200, 0, 100, 100);
    expectBounds(g->contentBounds(), c.expected);
    // Width and height are in the group's own units, so they stay 300 and 100 even in the rows
    // that turn or scale the group.
    EXPECT_NEAR(g->width(), 300, 1e-9);
    EXPECT_NEAR(g->height(), 100, 1e-9);
}

// Centred, the box is 500 ± 150 by 400 ± 50. A quarter turn swaps the two half sizes, and scale 2
// doubles them to 300 and 100, both about the group's position.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentAnchoredGroup,
    ::testing::Values(AnchoredCase{"centred", 0.5, 0.5, 0, 1, {350, 350, 650, 450}},
                      AnchoredCase{"by its top-left corner", 0, 0, 0, 1, {500, 400, 800, 500}},
                      AnchoredCase{"by its bottom-right corner", 1, 1, 0, 1, {200, 300, 500, 400}},
                      AnchoredCase{"turned about its centre", 0.5, 0.5, 90, 1, {450, 250, 550, 550}},
                      AnchoredCase{"scaled about its centre", 0.5, 0.5, 0, 2, {200, 300, 800, 500}}));

TEST(ContentAnchoredGroup, FollowsItsContentAndDiffersFromAPlainGroup) {
    Group stage;
    auto plain = std::make_shared<Group>();
    auto anchored = std::make_shared<Group>();
    anchored->anchorChildren = true;
    for (auto& g : {plain, anchored}) {
        g->x = 500;
        g->y = 400;
        stage.insert(g);
        addRect(*g, 0, 0, 100, 100);
        addRect(*g, 200, 0, 100, 100);
    }
    // The plain group keeps its origin at (500, 400), so the children's span of -50 to 250 shows
    // up as 450 to 750, with no shift for the anchor.
    expectBounds(plain->contentBounds(), {450, 350, 750, 450});
    expectBounds(anchored->contentBounds(), {350, 350, 650, 450});

    // A new child widens the box; the anchored group stays centred on its spot.
    addRect(*anchored, 400, 0, 100, 100);
    // The children now span -50 to 450, which is 500 wide and gives 500 ± 250. The earlier
    // measurement must not be reused, and the existing squares shift left to make room.
    expectBounds(anchored->contentBounds(), {250, 350, 750, 450});
}

// --- the tree ---------------------------------------------------------------

TEST(Insert, MovesTheObjectFromItsOldParentToTheTop) {
    Group stage;
    auto a = std::make_shared<Group>();
    auto b = std::make_shared<Group>();
    stage.insert(a);
    stage.insert(b);
    auto moving = addRect(*a, 0, 0, 1, 1, "moving");
    addRect(*a, 0, 0, 1, 1, "stays");
    addRect(*b, 0, 0, 1, 1, "b1");
    addRect(*b, 0, 0, 1, 1, "b2");

    // Inserting detaches the object from its old parent by itself. Unlike removeSelf, it leaves
    // the object usable, which the isRemoved check confirms.
    b->insert(moving);
    EXPECT_EQ(childNames(*a), (std::vector<std::string>{"stays"}));
    EXPECT_EQ(childNames(*b), (std::vector<std::string>{"b1", "b2", "moving"}));
    EXPECT_EQ(moving->parent(), b.get());
    EXPECT_FALSE(moving->isRemoved());
}

TEST(Insert, IntoTheSameGroupMovesToTheTopOrToTheIndexWithoutCopies) {
    Group g;
    auto first = addRect(g, 0, 0, 1, 1, "first");
    addRect(g, 0, 0, 1, 1, "second");
    addRect(g, 0, 0, 1, 1, "third");
    g.insert(first);
    EXPECT_EQ(childNames(g), (std::vector<std::string>{"second", "third", "first"}));
    g.insertAt(0, first);
    EXPECT_EQ(childNames(g), (std::vector<std::string>{"first", "second", "third"}));
    // The index counts the list before the object is taken out. Index 2 is "third", and once
    // "first" has left, that place is index 1. Applying 2 after the removal would put "first" at
    // the end.
    g.insertAt(2, first);  // before "third" as the list stands now
    EXPECT_EQ(childNames(g), (std::vector<std::string>{"second", "first", "third"}));
    // An index past the end means the top.
    g.insertAt(99, first);
    EXPECT_EQ(childNames(g), (std::vector<std::string>{"second", "third", "first"}));
}

TEST(Insert, RefusesToMakeAGroupItsOwnDescendant) {
    Group stage;
    auto outer = std::make_shared<Group>();
    auto inner = std::make_shared<Group>();
    stage.insert(outer);
    outer->insert(inner);
    // Both this call and the next are ignored and leave the tree unchanged. A loop would give
    // walks over parents or children no end and make groups own each other.
    outer->insert(outer);
    inner->insert(outer);  // would make a loop
    EXPECT_EQ(outer->parent(), &stage);
    EXPECT_EQ(inner->parent(), outer.get());
    EXPECT_EQ(inner->numChildren(), 0u);
    EXPECT_EQ(outer->numChildren(), 1u);
}

TEST(ToFront, MovesTheObjectToTheTopOfItsParentOnly) {
    Group stage;
    auto g = std::make_shared<Group>();
    stage.insert(g);
    addRect(stage, 0, 0, 1, 1, "above the group");
    auto a = addRect(*g, 0, 0, 1, 1, "a");
    addRect(*g, 0, 0, 1, 1, "b");
    addRect(*g, 0, 0, 1, 1, "c");
    a->toFront();
    EXPECT_EQ(childNames(*g), (std::vector<std::string>{"b", "c", "a"}));
    // Index 0 means the group still lies under the rectangle added after it.
    EXPECT_EQ(stage.indexOf(g.get()), 0);  // the group itself did not move
    a->toFront();
    EXPECT_EQ(childNames(*g), (std::vector<std::string>{"b", "c", "a"}));

    Rect loose;
    loose.toFront();  // no parent: nothing to do
}

TEST(Remove, TakesTheObjectAndEverythingInItOutForGood) {
    Group stage;
    auto g = std::make_shared<Group>();
    stage.insert(g);
    auto inner = std::make_shared<Group>();
    g->insert(inner);
    auto leaf = addRect(*inner, 0, 0, 10, 10);
    bool heard = false;
    leaf->addListener("touch", [&heard](TouchEvent&) { return heard = true; });

    // Removal reaches down the whole subtree: descendants are marked removed and lose their
    // listeners and parents. The local pointers keep the objects alive so that this can be
    // inspected.
    g->removeSelf();
    EXPECT_EQ(stage.numChildren(), 0u);
    for (const auto& o : std::vector<ObjectPtr>{g, inner, leaf}) {
        EXPECT_TRUE(o->isRemoved());
        EXPECT_FALSE(o->isShown());
    }
    EXPECT_FALSE(leaf->hasListeners("touch"));
    EXPECT_EQ(leaf->parent(), nullptr);
    leaf->removeSelf();  // twice is harmless
}

TEST(Remove, ListenersThatHoldTheirOwnObjectDoNotKeepItAlive) {
    std::weak_ptr<DisplayObject> watch;
    {
        Group stage;
        auto r = addRect(stage, 0, 0, 10, 10);
        // The object owns its listener and the listener owns the object, a cycle that reference
        // counting cannot free. removeSelf must drop the listeners to break it.
        r->addListener("tap", [r](TouchEvent&) { return r->isVisible; });
        watch = r;
        r->removeSelf();
    }
    EXPECT_TRUE(watch.expired());
}

TEST(Remove, AGroupThatGoesAwayLeavesItsSurvivingChildrenWithoutAParent) {
    auto group = std::make_shared<Group>();
    auto kept = addRect(*group, 50, 50, 10, 10);
    // The child outlives its group here, so the group has to clear the child's parent pointer as
    // it goes. Otherwise measuring the child would follow a dangling pointer.
    group.reset();  // never removed, simply dropped
    EXPECT_EQ(kept->parent(), nullptr);
    expectBounds(kept->contentBounds(), {45, 45, 55, 55});
    kept->removeSelf();
    EXPECT_TRUE(kept->isRemoved());
}

struct ShownCase {
    const char* what;
    std::function<void(Group& outer, Group& inner, DisplayObject& leaf)> change;
    bool shown;
    // Alpha is worked out apart from visibility, so the rows that hide something still expect 1.
    double alpha;
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.what; }

class Shown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(Shown, DependsOnEveryParent) {
    Group stage;
    auto outer = std::make_shared<Group>();
    stage.insert(outer);
    auto inner = std::make_shared<Group>();
    outer->insert(inner);
    auto leaf = addRect(*inner, 0, 0, 10, 10);
    // The change comes after the tree is built, so the answers have to follow the parents' current
    // values and not a state stored at insertion.
    GetParam().change(*outer, *inner, *leaf);
    EXPECT_EQ(leaf->isShown(), GetParam().shown);
    EXPECT_NEAR(leaf->effectiveAlpha(), GetParam().alpha, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shown,
    ::testing::Values(ShownCase{"as made", [](Group&, Group&, DisplayObject&) {}, true, 1},
                      ShownCase{"itself hidden", [](Group&, Group&, DisplayObject& l) { l.isVisible = false; },
                                false, 1},
                      ShownCase{"its group hidden", [](Group&, Group& i, DisplayObject&) { i.isVisible = false; },
                                false, 1},
                      ShownCase{"the outer group hidden",
                                [](Group& o, Group&, DisplayObject&) { o.isVisible = false; }, false, 1},
                      ShownCase{"alphas multiply",
                                [](Group& o, Group& i, DisplayObject& l) {
                                    o.alpha = 0.5;
                                    i.alpha = 0.5;
                                    // The product runs along the path from the outer group to the
                                    // leaf: 0.5 * 0.5 * 0.4 = 0.1.
                                    l.alpha = 0.4;
                                },
                                true, 0.1}));

TEST(ForEachObject, VisitsParentsBeforeChildrenInDrawingOrder) {
    auto root = std::make_shared<Group>();
    root->name = "root";
    auto g = std::make_shared<Group>();
    g->name = "g";
    addRect(*root, 0, 0, 1, 1, "first");
    root->insert(g);
    addRect(*g, 0, 0, 1, 1, "in g");
    addRect(*root, 0, 0, 1, 1, "last");
    std::vector<std::string> seen;
    // The root itself is visited, and a group's contents come before its next sibling. A level by
    // level walk would put "last" ahead of "in g".
    forEachObject(root, [&seen](const ObjectPtr& o) { seen.push_back(o->name); });
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "first", "g", "in g", "last"}));
}
