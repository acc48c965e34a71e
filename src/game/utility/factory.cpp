/*
 * Builds display objects from layout descriptors through a table that maps each type to a builder
 * function, and wires up touch and tap handling. createObject() checks the descriptor, sends
 * animations down a path of their own, and otherwise runs the builder before setting name and type
 * on the result. Input callbacks capture only a reference to the game, which must therefore
 * outlive the objects; what a callback needs of its object it takes from the event or argument and
 * from fields, and it announces the result on the bus through raise().
 */
#include "utility/factory.h"

#include "main.h"
#include "utility/dragging.h"

#include <functional>
#include <map>

namespace game {

using platform::Fields;
using platform::ObjectPtr;
using platform::Phase;
using platform::TouchEvent;

namespace {

void placeAtFractions(platform::DisplayObject& object, const Descriptor& d) {
    // An xPos of 0.25 gives x = W / 4; a missing fraction counts as 0.
    object.x = W * d.number("xPos", 0);
    object.y = H * d.number("yPos", 0);
}

// Position, scale and rotation of the image fields.
void applyPlacement(platform::DisplayObject& object, const Descriptor& d) {
    placeAtFractions(object, d);
    // yScale is read only beside an xScale. An xScale of 0.5 alone gives 0.5 by 1, not an even
    // shrink.
    if (auto xs = d.number("xScale")) {
        object.xScale = *xs;
        object.yScale = d.number("yScale", 1);
    }
    if (auto r = d.number("rotation")) object.rotation = *r;
}

platform::ImagePtr loadImage(Game& game, const Descriptor& d, const std::string& path, std::optional<double> width,
                             std::optional<double> height) {
    // An empty path gets this message alone; the check below skips it so that one image is not
    // reported twice.
    if (path.empty()) d.report("no image file given; shown as a placeholder");
    auto image = game.rt.newImage(path, width, height, platform::Runtime::IfMissing::Quiet);
    if (image->missing && !path.empty()) d.report("image " + path + " " + image->problem + "; shown as a placeholder");
    return image;
}

void raise(Game& game, const std::string& event, Fields fields = {}) {
    // An empty name means the layout gave no event to raise, so a button without "dispatch" still
    // takes its input but announces nothing.
    if (!event.empty()) game.rt.bus.dispatch(event, std::move(fields));
}

// Input nets take every touch and tap, so nothing beneath them hears it.
// A touch is followed wherever the finger goes until it is lifted.
void swallowTouches(Game& game, platform::DisplayObject& object) {
    object.addListener("touch", [&game](TouchEvent& e) {
        auto self = e.target;
        raise(game, "inputNetTouched", Fields().set("phase", std::string(platform::phaseName(e.phase))));
        if (e.phase == Phase::Began) game.rt.stage.setFocus(self);
        // Cancelled must release the focus just as Ended does, or later touches would still be
        // sent to this object.
        if (e.phase == Phase::Ended || e.phase == Phase::Cancelled) game.rt.stage.setFocus(nullptr);
        return true;
    });
}

// Taps arrive as events of their own, so swallowing touches does not stop them. The event raised
// here carries no phase, which tells it apart from a touch.
void swallowTaps(Game& game, platform::DisplayObject& object) {
    object.addListener("tap", [&game](TouchEvent&) {
        raise(game, "inputNetTouched");
        return true;
    });
}

// Shared by plain rects and input nets. A missing side counts as 0, and without a colour the
// rectangle keeps the fill it was created with.
platform::RectPtr buildRectangle(Game& game, const Descriptor& d) {
    auto rect = game.rt.newRect(d.number("width", 0), d.number("height", 0));
    placeAtFractions(*rect, d);
    if (auto c = d.color("color")) rect->fill = *c;
    return rect;
}

ObjectPtr buildImage(Game& game, const Descriptor& d) {
    auto image = createNewImage(game, d, d.text("filename", ""));
    if (auto tool = d.text("tool")) image->fields.set("tool", *tool);
    return image;
}

ObjectPtr buildText(Game& game, const Descriptor& d) {
    std::string content = d.text("text", "");
    // A bare JSON number is shown in its JSON form: 12 becomes "12" and 1.50 becomes "1.5".
    if (d.has("text") && d.json()["text"].is_number()) content = d.json()["text"].dump();
    double boxWidth = 0, boxHeight = 0;
    // A height without a width is ignored: both stay 0 and the text is not wrapped.
    if (auto w = d.number("width")) {
        boxWidth = *w;
        boxHeight = d.number("height", 0);
    }
    auto text = newText(game, content, d.number("size", 24), d.text("font", ""), boxWidth, boxHeight);
    placeAtFractions(*text, d);
    if (auto c = d.color("color")) text->fill = *c;
    return text;
}

ObjectPtr buildRect(Game& game, const Descriptor& d) { return buildRectangle(game, d); }

ObjectPtr buildInputNet(Game& game, const Descriptor& d) {
    auto net = buildRectangle(game, d);
    // The layout gives alpha in percent: 40 becomes 0.4, and 1 is almost invisible.
    if (auto a = d.number("alpha")) net->alpha = *a / 100;
    swallowTouches(game, *net);
    swallowTaps(game, *net);
    return net;
}

ObjectPtr buildInputNetImage(Game& game, const Descriptor& d) {
    auto image = createNewImage(game, d, d.text("filename", ""));
    swallowTouches(game, *image);
    swallowTaps(game, *image);
    return image;
}

ObjectPtr buildOneStateButton(Game& game, const Descriptor& d) {
    auto button = createNewImage(game, d, d.text("filename", ""));
    // Turned upside down by reversing the sign the placement gave: a yScale of 0.5 becomes -0.5.
    // It has to follow createNewImage(), which sets the scale.
    if (d.name() == "scope") button->yScale = -button->yScale;
    // Read back from fields at each tap, so changing the field later redirects the button without
    // a new listener.
    button->fields.set("dispatch", d.text("dispatch", ""));
    button->addListener("tap", [&game](TouchEvent& e) {
        auto self = e.target;
        // The event is copied into the fields because e is only a reference to the caller's event.
        raise(game, self->fields.text("dispatch"), Fields().set("target", self).set("event", TouchEvent(e)));
        return true;
    });
    // Touches on the button raise inputNetTouched and stop here; the button's own event comes from
    // the tap.
    swallowTouches(game, *button);
    return button;
}

ObjectPtr buildTwoStateButton(Game& game, const Descriptor& d) {
    auto width = d.number("width"), height = d.number("height");
    // Both pictures get the same requested size, so a press does not resize the button. Placement
    // goes on the button alone; on the pictures as well it would count twice.
    auto normal = loadImage(game, d, d.text("untouchedFile", ""), width, height);
    auto pressed = loadImage(game, d, d.text("touchedFile", ""), width, height);
    auto button = std::make_shared<platform::PushButton>(normal, pressed, game.rt.stage);
    applyPlacement(*button, d);
    button->fields.set("dispatch", d.text("dispatch", ""));
    button->onRelease = [&game](platform::PushButton& b) {
        // The callback gets a plain reference, so an owning pointer is made for the event. This
        // works only because the button is held by a shared pointer.
        raise(game, b.fields.text("dispatch"), Fields().set("target", b.shared_from_this()));
    };
    return button;
}

ObjectPtr buildToggleButton(Game& game, const Descriptor& d) {
    auto toggle = newGroup();
    // Both images are placed from the same descriptor and so lie on top of each other, while the
    // group itself stays unplaced.
    auto off = createNewImage(game, d, d.text("toggleOff", ""));
    auto on = createNewImage(game, d, d.text("toggleOn", ""));
    off->isVisible = false;  // a toggle starts in its on state
    toggle->insert(off);
    toggle->insert(on);
    toggle->fields.set("toggleOff", ObjectPtr(off));
    toggle->fields.set("toggleOn", ObjectPtr(on));
    toggle->fields.set("dispatch", d.text("dispatch", ""));
    toggle->addListener("tap", [&game](TouchEvent& e) {
        auto self = e.target;
        auto offImage = self->fields.object("toggleOff"), onImage = self->fields.object("toggleOn");
        // If either field no longer holds an image, the tap is still swallowed but nothing flips
        // and no event is raised.
        if (!offImage || !onImage) return true;
        // The visibility of the on image is the state itself. From the start, the first tap hides
        // it, shows the off image and raises "off"; the second raises "on".
        bool turningOff = onImage->isVisible;
        offImage->isVisible = turningOff;
        onImage->isVisible = !turningOff;
        raise(game, self->fields.text("dispatch"), Fields().set("toggle", std::string(turningOff ? "off" : "on")));
        return true;
    });
    return toggle;
}

ObjectPtr buildHitboxObject(Game& game, const Descriptor& d) {
    auto holder = newGroup();
    auto image = createNewImage(game, d, d.text("filename", ""));
    holder->insert(image);
    holder->fields.set("image", ObjectPtr(image));
    if (auto hb = d.nested("hitbox")) {
        auto hitbox = game.rt.newRect(hb->number("width", 0), hb->number("height", 0));
        hitbox->x = hb->number("xPos", 0);
        hitbox->y = hb->number("yPos", 0);
        hitbox->alpha = 0.4;
        // Hidden at first, so the alpha of 0.4 shows only once other code makes the hitbox
        // visible.
        hitbox->isVisible = false;
        hitbox->fields.set("dispatch", hb->text("dispatch", ""));
        holder->insert(hitbox);
        holder->fields.set("hitbox", ObjectPtr(hitbox));
    } else {
        // The holder is still returned with its image, so readers of the "hitbox" field must allow
        // for its absence.
        d.report("hitbox_object without \"hitbox\"");
    }
    return holder;
}

using Builder = std::function<ObjectPtr(Game&, const Descriptor&)>;

// Every kind but "animation", which builds an object of its own.
const std::map<std::string, Builder>& builders() {
    static const std::map<std::string, Builder> table = {
        {"image", buildImage},
        {"text", buildText},
        {"rect", buildRect},
        {"input_net", buildInputNet},
        {"input_net_image", buildInputNetImage},
        {"one_state_button", buildOneStateButton},
        {"two_state_button", buildTwoStateButton},
        {"toggle_button", buildToggleButton},
        {"draggable", [](Game& g, const Descriptor& d) -> ObjectPtr { return buildDraggable(g, d); }},
        {"draggable_spawner", [](Game& g, const Descriptor& d) -> ObjectPtr { return buildDraggableSpawner(g, d); }},
        {"rect_spawner", [](Game& g, const Descriptor& d) -> ObjectPtr { return buildRectSpawner(g, d); }},
        {"hitbox_object", buildHitboxObject},
    };
    return table;
}

}  // namespace

std::string layoutFont(const std::string& font) { return font.empty() || font == "default" ? "Mecha" : font; }

// The path is separate from the descriptor so that one descriptor can place several images, as the
// toggle button does.
platform::ImagePtr createNewImage(Game& game, const Descriptor& d, const std::string& path) {
    auto image = loadImage(game, d, path, d.number("width"), d.number("height"));
    applyPlacement(*image, d);
    return image;
}

platform::TextPtr newText(Game& game, const std::string& text, double size, const std::string& font,
                          double boxWidth, double boxHeight) {
    return game.rt.newText(text, layoutFont(font), size, boxWidth, boxHeight);
}

platform::GroupPtr newGroup() { return std::make_shared<platform::Group>(); }

Built createObject(Game& game, const Descriptor& d) {
    if (!d.json().is_object()) {
        d.report("is not an object; skipped");
        return {};
    }
    auto name = d.text("name");
    if (!name) {
        d.report("has no \"name\"; skipped");
        return {};
    }
    std::string type = d.text("type", "");
    if (type == "animation") {
        // Leaves before the lines that set name and type, so those do not apply to an animation's
        // group. A missing name has already been refused above.
        auto animation = Animation::create(game);
        animation->initialize(d);
        return {animation->group, animation};
    }
    auto builder = builders().find(type);
    if (builder == builders().end()) {
        d.report(type.empty() ? "has no \"type\"; skipped" : "has the unknown type \"" + type + "\"; skipped");
        return {};
    }
    ObjectPtr object = builder->second(game, d);
    // Set only after the builder has run, so a builder that needs the name must ask the
    // descriptor, as buildOneStateButton() does.
    object->name = *name;
    object->type = type;
    return {object, nullptr};
}

Built createObject(Game& game, const Json& descriptor) { return createObject(game, Descriptor(descriptor)); }

}  // namespace game
