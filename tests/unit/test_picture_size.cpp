// The size pictures are kept at: chosen from the images made of them and the
// output's density, shrunk by area as they are decoded, and decoded again
// larger when a larger image needs it.
#include "platform_support.h"

#include "platform/backends/picture_scale.h"
#include "platform/backends/picture_store.h"
#include "platform/backends/pixels.h"
#include "platform/backends/sdl_graphics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace platform;

namespace {

std::string text(PixelSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

std::vector<uint32_t> shrink(const std::vector<uint32_t>& source, int w, int h, int tw, int th) {
    std::vector<uint32_t> out(size_t(tw) * size_t(th), 0xdeadbeef);
    downscaleArea(source.data(), w, h, w * 4, out.data(), tw, th, tw * 4);
    return out;
}

}  // namespace

TEST(PictureSize, IsTheLargestImageOnTheOutputAndNeverMoreThanTheFile) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        PixelSize full;
        double madeWidth, madeHeight, density;
        PixelSize kept;
    } cases[] = {
        {"a picture stored at twice its drawn size", {2272, 1536}, 1136, 768, 1, {1136, 768}},
        {"the same on an output of twice the canvas's pixels", {2272, 1536}, 1136, 768, 2, {2272, 1536}},
        {"the same on an output half again as dense", {2272, 1536}, 1136, 768, 1.5, {1704, 1152}},
        {"an image made larger than its picture", {300, 200}, 600, 400, 1, {300, 200}},
        {"an image made at its picture's size", {300, 200}, 300, 200, 1, {300, 200}},
        {"little to save: the whole picture", {100, 100}, 90, 90, 1, {100, 100}},
        {"fractions round up", {400, 200}, 100.2, 50.5, 1, {101, 51}},
        {"squeezed on one side only", {400, 100}, 400, 40, 1, {400, 40}},
        {"an image with no size keeps one pixel", {400, 200}, 0, nan, 1, {1, 1}},
    };
    for (const auto& c : cases) {
        PixelSize kept = keptPictureSize(c.full, c.madeWidth, c.madeHeight, c.density);
        EXPECT_EQ(kept, c.kept) << c.what << ": kept at " << text(kept);
    }
}

TEST(PictureSize, AreaShrinkAveragesTheSourceUnderEachPixel) {
    // Two to one: each target pixel is the mean of its two by two block.
    std::vector<uint32_t> blocks = {
        argb(255, 0, 0, 0),   argb(255, 200, 0, 0), argb(255, 0, 40, 0), argb(255, 0, 40, 0),
        argb(255, 100, 0, 0), argb(255, 100, 0, 0), argb(255, 0, 40, 0), argb(255, 0, 80, 0),
    };
    auto half = shrink(blocks, 4, 2, 2, 1);
    EXPECT_EQ(half[0], argb(255, 100, 0, 0));
    EXPECT_EQ(half[1], argb(255, 0, 50, 0));

    // Three to two: the middle source pixel is shared half and half.
    std::vector<uint32_t> row = {argb(255, 90, 0, 0), argb(255, 0, 90, 0), argb(255, 0, 0, 90)};
    auto thirds = shrink(row, 3, 1, 2, 1);
    EXPECT_EQ(thirds[0], argb(255, 60, 30, 0));
    EXPECT_EQ(thirds[1], argb(255, 0, 30, 60));

    // One colour stays that colour at any ratio.
    std::vector<uint32_t> plain(size_t(7) * 5, argb(255, 10, 120, 230));
    for (uint32_t p : shrink(plain, 7, 5, 3, 2)) EXPECT_EQ(p, argb(255, 10, 120, 230));
}

TEST(PictureSize, ClearPixelsLendNoColourToTheEdge) {
    // A clear red pixel beside an opaque blue one: half covered, all blue.
    std::vector<uint32_t> edge = {argb(0, 255, 0, 0), argb(255, 0, 0, 255)};
    EXPECT_EQ(shrink(edge, 2, 1, 1, 1)[0], argb(128, 0, 0, 255));
    std::vector<uint32_t> clear = {argb(0, 255, 0, 0), argb(0, 0, 255, 0)};
    EXPECT_EQ(shrink(clear, 2, 1, 1, 1)[0], 0u);
}

