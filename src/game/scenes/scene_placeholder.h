// A plain screen that shows its name and a home button, standing in for a
// screen that is not built yet so that every button leads somewhere.
#pragma once

#include "scenes/gameScreen.h"

#include <string>
#include <vector>

namespace game {

class PlaceholderScreen : public GameScreen {
public:
    PlaceholderScreen(Game& game, std::string sceneName, std::vector<std::string> links = {});
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

private:
    void addButton(const std::string& label, const std::string& event, const std::string& name, double x,
                   double y, double w);
    std::string sceneName_;
    std::vector<std::string> links_;
};

}  // namespace game
