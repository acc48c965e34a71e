/*
 * Turns font names into opened SDL_ttf fonts, and measures or draws text with them. Both uses go
 * through the same path: the name picks a face, the face gives a font at a whole pixel size, and
 * layout splits the text into lines, so that measured and drawn text break by the same rules.
 * Faces load on first use and stay cached, along with each size opened, until the table is
 * destroyed.
 */
#include "platform/backends/fonts.h"

#include "platform/graphics.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

namespace platform {

namespace {

struct FontFile {
    const char* name;
    const char* path;  // in the resource folder
};

// The one table from the font names the layouts use to our font files. A
// name not in it gets the first entry.
constexpr FontFile kFontTable[] = {
    {"Mecha", "assets/fonts/mecha.ttf"},
    {"Arial", "assets/fonts/arial.ttf"},
};

// Used when the game's own font files are missing.
constexpr const char* kSystemFonts[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
};

// An empty file counts as missing, so the search for a font moves on to the next candidate.
std::optional<std::string> readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

const FontFile& tableEntry(const std::string& name) {
    for (const auto& entry : kFontTable)
        if (name == entry.name) return entry;
    return kFontTable[0];
}

// Empty text and text that cannot be measured both count as 0 wide.
int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The last line takes the font's full height and each earlier one a line skip: with skip 24 and
// height 22, three lines take 24 * 2 + 22 = 70.
int linesHeight(TTF_Font* font, size_t lines) {
    if (lines == 0) return 0;
    return TTF_FontLineSkip(font) * int(lines - 1) + TTF_FontHeight(font);
}

}  // namespace

// A font file's bytes, kept for the life of the table so that every size is
// opened from memory, and the sizes opened so far.
struct Fonts::Face {
    // The opened fonts read from this buffer without copying it, so it must not change or move
    // while any of them is open.
    std::string bytes;
    // Keyed by pixel size; a null entry marks a size that failed to open.
    std::map<int, TTF_Font*> sizes;
    bool usable = false;

