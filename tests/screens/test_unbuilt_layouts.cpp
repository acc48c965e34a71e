// A screen whose layout cannot be built is never left showing: the game goes
// back to where the child came from, or to the title.
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using testing_support::TempDir;
using testing_support::TestGame;
using testing_support::TestGameOptions;

namespace fs = std::filesystem;

namespace {

// The game's content with one layout replaced by the first half of itself:
// links to every real file, the one layout a copy cut short.
class ContentWithACutLayout {
public:
    explicit ContentWithACutLayout(const std::string& layout) {
        const fs::path real = PLAYSHOP_RESOURCES_DIR;
        const fs::path cut = fs::path("assetData") / (layout + ".json");
        link(real, cut, fs::path());
    }
    const fs::path& path() const { return folder_.path(); }

private:
    // Links whatever does not lead to the cut layout, whole folders at once.
    void link(const fs::path& real, const fs::path& cut, const fs::path& relative) {
        fs::create_directories(folder_.path() / relative);
        for (const auto& entry : fs::directory_iterator(real / relative)) {
            fs::path inner = relative / entry.path().filename();
            bool onTheWay = std::mismatch(inner.begin(), inner.end(), cut.begin(), cut.end()).first == inner.end();
            if (inner == cut) {
                std::ifstream in(entry.path());
                std::string text((std::istreambuf_iterator<char>(in)), {});
                std::ofstream(folder_.path() / inner) << text.substr(0, text.size() / 2);
            } else if (onTheWay) {
                link(real, cut, inner);
            } else {
                fs::create_symlink(entry.path(), folder_.path() / inner);
            }
        }
    }

    TempDir folder_;
};

struct Case {
    const char* layout;
    const char* from;
    const char* to;
    const char* gameType;  // of the screen entered
    const char* expected;  // where the child is afterwards
};

TEST(UnbuiltLayouts, AScreenThatCannotBeBuiltGoesBackWhereTheChildCameFrom) {
    const Case cases[] = {
        {"menu/modes", "scene_menu", "scene_modes", "", "scene_menu"},
        {"gameplay/ui", "scene_supermarket_modes", "scene_restock", "fruits", "scene_supermarket_modes"},
        {"gameplay/payment", "scene_modes", "scene_payment", "", "scene_modes"},
        {"menu/drug_modes", "scene_drug_modes", "scene_drug_modes", "", "scene_menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        ContentWithACutLayout content(c.layout);
        TestGameOptions o;
        o.resources = content.path();
        TestGame g(o);
        g.start();
        g.game.changeScene(c.from);
        testing::internal::CaptureStderr();
        g.game.changeScene(c.to, platform::Fields().set("gameType", std::string(c.gameType)));
        g.wait(100);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.scene(), c.expected);
        EXPECT_EQ(g.rt.composer.currentName(), c.expected);
        std::string file = std::string("assetData/") + c.layout + ".json";
        EXPECT_NE(log.find(file + ": is not JSON; " + c.to + " cannot be built, back to " + c.expected),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find(file, log.find(file) + 1), std::string::npos) << "one line names the file:\n" << log;
    }
}

// With the title itself unbuildable there is nowhere to go: it says so once
// and stays, rather than going round in a loop.
TEST(UnbuiltLayouts, AnUnbuildableTitleSaysSoAndStays) {
    ContentWithACutLayout content("menu/menu");
    TestGameOptions o;
    o.resources = content.path();
    TestGame g(o);
    testing::internal::CaptureStderr();
    g.start();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.scene(), "scene_menu");
    EXPECT_NE(log.find("assetData/menu/menu.json: is not JSON; scene_menu cannot be built"), std::string::npos)
        << log;
}

}  // namespace
