/*
 * Checks how events on the bus turn into calls on audio channels. The sound manager loads its
 * files, subscribes in initialize, and then answers an event by name: effects take a free channel
 * from 1 to 30, and music has channel 31 to itself. A fake audio device records loads, plays,
 * stops and volumes, and the tests raise events and read those records. The later tests hold some
 * files back until "resourcesArrived" is raised, to see what is dropped, remembered or loaded
 * then.
 */
#include "sound/soundManager.h"

#include "platform/audio.h"
#include "platform/event_bus.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Channels that stay busy until the test frees them.
class FakeAudio : public platform::Audio {
public:
    std::map<std::string, platform::SoundId> ids;
    // Being in this map is what makes a channel busy, so erasing an entry is how a test lets a
    // sound end. Indexing a free channel with [] adds an empty entry and makes it busy too.
    std::map<int, std::string> playing;  // channel to file
    std::map<int, double> volumes;
    std::vector<std::string> log;
    std::vector<std::string> unloadable;
    // Failed loads are recorded here as well, while ids holds successes only.
    std::vector<std::string> asked;  // every load, in order

    platform::SoundId load(const std::string& path) override {
        asked.push_back(path);
        for (const auto& u : unloadable)
            if (path.ends_with(u)) return 0;
        // Numbering starts at 1 because 0 means that the load failed. Loading a known path again
        // gives it a new number: with 17 files in, a reload gets 18, so comparing ids before and
        // after reveals it.
        int id = int(ids.size()) + 1;
        ids[path] = id;
        return id;
    }
    std::string fileOf(platform::SoundId id) const {
        for (const auto& [path, i] : ids)
            if (i == id) return path.substr(path.rfind('/') + 1);
        return "";
    }
    // Takes the channel even when it is busy, so finding a free one is left entirely to the
    // manager. A log entry reads like "play 1 gas_pump.mp3 -1": channel, file, loops.
    bool play(int channel, platform::SoundId sound, int loops) override {
        playing[channel] = fileOf(sound);
        log.push_back("play " + std::to_string(channel) + " " + fileOf(sound) + " " + std::to_string(loops));
        return true;
    }
    bool isBusy(int channel) const override { return playing.count(channel) != 0; }
    // Logs the stop even if the channel was idle, so a needless stop is visible to the tests.
    void stop(int channel) override {
        playing.erase(channel);
        log.push_back("stop " + std::to_string(channel));
    }
    void setVolume(int channel, double v) override { volumes[channel] = v; }
    double volume(int channel) const override {
        auto it = volumes.find(channel);
        return it == volumes.end() ? 1.0 : it->second;
    }
};

struct Sounds : ::testing::Test {
    platform::EventBus bus;
    FakeAudio audio;
    // The fixed seed makes every run draw the same sequence.
    platform::Random random{7u};
    game::PlayState state;
    // Declared last, so the manager is destroyed first, while the bus, audio, random source and
    // state it was given still exist.
    std::unique_ptr<game::SoundManager> sounds;

    void SetUp() override { make(); }
    void make() {
        sounds = std::make_unique<game::SoundManager>(bus, audio, random, state);
        sounds->load();
        sounds->initialize();
    }
    void raise(const std::string& name, platform::Fields f = {}) { bus.dispatch(name, std::move(f)); }
};

TEST_F(Sounds, EveryFileIsLoadedUpFront) {
    EXPECT_EQ(audio.ids.size(), 17u);
    EXPECT_TRUE(audio.ids.count("assets/sound/ambience_store.mp3"));
    EXPECT_TRUE(audio.ids.count("assets/sound/end_customer2.mp3"));
}

TEST_F(Sounds, EffectsTakeTheFirstFreeChannelAndAThirtyFirstIsDropped) {
    // The fake never ends a sound by itself, so thirty scans fill channels 1 to 30.
    for (int i = 0; i < 30; ++i) raise("scan_sound");
    raise("menu_music");
    for (int ch = 1; ch <= 30; ++ch) EXPECT_EQ(audio.playing[ch], "scan_groceries.mp3");
    EXPECT_EQ(sounds->lastChannel("scan_sound"), 30);
    raise("beep_sound");
    // Thirty effects and the music make 31. The beep found no free channel and was dropped without
    // pushing another sound out.
    EXPECT_EQ(audio.playing.size(), 31u);
    EXPECT_EQ(audio.playing[31], "ambience_store.mp3") << "the music is undisturbed";
    EXPECT_FALSE(sounds->lastChannel("beep_sound"));
    // Frees a channel in the middle, to show that the search starts again from the lowest and does
    // not go on from the last one used.
    audio.playing.erase(4);
    raise("beep_sound");
    EXPECT_EQ(sounds->lastChannel("beep_sound"), 4);
}

