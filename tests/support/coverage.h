// How much of an object a child can see on the canvas: the object's drawn
// pixels (opaque parts of its pictures, its rectangles and texts), and of
// those the ones on the canvas and not under anything drawn after them.
// Tests print the shares they measure when PLAYSHOP_PRINT_SHARES is set.
// Worked out from the stage and the pictures' own alpha, not from a
// screenshot, so colours that happen to match do not count.
#pragma once

#include "platform/backends/pixels.h"
#include "platform/display.h"
#include "platform/stage.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace coverage {

using platform::Affine;
using platform::Bounds;

constexpr double kCanvasW = 1136, kCanvasH = 768;

// One drawn picture, rectangle or text, in drawing order.
struct Leaf {
    const platform::DisplayObject* object = nullptr;
    Affine inverse;  // stage to the object's own units
    Bounds box;      // the object's own box, in its own units
    Bounds onStage;  // the box's extent on the stage
    const platform::Pixels* picture = nullptr;  // null: opaque all over its box
    double opacity = 1;
    std::vector<const platform::DisplayObject*> owners;  // the object and every group it is in
};

class Scene {
public:
    Scene(const platform::Stage& stage, std::filesystem::path resources) : resources_(std::move(resources)) {
        collect(*stage.root(), Affine{}, 1, {});
        collect(*stage.overlay(), Affine{}, 1, {});
    }

    // Share of the object's drawn pixels that show on the canvas (0 to 1),
    // not counting what `besides` (a group, say) draws over it.
    double visibleShare(const platform::DisplayObject& object, const platform::DisplayObject* besides = nullptr) const {
        int drawn = 0, seen = 0;
        forEachPixelOf(object, [&](double x, double y, size_t leaf) {
            ++drawn;
            if (x >= 0 && x < kCanvasW && y >= 0 && y < kCanvasH && !coveredAfter(leaf, x, y, nullptr, besides))
                ++seen;
        });
        return drawn ? double(seen) / drawn : 0;
    }

    // Share of the object's drawn pixels that `cover` is drawn over (0 to 1).
    double shareUnder(const platform::DisplayObject& object, const platform::DisplayObject& cover) const {
        int drawn = 0, under = 0;
        forEachPixelOf(object, [&](double x, double y, size_t leaf) {
            ++drawn;
            if (coveredAfter(leaf, x, y, &cover)) ++under;
        });
        return drawn ? double(under) / drawn : 0;
    }

    // Drawn pixels that the two objects share, wherever they lie.
    int sharedPixels(const platform::DisplayObject& a, const platform::DisplayObject& b) const {
        int shared = 0;
        forEachPixelOf(a, [&](double x, double y, size_t) {
            for (size_t i = 0; i < leaves_.size(); ++i)
                if (owns(leaves_[i], &b) && opaqueAt(leaves_[i], x, y)) {
                    ++shared;
                    return;
                }
        });
        return shared;
    }

    // The stage extent of the object's drawn pixels (empty when none).
    Bounds drawnExtent(const platform::DisplayObject& object) const {
        Bounds out{1e9, 1e9, -1e9, -1e9};
        forEachPixelOf(object, [&](double x, double y, size_t) {
            out = out.united({x - 0.5, y - 0.5, x + 0.5, y + 0.5});
        });
        return out;
    }

    // The object drawn topmost at the stage point, or null.
    const platform::DisplayObject* topmostAt(double x, double y) const {
        for (auto it = leaves_.rbegin(); it != leaves_.rend(); ++it)
            if (opaqueAt(*it, x, y)) return it->object;
        return nullptr;
    }

    // The colour of the picture's pixel under the stage point (black when it
    // is not a picture or the point is off it).
    platform::Rgba colourAt(const platform::DisplayObject& picture, double x, double y) const {
        for (const auto& leaf : leaves_) {
            if (leaf.object != &picture || !leaf.picture || !leaf.onStage.contains(x, y)) continue;
            auto p = leaf.inverse.apply({x, y});
            const Bounds& b = leaf.box;
            int px = std::clamp(int((p.x - b.xMin) / b.width() * leaf.picture->width), 0, leaf.picture->width - 1);
            int py = std::clamp(int((p.y - b.yMin) / b.height() * leaf.picture->height), 0, leaf.picture->height - 1);
            return leaf.picture->at(px, py);
        }
        return {};
    }

