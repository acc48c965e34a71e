// Builds layout files: a list of object descriptors, positions given here in
// canvas units and written as fractions of the 1136 by 768 canvas.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace gen {

constexpr double kCanvasW = 1136;
constexpr double kCanvasH = 768;

using Json = nlohmann::ordered_json;

class Layout {
public:
    // Appends a descriptor and returns it for further fields. x, y in units.
    Json& add(const std::string& type, const std::string& name, double x, double y);

    Json& image(const std::string& name, const std::string& file, double x, double y,
                double w, double h);
    Json& rect(const std::string& name, double x, double y, double w, double h,
               std::initializer_list<double> color);
    Json& text(const std::string& name, const std::string& text, double x, double y, double size,
               std::initializer_list<double> color, const std::string& font = "default");
    Json& oneStateButton(const std::string& name, const std::string& file, double x, double y,
                         double w, double h, const std::string& dispatch);
    Json& toggle(const std::string& name, const std::string& offFile, const std::string& onFile,
                 double x, double y, double w, double h, const std::string& dispatch);
    Json& animation(const std::string& name, const std::string& prefix, int frames, double delay,
                    int loopCount, double x, double y, double w, double h);

    const Json& objects() const { return objects_; }

    // Writes {"display_objects": [...]} to <resources>/assetData/<name>.json.
    void write(const std::filesystem::path& resources, const std::string& name) const;

private:
    Json objects_ = Json::array();
};

}  // namespace gen
