// Every picture and sound the game's content names can be decoded by the
// libraries the game uses (the content checks only look at file headers).
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/virtual_audio.h"
#include "platform/runtime.h"
#include "sound/soundManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kResources = PLAYSHOP_RESOURCES_DIR;

// Picture paths a descriptor names, nested descriptors and frames included.
void collectPictures(const json& d, std::set<std::string>& out) {
    if (d.is_array()) {
        for (const auto& e : d) collectPictures(e, out);
        return;
    }
    if (!d.is_object()) return;
    // An animation's filename is a stem rather than a picture. The frame number, counted from 1,
    // and ".png" are appended to it, so the stem "walk" with 3 frames yields walk1.png, walk2.png
    // and walk3.png.
    if (d.value("type", "") == "animation" && d.contains("filename") && d.contains("frames")) {
        for (int i = 1; i <= d["frames"].get<int>(); ++i)
            out.insert(d["filename"].get<std::string>() + std::to_string(i) + ".png");
    }
    for (const auto& [key, value] : d.items()) {
        if (value.is_string() && value.get<std::string>().ends_with(".png")) out.insert(value.get<std::string>());
        // This also runs for an animation's own members, because the branch above does not return.
        // The set folds together a picture that several descriptors share.
        if (value.is_object() || value.is_array()) collectPictures(value, out);
    }
}

std::vector<fs::path> layouts() {
    std::vector<fs::path> out;
    // The directory iterator would throw on a missing folder. An empty list instead lets the
    // caller's size check fail with its own message.
    if (!fs::is_directory(kResources / "assetData")) return out;
    for (const auto& e : fs::recursive_directory_iterator(kResources / "assetData"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    return out;
}

TEST(ContentDecodes, EveryPictureALayoutNamesDecodes) {
    auto files = layouts();
    ASSERT_GE(files.size(), 50u) << "the content has not been generated in " << kResources;
    std::set<std::string> pictures;
    for (const auto& f : files) {
        std::ifstream in(f);
        // With exceptions turned off, malformed text gives a discarded value. That is not an
        // object, so the next assertion names the bad file.
        json layout = json::parse(in, nullptr, false);
        ASSERT_TRUE(layout.is_object() && layout.contains("display_objects")) << f;
        collectPictures(layout["display_objects"], pictures);
    }
    platform::SdlGraphics graphics(kResources);
    for (const auto& p : pictures) {
        auto size = graphics.imageSize(p);
        EXPECT_TRUE(size && size->width > 0 && size->height > 0) << p;
        // A plausible size is not enough on its own: the picture must also yield a surface.
        EXPECT_TRUE(graphics.takePicture(p).surface) << p << " decodes";
    }
}

TEST(ContentDecodes, EverySoundDecodesWithALength) {
    platform::Runtime rt(kResources, fs::temp_directory_path(), 1u, {});
    std::set<std::string> files;
    // An effect event maps to several files and a music event to one. Names shared between events
    // collapse in the set, so the count below is of distinct files and has to change when one is
    // added or dropped.
    for (const auto& [event, variants] : game::SoundManager::effects()) files.insert(variants.begin(), variants.end());
    for (const auto& [event, file] : game::SoundManager::music()) files.insert(file);
    EXPECT_EQ(files.size(), 17u);
    for (const auto& f : files) {
        platform::SoundId id = rt.audio().load("assets/sound/" + f);
        ASSERT_NE(id, 0) << f;
        EXPECT_TRUE(rt.audio().play(1, id, 0)) << f;
        rt.frame(1);
        EXPECT_TRUE(rt.audio().isBusy(1)) << f << " plays for longer than a millisecond";
        // Channel 1 serves all the files in turn, so it is stopped before the next one is checked
        // on it.
        rt.audio().stop(1);
    }
}

// The index of spoken lines names files that decode and say something: a
// whole short sentence, not a click and not a stuck synthesizer.
TEST(ContentDecodes, EverySpokenLineDecodesAtASentencesLength) {
    platform::Runtime rt(kResources, fs::temp_directory_path(), 1u, {});
    auto text = rt.files.read("assets/sound/voice/lines.json", platform::Folder::Resources);
    ASSERT_TRUE(text);
    auto lines = nlohmann::json::parse(*text);
    ASSERT_GE(lines.size(), 8u);
    for (const auto& line : lines) {
        std::string file = line.at("file").get<std::string>();
        SCOPED_TRACE(file);
        EXPECT_FALSE(line.at("text").get<std::string>().empty());
        platform::SoundId id = rt.audio().load("assets/sound/" + file);
        ASSERT_NE(id, 0);
        ASSERT_TRUE(rt.audio().play(1, id, 0));
        rt.frame(400);
        EXPECT_TRUE(rt.audio().isBusy(1)) << "shorter than 0.4 s";
        // The two frames add up to 400 + 9600 = 10000 ms. A 3 second line is still busy after the
        // first and finished after the second.
        rt.frame(9600);
        EXPECT_FALSE(rt.audio().isBusy(1)) << "longer than 10 s";
        rt.audio().stop(1);
    }
}

}  // namespace
