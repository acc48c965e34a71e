#include "utility/handPlacement.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::Affine;
using platform::Bounds;
using platform::Point;

namespace {

// The picture (392 by 539), its drawn part and its fingertip, from its
// centre, upright (the finger points up), in picture pixels.
const Bounds kPicture{-196, -269.5, 196, 269.5};
const Bounds kDrawn{-158, -252, 150, 261};
const Point kTip{-66, -250};
const double kScales[] = {0.25, 0.2, 0.16, 0.13};
// Between the fingertip at the far end of the poke and the target's edge.
constexpr double kTipGap = 6;

struct Side {
    double rotation;
    Point towards;  // the way the finger points
};
// Right of the target first, as every hint of the game stands; then left,
// below and above.
const Side kSides[] = {{-90, {-1, 0}}, {90, {1, 0}}, {0, {0, -1}}, {180, {0, 1}}};
// Where along the target's side the finger aims, as a share of that side.
const double kAims[] = {0.5, 0.3, 0.7, 0.12, 0.88};

double area(const Bounds& b) { return std::max(0.0, b.width()) * std::max(0.0, b.height()); }

Bounds shifted(const Bounds& b, double dx, double dy) { return {b.xMin + dx, b.yMin + dy, b.xMax + dx, b.yMax + dy}; }

HandPlacement measure(const HandPose& pose, const Bounds& target, const std::vector<Bounds>& neighbours,
                      double w, double h) {
    HandPlacement p;
    p.pose = pose;
    p.reach = handReach(pose);
    Bounds cover = handCover(pose);
    p.targetCovered = coveredShare(target, cover);
    for (const auto& n : neighbours) p.neighbourCovered = std::max(p.neighbourCovered, coveredShare(n, cover));
    const double e = 1e-6;
    p.whole = p.reach.xMin >= -e && p.reach.yMin >= -e && p.reach.xMax <= w + e && p.reach.yMax <= h + e;
    return p;
}

bool fits(const HandPlacement& p) {
    return p.whole && p.targetCovered <= kMostOfTargetCovered + 1e-9 &&
           p.neighbourCovered <= kMostOfNeighbourCovered + 1e-9;
}

// How far a placement is from fitting: 1 or less fits.
double strain(const HandPlacement& p) {
    return std::max(p.targetCovered / kMostOfTargetCovered, p.neighbourCovered / kMostOfNeighbourCovered);
}

HandPose poseFor(const Side& side, const Bounds& target, double aim, double gap, double scale) {
    // The fingertip at the far end of the poke, just off the target's side.
    Point far;
    if (side.towards.x < 0) far = {target.xMax + gap, target.yMin + aim * target.height()};
    if (side.towards.x > 0) far = {target.xMin - gap, target.yMin + aim * target.height()};
    if (side.towards.y < 0) far = {target.xMin + aim * target.width(), target.yMax + gap};
    if (side.towards.y > 0) far = {target.xMin + aim * target.width(), target.yMin - gap};
    Point tip = (Affine::rotate(side.rotation) * Affine::scale(scale, scale)).apply(kTip);
    HandPose pose;
    pose.scale = scale;
    pose.rotation = side.rotation;
    pose.pokeX = side.towards.x * kPokeDistance;
    pose.pokeY = side.towards.y * kPokeDistance;
    pose.x = far.x - pose.pokeX - tip.x;
    pose.y = far.y - pose.pokeY - tip.y;
    return pose;
}

// Moves the pose the least that brings its reach onto the canvas.
HandPose ontoCanvas(HandPose pose, double w, double h) {
    Bounds r = handReach(pose);
    if (r.xMin < 0) pose.x -= r.xMin;
    else if (r.xMax > w) pose.x -= r.xMax - w;
    if (r.yMin < 0) pose.y -= r.yMin;
    else if (r.yMax > h) pose.y -= r.yMax - h;
    return pose;
}

}  // namespace

Bounds handBox(double rotation, double scale) {
    return (Affine::rotate(rotation) * Affine::scale(scale, scale)).map(kPicture);
}

namespace {
Bounds poked(const HandPose& pose, const Bounds& upright) {
    Bounds atRest = shifted((Affine::rotate(pose.rotation) * Affine::scale(pose.scale, pose.scale)).map(upright),
                            pose.x, pose.y);
    return atRest.united(shifted(atRest, pose.pokeX, pose.pokeY));
}
}  // namespace

Bounds handReach(const HandPose& pose) { return poked(pose, kPicture); }

Bounds handCover(const HandPose& pose) { return poked(pose, kDrawn); }

double coveredShare(const Bounds& box, const Bounds& cover) {
    double whole = area(box);
    if (whole <= 0) return 0;
    Bounds overlap{std::max(box.xMin, cover.xMin), std::max(box.yMin, cover.yMin), std::min(box.xMax, cover.xMax),
                   std::min(box.yMax, cover.yMax)};
    if (overlap.xMax <= overlap.xMin || overlap.yMax <= overlap.yMin) return 0;
    return area(overlap) / whole;
}

HandPlacement placeHand(const Bounds& target, const std::vector<Bounds>& neighbours, double w, double h) {
    std::vector<HandPlacement> tried;
    for (double scale : kScales) {
        size_t first = tried.size();
        for (const auto& side : kSides) {
            for (double aim : kAims) {
                double along = side.towards.x != 0 ? target.width() : target.height();
                // Off the target first; into its edge only as far as a fifth allows.
                for (double gap : {kTipGap, 0.0, -0.08 * along, -0.16 * along})
                    tried.push_back(measure(poseFor(side, target, aim, gap, scale), target, neighbours, w, h));
            }
        }
        // Of those that fit at this size, the one that hides least; between
        // equals, the earlier side and aim.
        const HandPlacement* best = nullptr;
        double bestScore = 0;
        for (size_t i = first; i < tried.size(); ++i) {
            double score = tried[i].neighbourCovered + tried[i].targetCovered + 0.001 * double(i - first);
            if (fits(tried[i]) && (!best || score < bestScore)) {
                best = &tried[i];
                bestScore = score;
            }
        }
        if (best) return *best;
    }
    const HandPlacement* best = nullptr;
    for (const auto& p : tried)
        if (p.whole && (!best || strain(p) < strain(*best))) best = &p;
    if (best) return *best;
    // Nowhere beside the target is the hand whole on the canvas: it comes in
    // from the edge as little as it must.
    return measure(ontoCanvas(tried.front().pose, w, h), target, neighbours, w, h);
}

HandPlacement placeBeside(const Bounds& target, const std::vector<Bounds>& neighbours, double w, double h) {
    HandPose own;
    own.x = target.xMax + kBesideGap;
    own.y = target.centerY();
    own.rotation = -90;
    own.pokeX = -kPokeDistance;
    HandPlacement beside = measure(own, target, neighbours, w, h);
    if (beside.whole && beside.neighbourCovered <= kMostOfNeighbourCovered + 1e-9) return beside;
    return placeHand(target, neighbours, w, h);
}

}  // namespace game
