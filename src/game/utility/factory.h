// The display-object factory: turns the object descriptors of a layout into
// display objects, and gives the interactive kinds their input behaviour.
//
// Positions in a descriptor are fractions of the canvas (x = W * xPos,
// y = H * yPos, to the object's centre); the kinds that are groups stay at
// their parent's origin and place their children in canvas units; nested
// hitboxes give canvas units. Buttons carry their event name in
// fields["dispatch"] and raise it on the bus with a listener on the object
// itself.
#pragma once

#include "platform/display.h"
#include "utility/animation.h"
#include "utility/descriptor.h"

#include <string>

namespace game {

class Game;

// What a descriptor was built into. object is what goes into the parent
// group (for an animation, its group); animation is set for animations only.
struct Built {
    platform::ObjectPtr object;
    AnimationPtr animation;
};

// Builds one descriptor of any of the thirteen kinds. An entry without a
// name or of an unknown type is reported on standard error and builds
// nothing (object is null).
Built createObject(Game& game, const Descriptor& descriptor);
Built createObject(Game& game, const Json& descriptor);

// An image from path, placed and sized by the descriptor's image fields
// (width, height, xScale with yScale, xPos, yPos, rotation). A missing file
// is reported and shows as a placeholder box.
platform::ImagePtr createNewImage(Game& game, const Descriptor& descriptor, const std::string& path);

// A text in the named font; "Mecha" when the name is empty or "default".
// A boxWidth above 0 wraps the lines in a box of boxWidth by boxHeight.
platform::TextPtr newText(Game& game, const std::string& text, double size, const std::string& font,
                          double boxWidth = 0, double boxHeight = 0);

// An empty group of type "displayGroup".
platform::GroupPtr newGroup();

// The font a layout's font name stands for.
std::string layoutFont(const std::string& font);

}  // namespace game