namespace {

// A resource folder with one 40 by 20 picture.
class KeptPictures : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(resources.path() / "images");
        writePng(resources.path() / "images/wide.png", Pixels(40, 20, {10, 200, 30, 255}));
    }
    static PixelSize sizeOf(const DecodedPicture& p) {
        return p.surface ? PixelSize{p.surface->w, p.surface->h} : PixelSize{};
    }
    // Waits (a few seconds at most) for a picture asked for ahead.
    static bool readySoon(SdlGraphics& graphics, const std::string& path) {
        for (int i = 0; i < 500 && !graphics.pictureReady(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return graphics.pictureReady(path);
    }
    support::ScratchFolder resources;
};

}  // namespace

TEST_F(KeptPictures, APictureIsDecodedAtTheSizeOfItsLargestImage) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded when taken");
        SdlGraphics graphics(resources.path(), ahead);
        EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{40, 20})) << "no image holds it: whole";
        auto small = graphics.hold("images/wide.png", Size{10, 5});
        EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{10, 5}));
        EXPECT_EQ(sizeOf(graphics.takePicture("images/wide.png")), (PixelSize{10, 5}));

        // A second, larger image asks for the picture again, larger.
        auto larger = graphics.hold("images/wide.png", Size{20, 10});
        EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{20, 10}));
        ASSERT_TRUE(readySoon(graphics, "images/wide.png"));
        EXPECT_EQ(sizeOf(graphics.takePicture("images/wide.png")), (PixelSize{20, 10}));

        // The smaller image going does not make it smaller again.
        small.reset();
        EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{20, 10}));
    }
}

TEST_F(KeptPictures, ADenserOutputOrADrawingLargerKeepsMoreOfThePicture) {
    SdlGraphics graphics(resources.path(), true);
    auto held = graphics.hold("images/wide.png", Size{10, 5});
    EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{10, 5}));
    graphics.setPixelDensity(2);
    EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{20, 10}));
    ASSERT_TRUE(readySoon(graphics, "images/wide.png"));
    EXPECT_EQ(sizeOf(graphics.takePicture("images/wide.png")), (PixelSize{20, 10}));

    // An image drawn larger than it was made: the whole picture from then on.
    graphics.keepWhole("images/wide.png");
    EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{40, 20}));
    ASSERT_TRUE(readySoon(graphics, "images/wide.png"));
    EXPECT_EQ(sizeOf(graphics.takePicture("images/wide.png")), (PixelSize{40, 20}));

    // A new image made later on the denser output.
    auto other = graphics.hold("images/wide.png", Size{10, 5});
    EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{40, 20}));
}

TEST_F(KeptPictures, TheStoreDecodesAgainWhenAskedLargerThanItIsOnItsWay) {
    PictureStore store(resources.path(), 1);
    store.prefetch("images/wide.png", {10, 5});
    store.prefetch("images/wide.png", {20, 10});
    store.prefetch("images/wide.png", {12, 6});  // smaller than asked: nothing new
    EXPECT_EQ(sizeOf(store.take("images/wide.png", {20, 10})), (PixelSize{20, 10}));
    // Taken smaller than wanted: decoded again at the size wanted.
    store.prefetch("images/wide.png", {10, 5});
    EXPECT_EQ(sizeOf(store.take("images/wide.png", {40, 20})), (PixelSize{40, 20}));
    EXPECT_EQ(sizeOf(store.take("images/wide.png", {100, 100})), (PixelSize{40, 20})) << "never enlarged";
}

