#pragma once
// Builds the 23 chapters of level layouts, deterministically: the same program writes the same bytes.
// A level is a drawing from ShapeLibrary as its bottom layer, with higher layers grown from the one below
// by a recipe of stacking steps and trimmed to a share of the level's tile target. Every level is checked
// with seeded backward deals before it is kept, so that dead ends stay rare.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "LayoutFile.h"
#include "ShapeLibrary.h"
#include "board/BoardRules.h"

class LayoutGenerator {
public:
    using Layer = ShapeLibrary::Layer;

    // How a layer that would be too big keeps its tiles: nearest the middle, in a horizontal or a
    // vertical band, along the outside, or from the top.
    enum class Trim { Centre, Band, Column, Outside, Top };

    struct Level {
        std::string design;  // what it was drawn from, for the docs and the contact sheet
        std::vector<TilePos> tiles;
        double deadEndRate = 0;  // measured over the generator's own seeded deals
    };
    struct Chapter {
        ChapterInfo info;
        std::vector<Level> levels;
    };

    // Stacking steps, one character each: h (half a tile right, on pairs side by side), v (half a tile
    // down, on pairs one above the other), b (both, on blocks of four), S (straight on top), H, V, 4 (straight
    // on top of tiles with neighbours left and right, above and below, or all four).
    static Layer Apply(char step, const Layer& below);

    // Grows up to `layers` layers from the base, cycling through the recipe, each trimmed to its share of
    // `targetTiles`. Stops early when a step leaves nothing. The base itself is not trimmed.
    static std::vector<Layer> Stack(const Layer& base, std::string_view recipe, Trim trim, int targetTiles,
                                    int layers);

    // The tiles of the layers in the board's creation order, with an odd count made even by taking away one
    // tile that nothing rests on (a tile on the mirror axis when there is one).
    static std::vector<TilePos> ToTiles(std::vector<Layer> layers);

    // Share of seeded single deal attempts over the tiles that meet a dead end.
    static double DeadEndRate(const std::vector<TilePos>& tiles, int attempts, uint64_t seed);

    static std::vector<Chapter> Generate();
    // Writes DIR/normal/*.txt and DIR/daily/*.txt.
    static bool Write(const std::filesystem::path& dir, std::string* error);
};