TEST_F(Sounds, LoopsArePassedOnAndStopSoundStopsTheRecordedChannel) {
    raise("gas_pump_sound", platform::Fields().set("loops", -1));
    EXPECT_EQ(audio.log.back(), "play 1 gas_pump.mp3 -1");
    raise("button_sound");
    // The event names a sound, not a channel; the manager looks up where that sound last started.
    // The pump took 1 and the click 2, so only 1 goes quiet.
    raise("stop_sound", platform::Fields().set("sound", "gas_pump_sound"));
    EXPECT_FALSE(audio.isBusy(1));
    EXPECT_TRUE(audio.isBusy(2));
}

TEST_F(Sounds, StopSoundAfterTheChannelWasReusedStopsTheNewcomer) {
    raise("cart_sound");
    audio.playing.erase(1);  // the cart sound ended
    raise("bag_sound");      // takes channel 1
    // The channel recorded for the cart is still 1, since a sound's ending does not clear the
    // record, so the stop lands on the bag sound.
    raise("stop_sound", platform::Fields().set("sound", "cart_sound"));
    EXPECT_FALSE(audio.isBusy(1));
    EXPECT_EQ(audio.log.back(), "stop 1");
}

TEST_F(Sounds, StopSoundForAnEffectNeverStartedDoesNothing) {
    raise("stop_sound", platform::Fields().set("sound", "cart_sound"));
    EXPECT_TRUE(audio.log.empty());
}

TEST_F(Sounds, MusicSwitchesOnlyToAnotherTrack) {
    raise("menu_music");
    raise("menu_music");
    // The second request for the track already playing must not restart it from the beginning.
    EXPECT_EQ(std::count(audio.log.begin(), audio.log.end(), "play 31 ambience_store.mp3 -1"), 1);
    raise("gas_music");
    raise("menu_music");
    // Each switch is a stop followed by a play, so two switches make the last four entries.
    std::vector<std::string> tail(audio.log.end() - 4, audio.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"stop 31", "play 31 bg_gaspump.mp3 -1", "stop 31",
                                               "play 31 ambience_store.mp3 -1"}));
}

TEST_F(Sounds, MusicToggleClicksAndMutesChannel31Only) {
    raise("menu_music");
    raise("button_music", platform::Fields().set("toggle", "off"));
    EXPECT_EQ(audio.volume(31), 0);
    EXPECT_EQ(audio.volume(1), 1);
    EXPECT_TRUE(state.MUSIC_MUTED);
    EXPECT_EQ(audio.playing[1], "button.mp3") << "the toggle plays the click";
    raise("gas_music");
    // Muting works through the volume and not by stopping, so it must outlast the change of track.
    EXPECT_EQ(audio.volume(31), 0) << "a new track starts silently while muted";
    raise("button_music", platform::Fields().set("toggle", "on"));
    EXPECT_EQ(audio.volume(31), 1);
    EXPECT_FALSE(state.MUSIC_MUTED);
}

TEST_F(Sounds, EffectsToggleMutesTheThirtyEffectChannels) {
    // The same event does two jobs: with a toggle field it also changes the effects' volume,
    // without one it just plays the click.
    raise("button_sound", platform::Fields().set("toggle", "off"));
    for (int ch = 1; ch <= 30; ++ch) EXPECT_EQ(audio.volume(ch), 0);
    EXPECT_EQ(audio.volume(31), 1);
    EXPECT_EQ(state.SOUND_MUTED, true);
    EXPECT_TRUE(audio.isBusy(1)) << "muted effects still play silently";
    raise("button_sound");
    // Raised while muted, so a plain click that reset the volume would show here as 1.
    EXPECT_EQ(audio.volume(5), 0) << "a plain click changes no volume";
    raise("button_sound", platform::Fields().set("toggle", "on"));
    EXPECT_EQ(audio.volume(5), 1);
    EXPECT_EQ(state.SOUND_MUTED, false);
}

TEST_F(Sounds, WinSoundPicksBothVariants) {
    std::map<std::string, int> seen;
    for (int i = 0; i < 200; ++i) {
        raise("win_sound");
        seen[audio.playing[1]]++;
        // Frees channel 1, so the next round's sound lands where the line above reads it.
        audio.playing.clear();
    }
    // An even choice gives about 100 of each in 200 draws. The bound of 60 leaves wide room for
    // chance but fails a choice that leans heavily to one side.
    EXPECT_GT(seen["end_customer.mp3"], 60);
    EXPECT_GT(seen["end_customer2.mp3"], 60);
}

// Does not use the fixture, whose SetUp loads everything before a test could mark a file as
// unloadable.
TEST(SoundsMissing, AnUnloadableFilePlaysNothingAndTheOthersWork) {
    platform::EventBus bus;
    FakeAudio audio;
    audio.unloadable = {"beep.mp3"};
    platform::Random random{1u};
    game::PlayState state;
    game::SoundManager sounds(bus, audio, random, state);
    sounds.load();
    sounds.initialize();
    bus.dispatch("beep_sound");
    EXPECT_TRUE(audio.playing.empty());
    bus.dispatch("scan_sound");
    EXPECT_EQ(audio.playing[1], "scan_groceries.mp3");
}

