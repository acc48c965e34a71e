/*
 * Opens, refreshes and closes a single overlay per game, kept under "open" in the game's module
 * state. That entry is the one record of whether the shop is open: initialize sets it, close
 * erases it, and the other functions find the overlay through it. Taps and the back request end in
 * close, while coin changes arrive over the bus and redraw the balance. Callbacks that may run
 * later hold the overlay weakly, so they do not keep a closed one alive.
 */
#include "shopMenu.h"

#include "menuControls.h"
#include "parentGate.h"

#include <array>
#include <memory>

namespace game::shopMenu {

namespace {

const std::string kModule = "shopMenu";
const std::string kImages = "assets/images/";

// Holds what close needs to undo initialize: the group to take out of the view, the bus listener
// and the back-request entry. The plate position is kept because refreshBalance places a new text
// there each time.
struct Overlay {
    platform::GroupPtr group;
    platform::TextPtr balance;
    platform::Listener onUpdateCoins;
    platform::BackStack::Id closer = 0;
    double plateX = 0, plateY = 0;
};
using OverlayPtr = std::shared_ptr<Overlay>;

// Returns a shared copy, not a pointer into the module state, so close can erase the entry and
// still use the overlay. Null means the shop is closed.
OverlayPtr openOverlay(Game& game) {
    auto* open = game.moduleState[kModule].get<OverlayPtr>("open");
    return open ? *open : nullptr;
}

// Replaces the text object instead of editing it. The plate position must be set first, and the
// new text joins the group last, which puts it above the plate.
void refreshBalance(Game& game, Overlay& overlay) {
    if (overlay.balance) overlay.balance->removeSelf();
    overlay.balance = newBalanceText(game, savedCredits(game), overlay.plateX, overlay.plateY);
    overlay.balance->name = "shop_balance";
    overlay.group->insert(overlay.balance);
}

platform::ImagePtr addImage(Game& game, Overlay& overlay, const std::string& file, double x, double y,
                            const std::string& name) {
    auto image = game.rt.newImage(kImages + file);
    image->x = x;
    image->y = y;
    image->name = name;
    overlay.group->insert(image);
    return image;
}

const std::string kBackdrop = "background/supermarket_bg.png";
const std::string kTitle = "buttons/title_store.png", kPlate = "buttons/button_store.png";
const std::string kVideo = "buttons/button_video.png", kMoreGames = "buttons/button_moregames.png";
const std::string kHome = "buttons/button_home.png";

struct SectionPicture {
    const char* file;
    double x, y, rotation;
};
// The store's sections, pinned up like photographs behind the dim layer.
constexpr std::array<SectionPicture, 5> kSections = {{
    {"background/store_fruit.png", 190, 300, -5},
    {"background/store_candy.png", 480, 290, 3},
    {"background/store_meat.png", 770, 305, -2},
    {"background/store_bread.png", 335, 540, 4},
    {"background/store_supply.png", 625, 545, -3},
}};

// Covers the whole screen and takes whatever the objects above it do not handle. The touch
// listener returns true so that touches do not reach the screen beneath; the tap listener closes
// the shop. The sections, dim layer, title and plate have no listeners, so a tap on them closes it
// too.
void addBackdrop(Game& game, Overlay& overlay) {
    auto backdrop = game.rt.newImage(kImages + kBackdrop, W, H);
    backdrop->x = W / 2;
    backdrop->y = H / 2;
    backdrop->name = "shop_backdrop";
    backdrop->addListener("touch", [](platform::TouchEvent&) { return true; });
    backdrop->addListener("tap", [&game](platform::TouchEvent&) {
        close(game);
        return true;
    });
    overlay.group->insert(backdrop);
}

void addSectionPictures(Game& game, Overlay& overlay) {
    for (const auto& p : kSections) {
        auto image = addImage(game, overlay, p.file, p.x, p.y, "shop_section");
        image->xScale = image->yScale = 0.5;
        image->rotation = p.rotation;
    }
}

void addDimLayer(Game& game, Overlay& overlay) {
    auto dim = game.rt.newRect(W, H);
    dim->fill = {0, 0, 0, 1};
    dim->alpha = 0.5;
    dim->x = W / 2;
    dim->y = H / 2;
    dim->name = "shop_dim";
    overlay.group->insert(dim);
}

void addVideoButton(Game& game, Overlay& overlay, const std::weak_ptr<Overlay>& weak) {
    auto video = addImage(game, overlay, kVideo, 985, 420, "shop_video");
    video->xScale = video->yScale = 1.3;
    video->addListener("tap", [&game, weak](platform::TouchEvent&) {
        game.rt.bus.dispatch("button_sound");
        // The video may end after the shop was closed or opened anew. The credits are granted in
        // either case, but the balance is redrawn here only if this same overlay is still the open
        // one. updateCoins then tells the other listeners.
        std::function<void()> callback = [&game, weak] {
            grantRewardedVideoCredits(game);
            if (auto open = weak.lock(); open && open == openOverlay(game)) refreshBalance(game, *open);
            game.rt.bus.dispatch("updateCoins");
        };
        game.rt.bus.dispatch("showRewardedVideo", platform::Fields().set("callback", callback));
        return true;
    });
}

// Home lets the tap go on to the backdrop, which closes the overlay. More
// games asks the grown-ups' gate first and closes the overlay once the
// address opened; turned away at the gate, the overlay stays as it was.
void addMoreGamesAndHome(Game& game, Overlay& overlay) {
    auto more = addImage(game, overlay, kMoreGames, 1040, 215, "shop_moregames");
    more->addListener("tap", [&game](platform::TouchEvent&) {
        game.rt.bus.dispatch("button_sound");
        // The close is handed over as a callback and not called here, since the gate decides
        // whether the address opens.
        parentGate::openAddress(game, game.settings.MORE_GAMES_LINK, [&game] { close(game); });
        return true;
    });
    auto home = addImage(game, overlay, kHome, 1040, 80, "shop_home");
    home->addListener("tap", [&game](platform::TouchEvent&) {
        game.rt.bus.dispatch("button_sound");
        // The screen beneath, and with it the backdrop, is gone before the
        // tap could reach it: close here.
        close(game);
        game.changeScene("scene_menu");
        return false;
    });
}

}  // namespace

// Adds things from back to front: backdrop, sections, dim layer, title, plate, balance, buttons.
// The dim layer must follow the sections to darken them, and the buttons must follow the dim layer
// to stay bright.
void initialize(Game& game, const platform::GroupPtr& view) {
    // Closing first keeps the count at one; otherwise the older overlay would stay in its view,
    // still listening, with no entry left to close it by.
    close(game);
    auto overlay = std::make_shared<Overlay>();
    overlay->group = std::make_shared<platform::Group>();
    overlay->group->name = "shop_menu";
    view->insert(overlay->group);

    addBackdrop(game, *overlay);
    addSectionPictures(game, *overlay);
    addDimLayer(game, *overlay);
    addImage(game, *overlay, kTitle, W / 2, 70, "shop_title");
    auto plate = addImage(game, *overlay, kPlate, 170, 70, "shop_plate");
    overlay->plateX = plate->x;
    overlay->plateY = plate->y;

    refreshBalance(game, *overlay);
    std::weak_ptr<Overlay> weak = overlay;
    // The overlay owns this listener, so a strong pointer captured here would form a cycle and
    // neither would be freed.
    overlay->onUpdateCoins = platform::makeListener([&game, weak](const platform::Event&) {
        if (auto open = weak.lock()) refreshBalance(game, *open);
    });
    game.rt.bus.add("updateCoins", overlay->onUpdateCoins);

    addVideoButton(game, *overlay, weak);
    addMoreGamesAndHome(game, *overlay);
    game.moduleState[kModule].set("open", overlay);
    // A back request is a tap on the backdrop.
    overlay->closer = game.rt.closers.push(overlay->group, [&game] { close(game); });
}

// A second call finds no entry and returns, so tap handlers and the back request may both call it.
// The local pointer keeps the overlay alive after the erase, until its listener, closer and group
// are removed.
void close(Game& game) {
    auto overlay = openOverlay(game);
    if (!overlay) return;
    game.moduleState[kModule].erase("open");
    game.rt.bus.remove("updateCoins", overlay->onUpdateCoins);
    game.rt.closers.remove(overlay->closer);
    overlay->group->removeSelf();
}

bool isOpen(Game& game) { return openOverlay(game) != nullptr; }

// Gives eleven paths, six single pictures and five sections. A picture added to the overlay has to
// be added here as well to be ready beforehand.
std::vector<std::string> pictures() {
    std::vector<std::string> out;
    for (const auto& file : {kBackdrop, kTitle, kPlate, kVideo, kMoreGames, kHome}) out.push_back(kImages + file);
    for (const auto& section : kSections) out.push_back(kImages + section.file);
    return out;
}

}  // namespace game::shopMenu
