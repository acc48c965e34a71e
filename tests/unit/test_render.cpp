// Drawing the stage: screenshots of tiny stages, checked pixel by pixel.
#include "platform_support.h"

#include "platform/backends/pixels.h"
#include "platform/backends/sdl_graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using namespace platform;

namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// Alpha is left out of the comparison. Each colour channel may be off by up to 6 either way, so an
// expected 128 accepts 122 to 134, which leaves room for the rounding of a blend.
bool near(const Rgba& got, const Rgba& want) {
    constexpr int tolerance = 6;
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

std::string describe(const Rgba& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The arguments are expanded more than once, and the failure message reads the pixel again, so
// pass a stored screenshot rather than a call to shoot(). A colour written in braces needs
// parentheses around it, or its commas split it into several macro arguments.
#define EXPECT_PIXEL(pixels, x, y, want)                                                             \
    EXPECT_PRED2(near, (pixels).at(x, y), want) << "at " << (x) << "," << (y) << " got "         \
                                                  << describe((pixels).at(x, y))

// A game on the SDL graphics whose resource folder holds pictures made here:
// a white square, and a bar whose left half is red and right half blue.
class RenderTest : public ::testing::Test {
protected:
    // The folder has to exist before the first picture is written, because writing a file does not
    // create its folder. Tests may add further pictures after this, as long as they write them
    // before asking for an image by that name.
    void SetUp() override {
        std::filesystem::create_directories(resources.path() / "images");
        writePng(resources.path() / "images/white.png", Pixels(10, 10, kWhite));
        Pixels bar(20, 10, kRed);
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x) bar.at(x, y) = kBlue;
        writePng(resources.path() / "images/bar.png", bar);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement. The text has no PNG signature, so neither a size nor pixels can be read from
        // it.
        std::ofstream(resources.path() / "images/broken.png") << "not a picture";

        makeRuntime(false);
    }

    // decodeAhead: the graphics of a window, which decode pictures on
    // workers in the byte order OpenGL takes.
    void makeRuntime(bool decodeAhead) {
        // Dropping the old runtime first means two never exist together; assignment alone would
        // destroy the old one only after the new one had been built. References into the old
        // runtime, such as its graphics, are dead from here on.
        runtime.reset();
        RuntimeServices services;
        services.graphics = std::make_unique<SdlGraphics>(resources.path(), decodeAhead);
        runtime = std::make_unique<Runtime>(resources.path(), documents.path(), 1u, std::move(services));
    }

    // Draws the stage through the real screenshot path and reads the PNG back. Each call
    // overwrites the same file, but the pixels are returned by value, so earlier shots stay
    // usable. A failure is recorded without stopping the test, and the canvas-sized fallback keeps
    // the pixel checks that follow within bounds.
    Pixels shoot() {
        auto file = documents.path() / "shot.png";
        EXPECT_TRUE(runtime->graphics().screenshot(runtime->stage, file));
        auto pixels = readPng(file);
        EXPECT_TRUE(pixels);
        return pixels ? *pixels : Pixels(int(kCanvasWidth), int(kCanvasHeight));
    }

    // x and y give the rectangle's centre unless the caller changes the anchors afterwards. A
    // caller may drop the returned pointer: the rectangle stays on the stage and is still drawn.
    RectPtr rect(Group& parent, double x, double y, double w, double h, Color fill) {
        auto r = runtime->newRect(w, h);
        r->x = x;
        r->y = y;
        r->fill = fill;
        parent.insert(r);
        return r;
    }

    // The picture starts at the size stored in its file, so tests enlarge it through xScale and
    // yScale: the 20 by 10 bar at scale 4 covers 80 by 40 pixels.
    ImagePtr image(Group& parent, const std::string& path, double x, double y) {
        auto i = runtime->newImage(path);
        i->x = x;
        i->y = y;
        parent.insert(i);
        return i;
    }

    Group& root() { return *runtime->stage.root(); }

    // Members are destroyed in reverse order, so declaring the folders before the runtime lets
    // them outlive it.
    support::ScratchFolder resources, documents;
    std::unique_ptr<Runtime> runtime;
};

// Counts over x0 to x1 - 1 and y0 to y1 - 1, with no bounds check, so the box must lie inside the
// picture. Only the red channel is looked at: red and white ink count, while blue, green and faint
// edge pixels do not.
int litPixels(const Pixels& p, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.at(x, y).r > 128) ++lit;
    return lit;
}

}  // namespace

