/*
 * Builds the shared field bags that stand for gathered products and reads them back; both readers
 * answer an empty string for a null entry, so holdsItem() can search a list without testing its
 * entries first.
 */
#include "gatheredItem.h"

#include <algorithm>
#include <memory>

namespace game {

GatheredItem makeGatheredItem(const std::string& name, const std::string& filename) {
    auto item = std::make_shared<platform::Fields>();
    item->set("name", name).set("filename", filename);
    return item;
}

std::string itemName(const GatheredItem& item) { return item ? item->text("name") : std::string(); }

std::string itemFilename(const GatheredItem& item) { return item ? item->text("filename") : std::string(); }

bool holdsItem(const std::vector<GatheredItem>& items, const std::string& name) {
    return std::any_of(items.begin(), items.end(), [&](const GatheredItem& item) { return itemName(item) == name; });
}

}  // namespace game
