// pantrio-contact-sheet [--title TEXT] OUT.png COLUMNS PICTURE...
// Lays pictures out on one sheet, in rows of COLUMNS, each scaled to the size of the first and
// labelled with its file name ("03-department-chooser.png" reads "department chooser"), under a
// title when one is given. Needs no display; scripts/storyboard uses it to show every main scene
// at once.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/software/SoftwareRenderer.h"

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kGap = 16;
constexpr int kLabelHeight = 40;
constexpr int kTitleHeight = 64;

std::string labelOf(const std::string& file) {
    std::string stem = std::filesystem::path(file).stem().string();
    std::size_t start = 0;
    // The cast matters: isdigit() is undefined for negative values, which a plain char can hold in
    // a name with non-ASCII letters.
    while (start < stem.size() &&
           (std::isdigit(static_cast<unsigned char>(stem[start])) != 0 || stem[start] == '-')) {
        ++start;
    }
    std::string label = stem.substr(start);
    for (char& c : label) {
        if (c == '-' || c == '_') {
            c = ' ';
        }
    }
    // A name made only of digits and dashes leaves nothing after the loop, so "12.png" is labelled
    // "12".
    return label.empty() ? stem : label;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string title;
    // The title is recognised only as the first argument. Erasing both words makes args[0] the
    // output file in either case.
    if (args.size() >= 2 && args[0] == "--title") {
        title = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    // Three arguments mean at least one picture, which pictures.front() below relies on.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: pantrio-contact-sheet [--title TEXT] OUT.png COLUMNS PICTURE...\n");
        return 2;
    }
    const std::string out = args[0];
    // atoi() gives 0 for text that is not a number; raising it to 1 keeps the divisions by columns
    // valid.
    const int columns = std::max(1, std::atoi(args[1].c_str()));
    std::vector<std::string> files(args.begin() + 2, args.end());
    const int top = title.empty() ? 0 : kTitleHeight;

    std::vector<SDL_Surface*> pictures;
    for (const std::string& file : files) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded == nullptr) {
            std::fprintf(stderr, "pantrio-contact-sheet: cannot read %s (%s)\n", file.c_str(),
                         IMG_GetError());
            // One unreadable picture ends the run before a sheet exists, so no output is written.
            for (SDL_Surface* s : pictures) {
                SDL_FreeSurface(s);
            }
            return 1;
        }
        pictures.push_back(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
    }
    const int cellW = pictures.front()->w;
    const int cellH = pictures.front()->h;
    const int count = static_cast<int>(pictures.size());
    // Rounds up, so a part-filled last row gets its space: 7 pictures in 3 columns give (7 + 2) /
    // 3 = 3 rows. With fewer pictures than columns, the sheet is only as wide as the pictures
    // need.
    const int rows = (count + columns - 1) / columns;
    const int cols = std::min(columns, count);
    // Each cell brings the gap after it, and one more gap stands before the first. Two columns of
    // 640 make 16 + 2 * 656 = 1328 pixels; one untitled row of height 384 makes 16 + 440 = 456.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kGap + cols * (cellW + kGap),
                                                        top + kGap + rows * (cellH + kLabelHeight + kGap), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 40, 40, 48, 255));

    // Text is optional: if SDL_ttf or the font file is not available, the sheet is still made,
    // without title or labels.
    const bool ttf = TTF_Init() == 0;
    TTF_Font* font = ttf ? TTF_OpenFont(kFontFile, 22) : nullptr;
    if (TTF_Font* big = !title.empty() && ttf ? TTF_OpenFont(kFontFile, 34) : nullptr) {
        if (SDL_Surface* text = TTF_RenderUTF8_Blended(big, title.c_str(), SDL_Color{255, 214, 90, 255})) {
            SDL_Rect where{kGap, kGap + (kTitleHeight - text->h) / 2, text->w, text->h};
            SDL_BlitSurface(text, nullptr, sheet, &where);
            SDL_FreeSurface(text);
        }
        TTF_CloseFont(big);
    }
    for (int i = 0; i < count; ++i) {
        // Pictures fill the sheet row by row: with 3 columns, i = 4 lands in column 1 of row 1,
        // both counted from 0.
        const int x = kGap + (i % columns) * (cellW + kGap);
        const int y = top + kGap + (i / columns) * (cellH + kLabelHeight + kGap);
        SDL_Rect where{x, y, cellW, cellH};
        // The picture is stretched to the cell, so one with other proportions than the first is
        // distorted.
        SDL_BlitScaled(pictures[static_cast<std::size_t>(i)], nullptr, sheet, &where);
        if (font != nullptr) {
            SDL_Surface* text = TTF_RenderUTF8_Blended(
                font, labelOf(files[static_cast<std::size_t>(i)]).c_str(), SDL_Color{235, 235, 235, 255});
            if (text != nullptr) {
                // The label is centred in the strip under its picture: a text 26 high starts (40 -
                // 26) / 2 = 7 pixels below it. A label wider than the cell is not shortened.
                SDL_Rect label{x, y + cellH + (kLabelHeight - text->h) / 2, text->w, text->h};
                SDL_BlitSurface(text, nullptr, sheet, &label);
                SDL_FreeSurface(text);
            }
        }
    }
    // As a screenshot is saved: whole or not at all, and a full disk is a failure that says so.
    const bool saved = engine::saveOpaquePng(sheet, out);
    if (!saved) {
        std::fprintf(stderr, "pantrio-contact-sheet: cannot write %s\n", out.c_str());
    }
    // The font has to be closed before TTF_Quit() shuts the library down.
    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    if (ttf) {
        TTF_Quit();
    }
    for (SDL_Surface* s : pictures) {
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(sheet);
    return saved ? 0 : 1;
}