TEST_F(RenderTest, ImageSizesComeFromTheFilesAndBadFilesGiveNothing) {
    auto& graphics = runtime->graphics();
    auto bar = graphics.imageSize("images/bar.png");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->width, 20);
    EXPECT_EQ(bar->height, 10);
    EXPECT_FALSE(graphics.imageSize("images/none.png"));
    EXPECT_FALSE(graphics.imageSize("images/broken.png"));
}

TEST_F(RenderTest, ScreenshotIsTheCanvasSize) {
    auto shot = shoot();
    EXPECT_EQ(shot.width, 1136);
    EXPECT_EQ(shot.height, 768);
    EXPECT_PIXEL(shot, 0, 0, kBlack);
    // The target folder does not exist, and the call has to report that by returning false.
    EXPECT_FALSE(runtime->graphics().screenshot(runtime->stage, documents.path() / "no/such/folder/shot.png"));
}

TEST_F(RenderTest, RectangleFillsItsBoxAroundItsAnchor) {
    auto r = rect(root(), 100, 200, 40, 20, {1, 0, 0, 1});
    auto topLeft = rect(root(), 300, 300, 40, 20, {1, 0, 0, 1});
    topLeft->anchorX = 0;
    topLeft->anchorY = 0;
    // The first box covers x 80 to 120 and y 190 to 210, the second x 300 to 340 and y 300 to 320.
    // The probes sit one or two pixels inside those edges and two or three outside, which keeps
    // them off the edge pixels themselves.
    auto shot = shoot();
    EXPECT_PIXEL(shot, 100, 200, kRed);
    EXPECT_PIXEL(shot, 81, 191, kRed);
    EXPECT_PIXEL(shot, 118, 208, kRed);
    EXPECT_PIXEL(shot, 77, 200, kBlack);
    EXPECT_PIXEL(shot, 123, 200, kBlack);
    EXPECT_PIXEL(shot, 100, 187, kBlack);
    EXPECT_PIXEL(shot, 100, 213, kBlack);
    EXPECT_PIXEL(shot, 301, 301, kRed);
    EXPECT_PIXEL(shot, 338, 318, kRed);
    EXPECT_PIXEL(shot, 298, 310, kBlack);
}

TEST_F(RenderTest, RotatedAndScaledImageKeepsItsHalvesWhereTheTransformPutsThem) {
    // Scaled 4 times, the bar is 80 by 40; turned a quarter clockwise its
    // left (red) half points up and its right (blue) half down.
    auto bar = image(root(), "images/bar.png", 400, 300);
    bar->xScale = bar->yScale = 4;
    bar->rotation = 90;
    // Turned, the bar covers x 380 to 420 and y 260 to 340, with the colours meeting at y = 300.
    // Unturned it would cover only y 280 to 320, so the probes at 270 and 330 would find black.
    auto shot = shoot();
    EXPECT_PIXEL(shot, 400, 270, kRed);
    EXPECT_PIXEL(shot, 385, 290, kRed);
    EXPECT_PIXEL(shot, 400, 330, kBlue);
    EXPECT_PIXEL(shot, 415, 310, kBlue);
    EXPECT_PIXEL(shot, 400, 345, kBlack);  // beyond the turned bar's end
    EXPECT_PIXEL(shot, 426, 300, kBlack);  // beyond its side
}

