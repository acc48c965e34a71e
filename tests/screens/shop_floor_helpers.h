// Helpers for the tests of the two shopping screens: entering a screen
// straight from the title, waiting for the customer, and dragging products
// off the shelves with a finger.
#pragma once

#include "menu_screens.h"
#include "scenes/shopFloor.h"

#include <gtest/gtest.h>

#include <string>

namespace shop_floor {

using namespace menu_screens;

// Walk-in pause plus walk.
constexpr double kArrivalMs = game::ShopFloor::kArrivalPauseMs + game::ShopFloor::kWalkMs;
// A point well inside the drop zone in front of the cart.
constexpr double kCartX = 300, kCartY = 600;

// The shelf spawner of that product: the rectangle whose copies carry its name.
inline platform::ObjectPtr spawner(TestGame& g, const std::string& product) {
    for (auto& o : named(g, product))
        if (o->type == "rect_spawner") return o;
    ADD_FAILURE() << "no shelf spawner for " << product;
    return nullptr;
}

// The middle of the spawner as it stands on the stage now.
inline platform::Point onShelf(TestGame& g, const std::string& product) {
    auto s = spawner(g, product);
    if (!s || !s->contentBounds()) return {-1, -1};
    return {s->contentBounds()->centerX(), s->contentBounds()->centerY()};
}

// A finger on the shelf that moves to (x, y) in a few steps and stays down.
inline void grabAndMove(TestGame& g, const std::string& product, double x, double y, int steps = 4) {
    auto from = onShelf(g, product);
    g.rt.touch(platform::Phase::Began, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        g.rt.touch(platform::Phase::Moved, from.x + (x - from.x) * i / steps, from.y + (y - from.y) * i / steps);
        g.wait(platform::kFrameMs);
    }
}

inline void lift(TestGame& g, double x, double y) { g.rt.touch(platform::Phase::Ended, x, y); }

// A whole drag from the shelf to (x, y), finger lifted there.
inline void dragTo(TestGame& g, const std::string& product, double x, double y) {
    grabAndMove(g, product, x, y);
    lift(g, x, y);
}

// A product dragged into the cart, and time for it to land.
inline void putInCart(TestGame& g, const std::string& product) {
    dragTo(g, product, kCartX, kCartY);
    g.wait(game::ShopFloor::kIntoCartMs + 20);
}

// The group of that name on the screen (the floor's layers).
inline platform::GroupPtr layer(TestGame& g, const std::string& name) {
    auto found = named(g, name);
    return found.empty() ? nullptr : std::dynamic_pointer_cast<platform::Group>(found.front());
}

// The copies in the cart, in the order they went in.
inline std::vector<platform::ObjectPtr> inCart(TestGame& g) {
    auto cart = layer(g, "cart_layer");
    return cart ? cart->children() : std::vector<platform::ObjectPtr>{};
}

// Whether the customer's animation of that name is playing: one of its
// frames shows.
inline bool playing(TestGame& g, const std::string& animation) {
    for (auto& o : named(g, animation))
        if (auto frames = std::dynamic_pointer_cast<platform::Group>(o))
            for (auto& frame : frames->children())
                if (frame->isShown()) return true;
    return false;
}

// The copy of a product being dragged, on the top level of the stage.
inline platform::ObjectPtr draggedCopy(TestGame& g) {
    auto& top = g.rt.stage.root()->children();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        if ((*it)->fields.flag("isFocus")) return *it;
    return nullptr;
}

}  // namespace shop_floor
