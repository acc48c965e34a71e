// Drawing helpers shared by the content generators (cairo underneath).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace gen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static Color hex(const std::string& text);  // "#rrggbb" or "#rrggbbaa"
    Color darker(double amount = 0.35) const;   // towards black, same hue
    Color lighter(double amount = 0.35) const;  // towards white, same hue
    Color withAlpha(double alpha) const;
};

// An ARGB drawing surface of a fixed pixel size.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Writes the canvas as PNG, creating the parent folders. Exits the
    // generator with a message when the file cannot be written.
    void savePng(const std::filesystem::path& path) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void setColor(cairo_t* cr, const Color& c);

// Path helpers; they only build the path.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path and strokes it with an outline (the path is consumed).
void fillAndOutline(cairo_t* cr, const Color& fill, const Color& outline, double lineWidth);

// The house style: a rounded shape with a darker outline of the same hue.
void softBox(cairo_t* cr, double x, double y, double w, double h, double radius,
             const Color& fill, double lineWidth);

// A vertical gradient fill of the current path (the path is kept).
void fillVerticalGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom);

// Centred text in the rounded display face, optionally with an outline.
void drawCenteredText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                      const Color& fill, const Color* outline = nullptr, double outlineWidth = 0,
                      bool bold = true);

// Copies another surface scaled into the box (x, y, w, h).
void drawSurface(cairo_t* cr, cairo_surface_t* src, double x, double y, double w, double h);

// Creates a folder and its parents; exits with a message on failure.
void makeDirs(const std::filesystem::path& dir);

}  // namespace gen