TEST_F(RenderTest, NestedGroupsAndContentAnchoredGroupsPlaceTheirChildren) {
    auto group = std::make_shared<Group>();
    group->x = 500;
    group->y = 400;
    group->xScale = group->yScale = 2;
    root().insert(group);
    rect(*group, 20, 0, 10, 10, {1, 0, 0, 1});  // at 540,400 and 20 wide

    auto anchored = std::make_shared<Group>();
    anchored->anchorChildren = true;
    anchored->x = 800;
    anchored->y = 200;
    root().insert(anchored);
    rect(*anchored, 1000, 1000, 30, 30, {0, 0, 1, 1});  // its centre comes to 800,200

    auto shot = shoot();
    // The group's scale applies to the child's offset as well as its size: 500 + 2 * 20 = 540,
    // reaching from 530 to 550. An unscaled offset would put the child at 520, which is why that
    // point must be black.
    EXPECT_PIXEL(shot, 540, 400, kRed);
    EXPECT_PIXEL(shot, 531, 391, kRed);
    EXPECT_PIXEL(shot, 520, 400, kBlack);
    // The child's own 1000,1000 drops out, because the group centres its content on its own
    // position. The 30 wide box therefore reaches from 785 to 815, and 818 lies just past it.
    EXPECT_PIXEL(shot, 800, 200, kBlue);
    EXPECT_PIXEL(shot, 818, 200, kBlack);
}

TEST_F(RenderTest, LaterObjectsAndTheOverlayDrawOnTop) {
    rect(root(), 100, 100, 40, 40, {1, 0, 0, 1});
    rect(root(), 120, 100, 40, 40, {0, 0, 1, 1});
    rect(*runtime->stage.overlay(), 200, 100, 40, 40, {1, 1, 1, 1});
    rect(root(), 200, 100, 40, 40, {1, 0, 0, 1});  // under the overlay though added last
    auto shot = shoot();
    // The first two boxes overlap from x = 100 to 120. The probe at 90 lies in the red one alone,
    // and the one at 110 lies in both, so it shows which was drawn later.
    EXPECT_PIXEL(shot, 90, 100, kRed);
    EXPECT_PIXEL(shot, 110, 100, kBlue);
    EXPECT_PIXEL(shot, 200, 100, kWhite);
}

TEST_F(RenderTest, TintMultipliesAndAlphaBlends) {
    struct Case {
        const char* what;
        Color tint;
        double alpha, groupAlpha;
        Rgba expected;
    } cases[] = {
        {"plain", {1, 1, 1, 1}, 1, 1, kWhite},
        {"tinted green", {0, 1, 0, 1}, 1, 1, {0, 255, 0}},
        {"black silhouette", {0, 0, 0, 1}, 1, 1, kBlack},
        {"half transparent", {1, 1, 1, 1}, 0.5, 1, {128, 128, 128}},
        {"in a half transparent group", {1, 1, 1, 1}, 1, 0.5, {128, 128, 128}},
        {"tinted, faded and in a faded group", {1, 0, 0, 1}, 0.5, 0.5, {64, 0, 0}},
    };
    double x = 60;
    for (const auto& c : cases) {
        auto group = std::make_shared<Group>();
        group->alpha = c.groupAlpha;
        root().insert(group);
        auto white = image(*group, "images/white.png", x, 100);
        // At scale 4 the square is 40 pixels wide. With centres 100 apart, neighbours never touch
        // and each probe sees a single case.
        white->xScale = white->yScale = 4;
        white->fill = c.tint;
        white->alpha = c.alpha;
        x += 100;
    }
    auto shot = shoot();
    // The checking loop must step through the same positions as the drawing loop, so x goes back
    // to its starting value.
    x = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_PIXEL(shot, int(x), 100, c.expected);
        x += 100;
    }
}