// Content in parts: the title's own sounds are there at start, the others
// come later and are loaded once "resourcesArrived" is raised.
struct LateSounds : ::testing::Test {
    platform::EventBus bus;
    FakeAudio audio;
    platform::Random random{7u};
    game::PlayState state;
    // The check for lateness reads this set at the moment it is asked, so emptying it is what
    // makes the files present.
    std::set<std::string> late = {"assets/sound/bg_gaspump.mp3", "assets/sound/beep.mp3",
                                  "assets/sound/voice/unlocked.mp3"};
    game::SoundManager sounds{bus, audio, random, state};

    void SetUp() override {
        // Must be set before load, which would otherwise ask for the late files at once.
        sounds.isLate = [this](const std::string& path) { return late.count(path) != 0; };
        sounds.load();
        sounds.initialize();
        sounds.loadVoices(R"([{"text": "Game Unlocked!", "file": "voice/unlocked.mp3"}])", "lines.json");
    }
    void arrive() {
        // Emptied before the event goes out, because the handler would otherwise still find the
        // files late and leave them unloaded.
        late.clear();
        bus.dispatch("resourcesArrived");
    }
    size_t plays(const std::string& line) const { return size_t(std::count(audio.log.begin(), audio.log.end(), line)); }
};

TEST_F(LateSounds, AreNotLoadedUntilTheyArriveThenOnceEach) {
    // 17 files less the two late ones; the voice clip is not among the 17. It stays out of the
    // count after arrival too, as a voice is loaded when it is first spoken.
    EXPECT_EQ(audio.ids.size(), 15u);
    EXPECT_FALSE(audio.ids.count("assets/sound/bg_gaspump.mp3"));
    EXPECT_FALSE(audio.ids.count("assets/sound/beep.mp3"));
    arrive();
    EXPECT_EQ(audio.ids.size(), 17u);
    EXPECT_TRUE(audio.ids.count("assets/sound/bg_gaspump.mp3"));
    EXPECT_TRUE(audio.ids.count("assets/sound/beep.mp3"));
    auto ids = audio.ids;
    bus.dispatch("resourcesArrived");
    EXPECT_EQ(audio.ids, ids) << "nothing is loaded twice";
}

TEST_F(LateSounds, AnEffectOrVoiceAskedForEarlyPlaysNothingAndLaterPlays) {
    bus.dispatch("beep_sound");
    bus.dispatch("speak", platform::Fields().set("text", "Game Unlocked!"));
    bus.dispatch("scan_sound");
    // The scan gets channel 1, which shows that the two early requests did not use up a channel.
    EXPECT_EQ(audio.log, (std::vector<std::string>{"play 1 scan_groceries.mp3 0"})) << "the one that is there plays";
    EXPECT_FALSE(audio.ids.count("assets/sound/voice/unlocked.mp3"));
    arrive();
    EXPECT_EQ(audio.log.size(), 1u) << "nothing early plays late";
    bus.dispatch("beep_sound");
    bus.dispatch("speak", platform::Fields().set("text", "Game Unlocked!"));
    EXPECT_EQ(plays("play 2 beep.mp3 0"), 1u);
    EXPECT_EQ(plays("play 3 unlocked.mp3 0"), 1u);
}

TEST_F(LateSounds, MusicAskedForEarlyStartsOnArrival) {
    bus.dispatch("gas_music");
    // The old music is stopped at once although the new track cannot start yet. Unlike an effect,
    // the request is remembered and honoured on arrival.
    EXPECT_EQ(audio.log, (std::vector<std::string>{"stop 31"}));
    arrive();
    EXPECT_EQ(audio.log.back(), "play 31 bg_gaspump.mp3 -1");
    EXPECT_EQ(sounds.currentTrack(), "gas_music");
}

TEST_F(LateSounds, MusicThatWasThereKeepsPlayingOnArrival) {
    bus.dispatch("menu_music");
    auto before = audio.log;
    arrive();
    // An unchanged log means that arrival neither stopped nor restarted a track that was already
    // playing.
    EXPECT_EQ(audio.log, before);
    EXPECT_EQ(plays("play 31 ambience_store.mp3 -1"), 1u);
}

TEST_F(LateSounds, AFileStillMissingOnArrivalIsTriedOnceAndPlaysNothing) {
    audio.unloadable = {"beep.mp3"};
    arrive();
    arrive();
    bus.dispatch("beep_sound");
    EXPECT_TRUE(audio.log.empty());
    // Two arrivals and one request lead to a single attempt: a failed load is remembered and not
    // repeated.
    EXPECT_EQ(std::count(audio.asked.begin(), audio.asked.end(), "assets/sound/beep.mp3"), 1);
}

}  // namespace
