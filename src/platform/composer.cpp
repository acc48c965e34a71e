#include "composer.h"

namespace platform {

std::string screenKey(const std::string& name, const Fields& params) {
    std::string key = name;
    for (const auto& [field, value] : params.all())
        if (auto* text = std::any_cast<std::string>(&value)) key += " " + field + "=" + *text;
    return key;
}

void Composer::registerScene(const std::string& name, SceneFactory factory) {
    factories_[name] = std::move(factory);
}

void Composer::leave() {
    if (!current_) return;
    std::unique_ptr<Scene> old = std::move(current_);
    currentName_.clear();
    currentKey_.clear();
    old->hideWill();
    old->hideDid();
    old->destroy();
    old->view->removeSelf();
    left_.push_back(std::move(old));
}

bool Composer::gotoScene(const std::string& name, const Fields& params) {
    auto it = factories_.find(name);
    if (it == factories_.end()) return false;

    leave();
    // The old screen's hide or destroy may have gone to a screen of its own:
    // leave that too, so that its objects do not stay on the stage.
    while (current_) leave();
    current_ = it->second();
    currentName_ = name;
    currentKey_ = screenKey(name, params);
    ++entries_;
    Scene* scene = current_.get();
    // Named after its screen, so what is in it can say where it is.
    if (scene->view->name.empty()) scene->view->name = name;
    stageRoot_.insertAt(0, scene->view);
    scene->create(params);
    if (current_.get() != scene) return true;  // create went elsewhere already
    scene->showWill(params);
    if (current_.get() != scene) return true;
    scene->showDid(params);
    return true;
}

}  // namespace platform
