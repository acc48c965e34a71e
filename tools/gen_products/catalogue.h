// The store catalogue (content/catalogue.json): every department, aisle and the
// quick mart with its products. Both the product pictures and the shelf layouts
// are made from it, so a shelf always shows the pictures that exist.
#pragma once

#include "canvas.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace shop {

struct Product {
    int n = 0;
    std::string name;   // prefix + number, e.g. fruit7
    std::string emoji;  // the picture, or the label of a drawn package
    std::string look;   // plain, plate, box, bag, jar, bottle, tube, tray, wrap, can
    std::string colorHex;
    gen::Color color;
};

struct Store {
    std::string key;     // gameType: fruits, quick, toys, ...
    std::string kind;    // department, quick, aisle
    std::string prefix;  // product-name prefix
    std::string folder;  // image folder under assets/images
    int size = 200;      // pixel size of a product picture
    std::string fileSuffix;
    bool damaged = false;
    int halves[2] = {0, 0};
    gen::Color wall, trim, shelf, floor;
    std::string sign, sign2;
    std::vector<Product> products;

    // The picture that shows the product on shelves, bars and in the cart.
    std::string imagePath(const Product& p) const {
        return "assets/images/" + folder + "/" + p.name + fileSuffix + ".png";
    }
    // The damaged (problem) form of the product.
    std::string damagedPath(const Product& p) const {
        return "assets/images/" + folder + "/" + p.name + "_2.png";
    }
    bool onFirstHalf(const Product& p) const { return p.n <= halves[0]; }
};

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "catalogue: %s\n", what.c_str());
    std::exit(1);
}

inline std::vector<Store> loadCatalogue(const std::filesystem::path& contentDir) {
    std::ifstream in(contentDir / "catalogue.json");
    if (!in) fail("cannot read catalogue.json");
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) fail("catalogue.json is not valid JSON");
    std::vector<Store> stores;
    for (const auto& s : doc.at("stores")) {
        Store st;
        st.key = s.at("key");
        st.kind = s.at("kind");
        st.prefix = s.at("prefix");
        st.folder = s.at("folder");
        st.size = s.at("size");
        st.fileSuffix = s.at("fileSuffix");
        st.damaged = s.at("damaged");
        st.halves[0] = s.at("halves")[0];
        st.halves[1] = s.at("halves")[1];
        st.wall = gen::Color::hex(s.at("wall"));
        st.trim = gen::Color::hex(s.at("trim"));
        st.shelf = gen::Color::hex(s.at("shelf"));
        st.floor = gen::Color::hex(s.at("floor"));
        st.sign = s.at("sign");
        st.sign2 = s.at("sign2");
        int expect = 1;
        for (const auto& p : s.at("products")) {
            Product pr;
            pr.n = p.at("n");
            pr.name = p.at("name");
            pr.emoji = p.at("emoji");
            pr.look = p.at("look");
            pr.colorHex = p.at("color");
            pr.color = gen::Color::hex(pr.colorHex);
            if (pr.n != expect++) fail(st.key + ": products must be numbered 1, 2, 3, ...");
            if (pr.name != st.prefix + std::to_string(pr.n)) fail(st.key + ": bad name " + pr.name);
            st.products.push_back(pr);
        }
        if (int(st.products.size()) != st.halves[0] + st.halves[1])
            fail(st.key + ": the two halves do not add up to the product count");
        stores.push_back(std::move(st));
    }
    return stores;
}

}  // namespace shop
