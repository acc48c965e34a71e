// Where every product stands on the shelves of a store. The shelf art, the
// restocking slots and the shopping spawners are all placed from this one plan,
// so a product always sits exactly on its drawn shelf place.
//
// Each store has two shelf units side by side in one wide shelf layer. The
// screens pan that layer: the first unit fills the view at the start x of the
// layer, the second one after the pan. Both units stand clear of the left part
// of the view, where the character and the customer with the cart stand.
#pragma once

#include "catalogue.h"

#include <string>
#include <vector>

namespace shop {

constexpr double kW = 1136;
constexpr double kH = 768;

// Width of the shelf layer's art, enough for every start and pan position.
constexpr double kLayerWidth = 2240;

// Layer x of the shelf layer at the start and after the pan, per screen.
struct Pan {
    double startX;
    double panX;
};

inline Pan restockPan(const Store& s) {
    if (s.key == "quick") return {-0.1 * kW, -0.97 * kW};
    return {0, -0.88 * kW};
}

inline Pan shoppingPan(const Store& s) {
    if (s.kind == "department") return {0, -0.88 * kW};
    double start = 0;
    if (s.key == "toys") start = -0.1 * kW;
    if (s.key == "grocery") start = -0.05 * kW;
    return {start, -0.9 * kW};
}

struct Place {
    const Product* product;
    int unit;       // 0: first shelf, 1: second shelf
    int row;        // 0 = top board
    double x, y;    // centre in layer units
    double size;    // drawn width and height of the picture
    double cellW;   // width of the product's shelf place
};

struct Plan {
    int rows = 3;
    double itemSize = 100;
    double boardH = 18;           // height of a board's front edge
    double unitWidth = 610;       // width of the products' part of a unit
    double unitLeft[2] = {0, 0};  // layer x of each unit's left edge
    std::vector<double> boardTop; // y of the top of each board (products stand on it)
    std::vector<Place> places;
};

inline Plan makePlan(const Store& s) {
    Plan plan;
    // The part of the view a shelf unit fills, in view x.
    double viewLeft = 480;
    if (s.kind == "aisle") {
        plan.rows = 2;
        plan.itemSize = 120;
        plan.boardTop = {234, 412};
        plan.boardH = 20;
        viewLeft = 470;
        plan.unitWidth = 530;
    } else if (s.kind == "quick") {
        // The top row stands low enough to leave some of the fridge's back
        // plain above every drink, clear of the awning.
        plan.rows = 4;
        plan.itemSize = 70;
        plan.boardTop = {146, 236, 326, 416};
        plan.boardH = 14;
        viewLeft = 470;
        plan.unitWidth = 530;
    } else {
        plan.rows = 3;
        plan.itemSize = 100;
        plan.boardTop = {172, 292, 412};
        plan.boardH = 18;
    }
    // Laid out for the shopping screen's positions; the restocking screen's
    // positions see the same units (checked by the content tests).
    Pan pan = shoppingPan(s);
    plan.unitLeft[0] = viewLeft - pan.startX;
    plan.unitLeft[1] = viewLeft - pan.panX;

    size_t next = 0;
    for (int unit = 0; unit < 2; ++unit) {
        int count = s.halves[unit];
        for (int row = 0; row < plan.rows; ++row) {
            // Spread the products over the boards, the extra ones on the upper boards.
            int inRow = count / plan.rows + (row < count % plan.rows ? 1 : 0);
            double cell = plan.unitWidth / inRow;
            for (int i = 0; i < inRow; ++i) {
                Place p;
                p.product = &s.products.at(next++);
                p.unit = unit;
                p.row = row;
                p.size = plan.itemSize;
                p.cellW = cell;
                p.x = plan.unitLeft[unit] + cell * (i + 0.5);
                p.y = plan.boardTop[row] - plan.itemSize / 2 - 2;
                plan.places.push_back(p);
            }
        }
    }
    return plan;
}

}  // namespace shop
