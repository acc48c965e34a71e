// One item gathered into the basket of a drugstore or quick-mart trip
// (game::GatheredItem of globals.h, the entries of game::Basket): a bag of
// fields holding
//   "name"      the product name the shelf spawner gave it, such as toy7;
//   "filename"  the path of its picture, as the spawner gives it.
// The entries are plain values (no display objects), so they outlive the
// screens; the register receives the basket's own entries as "products"
// (a std::vector<GatheredItem>).
#pragma once

#include "globals.h"

#include <string>
#include <vector>

namespace game {

GatheredItem makeGatheredItem(const std::string& name, const std::string& filename);
std::string itemName(const GatheredItem& item);
std::string itemFilename(const GatheredItem& item);

// Whether the list holds an item of that name.
bool holdsItem(const std::vector<GatheredItem>& items, const std::string& name);

}  // namespace game
