// The supermarket's department select: five departments, each starting a
// shift with restocking its shelves, and the common menu controls.
#pragma once

#include "menuControls.h"
#include "scenes/gameScreen.h"
#include "utility/assetManager.h"

#include <memory>
#include <string>

namespace game {

class SupermarketModesScreen : public GameScreen {
public:
    explicit SupermarketModesScreen(Game& game) : GameScreen(game, "smodes") {}
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

    // The department a button starts, or "" for any other object.
    static std::string departmentOf(const std::string& buttonName);

private:
    void onDestroy() override;

    Assets assets_;
    std::unique_ptr<MenuControls> controls_;
};

}  // namespace game