    const std::vector<Leaf>& leaves() const { return leaves_; }

private:
    void collect(const platform::DisplayObject& o, const Affine& parent, double parentAlpha,
                 std::vector<const platform::DisplayObject*> owners) {
        if (!o.isVisible || o.isRemoved()) return;
        double alpha = parentAlpha * o.alpha;
        if (alpha <= 0) return;
        Affine m = parent * o.localTransform();
        owners.push_back(&o);
        if (o.kind() == platform::Kind::Group) {
            for (const auto& child : static_cast<const platform::Group&>(o).children()) collect(*child, m, alpha, owners);
            return;
        }
        auto box = o.localBox();
        auto inverse = m.inverse();
        if (!box || !inverse || box->width() <= 0 || box->height() <= 0) return;
        Leaf leaf;
        leaf.object = &o;
        leaf.inverse = *inverse;
        leaf.box = *box;
        leaf.onStage = m.map(*box);
        leaf.opacity = alpha;
        if (o.kind() == platform::Kind::Image) {
            leaf.picture = picture(static_cast<const platform::Image&>(o).filename);
        } else if (o.kind() == platform::Kind::Rect) {
            leaf.opacity *= static_cast<const platform::Rect&>(o).fill.a;
        }
        leaf.owners = std::move(owners);
        leaves_.push_back(std::move(leaf));
    }

    // Pictures are read once for the whole test run: the content does not
    // change under it.
    const platform::Pixels* picture(const std::string& file) {
        static std::map<std::filesystem::path, std::unique_ptr<platform::Pixels>> pictures;
        auto path = resources_ / file;
        auto found = pictures.find(path);
        if (found == pictures.end()) {
            auto read = platform::readPng(path);
            found = pictures.emplace(path, read ? std::make_unique<platform::Pixels>(std::move(*read)) : nullptr).first;
        }
        return found->second.get();
    }

    static bool owns(const Leaf& leaf, const platform::DisplayObject* object) {
        for (auto* o : leaf.owners)
            if (o == object) return true;
        return false;
    }

    static bool opaqueAt(const Leaf& leaf, double x, double y) {
        if (!leaf.onStage.contains(x, y)) return false;
        auto p = leaf.inverse.apply({x, y});
        const Bounds& b = leaf.box;
        if (p.x < b.xMin || p.x >= b.xMax || p.y < b.yMin || p.y >= b.yMax) return false;
        double alpha = leaf.opacity;
        if (leaf.picture) {
            int px = std::min(leaf.picture->width - 1, int((p.x - b.xMin) / b.width() * leaf.picture->width));
            int py = std::min(leaf.picture->height - 1, int((p.y - b.yMin) / b.height() * leaf.picture->height));
            alpha *= leaf.picture->at(px, py).a / 255.0;
        }
        return alpha >= 0.5;
    }

    // Whether a leaf drawn after `leaf` (of `only`, when given, and not of
    // `besides`) is opaque at (x, y).
    bool coveredAfter(size_t leaf, double x, double y, const platform::DisplayObject* only,
                      const platform::DisplayObject* besides = nullptr) const {
        for (size_t i = leaf + 1; i < leaves_.size(); ++i) {
            if (only && !owns(leaves_[i], only)) continue;
            if (besides && owns(leaves_[i], besides)) continue;
            if (opaqueAt(leaves_[i], x, y)) return true;
        }
        return false;
    }

    // Calls back (x, y, topmost leaf of the object there) for every pixel
    // centre at which the object is opaque.
    template <typename F>
    void forEachPixelOf(const platform::DisplayObject& object, F&& visit) const {
        std::vector<size_t> mine;
        Bounds extent{1e9, 1e9, -1e9, -1e9};
        for (size_t i = 0; i < leaves_.size(); ++i)
            if (owns(leaves_[i], &object)) {
                mine.push_back(i);
                extent = extent.united(leaves_[i].onStage);
            }
        if (mine.empty()) return;
        for (int py = int(std::floor(extent.yMin)); py < int(std::ceil(extent.yMax)); ++py)
            for (int px = int(std::floor(extent.xMin)); px < int(std::ceil(extent.xMax)); ++px) {
                double x = px + 0.5, y = py + 0.5;
                for (auto it = mine.rbegin(); it != mine.rend(); ++it)
                    if (opaqueAt(leaves_[*it], x, y)) {
                        visit(x, y, *it);
                        break;
                    }
            }
    }

    std::filesystem::path resources_;
    std::vector<Leaf> leaves_;
};

}  // namespace coverage