    // The fonts are closed in the destructor's body, before the members go, so the bytes outlive
    // them.
    ~Face() {
        for (auto& [size, font] : sizes)
            if (font) TTF_CloseFont(font);
    }
};

Fonts::Fonts(std::filesystem::path resources) : resources_(std::move(resources)) {
    if (TTF_Init() != 0) std::cerr << "cannot start the font library: " << TTF_GetError() << "\n";
}

Fonts::~Fonts() {
    // Every font must be closed before TTF_Quit shuts the library down.
    faces_.clear();
    TTF_Quit();
}

Fonts::Face* Fonts::face(const std::string& name) {
    // Unknown names turn into the first entry's name here, so they all share one cached face.
    const std::string key = tableEntry(name).name;
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second.get();

    auto face = std::make_unique<Face>();
    const FontFile& wanted = tableEntry(key);
    std::string usedPath = wanted.path;
    std::optional<std::string> bytes = readWhole(resources_ / wanted.path);
    // The wanted file comes first, then the table's other files, then the system fonts; the first
    // that can be read wins.
    for (const auto& other : kFontTable) {
        if (bytes) break;
        usedPath = other.path;
        bytes = readWhole(resources_ / other.path);
    }
    for (const char* system : kSystemFonts) {
        if (bytes) break;
        usedPath = system;
        bytes = readWhole(system);
    }
    if (!bytes) {
        std::cerr << "font " << key << ": " << wanted.path << " is missing and no other font was found\n";
    } else {
        if (usedPath != wanted.path)
            std::cerr << "font " << key << ": " << wanted.path << " is missing, using " << usedPath << "\n";
        face->bytes = std::move(*bytes);
        // Says only that bytes were read; whether they are a font shows when a size is opened.
        face->usable = true;
    }
    // A face without bytes is cached too, so its files are not searched for, nor the message
    // repeated, on later calls.
    return faces_.emplace(key, std::move(face)).first->second.get();
}

TTF_Font* Fonts::font(const std::string& name, int pixelSize) {
    Face* f = face(name);
    if (!f->usable) return nullptr;
    pixelSize = std::max(1, pixelSize);
    auto found = f->sizes.find(pixelSize);
    if (found != f->sizes.end()) return found->second;
    SDL_RWops* memory = SDL_RWFromConstMem(f->bytes.data(), int(f->bytes.size()));
    // The 1 hands the memory stream to SDL_ttf, which frees it with the font, or at once when
    // opening fails.
    TTF_Font* opened = memory ? TTF_OpenFontRW(memory, 1, pixelSize) : nullptr;
    if (!opened) std::cerr << "font " << name << " cannot be opened: " << TTF_GetError() << "\n";
    // A failure is stored as null, so the same size is not tried and reported again.
    f->sizes[pixelSize] = opened;
    return opened;
}

// Greedy word wrap; a word wider than the box stands on a line of its own.
// Line breaks in the text always start a new line.
std::vector<std::string> Fonts::layout(TTF_Font* font, const std::string& text, int wrapWidth) const {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        std::istringstream words(paragraph);
        std::string word, line;
        bool any = false;
        // Reading by words drops leading spaces and runs of spaces; the unwrapped branch above
        // keeps them.
        while (words >> word) {
            any = true;
            std::string candidate = line.empty() ? word : line + " " + word;
            // With a wrap width of 100, words 40 wide and spaces 10 wide, two words make 90 and
            // stay together, while a third would make 140 and starts the next line.
            if (!line.empty() && textWidth(font, candidate) > wrapWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = std::move(candidate);
            }
        }
        // When wrapping, a paragraph without words gives an empty line only if it comes first.
        if (any || lines.empty()) lines.push_back(line);
    }
    // Empty text still gives one line, so it measures one line high.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

Size Fonts::measure(const std::string& text, const std::string& name, double size, double boxWidth,
                    double boxHeight) {
    int pixelSize = std::max(1, int(std::lround(size)));
    TTF_Font* f = font(name, pixelSize);
    if (!f) {
        // No font at all: a rough estimate keeps the layout usable.
        double w = boxWidth > 0 ? boxWidth : double(text.size()) * size * 0.5;
        // Five bytes of text at size 20, with no box, come to 50 by 24.
        return {w, boxHeight > 0 ? boxHeight : size * 1.2};
    }
    // Laid out at a whole pixel size, then scaled to the asked size.
    double k = size / pixelSize;
    // The box is brought to the same pixel scale as the font: size 10.4 opens at 10, so k is 1.04
    // and a box 104 wide wraps at 100.
    int wrap = boxWidth > 0 ? int(std::lround(boxWidth / k)) : 0;
    auto lines = layout(f, text, wrap);
    double width = 0;
    if (boxWidth > 0) {
        width = boxWidth;
    } else {
        for (const auto& line : lines) width = std::max(width, double(textWidth(f, line)) * k);
    }
    double height = boxHeight > 0 ? boxHeight : double(linesHeight(f, lines.size())) * k;
    return {width, height};
}

SDL_Surface* Fonts::render(const std::string& text, const std::string& name, int pixelSize, int wrapWidth,
                           const std::string& align) {
    if (text.empty()) return nullptr;
    TTF_Font* f = font(name, pixelSize);
    if (!f) return nullptr;
    auto lines = layout(f, text, wrapWidth);
    int width = wrapWidth;
    if (width <= 0)
        for (const auto& line : lines) width = std::max(width, textWidth(f, line));
    int height = linesHeight(f, lines.size());
    if (width <= 0 || height <= 0) return nullptr;

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Transparent everywhere first, since the glyphs cover only parts of the picture.
    SDL_FillRect(out, nullptr, 0);
    const SDL_Color white{255, 255, 255, 255};
    int y = 0;
    for (const auto& line : lines) {
        if (SDL_Surface* glyphs = line.empty() ? nullptr : TTF_RenderUTF8_Blended(f, line.c_str(), white)) {
            int x = 0;
            if (align == "center") x = (width - glyphs->w) / 2;
            if (align == "right") x = width - glyphs->w;
            SDL_Rect to{x, y, glyphs->w, glyphs->h};
            // Lines do not overlap: copy the glyphs' alpha as it is.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(glyphs, nullptr, out, &to);
            SDL_FreeSurface(glyphs);
        }
        // Empty lines draw nothing but still move down, by the same skip linesHeight counts.
        y += TTF_FontLineSkip(f);
    }
    return out;
}

}  // namespace platform
