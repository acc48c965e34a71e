/*
 * Turns a layout file into live objects: it loads the JSON, checks its shape, then passes each
 * entry as a Descriptor to createObject and puts the result into the parent and the name map. A
 * file-level problem ends the work with an empty map, while an entry that builds nothing is just
 * skipped.
 */
#include "utility/assetManager.h"

#include "main.h"

#include <iostream>

namespace game {

Assets getAssets(Game& game, const std::string& layoutName, platform::Group& parent) {
    const std::string file = "assetData/" + layoutName + ".json";
    Assets assets;
    std::string problem;
    auto layout = game.fileParsing.loadData(file, platform::Folder::Resources, &problem);
    if (!layout) {
        game.layoutFailed(file, problem);
        return assets;
    }
    // The order matters: is_object() and contains() must pass before the key is looked up with [].
    if (!layout->is_object() || !layout->contains("display_objects") || !(*layout)["display_objects"].is_array()) {
        game.layoutFailed(file, "has no \"display_objects\" list");
        return assets;
    }
    const Json& entries = (*layout)["display_objects"];
    size_t count = entries.size();
    if (count > Descriptor::kMaxObjects) {
        std::cerr << file << ": has " << count << " objects; only the first " << Descriptor::kMaxObjects
                  << " are built\n";
        count = Descriptor::kMaxObjects;
    }
    for (size_t i = 0; i < count; ++i) {
        Descriptor descriptor(entries[i], file, int(i));
        Built built = createObject(game, descriptor);
        if (!built.object) continue;
        parent.insert(built.object);
        // A repeated name replaces the map entry only; the earlier object stays in parent. Entries
        // without a name share the empty key.
        assets[descriptor.name()] = std::move(built);
    }
    return assets;
}

AnimationPtr findAnimation(const Assets& assets, const std::string& name) {
    auto it = assets.find(name);
    return it == assets.end() ? nullptr : it->second.animation;
}

}  // namespace game
