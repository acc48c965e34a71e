// The screen manager. Screens are registered by name; going to a screen
// destroys the current one (its view and everything in it) and creates the
// next: create, then show "will" and "did". Hide runs before destroy.
#pragma once

#include "display.h"
#include "fields.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Scene {
public:
    virtual ~Scene() = default;
    GroupPtr view = std::make_shared<Group>();

    virtual void create(const Fields& params) { (void)params; }
    virtual void showWill(const Fields& params) { (void)params; }
    virtual void showDid(const Fields& params) { (void)params; }
    virtual void hideWill() {}
    virtual void hideDid() {}
    virtual void destroy() {}
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// A screen as entered with its parameters, named by its name and then each
// text parameter as " key=value" in key order ("scene_restock gameType=fruits").
std::string screenKey(const std::string& name, const Fields& params);

class Composer {
public:
    explicit Composer(Group& stageRoot) : stageRoot_(stageRoot) {}

    void registerScene(const std::string& name, SceneFactory factory);
    bool hasScene(const std::string& name) const { return factories_.count(name) != 0; }

    // Returns false (and changes nothing) for an unknown name.
    bool gotoScene(const std::string& name, const Fields& params = {});

    // Hides and destroys the current screen without entering another.
    void leave();

    Scene* current() const { return current_.get(); }
    const std::string& currentName() const { return currentName_; }
    // The current screen's key (see screenKey).
    const std::string& currentKey() const { return currentKey_; }
    // How many times a screen was entered: tells one entry from the next.
    uint64_t entries() const { return entries_; }

    // Screens left during this frame stay alive until the frame ends, since
    // one of their handlers may still be on the stack.
    void releaseLeftScenes() { left_.clear(); }

private:
    Group& stageRoot_;
    std::map<std::string, SceneFactory> factories_;
    std::unique_ptr<Scene> current_;
    std::string currentName_, currentKey_;
    uint64_t entries_ = 0;
    std::vector<std::unique_ptr<Scene>> left_;
};

}  // namespace platform