namespace {

// A game drawing a picture of one-pixel black and white squares, which any
// scaling turns grey: drawn sharp only from the whole picture.
class SharpDrawing : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int kSide = 40;
    void SetUp() override {
        std::filesystem::create_directories(resources.path() / "images");
        Pixels checks(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) checks.at(x, y) = (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
        writePng(resources.path() / "images/checks.png", checks);
        RuntimeServices services;
        auto sdl = std::make_unique<SdlGraphics>(resources.path(), GetParam());
        graphics = sdl.get();
        services.graphics = std::move(sdl);
        runtime = std::make_unique<Runtime>(resources.path(), documents.path(), 1u, std::move(services));
        canvas = std::make_unique<SoftwareCanvas>(*graphics);
    }
    ImagePtr checks(double x, double y, double side) {
        auto i = runtime->newImage("images/checks.png", side, side);
        i->x = x;
        i->y = y;
        runtime->stage.root()->insert(i);
        return i;
    }
    Pixels drawn() {
        canvas->draw(runtime->stage);
        auto file = documents.path() / "shot.png";
        EXPECT_TRUE(canvas->save(file));
        return readPng(file).value_or(Pixels(1136, 768));
    }
    // The stage drawn until the square at (x, y) shows sharp: in the first
    // frame where nothing decodes ahead, within a few seconds of a worker's
    // decoding otherwise (a window draws the smaller picture meanwhile).
    Pixels drawnSharp(int x, int y) {
        Pixels shot = drawn();
        for (int i = 0; GetParam() && i < 500 && blurred(shot, x, y) > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            shot = drawn();
        }
        return shot;
    }
    // How many pixels of the square of side kSide centred at (x, y) are not
    // the black or white they are in the picture.
    static int blurred(const Pixels& shot, int x, int y) {
        int wrong = 0;
        for (int py = 0; py < kSide; ++py)
            for (int px = 0; px < kSide; ++px) {
                const Rgba& got = shot.at(x - kSide / 2 + px, y - kSide / 2 + py);
                int want = (px + py) % 2 ? 255 : 0;
                if (std::abs(got.r - want) > 40 || std::abs(got.g - want) > 40) ++wrong;
            }
        return wrong;
    }
    support::ScratchFolder resources, documents;
    SdlGraphics* graphics = nullptr;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<SoftwareCanvas> canvas;
};

}  // namespace

TEST_P(SharpDrawing, ALargerImageMadeLaterIsDrawnFromTheWholePicture) {
    checks(100, 100, kSide / 2);
    drawn();
    EXPECT_EQ(graphics->keptSize("images/checks.png"), (PixelSize{kSide / 2, kSide / 2}));
    checks(300, 300, kSide);
    EXPECT_EQ(blurred(drawnSharp(300, 300), 300, 300), 0);
}

TEST_P(SharpDrawing, AnImageScaledUpIsDrawnFromTheWholePicture) {
    auto image = checks(300, 300, kSide / 2);
    EXPECT_GT(blurred(drawn(), 300, 300), kSide * kSide / 2) << "the small image is not the whole picture";
    image->xScale = image->yScale = 2;
    EXPECT_EQ(blurred(drawnSharp(300, 300), 300, 300), 0);
}

INSTANTIATE_TEST_SUITE_P(Decoding, SharpDrawing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ahead" : "when_drawn"; });

TEST_P(SharpDrawing, AnImageDrawnSmallerIsKeptAtTheSizeItIsDrawnUntilDrawnLarger) {
    auto image = checks(300, 300, kSide);
    image->xScale = image->yScale = 0.25;
    for (int frame = 0; frame < 70; ++frame) canvas->draw(runtime->stage);
    EXPECT_EQ(graphics->keptSize("images/checks.png"), (PixelSize{kSide / 4, kSide / 4}));
    image->xScale = image->yScale = 1;
    EXPECT_EQ(blurred(drawnSharp(300, 300), 300, 300), 0);
}

TEST_F(KeptPictures, APictureHeldAheadIsKeptAtTheSizeItsImagesWereMadeAt) {
    SdlGraphics graphics(resources.path(), true);
    auto ahead = graphics.hold("images/wide.png", std::nullopt);
    EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{40, 20})) << "no image made yet: whole";
    ahead.reset();
    auto image = graphics.hold("images/wide.png", Size{10, 5});
    image.reset();
    ahead = graphics.hold("images/wide.png", std::nullopt);
    EXPECT_EQ(graphics.keptSize("images/wide.png"), (PixelSize{10, 5})) << "as its image was made before";
}

TEST_P(SharpDrawing, APictureShownAgainIsDrawnFromWhatItWasKeptAtWithoutDecodingItAgain) {
    auto image = checks(300, 300, kSide);
    image->xScale = image->yScale = 0.25;
    for (int frame = 0; frame < 70; ++frame) canvas->draw(runtime->stage);
    image->removeSelf();
    image.reset();
    for (int frame = 0; frame < 5; ++frame) canvas->draw(runtime->stage);
    EXPECT_FALSE(graphics->isHeld("images/checks.png"));

    // The same hint again: at the size it settled at, from the texture kept.
    std::filesystem::remove(resources.path() / "images/checks.png");
    image = checks(300, 300, kSide);
    image->xScale = image->yScale = 0.25;
    EXPECT_EQ(graphics->keptSize("images/checks.png"), (PixelSize{kSide / 4, kSide / 4}));
    Pixels shot = drawn();
    EXPECT_LT(std::abs(shot.at(300, 300).r - 128), 40) << "drawn from the kept texture, not a placeholder";
}
