/*
 * Collects object descriptors in a JSON array and writes them as one layout file. add() makes the
 * common part of a descriptor, and the other builders put their own fields on top of it. Only
 * positions become fractions of the canvas; widths, heights and text sizes stay in the units
 * given. Descriptors keep the order in which they were added.
 */
#include "layout_writer.h"

#include "canvas.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace gen {

// The reference points into the array, and a later add may move the elements, so finish one
// descriptor before starting the next.
Json& Layout::add(const std::string& type, const std::string& name, double x, double y) {
    Json d;
    d["name"] = name;
    d["type"] = type;
    // An x of 568 is written as 0.5.
    d["xPos"] = x / kCanvasW;
    d["yPos"] = y / kCanvasH;
    objects_.push_back(std::move(d));
    return objects_.back();
}

Json& Layout::image(const std::string& name, const std::string& file, double x, double y,
                    double w, double h) {
    Json& d = add("image", name, x, y);
    d["filename"] = file;
    d["width"] = w;
    d["height"] = h;
    return d;
}

Json& Layout::rect(const std::string& name, double x, double y, double w, double h,
                   std::initializer_list<double> color) {
    Json& d = add("rect", name, x, y);
    d["width"] = w;
    d["height"] = h;
    d["color"] = color;
    return d;
}

Json& Layout::text(const std::string& name, const std::string& text, double x, double y,
                   double size, std::initializer_list<double> color, const std::string& font) {
    Json& d = add("text", name, x, y);
    d["text"] = text;
    d["size"] = size;
    d["font"] = font;
    d["color"] = color;
    return d;
}

Json& Layout::oneStateButton(const std::string& name, const std::string& file, double x, double y,
                             double w, double h, const std::string& dispatch) {
    Json& d = image(name, file, x, y, w, h);
    // Replaces the "image" type set by image(); the ordered JSON keeps the field in its place.
    d["type"] = "one_state_button";
    d["dispatch"] = dispatch;
    return d;
}

Json& Layout::toggle(const std::string& name, const std::string& offFile, const std::string& onFile,
                     double x, double y, double w, double h, const std::string& dispatch) {
    Json& d = add("toggle_button", name, x, y);
    d["toggleOff"] = offFile;
    d["toggleOn"] = onFile;
    d["width"] = w;
    d["height"] = h;
    d["dispatch"] = dispatch;
    return d;
}

Json& Layout::animation(const std::string& name, const std::string& prefix, int frames,
                        double delay, int loopCount, double x, double y, double w, double h) {
    Json& d = add("animation", name, x, y);
    // A prefix rather than one full file name, as the animation has several frames.
    d["filename"] = prefix;
    d["frames"] = frames;
    d["delay"] = delay;
    d["loop_count"] = loopCount;
    d["width"] = w;
    d["height"] = h;
    return d;
}

void Layout::write(const std::filesystem::path& resources, const std::string& name) const {
    auto path = resources / "assetData" / (name + ".json");
    makeDirs(path.parent_path());
    std::ofstream out(path);
    Json doc;
    doc["display_objects"] = objects_;
    out << doc.dump(1) << "\n";
    // This one check also covers a failed open, since writing to a failed stream does nothing and
    // leaves it failed.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace gen
