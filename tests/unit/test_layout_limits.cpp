// Counts and sizes in a layout have limits: past one, one line in all names
// the file and the entry, and the entry is clamped or cut short.
#include "support/test_game.h"
#include "utility/assetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using game::Descriptor;
using game::Json;
using testing_support::TempDir;
using testing_support::TestGame;
using testing_support::TestGameOptions;

namespace {

// A layout file of the given objects in a folder of its own, and a game that loads from it. The
// folder is declared before the game because the game's options need its path, and members are
// built in the order they are declared.
struct LimitedLayout {
    TempDir resources;
    TestGame g;
    platform::GroupPtr view = std::make_shared<platform::Group>();
    std::string log;

    // The file is written after the game is made but before build() asks for it; the name "absurd"
    // there must match the file name here.
    explicit LimitedLayout(const Json& objects) : g(options(resources.path())) {
        std::filesystem::create_directories(resources.path() / "assetData");
        std::ofstream(resources.path() / "assetData/absurd.json") << Json{{"display_objects", objects}}.dump();
    }
    static TestGameOptions options(const std::filesystem::path& resources) {
        TestGameOptions o;
        o.resources = resources;
        return o;
    }
    // Captures the error output around the loading alone, so that log, and the count from lines(),
    // hold nothing printed while the game was set up.
    game::Assets build() {
        testing::internal::CaptureStderr();
        auto assets = game::getAssets(g.game, "absurd", *view);
        log = testing::internal::GetCapturedStderr();
        return assets;
    }
    long lines() const { return std::count(log.begin(), log.end(), '\n'); }
};

TEST(LayoutLimits, AnAnimationAskingForAbsurdlyManyFramesLoadsTheLimitInOneLine) {
    LimitedLayout layout(Json::array({{{"name", "belt"}, {"type", "animation"}, {"filename", "images/belt"},
                                       {"frames", 200000000}, {"delay", 1000}, {"loop_count", -1}}}));
    auto assets = layout.build();
    auto belt = game::findAnimation(assets, "belt");
    ASSERT_TRUE(belt);
    EXPECT_EQ(belt->numFrames, Descriptor::kMaxFrames);
    // None of the frames exist as files, yet the animation still gets its full count of entries,
    // so it can be played below.
    EXPECT_EQ(belt->frames.size(), size_t(Descriptor::kMaxFrames));
    EXPECT_EQ(layout.lines(), 2) << "the count, and the missing frames together:\n" << layout.log;
    EXPECT_NE(layout.log.find("assetData/absurd.json, entry 1 \"belt\": asks for 200000000 frames"),
              std::string::npos)
        << layout.log;
    belt->play();
    layout.g.wait(2000);
    EXPECT_TRUE(belt->isRunning());
}

TEST(LayoutLimits, SizesBeyondTheLimitsAreClampedWithOneLineEach) {
    // The height is as far below zero as the width is above it, so the limit has to work on both
    // sides; each gets a line of its own.
    LimitedLayout layout(Json::array({
        {{"name", "wall"}, {"type", "rect"}, {"width", 1e12}, {"height", -1e12}},
        {{"name", "shout"}, {"type", "text"}, {"text", "hi"}, {"size", 1e9}},
        {{"name", "giant"}, {"type", "image"}, {"filename", "images/none.png"}, {"xScale", 1e15}, {"yScale", 2}},
        {{"name", "far"}, {"type", "rect"}, {"width", 10}, {"height", 10}, {"xPos", 1e300}},
    }));
    auto assets = layout.build();
    // An entry with an absurd size is kept with the size clamped, not dropped.
    ASSERT_EQ(assets.size(), 4u);
    EXPECT_EQ(assets["wall"].object->width(), Descriptor::kMaxSize);
    // A text's height is not exactly its font size, so only an upper bound is checked.
    EXPECT_LE(assets["shout"].object->height(), Descriptor::kMaxTextSize * 2);
    EXPECT_EQ(assets["giant"].object->xScale, Descriptor::kMaxScale);
    // xPos counts in canvas widths: the limit is put on that number first, and the result is then
    // multiplied by the width.
    EXPECT_EQ(assets["far"].object->x, platform::kCanvasWidth * Descriptor::kMaxPosition);
    // Entries are numbered from 1 in the messages, in the order of the array.
    for (const char* entry : {"entry 1 \"wall\": \"width\"", "entry 1 \"wall\": \"height\"",
                              "entry 2 \"shout\": \"size\"", "entry 3 \"giant\": \"xScale\"", "entry 4 \"far\": \"xPos\""})
        EXPECT_NE(layout.log.find(std::string("assetData/absurd.json, ") + entry), std::string::npos) << entry;
}

TEST(LayoutLimits, ALayoutWithAbsurdlyManyObjectsBuildsTheLimitInOneLine) {
    Json objects = Json::array();
    // Goes 500 past the limit. The message expected below says 2500, the number in the file, while
    // 2000 objects are built.
    for (size_t i = 0; i < Descriptor::kMaxObjects + 500; ++i)
        objects.push_back({{"name", "box" + std::to_string(i)}, {"type", "rect"}, {"width", 1}, {"height", 1}});
    LimitedLayout layout(objects);
    auto assets = layout.build();
    EXPECT_EQ(assets.size(), Descriptor::kMaxObjects);
    EXPECT_EQ(layout.lines(), 1) << layout.log;
    EXPECT_NE(layout.log.find("assetData/absurd.json: has 2500 objects"), std::string::npos) << layout.log;
}

}  // namespace
