// Gets the screens that may come next ready while the current one is up.
// A screen says where it can lead (a screen name and the parameters it would
// be entered with); the pictures that screen shows on entry are known from a
// plan made at build time by entering every screen once. Those pictures are
// held, so graphics that decode ahead decode them (and a window uploads
// them) before the tap that opens the next screen. They are let go of at the
// end of the frame in which another screen was entered, once that screen
// holds its own.
#pragma once

#include "fields.h"
#include "graphics.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Composer;

// Screen keys and the pictures each shows when entered, with the size of
// the largest image made of each picture (in canvas units), where known.
class ScreenPlan {
public:
    void add(const std::string& key, const std::string& picture, std::optional<Size> made = std::nullopt);
    // Adds every picture of the other plan.
    void merge(const ScreenPlan& other);
    const std::vector<std::string>& pictures(const std::string& key) const;
    const std::map<std::string, std::vector<std::string>>& all() const { return screens_; }
    std::optional<Size> madeSize(const std::string& picture) const;

    // One line per picture: the screen key, a tab, the picture's path, and
    // where known a tab, the made width, a tab and the made height.
    // Empty lines and lines starting with # are skipped.
    std::string write() const;
    // Reads what write gave; a line without a tab, or with a size that is
    // not two numbers, is reported on standard error (naming the file and
    // the line) and skipped.
    static ScreenPlan read(const std::string& text, const std::string& fileName);

private:
    std::map<std::string, std::vector<std::string>> screens_;
    std::map<std::string, Size> made_;  // by picture
};

class ScreenPreparer {
public:
    // hold: a token that keeps a picture wanted (the graphics' hold), with
    // the size its images are made at where the plan knows it; bytes: what
    // the picture takes decoded for that size (0 when not known).
    using Hold = std::function<std::shared_ptr<const void>(const std::string& picture, std::optional<Size> made)>;
    using Bytes = std::function<double(const std::string& picture, std::optional<Size> made)>;
    ScreenPreparer(Hold hold, Bytes bytes, const Composer& composer)
        : hold_(std::move(hold)), bytes_(std::move(bytes)), composer_(composer) {}

    // At most this much is held ahead for one screen: of the screens it can
    // lead to and the pictures it may show, in turns (the first picture of
    // each in the order named, then the second of each, ...), each picture
    // that still fits. The rest come with their own entry.
    static constexpr double kDefaultBudget = 40.0 * 1024 * 1024;
    void setBudget(double bytes) { budget_ = bytes; }

    // What to prepare; without a plan nothing is (the headless driver). A
    // plan that comes while a screen is up prepares where it may lead.
    void usePlan(ScreenPlan plan);
    const ScreenPlan& plan() const { return plan_; }

    // The current screen may lead to this one: its pictures are held (at the
    // end of the frame, once the screen said everything) until another screen
    // has been entered, unless they do not fit the budget.
    void mayLeadTo(const std::string& name, const Fields& params = {});
    // The current screen may show these pictures later (an overlay it
    // opens): held as long as what is prepared for the screens it may lead to.
    // Without a plan nothing is held here either.
    void mayShow(const std::vector<std::string>& pictures);
    struct Next {
        std::string name;
        Fields params;
        std::string key;
    };
    // The screens the current screen said it may lead to.
    const std::vector<Next>& expected() const;
    // The pictures held for them.
    size_t heldPictures() const;
    // At the end of every frame, touch or back request: holds what was asked
    // for in it, and once another screen was entered, lets go of what was
    // held for the one before.
    void settle();

private:
    struct Prepared {
        uint64_t entry = 0;  // the composer's entry it was asked for in
        std::vector<Next> next;
        std::map<std::string, std::shared_ptr<const void>> holds;  // by picture
        double bytes = 0;  // of what is held
        // What mayShow asked for, in turn with the screens in next, so that
        // a plan that comes later holds them in the order they were asked.
        std::vector<std::vector<std::string>> shown;
        std::vector<size_t> shownAfter;  // how many of next came before each
        bool pending = false;  // asked for more since the last holding
    };
    void catchUp();
    void holdInTurns();
    void holdOne(const std::string& picture);

    Hold hold_;
    Bytes bytes_;
    double budget_ = kDefaultBudget;
    const Composer& composer_;
    ScreenPlan plan_;
    Prepared current_, previous_;
};

// The plan file in the resource folder, written by the build.
inline const char* kScreenPlanFile = "screen_pictures.txt";

}  // namespace platform
