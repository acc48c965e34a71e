// Weighing the bought produce. Each product rides in on the belt in a bag;
// the child drags the bag onto the scale, presses the button that shows the
// product, and sticks the printed weight label on the bag, which then leaves
// to the right. After the last bag the shift goes on to the register.
#pragma once

#include "scenes/gameScreen.h"
#include "shoppingList.h"
#include "utility/assetManager.h"
#include "utility/pointingHand.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class WeightScreen : public GameScreen {
public:
    explicit WeightScreen(Game& game) : GameScreen(game, "weight") {}
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

    // The department's product prefix of the decoys on the scale ("" when
    // the department is not weighed).
    static std::string decoyPrefix(const std::string& gameType);

private:
    void onDestroy() override;

    void bringNextProduct();
    platform::GroupPtr makeBag(const std::string& productName);
    void onBagArrived();
    bool onBagTouch(platform::TouchEvent& e);
    void putBagOnScale();
    void makeScaleButtons();
    platform::GroupPtr makeScaleButton(const std::string& iconName, bool isCorrect, double x, double y);
    void onScaleButtonReleased(platform::PushButton& button);
    void showPrintedLabel();
    bool onPrintedLabelTouch(platform::TouchEvent& e);
    bool onWeightLabelTouch(platform::TouchEvent& e);
    void stickLabelOnBag();
    void sendBagAway();
    void removeProductPieces();

    // A picture of the product, its larger side `side` units long.
    platform::ImagePtr productPicture(const std::string& productName, double side);
    bool hasFocus(const platform::ObjectPtr& object) const;
    std::optional<IdleTarget> nextThingToDo() const;

    std::string gameType_;
    ShoppingList products_;
    size_t currentIndex_ = 0;  // from 1; 0 before the first product
    Assets assets_;
    std::unique_ptr<PointingHand> hint_;

    platform::GroupPtr bag_;
    std::vector<platform::GroupPtr> scaleButtons_;
    platform::ImagePtr printedLabel_;
    platform::ImagePtr weightLabel_;
};

}  // namespace game