TEST_F(RenderTest, HiddenAndRemovedObjectsAreNotDrawn) {
    rect(root(), 100, 100, 40, 40, {1, 0, 0, 1})->isVisible = false;
    auto hiddenGroup = std::make_shared<Group>();
    // The rectangle inside stays visible by its own flag, so only the group's flag can keep it off
    // the canvas.
    hiddenGroup->isVisible = false;
    root().insert(hiddenGroup);
    rect(*hiddenGroup, 200, 100, 40, 40, {1, 0, 0, 1});
    rect(root(), 300, 100, 40, 40, {1, 0, 0, 1})->removeSelf();
    rect(root(), 400, 100, 40, 40, {1, 0, 0, 1})->alpha = 0;
    auto shot = shoot();
    for (int x : {100, 200, 300, 400}) EXPECT_PIXEL(shot, x, 100, kBlack);
}

TEST_F(RenderTest, MissingImageShowsAPlaceholderBox) {
    // The size passed in stands in for the one the file cannot give. The placeholder is 100 by 60
    // around 300,300, so it covers x 250 to 350 and y 270 to 330.
    auto missing = runtime->newImage("images/none.png", 100, 60);
    ASSERT_TRUE(missing->missing);
    missing->x = 300;
    missing->y = 300;
    root().insert(missing);
    auto shot = shoot();
    const Rgba magenta{255, 0, 255};
    EXPECT_PIXEL(shot, 300, 271, magenta);  // top edge of the frame
    EXPECT_PIXEL(shot, 251, 300, magenta);  // left edge
    EXPECT_PIXEL(shot, 300, 300, magenta);  // where the cross meets
    EXPECT_GT(shot.at(280, 290).r, 20);     // the see-through fill
    EXPECT_PIXEL(shot, 300, 335, kBlack);
}

