// Restocking the shelves of one department, the first screen of a shift.
// The child drags eight damaged items down into the trash can, then drags
// eight fresh products from the inventory bar back into their empty slots;
// then the customer comes in.
#pragma once

#include "scenes/gameScreen.h"
#include "utility/assetManager.h"
#include "utility/inventoryBar.h"
#include "utility/pointingHand.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Which product numbers each shelf holds, and where the shelf layer stands.
struct ShelfPlan {
    int firstLo, firstHi;
    int secondLo, secondHi;
    std::string damagedPrefix;  // empty: the department has no damaged goods
    double startX;              // of the shelf layer, in canvas units
    double panX;                // where the shelf layer shows the second shelf
};

class RestockScreen : public GameScreen {
public:
    explicit RestockScreen(Game& game);
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

    static ShelfPlan planFor(const std::string& gameType);
    // A quick-mart trip: the basket with its one list, and a customer drawn.
    static void startQuickTrip(Game& game);

    static constexpr int kPerShelf = 4;
    static constexpr double kDropLineY = 418;

private:
    void onDestroy() override;

    void pickProblems();
    void layDamagedItem(const platform::ObjectPtr& slot, int number);
    bool onDamagedTouch(platform::TouchEvent& e);
    void throwAway(const platform::ObjectPtr& item);
    void onThrownAway();

    void buildInventoryBar();
    void addBarItem(const platform::ObjectPtr& slot, int place);
    void startGuideHand();
    void guideHandLoop();
    bool onBarItemTouch(platform::TouchEvent& e);
    std::vector<platform::ObjectPtr> stockedBeside(const platform::ObjectPtr& slot) const;
    void placeProduct(const platform::ObjectPtr& item, const platform::ObjectPtr& slot);
    void onProductPlaced();
    void showNaturalColours();

    void pan(double toX, std::function<void()> then = nullptr);
    void exitToCustomer();
    platform::ObjectPtr slot(int number) const;
    bool ownsFocus() const;
    std::optional<IdleTarget> nextThingToDo() const;

    std::string gameType_;
    ShelfPlan plan_{};
    int progress_ = 0;
    std::vector<int> picked_;
    platform::GroupPtr shelves_;
    Assets slots_;
    Assets ui_;
    platform::ImagePtr trashCan_;
    std::unique_ptr<PointingHand> hint_;
    std::unique_ptr<InventoryBar> bar_;
    std::vector<platform::ObjectPtr> barItems_;
    platform::ImagePtr guideHand_;
};

}  // namespace game
