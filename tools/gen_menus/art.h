// Drawing pieces shared by the menu and character generators.
#pragma once

#include "canvas.h"
#include "emoji.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace art {

using gen::Color;

// Named colours read from a content file ("palette": {"name": "#rrggbb"}).
class Palette {
public:
    explicit Palette(const nlohmann::json& doc);
    Color operator[](const std::string& name) const;

private:
    std::map<std::string, Color> colors_;
};

nlohmann::json readJson(const std::filesystem::path& path);

// Draws into a picture of w by h canvas units at `scale` pixels per unit and
// saves it; the drawing function works in canvas units.
void picture(const std::filesystem::path& file, double w, double h, double scale,
             const std::function<void(cairo_t*)>& draw);

// A colour emoji centred on (cx, cy), its larger side `size` units.
void emoji(cairo_t* cr, const gen::EmojiFont& font, const std::string& utf8, double cx, double cy,
           double size);

// A round push button: a soft drop lip below, the face, a darker rim and a gloss.
void roundButton(cairo_t* cr, double cx, double cy, double r, const Color& face);
// A rounded card button in the same style.
void cardButton(cairo_t* cr, double x, double y, double w, double h, double radius,
                const Color& face);

void coin(cairo_t* cr, double cx, double cy, double r);
void star(cairo_t* cr, double cx, double cy, double r, const Color& fill, double lineWidth);

// Icons, drawn in white (or `ink`) into a box of about `s` units around (cx, cy).
void houseIcon(cairo_t* cr, double cx, double cy, double s, const Color& ink);
void arrowIcon(cairo_t* cr, double cx, double cy, double s, bool right, const Color& ink);
void noteIcon(cairo_t* cr, double cx, double cy, double s, const Color& ink);
void speakerIcon(cairo_t* cr, double cx, double cy, double s, const Color& ink, bool waves);
void playIcon(cairo_t* cr, double cx, double cy, double s, const Color& ink);
void padlockIcon(cairo_t* cr, double cx, double cy, double s, bool open);
void cartIcon(cairo_t* cr, double cx, double cy, double s, const Color& body);
void registerIcon(cairo_t* cr, double cx, double cy, double s, const Color& body);
void slash(cairo_t* cr, double cx, double cy, double s);

// Outlined text in the rounded face, with the house's dark outline.
void label(cairo_t* cr, const std::string& text, double cx, double cy, double size,
           const Color& fill, const Color& outline, double outlineWidth);

}  // namespace art
