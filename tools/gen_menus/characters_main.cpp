// Draws the shopkeeper girl of the title screen (three blink frames), the
// shopping cart and the three customers who push it, with their walking and
// idle flip-books, and writes the customers' layouts.
//
// The customer screens put the cart picture and a customer's animations into
// one layer: the cart drawn at 1795 by 1795 centred on (900, 430), every
// animation scaled up by 3 around its own centre, and the whole layer shown at
// a quarter of its size. Everything here is drawn in those layer units, so the
// customer's hands meet the cart's handle exactly.
//
// Usage: gen_characters <resources dir> <content dir>

#include "art.h"
#include "layout_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace fs = std::filesystem;
using art::Color;
using nlohmann::json;

namespace {

// The cart picture in the layer.
constexpr double kCartX = 900, kCartY = 430, kCartSize = 1795;
constexpr int kCartPixels = 898;  // twice its size on the canvas
// Each customer frame: its size as the animation shows it, and where its
// centre lies in the layer (the animation is scaled by 3 around it).
constexpr double kFrameW = 200, kFrameH = 490;
constexpr double kFrameX = 470, kFrameY = 590;
constexpr double kAnimScale = 3;
constexpr double kFramePixelsPerUnit = 1.5;  // frame pixels per animation unit
// Where the hands hold the cart, and the floor, in layer units.
constexpr double kGripX = 680, kGripY = 470;
constexpr double kGround = 1312;

struct P {
    double x, y;
};

P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }

// A thick limb: the outline first, then the fill, both with round ends.
void limb(cairo_t* cr, std::initializer_list<P> pts, double width, const Color& fill, double lw) {
    auto path = [&] {
        cairo_new_path(cr);
        bool first = true;
        for (P p : pts) {
            if (first) cairo_move_to(cr, p.x, p.y);
            else cairo_line_to(cr, p.x, p.y);
            first = false;
        }
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path();
    gen::setColor(cr, fill.darker(0.4));
    cairo_set_line_width(cr, width + 2 * lw);
    cairo_stroke(cr);
    path();
    gen::setColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void disc(cairo_t* cr, P c, double rx, double ry, const Color& fill, double lw) {
    gen::ellipsePath(cr, c.x, c.y, rx, ry);
    gen::fillAndOutline(cr, fill, fill.darker(0.4), lw);
}

// ---------------------------------------------------------------- the cart

void drawCart(cairo_t* cr, const json& look) {
    Color body = Color::hex(look.at("body")), frame = Color::hex(look.at("frame"));
    Color grip = Color::hex(look.at("grip")), wheel = Color::hex(look.at("wheel"));
    double lw = 12;
    // legs and the lower rack
    limb(cr, {{905, 1050}, {960, 1200}}, 30, frame, lw);
    limb(cr, {{1655, 1050}, {1600, 1200}}, 30, frame, lw);
    limb(cr, {{930, 1175}, {1630, 1175}}, 30, frame, lw);
    for (double wx : {960.0, 1600.0}) {
        limb(cr, {{wx, 1200}, {wx, 1250}}, 26, frame, lw);
        disc(cr, {wx, 1252}, 58, 58, wheel, lw);
        disc(cr, {wx, 1252}, 22, 22, frame.lighter(0.3), lw * 0.6);
    }
    // handle bar from the basket's back corner up to the grip
    limb(cr, {{830, 600}, {kGripX + 20, kGripY + 4}}, 34, frame, lw);
    limb(cr, {{kGripX - 24, kGripY - 6}, {kGripX + 40, kGripY + 8}}, 56, grip, lw);

    // the wire basket: see-through, with few thin wires, so the shopping
    // inside shows
    P tl{800, 560}, tr{1760, 560}, br{1660, 1060}, bl{900, 1060};
    cairo_new_path(cr);
    cairo_move_to(cr, tl.x, tl.y);
    cairo_line_to(cr, tr.x, tr.y);
    cairo_line_to(cr, br.x, br.y);
    cairo_line_to(cr, bl.x, bl.y);
    cairo_close_path(cr);
    gen::setColor(cr, body.withAlpha(0.22));
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    gen::setColor(cr, body.darker(0.15));
    cairo_set_line_width(cr, 10);
    for (int i = 1; i < 5; ++i) {
        double t = i / 5.0;
        P a = tl + (tr - tl) * t, b = bl + (br - bl) * t;
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    for (int j = 1; j < 3; ++j) {
        double t = j / 3.0;
        P a = tl + (bl - tl) * t, b = tr + (br - tr) * t;
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    cairo_stroke(cr);
    limb(cr, {tl, bl, br, tr}, 30, body, lw);
    limb(cr, {{tl.x - 20, tl.y}, {tr.x + 20, tr.y}}, 46, body, lw);
    // a little shine on the rim
    limb(cr, {{tl.x + 60, tl.y - 8}, {tl.x + 340, tl.y - 8}}, 10, body.lighter(0.6), 0);
}

// ---------------------------------------------------------------- customers

struct Pose {
    double thighA, bendA, thighB, bendB;  // radians, forward positive
    double breathe;                       // upper body lift, layer units
    double swing;                         // hair swing, -1..1
    bool eyesShut;
};

void drawHead(cairo_t* cr, const json& look, P c, double r, const Pose& pose, double lw) {
    Color skin = Color::hex(look.at("skin")), hair = Color::hex(look.at("hair"));
    std::string style = look.at("style");
    Color cheek = Color::hex("#ff8fa3").withAlpha(0.55), inkDark = Color::hex("#3b2a20");

    // hair that hangs behind the head
    if (style == "ponytail") {
        cairo_save(cr);
        cairo_translate(cr, c.x - 1.02 * r, c.y + 0.1 * r);
        cairo_rotate(cr, 0.5 + 0.18 * pose.swing);
        disc(cr, {-0.1 * r, 0.25 * r}, 0.3 * r, 0.5 * r, hair, lw);
        cairo_restore(cr);
        disc(cr, {c.x - 0.9 * r, c.y + 0.02 * r}, 0.13 * r, 0.13 * r, Color::hex("#f06595"), lw);
    } else if (style == "bun") {
        disc(cr, {c.x - 0.55 * r, c.y - 0.82 * r}, 0.36 * r, 0.36 * r, hair, lw);
    }
    // nose first so the head's outline tucks it in
    disc(cr, {c.x + 0.97 * r, c.y + 0.1 * r}, 0.16 * r, 0.15 * r, skin, lw);
    disc(cr, c, r, r, skin, lw);

    // the hair cap over the top and back
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, c.x + 1.6 * r, c.y - 1.6 * r);
    cairo_line_to(cr, c.x + 0.85 * r, c.y - 0.5 * r);
    cairo_line_to(cr, c.x + 0.2 * r, c.y - 0.42 * r);
    cairo_line_to(cr, c.x - 0.35 * r, c.y + 0.1 * r);
    cairo_line_to(cr, c.x - 0.55 * r, c.y + (style == "ponytail" ? 0.95 : 0.55) * r);
    cairo_line_to(cr, c.x - 1.6 * r, c.y + 1.6 * r);
    cairo_line_to(cr, c.x - 1.6 * r, c.y - 1.6 * r);
    cairo_close_path(cr);
    cairo_clip(cr);
    disc(cr, c, r + 0.08 * r, r + 0.08 * r, hair, lw);
    cairo_restore(cr);

    if (style == "cap") {
        Color cap = Color::hex(look.at("cap"));
        cairo_new_path(cr);
        cairo_arc(cr, c.x - 0.02 * r, c.y - 0.28 * r, r * 0.98, M_PI * 1.02, M_PI * 1.98);
        cairo_close_path(cr);
        gen::fillAndOutline(cr, cap, cap.darker(0.4), lw);
        disc(cr, {c.x + 0.95 * r, c.y - 0.33 * r}, 0.5 * r, 0.12 * r, cap.darker(0.1), lw);
        disc(cr, {c.x - 0.05 * r, c.y - 1.22 * r}, 0.1 * r, 0.07 * r, cap.lighter(0.3), lw * 0.6);
    }
    // ear
    disc(cr, {c.x - 0.12 * r, c.y + 0.08 * r}, 0.14 * r, 0.19 * r, skin, lw);

    // face: eye, brow, cheek, smile
    P eye{c.x + 0.5 * r, c.y - 0.04 * r};
    if (pose.eyesShut) {
        cairo_new_path(cr);
        cairo_arc(cr, eye.x, eye.y - 0.02 * r, 0.1 * r, 0.15 * M_PI, 0.85 * M_PI);
        gen::setColor(cr, inkDark);
        cairo_set_line_width(cr, lw * 1.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else {
        gen::ellipsePath(cr, eye.x, eye.y, 0.09 * r, 0.13 * r);
        gen::setColor(cr, inkDark);
        cairo_fill(cr);
        gen::ellipsePath(cr, eye.x + 0.03 * r, eye.y - 0.05 * r, 0.035 * r, 0.035 * r);
        gen::setColor(cr, Color{1, 1, 1, 1});
        cairo_fill(cr);
    }
    if (look.value("glasses", false)) {
        gen::ellipsePath(cr, eye.x + 0.02 * r, eye.y, 0.24 * r, 0.22 * r);
        gen::setColor(cr, Color{1, 1, 1, 0.25});
        cairo_fill_preserve(cr);
        gen::setColor(cr, Color::hex("#7048e8"));
        cairo_set_line_width(cr, lw * 1.1);
        cairo_stroke(cr);
        cairo_move_to(cr, eye.x - 0.22 * r, eye.y - 0.02 * r);
        cairo_line_to(cr, c.x - 0.05 * r, c.y - 0.02 * r);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, eye.x - 0.12 * r, eye.y - 0.26 * r);
    cairo_line_to(cr, eye.x + 0.12 * r, eye.y - 0.3 * r);
    gen::setColor(cr, hair.darker(0.3));
    cairo_set_line_width(cr, lw * 1.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    gen::ellipsePath(cr, c.x + 0.52 * r, c.y + 0.3 * r, 0.15 * r, 0.1 * r);
    gen::setColor(cr, cheek);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c.x + 0.7 * r, c.y + 0.26 * r, 0.2 * r, 0.25 * M_PI, 0.75 * M_PI);
    gen::setColor(cr, inkDark);
    cairo_set_line_width(cr, lw * 1.1);
    cairo_stroke(cr);
}

// The elbow of a two-part arm from s to t, bent downwards.
P elbow(P s, P t, double part) {
    P d = t - s;
    double len = std::hypot(d.x, d.y);
    double half = std::min(len / 2, part * 0.999);
    double lift = std::sqrt(part * part - half * half);
    P mid = s + d * 0.5;
    P n{-d.y / len, d.x / len};  // perpendicular; pick the one pointing down
    if (n.y < 0) n = n * -1;
    return mid + n * lift;
}

void drawCustomer(cairo_t* cr, const json& look, const Pose& pose) {
    Color skin = Color::hex(look.at("skin")), top = Color::hex(look.at("top"));
    Color bottom = Color::hex(look.at("bottom")), shoes = Color::hex(look.at("shoes"));
    double lw = 12, thigh = 250, shin = 240, shoeH = 34;

    auto legFrom = [&](P hip, double th, double bend) {
        P knee = hip + P{std::sin(th), std::cos(th)} * thigh;
        P ankle = knee + P{std::sin(th - bend), std::cos(th - bend)} * shin;
        return std::pair<P, P>{knee, ankle};
    };
    // stand the lower foot on the floor
    auto [ka0, aa0] = legFrom({0, 0}, pose.thighA, pose.bendA);
    auto [kb0, ab0] = legFrom({0, 0}, pose.thighB, pose.bendB);
    (void)ka0;
    (void)kb0;
    P hip{420, kGround - shoeH - std::max(aa0.y, ab0.y)};
    const double lean = 0.2, torso = 470;
    P shoulder = hip + P{std::sin(lean) * torso, -std::cos(lean) * torso - pose.breathe};
    P head = shoulder + P{10, -175 - pose.breathe * 0.3};
    P grip{kGripX, kGripY};

    auto leg = [&](double th, double bend, double shade) {
        auto [knee, ankle] = legFrom(hip, th, bend);
        Color pants = bottom.darker(shade), shoe = shoes.darker(shade);
        limb(cr, {hip, knee, ankle}, 84, pants, lw);
        double footTilt = std::max(0.0, -(th - bend)) * 0.4;
        cairo_save(cr);
        cairo_translate(cr, ankle.x + 28, ankle.y + shoeH * 0.4);
        cairo_rotate(cr, -footTilt);
        gen::roundedRectPath(cr, -52, -shoeH, 124, shoeH * 2, shoeH);
        gen::fillAndOutline(cr, shoe, shoe.darker(0.4), lw);
        cairo_restore(cr);
    };
    auto arm = [&](P s, P t, double shade) {
        P e = elbow(s, t, 100);
        limb(cr, {e, t}, 58, skin.darker(shade), lw);
        limb(cr, {s, e}, 70, top.darker(shade), lw);
        disc(cr, t, 40, 40, skin.darker(shade), lw);
    };

    arm(shoulder + P{-30, 20}, grip + P{-16, -8}, 0.2);
    // the leg whose foot is behind is drawn as the far one
    bool aFar = pose.thighA < pose.thighB;
    leg(aFar ? pose.thighA : pose.thighB, aFar ? pose.bendA : pose.bendB, 0.18);
    leg(aFar ? pose.thighB : pose.thighA, aFar ? pose.bendB : pose.bendA, 0.0);
    disc(cr, hip + P{0, -24}, 100, 62, bottom, lw);
    limb(cr, {shoulder, head}, 70, skin, lw);
    // the body: a rounded, slightly leaning shirt
    cairo_save(cr);
    P mid = hip + (shoulder - hip) * 0.5;
    cairo_translate(cr, mid.x, mid.y - 20);
    cairo_rotate(cr, lean);
    gen::roundedRectPath(cr, -120, -torso / 2 - 40, 240, torso + 20, 100);
    gen::fillAndOutline(cr, top, top.darker(0.4), lw);
    gen::roundedRectPath(cr, -120, torso / 2 - 90, 240, 40, 20);
    gen::setColor(cr, top.darker(0.12));
    cairo_fill(cr);
    cairo_restore(cr);
    drawHead(cr, look, head, 160, pose, lw);
    arm(shoulder + P{10, 40}, grip, 0.0);
}

Pose walkPose(int i, int n) {
    double phi = 2 * M_PI * i / n;
    Pose p{};
    p.thighA = 0.42 * std::sin(phi);
    p.bendA = 0.6 * std::max(0.0, std::cos(phi));
    p.thighB = -p.thighA;
    p.bendB = 0.6 * std::max(0.0, -std::cos(phi));
    p.breathe = 0;
    p.swing = std::sin(phi * 2);
    p.eyesShut = false;
    return p;
}

Pose idlePose(int i, int n) {
    double phi = 2 * M_PI * i / n;
    Pose p{};
    p.thighA = 0.08;
    p.bendA = 0.04;
    p.thighB = -0.06;
    p.bendB = 0;
    p.breathe = 10 * std::sin(phi);
    p.swing = 0.4 * std::sin(phi);
    p.eyesShut = (i == n - 2);
    return p;
}

// One frame picture: the animation's size times 1.5 pixels, drawn in layer
// units around the frame's place in the layer.
void framePicture(const fs::path& file, const std::function<void(cairo_t*)>& draw) {
    double layerW = kFrameW * kAnimScale, layerH = kFrameH * kAnimScale;
    art::picture(file, kFrameW, kFrameH, kFramePixelsPerUnit, [&](cairo_t* cr) {
        cairo_scale(cr, 1 / kAnimScale, 1 / kAnimScale);
        cairo_translate(cr, -(kFrameX - layerW / 2), -(kFrameY - layerH / 2));
        draw(cr);
    });
}

// ---------------------------------------------------------------- the shopkeeper

enum class Eyes { Open, Half, Shut };

// Where her drawing is scaled about (between her shoes) and by how much.
constexpr P kGirlFeet{157, 590};
constexpr double kGirlScale = 0.62;

void drawGirl(cairo_t* cr, const json& g, Eyes eyes) {
    auto col = [&](const char* key) { return Color::hex(g.at(key)); };
    Color skin = col("skin"), hair = col("hair"), shirt = col("shirt"), apron = col("apron");
    Color skirt = col("skirt"), shoes = col("shoes"), ribbon = col("ribbon");
    Color ink = Color::hex("#3b2a20");
    double lw = 5;
    P head{157, 150};
    double r = 96;

    // legs and shoes (the lowest part may sit below the screen's edge)
    limb(cr, {{128, 440}, {124, 560}}, 34, skin, lw);
    limb(cr, {{186, 440}, {190, 560}}, 34, skin, lw);
    for (double fx : {116.0, 198.0}) {
        gen::roundedRectPath(cr, fx - 30, 552, 60, 34, 16);
        gen::fillAndOutline(cr, shoes, shoes.darker(0.4), lw);
    }
    // skirt
    cairo_new_path(cr);
    cairo_move_to(cr, 92, 380);
    cairo_line_to(cr, 222, 380);
    cairo_line_to(cr, 250, 468);
    cairo_line_to(cr, 64, 468);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, skirt, skirt.darker(0.4), lw);
    // arms: one waving, one at the side
    limb(cr, {{96, 262}, {70, 340}, {72, 408}}, 34, shirt, lw);
    disc(cr, {72, 414}, 21, 21, skin, lw);
    // body and apron
    gen::roundedRectPath(cr, 86, 236, 142, 170, 50);
    gen::fillAndOutline(cr, shirt, shirt.darker(0.4), lw);
    limb(cr, {{157, 244}, {157, 244}}, 50, skin, lw);
    cairo_new_path(cr);
    cairo_move_to(cr, 112, 262);
    cairo_line_to(cr, 202, 262);
    cairo_line_to(cr, 214, 440);
    cairo_curve_to(cr, 190, 456, 124, 456, 100, 440);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, apron, apron.darker(0.4), lw);
    gen::roundedRectPath(cr, 128, 350, 58, 44, 12);
    gen::fillAndOutline(cr, apron.lighter(0.25), apron.darker(0.4), lw);
    art::star(cr, 140, 296, 16, col("badge"), 3);
    // pigtails with ribbons
    for (int side = -1; side <= 1; side += 2) {
        disc(cr, {head.x + side * 102, head.y + 30}, 34, 52, hair, lw);
        disc(cr, {head.x + side * 84, head.y - 14}, 16, 16, ribbon, lw);
    }
    // neck, head, hair
    disc(cr, head, r, r * 0.98, skin, lw);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, head.x - r - 10, head.y + 12);
    cairo_curve_to(cr, head.x - r * 0.6, head.y - 50, head.x - 20, head.y - 40, head.x, head.y - 58);
    cairo_curve_to(cr, head.x + 30, head.y - 36, head.x + r * 0.7, head.y - 46, head.x + r + 10,
                   head.y + 12);
    cairo_line_to(cr, head.x + r + 20, head.y - r - 30);
    cairo_line_to(cr, head.x - r - 20, head.y - r - 30);
    cairo_close_path(cr);
    cairo_clip(cr);
    disc(cr, head, r + 6, r + 4, hair, lw);
    cairo_restore(cr);
    // shop cap
    cairo_new_path(cr);
    cairo_arc(cr, head.x, head.y - 66, 56, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, shirt, shirt.darker(0.4), lw);
    gen::roundedRectPath(cr, head.x - 66, head.y - 74, 132, 18, 9);
    gen::fillAndOutline(cr, Color::hex("#ffffff"), shirt.darker(0.4), lw);

    // the waving arm, in front of the pigtail
    limb(cr, {{218, 262}, {266, 222}, {284, 150}}, 34, shirt, lw);
    disc(cr, {286, 138}, 24, 24, skin, lw);

    // face
    for (int side = -1; side <= 1; side += 2) {
        P e{head.x + side * 34, head.y + 12};
        gen::ellipsePath(cr, e.x + side * 14, e.y + 36, 16, 10);
        gen::setColor(cr, Color::hex("#ff8fa3").withAlpha(0.6));
        cairo_fill(cr);
        if (eyes == Eyes::Shut) {
            cairo_new_path(cr);
            cairo_arc(cr, e.x, e.y - 4, 15, 0.15 * M_PI, 0.85 * M_PI);
            gen::setColor(cr, ink);
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            continue;
        }
        gen::ellipsePath(cr, e.x, e.y, 15, 20);
        gen::setColor(cr, ink);
        cairo_fill(cr);
        gen::ellipsePath(cr, e.x + 5, e.y - 7, 6, 6);
        gen::setColor(cr, Color{1, 1, 1, 1});
        cairo_fill(cr);
        if (eyes == Eyes::Half) {
            // the lid comes down over the upper half
            cairo_new_path(cr);
            cairo_move_to(cr, e.x - 20, e.y - 26);
            cairo_line_to(cr, e.x + 20, e.y - 26);
            cairo_line_to(cr, e.x + 20, e.y - 3);
            cairo_curve_to(cr, e.x + 6, e.y + 4, e.x - 6, e.y + 4, e.x - 20, e.y - 3);
            cairo_close_path(cr);
            gen::setColor(cr, skin);
            cairo_fill(cr);
            cairo_move_to(cr, e.x - 16, e.y - 2);
            cairo_curve_to(cr, e.x - 5, e.y + 4, e.x + 5, e.y + 4, e.x + 16, e.y - 2);
            gen::setColor(cr, ink);
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
    cairo_new_path(cr);
    cairo_arc(cr, head.x, head.y + 44, 22, 0.15 * M_PI, 0.85 * M_PI);
    gen::setColor(cr, ink);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resources dir> <content dir>\n", argv[0]);
        return 2;
    }
    fs::path res = argv[1];
    json doc = art::readJson(fs::path(argv[2]) / "characters.json");
    fs::path images = res / "assets" / "images";

    const Eyes blink[] = {Eyes::Open, Eyes::Half, Eyes::Shut};
    for (int i = 0; i < 3; ++i)
        art::picture(images / "characters" / ("girl" + std::to_string(i + 1) + ".png"), 314, 600, 2,
                     [&](cairo_t* cr) {
                         // She stands small at the foot of her picture: on the
                         // restocking screen, whose shelves' drop line lies
                         // above her head, a damaged item carried over her
                         // stays in sight.
                         cairo_translate(cr, kGirlFeet.x, kGirlFeet.y);
                         cairo_scale(cr, kGirlScale, kGirlScale);
                         cairo_translate(cr, -kGirlFeet.x, -kGirlFeet.y);
                         drawGirl(cr, doc.at("girl"), blink[i]);
                     });

    art::picture(images / "cart.png", kCartSize, kCartSize, kCartPixels / kCartSize, [&](cairo_t* cr) {
        cairo_translate(cr, -(kCartX - kCartSize / 2), -(kCartY - kCartSize / 2));
        drawCart(cr, doc.at("cart"));
    });

    const json& walking = doc.at("walking");
    const json& idle = doc.at("idle");
    int k = 0;
    for (const auto& look : doc.at("customers")) {
        ++k;
        std::string folder = "customer" + std::to_string(k);
        int nw = walking.at("frames"), ni = idle.at("frames");
        for (int i = 0; i < nw; ++i)
            framePicture(images / "characters" / folder / ("walk" + std::to_string(i + 1) + ".png"),
                         [&](cairo_t* cr) { drawCustomer(cr, look, walkPose(i, nw)); });
        for (int i = 0; i < ni; ++i)
            framePicture(images / "characters" / folder / ("idle" + std::to_string(i + 1) + ".png"),
                         [&](cairo_t* cr) { drawCustomer(cr, look, idlePose(i, ni)); });

        gen::Layout l;
        std::string prefix = "assets/images/characters/" + folder + "/";
        l.animation("walking", prefix + "walk", nw, walking.at("delay"), -1, kFrameX, kFrameY,
                    kFrameW, kFrameH);
        l.animation("idle", prefix + "idle", ni, idle.at("delay"), -1, kFrameX, kFrameY, kFrameW,
                    kFrameH);
        l.write(res, "characters/character" + std::to_string(k));
    }
    return 0;
}