// A PNG whose header is whole but whose pixels are not: it has its size (read
// from the header) and is drawn as the placeholder when its pixels fail.
TEST_F(RenderTest, APictureWhosePixelsAreDamagedIsSizedAndDrawnAsAPlaceholder) {
    std::ifstream whole(resources.path() / "images/bar.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes. Keeping 40 leaves the size
    // readable but cuts the next chunk off before any pixel data.
    std::ofstream(resources.path() / "images/cut.png", std::ios::binary) << bytes.substr(0, 40);
    auto cut = runtime->newImage("images/cut.png");
    // The size can be read, so the object does not count as missing when it is created. The damage
    // only comes to light when the picture is drawn.
    EXPECT_FALSE(cut->missing);
    EXPECT_EQ(cut->width(), 20);
    EXPECT_EQ(cut->height(), 10);
    cut->xScale = cut->yScale = 5;
    cut->x = 300;
    cut->y = 300;
    root().insert(cut);
    // Capturing starts before the first drawing because that is when the failure is reported. The
    // second shot stays under the same capture, so a repeated report would be counted too.
    testing::internal::CaptureStderr();
    auto shot = shoot();
    shoot();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_PIXEL(shot, 300, 300, (Rgba{255, 0, 255}));
    // One line of our own naming the file, however often it is drawn (the
    // decoder library may add one of its own).
    size_t named = 0;
    for (size_t at = log.find("images/cut.png"); at != std::string::npos; at = log.find("images/cut.png", at + 1))
        ++named;
    EXPECT_EQ(named, 1u) << log;
    EXPECT_NE(log.find("images/cut.png cannot be decoded"), std::string::npos) << log;
}

// A picture named by a path out of the resource folder is never opened, even
// when there is a good picture there.
TEST_F(RenderTest, APictureOutsideTheResourceFolderIsRefused) {
    // The file is a good picture, so the refusal has to come from its path and not from a failure
    // to decode it.
    writePng(documents.path() / "outside.png", Pixels(10, 10, kWhite));
    // One path is absolute. The other climbs out of the resource folder with ".." and comes down
    // into the documents folder next to it.
    const std::string paths[] = {(documents.path() / "outside.png").string(),
                                 "../" + documents.path().filename().string() + "/outside.png"};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        auto picture = runtime->newImage(path);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(picture->missing);
        EXPECT_NE(picture->problem.find("outside the game's content"), std::string::npos) << picture->problem;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

// Missing and undecodable pictures are told apart, each in one line that
// names the file.
TEST_F(RenderTest, APictureThatCannotBeDecodedIsNotReportedAsMissing) {
    struct Case {
        std::string path, problem;
    } cases[] = {{"images/broken.png", "cannot be decoded"}, {"images/none.png", "does not exist"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        auto picture = runtime->newImage(c.path);
        // Asking again for the same path must not add a second line to the log, which the newline
        // count below checks.
        runtime->newImage(c.path);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(picture->missing);
        // A result of 0 from rfind with position 0 means the text begins with the phrase, so this
        // is a prefix test.
        EXPECT_EQ(picture->problem.rfind(c.problem, 0), 0u) << picture->problem;
        EXPECT_EQ(log.rfind("image " + c.path + " " + c.problem, 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST_F(RenderTest, TextIsDrawnInsideItsBoxInItsColour) {
    // The width of 200 forces wrapping, and the height of 0 lets the box grow with the lines. The
    // measurement further down passes 0 for both and so gets the height of a single line.
    auto text = runtime->newText("Fresh apples and ripe bananas for everyone", "Arial", 24, 200, 0);
    text->x = 568;
    text->y = 384;
    text->fill = {1, 0, 0, 1};
    root().insert(text);
    auto oneLine = runtime->graphics().measureText(text->text, "Arial", 24, 0, 0);
    ASSERT_EQ(text->width(), 200);
    ASSERT_GT(text->height(), oneLine.height * 1.5) << "wrapped onto several lines";

    auto shot = shoot();
    auto box = *text->contentBounds();
    int inside = litPixels(shot, int(box.xMin), int(box.yMin), int(box.xMax), int(box.yMax));
    int everywhere = litPixels(shot, 0, 0, shot.width, shot.height);
    EXPECT_GT(inside, 200);
    // The text is the only object on the stage, so equal counts mean no lit pixel lies outside its
    // bounds.
    EXPECT_EQ(inside, everywhere) << "nothing drawn outside the text's box";
    // Both red ink and bare background have no green, so this holds whether or not the centre
    // falls on a letter. White ink would give a high value.
    EXPECT_EQ(shot.at(int(box.centerX()), int(box.centerY())).g, 0) << "red ink, not white";

    // Every line of the box carries ink, top to bottom.
    for (double y = box.yMin + 12; y < box.yMax - 12; y += 24) {
        SCOPED_TRACE(y);
        EXPECT_GT(litPixels(shot, int(box.xMin), int(y) - 6, int(box.xMax), int(y) + 6), 0);
    }
}

TEST_F(RenderTest, ChangedTextIsDrawnAnew) {
    auto text = runtime->newText("I", "Mecha", 40);
    text->x = 568;
    text->y = 384;
    root().insert(text);
    int before = litPixels(shoot(), 0, 0, 1136, 768);
    text->text = "WWWWWW";
    // Setting the text is followed by a new layout before the next shot. If the first drawing were
    // reused, both counts would be equal and the last check would fail.
    runtime->relayout(*text);
    int after = litPixels(shoot(), 0, 0, 1136, 768);
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 4 * before);
}

TEST_F(RenderTest, TextMeasuresGrowWithTheTextAndWrapIntoTheBox) {
    auto& graphics = runtime->graphics();
    auto shortText = graphics.measureText("ab", "Arial", 30, 0, 0);
    auto longText = graphics.measureText("abababab", "Arial", 30, 0, 0);
    // There are four times as many letters, but the bound is three, so the widths need not be
    // strictly proportional.
    EXPECT_GT(longText.width, 3 * shortText.width);
    EXPECT_DOUBLE_EQ(longText.height, shortText.height);

    auto wrapped = graphics.measureText("one two three four five six seven", "Arial", 30, 120, 0);
    // With a wrapping width given, the result is that width and not the length of the longest
    // line. A given height is likewise returned as it stands, as the boxed case shows.
    EXPECT_EQ(wrapped.width, 120);
    EXPECT_GT(wrapped.height, 2 * shortText.height);
    auto boxed = graphics.measureText("one two three four five six seven", "Arial", 30, 120, 50);
    EXPECT_EQ(boxed.height, 50);
    auto lines = graphics.measureText("one\ntwo", "Arial", 30, 0, 0);
    EXPECT_GT(lines.height, 1.5 * shortText.height);
}

// Mirrored and quarter-turned pictures: each drawing must be the unturned
// reference with its pixels moved by the same mirror and turn. A picture of
// six coloured blocks tells every mirror and turn apart.
TEST_F(RenderTest, MirroredAndTurnedPicturesMatchTheReferenceMovedPixelByPixel) {
    const Rgba blocks[2][3] = {{kRed, {0, 255, 0}, kBlue}, {kWhite, {255, 255, 0}, {0, 255, 255}}};
    constexpr int kBlock = 8, kScale = 4;
    Pixels picture(3 * kBlock, 2 * kBlock);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.at(x, y) = blocks[y / kBlock][x / kBlock];
    writePng(resources.path() / "images/blocks.png", picture);

    struct Case {
        bool mirrored;
        double rotation;
    } cases[] = {{true, -270}, {true, 90}, {true, -90}, {true, 180}, {true, 0},
                 {false, 90}, {false, -90}, {false, -270}, {false, 180}};

    const Point reference{120, 120};
    auto plain = image(root(), "images/blocks.png", reference.x, reference.y);
    plain->xScale = plain->yScale = kScale;
    std::vector<Point> centres;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Five cases go in each row: cases 0 to 4 at y = 350 and 5 to 8 at y = 550. The longer
        // side is 3 * 8 * 4 = 96 pixels, so pictures 150 apart stay clear of each other at any
        // quarter turn.
        Point at{300 + 150 * double(i % 5), 350 + 200 * double(i / 5)};
        auto turned = image(root(), "images/blocks.png", at.x, at.y);
        turned->xScale = cases[i].mirrored ? -kScale : kScale;
        turned->yScale = kScale;
        turned->rotation = cases[i].rotation;
        centres.push_back(at);
    }
    auto shot = shoot();

    // Only reference pixels well inside a block are compared, so that the
    // blending at block edges does not count.
    auto insideABlock = [&](int rx, int ry) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!near(shot.at(rx + dx, ry + dy), shot.at(rx, ry))) return false;
        return true;
    };
    const double half = 1.5 * kBlock * kScale;  // the picture's longer half side
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::string(c.mirrored ? "mirrored, " : "") + "turned " + std::to_string(c.rotation));
        // The picture is mirrored first and turned second; the inverse leads from a drawn pixel
        // back to the reference. For the mirrored 90 degree case, an offset of (0,-10) goes back
        // to (-10,0) through the turn and to (10,0) through the mirror. The scale of 4 is left out
        // because both drawings share it.
        auto back = (Affine::rotate(c.rotation) * Affine::scale(c.mirrored ? -1 : 1, 1)).inverse();
        ASSERT_TRUE(back);
        int compared = 0, wrong = 0;
        for (int py = int(centres[i].y - half); py < int(centres[i].y + half); ++py) {
            for (int px = int(centres[i].x - half); px < int(centres[i].x + half); ++px) {
                // The half moves to the pixel's centre, so that a mirror maps whole pixels onto
                // whole pixels. The first column right of the centre has offset 0.5, mirrors to
                // -0.5 and floors to reference column 119. Without the half it would land on 120,
                // one pixel off.
                Point local = back->apply({px + 0.5 - centres[i].x, py + 0.5 - centres[i].y});
                int rx = int(std::floor(reference.x + local.x)), ry = int(std::floor(reference.y + local.y));
                if (std::abs(local.x) > half || std::abs(local.y) > half || !insideABlock(rx, ry)) continue;
                ++compared;
                if (!near(shot.at(px, py), shot.at(rx, ry))) ++wrong;
            }
        }
        // The square searched holds 96 * 96 = 9216 pixels. Requiring a good number of them keeps
        // the test from passing because nothing was compared.
        EXPECT_GT(compared, 2000);
        EXPECT_EQ(wrong, 0) << "of " << compared << " pixels";
    }
}

TEST_F(RenderTest, PicturesDecodedForOpenGlKeepTheirColoursOnTheSoftwareCanvas) {
    makeRuntime(true);
    auto& graphics = dynamic_cast<SdlGraphics&>(runtime->graphics());
    auto held = image(root(), "images/white.png", 100, 100);
    auto decoded = graphics.takePicture("images/white.png");
    ASSERT_TRUE(decoded.surface);
    EXPECT_EQ(decoded.surface->format->format, kOpenGlPictureFormat) << "the byte order OpenGL uploads as it is";
    EXPECT_TRUE(decoded.opaque) << "the alpha is read from its own byte";
    held->removeSelf();

    auto bar = image(root(), "images/bar.png", 400, 300);
    bar->xScale = bar->yScale = 4;
    auto shot = shoot();
    // Red and blue are the two channels that a mixed-up byte order would swap, so the halves would
    // trade colours here. White alone would not show it.
    EXPECT_PIXEL(shot, 370, 300, kRed);
    EXPECT_PIXEL(shot, 430, 300, kBlue);

    graphics.setPictureFormat(kSoftwarePictureFormat);
    // The same picture was already handed out in the other format. After the change it must come
    // in the new one, not as the copy made before.
    auto later = graphics.takePicture("images/white.png");
    ASSERT_TRUE(later.surface);
    EXPECT_EQ(later.surface->format->format, kSoftwarePictureFormat) << "once told the renderer's own";
}

// A picture zoomed far past the canvas is drawn only where it shows, and
// shows there exactly what the whole picture would: four stripes, each
// where the zoom puts it, blended across their edges by the filter alone.
TEST_F(RenderTest, AZoomedPictureReachingPastTheCanvasShowsEachPartWhereTheZoomPutsIt) {
    const Rgba stripes[4] = {kRed, {0, 255, 0, 255}, kBlue, kWhite};
    Pixels picture(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) picture.at(x, y) = stripes[x / 10];
    writePng(resources.path() / "images/stripes.png", picture);
    // 1600 by 800 around the canvas's middle: stripes of 400 from x = -232.
    auto zoomed = image(root(), "images/stripes.png", 568, 384);
    zoomed->xScale = zoomed->yScale = 40;
    {
        auto shot = shoot();
        // Every pixel of a row is what a linear filter gives between the
        // texels' centres, 40 pixels apart, the first at x = -212.
        auto texel = [&](int i) { return stripes[std::clamp(i, 0, 39) / 10]; };
        int wrong = 0;
        for (int y : {0, 384, 767}) {
            for (int x = 0; x < 1136; ++x) {
                // Turns a pixel's centre into a position counted in texel centres. At x = 168,
                // where red meets green, t is 400.5 / 40 - 0.5 = 9.5125, so the mix is 0.4875 red
                // and 0.5125 green, giving about (124,131,0).
                double t = (x + 0.5 + 232) / 40 - 0.5;
                int i = int(std::floor(t));
                double f = t - i;
                Rgba a = texel(i), b = texel(i + 1);
                Rgba want{uint8_t(std::lround(a.r * (1 - f) + b.r * f)), uint8_t(std::lround(a.g * (1 - f) + b.g * f)),
                          uint8_t(std::lround(a.b * (1 - f) + b.b * f)), 255};
                const Rgba& got = shot.at(x, y);
                if (std::abs(got.r - want.r) > 12 || std::abs(got.g - want.g) > 12 || std::abs(got.b - want.b) > 12) {
                    // Only the first five mismatches are printed, but each one is counted, so the
                    // final check still reports the full number.
                    if (wrong++ < 5) ADD_FAILURE() << "at " << x << "," << y << " got " << describe(got) << " want " << describe(want);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}
