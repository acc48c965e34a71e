/*
 * Builds a flat screen from a scene name and a list of links: a title, an optional game type line,
 * a home button and a grid of link buttons. A tap sends the button's event over the bus with the
 * button itself as target, and the handlers bound in showDid turn that into a scene change. A link
 * button's name is the scene it opens, so one handler serves the whole grid.
 */
#include "scenes/scene_placeholder.h"

namespace game {

// The base is initialized before the members, so sceneName is still intact when its tag is built
// and is moved from only afterwards.
PlaceholderScreen::PlaceholderScreen(Game& game, std::string sceneName, std::vector<std::string> links)
    : GameScreen(game, "placeholder_" + sceneName), sceneName_(std::move(sceneName)), links_(std::move(links)) {}

void PlaceholderScreen::addButton(const std::string& label, const std::string& event, const std::string& name,
                                  double x, double y, double w) {
    auto& rt = game.rt;
    auto button = std::make_shared<platform::Group>();
    button->name = name;
    button->fields.set("dispatch", event);
    auto back = rt.newRect(w, 64);
    back->fill = {0.30, 0.69, 0.31, 1};
    back->x = x;
    back->y = y;
    button->insert(back);
    auto text = rt.newText(label, "Mecha", 30);
    text->x = x;
    text->y = y;
    button->insert(text);
    button->addListener("tap", [&rt, event](platform::TouchEvent& e) {
        rt.bus.dispatch(event, platform::Fields().set("target", e.target));
        return true;
    });
    view->insert(button);
}

void PlaceholderScreen::create(const platform::Fields& params) {
    auto& rt = game.rt;
    auto back = rt.newRect(W, H);
    back->fill = {1.0, 0.93, 0.75, 1};
    back->x = W / 2;
    back->y = H / 2;
    view->insert(back);

    auto title = rt.newText(sceneName_, "Mecha", 56);
    title->fill = {0.35, 0.22, 0.10, 1};
    title->x = W / 2;
    title->y = 90;
    view->insert(title);

    if (auto* type = params.get<std::string>("gameType")) {
        auto sub = rt.newText("gameType " + *type, "Mecha", 32);
        sub->fill = {0.35, 0.22, 0.10, 1};
        sub->x = W / 2;
        sub->y = 150;
        view->insert(sub);
    }

    if (sceneName_ != "scene_menu") addButton("home", "home_hit", "button_home", 90, 60, 140);
    for (size_t i = 0; i < links_.size(); ++i) {
        // Three buttons to a row: i = 4 gives column 1, row 1, so its centre is (570, 360).
        double col = double(i % 3), row = double(i / 3);
        addButton(links_[i], "placeholder_go", links_[i], 220 + col * 350, 260 + row * 100, 330);
    }
}

void PlaceholderScreen::showDid(const platform::Fields&) {
    bind("home_hit", [this](const platform::Event&) {
        game.rt.bus.dispatch("button_sound");
        game.changeScene("scene_menu");
    });
    bind("placeholder_go", [this](const platform::Event& e) {
        game.rt.bus.dispatch("button_sound");
        // Without a target object there is no name to go to, and the screen stays.
        if (auto target = e.fields.object("target")) game.changeScene(target->name);
    });
}

}  // namespace game
