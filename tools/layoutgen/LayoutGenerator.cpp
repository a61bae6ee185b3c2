/*
 * Picks a tile and layer target for each level, tries up to 48 designs against it and keeps the
 * one that scores best. Design chooses shape, recipe and trim by modular arithmetic on chapter,
 * level and attempt, and Build turns them into tiles through Stack and ToTiles. The text line of a
 * candidate then serves twice in Generate: to reject a repeat of an earlier level and to seed the
 * deals of DeadEndRate. Since an accepted line blocks later ones, changing one chapter can also
 * change the levels after it.
 */
#include "LayoutGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "SeededRandom.h"

namespace {

// Seeded single attempts a candidate level is measured with, and the highest dead-end share it may have.
// Ten attempts per level start at 0.25 leave about one start in a million to restart itself.
constexpr int kCheckAttempts = 160;
constexpr double kMaxDeadEndRate = 0.25;
// Designs tried per level before the best one seen is taken.
constexpr int kDesignTries = 48;
constexpr int kMaxTiles = 144;

enum class Theme { Geometric, Arch, Letter, Picture, Blob };

// Both ranges are interpolated linearly over the chapter, so halfway through {36, 72, 1, 3} a
// level aims at 54 tiles on 2 layers.
struct Plan {
    int minTiles, maxTiles;    // first and last level of the chapter
    int minLayers, maxLayers;
    Theme theme;
};

// In load order, matching LayoutFile::Chapters().
constexpr Plan kPlans[] = {
    {36, 72, 1, 3, Theme::Geometric},    // 1.Novice
    {48, 84, 2, 3, Theme::Geometric},    // 2.Intermediate
    {56, 92, 2, 4, Theme::Geometric},    // 3.Regular
    {60, 96, 2, 4, Theme::Arch},         // 4.Rainbow
    {68, 104, 3, 4, Theme::Geometric},   // 5.Advanced
    {72, 108, 3, 5, Theme::Geometric},   // 6.Expert
    {80, 112, 3, 5, Theme::Geometric},   // 7.Proficient
    {84, 116, 4, 5, Theme::Geometric},   // 8.Master
    {48, 100, 2, 5, Theme::Letter},      // 9.Letter
    {92, 124, 4, 6, Theme::Geometric},   // 10.Mania
    {96, 128, 4, 6, Theme::Geometric},   // 11.Specialist
    {100, 132, 4, 6, Theme::Geometric},  // 12.RegularB
    {104, 132, 4, 7, Theme::Arch},       // 13.RainbowB
    {108, 136, 5, 7, Theme::Geometric},  // 14.Super
    {112, 140, 5, 7, Theme::Geometric},  // 15.Champion
    {116, 144, 5, 8, Theme::Geometric},  // 16.Hero
    {120, 144, 6, 8, Theme::Geometric},  // 17.RegularC
    {124, 144, 6, 8, Theme::Arch},       // 18.RainbowC
    {128, 144, 6, 9, Theme::Picture},    // 19.Designer
    {136, 144, 7, 9, Theme::Picture},    // 20.Artist
    {40, 80, 1, 3, Theme::Blob},         // 1.dailylv1
    {72, 112, 3, 5, Theme::Blob},        // 2.dailylv2
    {112, 144, 5, 9, Theme::Blob},       // 3.dailylv3
};

// Stacking recipes; gentle ones (half-tile offsets) first, straight towers later.
const std::vector<std::string> kRecipes = {"h", "b", "hv", "vh", "bh", "hb", "v", "bS", "hS", "Sh",
                                           "4h", "H", "hH", "vb", "Hv", "S", "4", "V"};
constexpr LayoutGenerator::Trim kTrims[] = {LayoutGenerator::Trim::Centre, LayoutGenerator::Trim::Band,
                                            LayoutGenerator::Trim::Column, LayoutGenerator::Trim::Centre,
                                            LayoutGenerator::Trim::Outside, LayoutGenerator::Trim::Top};
const char* TrimName(LayoutGenerator::Trim trim) {
    switch (trim) {
        case LayoutGenerator::Trim::Centre: return "centre";
        case LayoutGenerator::Trim::Band: return "band";
        case LayoutGenerator::Trim::Column: return "column";
        case LayoutGenerator::Trim::Outside: return "outside";
        case LayoutGenerator::Trim::Top: return "top";
    }
    return "";
}

using Layer = ShapeLibrary::Layer;

// Lower keeps first. Distances in board units from the middle of the grid.
double Priority(LayoutGenerator::Trim trim, int row, int column) {
    // A tile is two cells wide and high, so adding 1 gives its middle.
    const double dx = (column + 1 - ShapeLibrary::kAxis) * 36.0;
    const double dy = (row + 1 - ShapeLibrary::kMidRow) * 54.0;
    const double distance = std::sqrt(dx * dx + dy * dy);
    switch (trim) {
        case LayoutGenerator::Trim::Centre: return distance;
        // The factor 100 lets the row decide and the column only break ties: a row further out
        // adds 5400, while even 36 columns make just 1296.
        case LayoutGenerator::Trim::Band: return std::abs(dy) * 100 + std::abs(dx);
        case LayoutGenerator::Trim::Column: return std::abs(dx) * 100 + std::abs(dy);
        case LayoutGenerator::Trim::Outside: return -distance;
        case LayoutGenerator::Trim::Top: return row * 10000 + std::abs(dx);
    }
    return distance;
}

// Keeps at most `cap` tiles, a tile and its mirror image together.
Layer TrimLayer(const Layer& candidates, int cap, LayoutGenerator::Trim trim) {
    if (static_cast<int>(candidates.size()) <= cap) return candidates;
    struct Group {
        double priority;
        std::vector<ShapeLibrary::Place> places;
    };
    std::vector<Group> groups;
    std::set<ShapeLibrary::Place> seen;
    for (const auto& place : candidates) {
        if (seen.count(place)) continue;
        Group group{Priority(trim, place.first, place.second), {place}};
        seen.insert(place);
        // A place on the axis is its own mirror and forms a group of one, as does a place whose
        // mirror is not a candidate.
        const ShapeLibrary::Place mirror{place.first, ShapeLibrary::MirrorColumn(place.second)};
        if (mirror != place && candidates.count(mirror)) {
            group.places.push_back(mirror);
            seen.insert(mirror);
        }
        groups.push_back(group);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.priority < b.priority; });
    Layer kept;
    for (const Group& group : groups) {
        // Skips instead of stopping: with a cap of 5 and 4 kept, a pair no longer fits but a later
        // single tile on the axis does. When only pairs remain, the layer ends one short of the
        // cap.
        if (static_cast<int>(kept.size() + group.places.size()) > cap) continue;
        kept.insert(group.places.begin(), group.places.end());
    }
    return kept;
}

int LayerCount(const std::vector<TilePos>& tiles) {
    int layers = 0;
    for (const TilePos& t : tiles) layers = std::max(layers, t.layer + 1);
    return layers;
}

// The starting score of 1e9 marks a design that could not be built; Generate drops a candidate
// that still has it.
struct Candidate {
    std::string design;
    std::vector<TilePos> tiles;
    double score = 1e9;
};

// How far a built level is from the plan; lower is better.
double Score(const std::vector<TilePos>& tiles, int targetTiles, int targetLayers) {
    const int count = static_cast<int>(tiles.size());
    if (count < 2 || count > kMaxTiles) return 1e9;
    // A missing or extra layer costs as much as 12 tiles: 70 tiles on 2 layers against a target of
    // 72 on 3 score 2 + 12 = 14.
    return std::abs(count - targetTiles) * 1.0 + std::abs(LayerCount(tiles) - targetLayers) * 12.0;
}

// Stack never trims the base, so a base above the target is refused here and comes back as a
// default Candidate.
Candidate Build(const Layer& base, const std::string& recipe, LayoutGenerator::Trim trim, int targetTiles,
                int targetLayers, std::string design) {
    Candidate c;
    if (base.empty() || static_cast<int>(base.size()) > targetTiles) return c;
    c.tiles = LayoutGenerator::ToTiles(LayoutGenerator::Stack(base, recipe, trim, targetTiles, targetLayers));
    c.score = Score(c.tiles, targetTiles, targetLayers);
    c.design = std::move(design);
    return c;
}

// The best size of a drawing that comes in sizes.
template <typename Shape>
Candidate BestSize(Shape shape, int maxSize, const std::string& recipe, LayoutGenerator::Trim trim, int targetTiles,
                   int targetLayers, const std::string& name) {
    Candidate best;
    for (int size = 1; size <= maxSize; ++size) {
        const Layer base = shape(size);
        if (base.empty()) continue;
        Candidate c = Build(base, recipe, trim, targetTiles, targetLayers,
                            name + " " + std::to_string(size) + ", " + recipe + ", " + TrimName(trim));
        // Strictly lower, so the smaller size wins a tie and a failed build at 1e9 never replaces
        // the start value.
        if (c.score < best.score) best = std::move(c);
    }
    return best;
}

Candidate Design(Theme theme, int chapter, int level, int attempt, int targetTiles, int targetLayers) {
    const int recipeIndex = (level * 7 + attempt * 5 + chapter * 3) % static_cast<int>(kRecipes.size());
    // Early chapters keep to the gentle recipes.
    const int gentle = std::min(static_cast<int>(kRecipes.size()), 6 + chapter + attempt / 4);
    // The second modulo folds the index into the gentle head of the list, so the order of kRecipes
    // matters. Chapter 0, level 2, attempt 0 gives index 14, then 14 % 6 = 2, the recipe "hv".
    // From chapter index 12 on all 18 recipes are open.
    const std::string& recipe = kRecipes[recipeIndex % gentle];
    const LayoutGenerator::Trim trim = kTrims[(level * 5 + attempt + chapter) % std::size(kTrims)];
    switch (theme) {
        case Theme::Geometric: {
            const auto& families = ShapeLibrary::Geometric();
            const std::string& family = families[(level * 3 + attempt + chapter * 2) % families.size()];
            return BestSize([&](int size) { return ShapeLibrary::GeometricShape(family, size); }, 13, recipe, trim,
                            targetTiles, targetLayers, family);
        }
        case Theme::Arch: {
            const int variant = (level + attempt + chapter) % ShapeLibrary::kArchVariants;
            return BestSize([&](int size) { return ShapeLibrary::Arch(variant, size); }, 6, recipe, trim, targetTiles,
                            targetLayers, "arch " + std::to_string(variant));
        }
        case Theme::Letter: {
            const int letter = (level + attempt) % ShapeLibrary::kLetters;
            const std::string name = std::string("letter ") + static_cast<char>('A' + letter);
            return Build(ShapeLibrary::Letter(letter), recipe, trim, targetTiles, targetLayers,
                         name + ", " + recipe + ", " + TrimName(trim));
        }
        case Theme::Picture: {
            const int picture = (level * 11 + attempt + chapter * 5) % ShapeLibrary::PictureCount();
            return Build(ShapeLibrary::Picture(picture), recipe, trim, targetTiles, targetLayers,
                         ShapeLibrary::PictureName(picture) + ", " + recipe + ", " + TrimName(trim));
        }
        case Theme::Blob: {
            // Chapter, level and attempt hold separate decimal places, so the hashed numbers
            // differ while attempts stay below 100 and levels below 1000: chapter 20, level 5,
            // attempt 3 gives 2000503.
            const uint64_t seed = SeededRandom::Hash("blob", static_cast<uint64_t>(chapter * 100000 + level * 100 + attempt));
            return BestSize(
                [&](int size) { return ShapeLibrary::Blob(seed, size * 6); }, 16, recipe, trim, targetTiles,
                targetLayers, "blob " + std::to_string(seed % 100000));
        }
    }
    return {};
}

}  // namespace

// A place is the upper left cell of a tile two by two cells large, so a touching neighbour is 2
// away and half a tile is 1. From columns 0, 2 and 4 of one row, h makes 1 and 3, H makes 2 and S
// repeats all three. A step shifts places by a fixed amount, so a layer without overlaps gives
// another without overlaps, and the new tiles have all four cells covered below. An unknown step
// gives an empty layer, which ends Stack.
LayoutGenerator::Layer LayoutGenerator::Apply(char step, const Layer& below) {
    Layer above;
    auto has = [&below](int r, int c) { return below.count({r, c}) > 0; };
    for (const auto& [r, c] : below) {
        switch (step) {
            case 'h':
                if (has(r, c + 2)) above.insert({r, c + 1});
                break;
            case 'v':
                if (has(r + 2, c)) above.insert({r + 1, c});
                break;
            case 'b':
                if (has(r, c + 2) && has(r + 2, c) && has(r + 2, c + 2)) above.insert({r + 1, c + 1});
                break;
            case 'S': above.insert({r, c}); break;
            case 'H':
                if (has(r, c - 2) && has(r, c + 2)) above.insert({r, c});
                break;
            case 'V':
                if (has(r - 2, c) && has(r + 2, c)) above.insert({r, c});
                break;
            case '4':
                if (has(r, c - 2) && has(r, c + 2) && has(r - 2, c) && has(r + 2, c)) above.insert({r, c});
                break;
            default: break;
        }
    }
    return above;
}

std::vector<LayoutGenerator::Layer> LayoutGenerator::Stack(const Layer& base, std::string_view recipe, Trim trim,
                                                           int targetTiles, int layers) {
    std::vector<Layer> stack{base};
    int total = static_cast<int>(base.size());
    layers = std::min(layers, BoardRules::kLayers);
    for (int l = 1; l < layers && !recipe.empty(); ++l) {
        const int left = targetTiles - total;
        if (left <= 0) break;
        // Layer 1 takes the first step, so "hv" gives h, v, h and so on. Candidates grow from the
        // trimmed layer below, not from its untrimmed form.
        const Layer candidates = Apply(recipe[(l - 1) % recipe.size()], stack.back());
        // This layer's share when the layers still to come shrink evenly to the top.
        const int layersLeft = layers - l;
        // With n layers to come in shares n, n - 1 down to 1, the next one gets 2 / (n + 1) of
        // what is left, rounded up. A base of 30 with a target of 72 on 3 layers leaves 42: the
        // cap is 86 / 3 = 28, then 29 / 2 = 14, which lands on 72 if both caps are filled.
        const int cap = std::min(left, (2 * left + layersLeft) / (layersLeft + 1));
        Layer layer = TrimLayer(candidates, cap, trim);
        if (layer.empty()) break;
        total += static_cast<int>(layer.size());
        stack.push_back(std::move(layer));
    }
    return stack;
}

std::vector<TilePos> LayoutGenerator::ToTiles(std::vector<Layer> layers) {
    int total = 0;
    for (const Layer& layer : layers) total += static_cast<int>(layer.size());
    if (total % 2 == 1) {
        // Take away one tile nothing rests on, from the top down; on the axis if possible.
        auto restsOn = [&layers](size_t l, const ShapeLibrary::Place& p) {
            if (l + 1 >= layers.size()) return false;
            for (const auto& [r, c] : layers[l + 1])
                if (std::abs(r - p.first) < 2 && std::abs(c - p.second) < 2) return true;
            return false;
        };
        bool removed = false;
        // The first pass takes only a tile on the axis, which keeps the mirror symmetry; the
        // second takes any tile that carries nothing. With an odd total the second cannot fail, as
        // nothing lies on the topmost layer that has tiles.
        for (int pass = 0; pass < 2 && !removed; ++pass) {
            for (size_t l = layers.size(); l-- > 0 && !removed;) {
                for (const auto& p : layers[l]) {
                    const bool onAxis = ShapeLibrary::MirrorColumn(p.second) == p.second;
                    if ((pass == 1 || onAxis) && !restsOn(l, p)) {
                        // p refers to the erased element, so the loop must end here.
                        layers[l].erase(p);
                        removed = true;
                        break;
                    }
                }
            }
        }
        while (!layers.empty() && layers.back().empty()) layers.pop_back();
    }
    // Layers lie one after another in the grid, each kRowsPerLayer rows long. Places index it
    // directly, so they must lie inside the layer's rows and columns.
    BoardRules::Grid grid(LayoutFile::kCells, std::vector<int>(BoardRules::kColumns, 0));
    for (size_t l = 0; l < layers.size() && l < static_cast<size_t>(BoardRules::kLayers); ++l)
        for (const auto& [r, c] : layers[l]) grid[l * BoardRules::kRowsPerLayer + r][c] = 1;
    return BoardRules::BuildTiles(grid);
}

// The attempts share one random stream, each going on where the last stopped, so the order of
// draws is part of the result. Only DeadEnd outcomes count; other endings leave the rate alone.
double LayoutGenerator::DeadEndRate(const std::vector<TilePos>& tiles, int attempts, uint64_t seed) {
    if (attempts <= 0) return 0;
    BoardRules rules(tiles);
    SeededRandom random(seed);
    const BoardRules::RandomSource source = [&random](int max) { return random.Below(max); };
    int deadEnds = 0;
    for (int i = 0; i < attempts; ++i)
        if (rules.DealOnce(source).outcome == DealOutcome::DeadEnd) ++deadEnds;
    return static_cast<double>(deadEnds) / attempts;
}

std::vector<LayoutGenerator::Chapter> LayoutGenerator::Generate() {
    std::vector<Chapter> chapters;
    std::set<std::string> used;  // every line of every chapter differs from all others
    const auto& infos = LayoutFile::Chapters();
    for (size_t ci = 0; ci < infos.size(); ++ci) {
        // Matched by position, so kPlans needs an entry for each chapter in
        // LayoutFile::Chapters(), in the same order.
        const Plan& plan = kPlans[ci];
        Chapter chapter{infos[ci], {}};
        const int n = infos[ci].levels;
        for (int level = 0; level < n; ++level) {
            // Runs from 0 at the first level to 1 at the last; a chapter of one level stays at 0
            // instead of dividing by zero.
            const double t = n > 1 ? static_cast<double>(level) / (n - 1) : 0.0;
            int targetTiles = static_cast<int>(std::lround(plan.minTiles + (plan.maxTiles - plan.minTiles) * t));
            // Tiles go in pairs, so the target must be even. In the first plan with 9 levels,
            // level 1 gives 40.5, rounded to 41 and then cut to 40.
            targetTiles -= targetTiles % 2;
            const int targetLayers = static_cast<int>(std::lround(plan.minLayers + (plan.maxLayers - plan.minLayers) * t));
            // The floor of 4 holds below 50 tiles; a target of 100 allows 8.
            const double tolerance = std::max(4.0, targetTiles * 0.08);

            Level best;
            double bestScore = 1e18;
            for (int attempt = 0; attempt < kDesignTries; ++attempt) {
                Candidate c = Design(plan.theme, static_cast<int>(ci), level, attempt, targetTiles, targetLayers);
                if (c.tiles.empty() || c.score >= 1e9) continue;
                const std::string line = LayoutFile::Format(c.tiles);
                if (used.count(line)) continue;
                const bool close = std::abs(static_cast<int>(c.tiles.size()) - targetTiles) <= tolerance &&
                                   std::abs(LayerCount(c.tiles) - targetLayers) <= 1;
                // Measure only what could be kept.
                if (!close && c.score + 1000 >= bestScore) continue;
                // Seeded by the layout itself, so the same line gets the same rate whichever
                // attempt produced it.
                const double rate = DeadEndRate(c.tiles, kCheckAttempts, SeededRandom::Hash(line));
                // The penalties form tiers that do not overlap: too many dead ends is worse than
                // missing the targets, which is worse than anything within them. An accepted rate
                // adds at most 2.5, so 2 tiles off with a rate of 0.1 scores 3.
                double score = c.score + (close ? 0 : 1000) + (rate > kMaxDeadEndRate ? 1e6 : rate * 10);
                if (score < bestScore) {
                    bestScore = score;
                    best = {c.design, c.tiles, rate};
                }
                // Whatever was kept before carries a penalty of 1000 or more, so this design has
                // just become the best and no later one is needed.
                if (close && rate <= kMaxDeadEndRate) break;
            }
            // Has to come before the move below, which takes the tiles out of best.
            used.insert(LayoutFile::Format(best.tiles));
            chapter.levels.push_back(std::move(best));
        }
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

// Generates everything before writing the first file. The first failure ends the run and leaves
// the files already written in place.
bool LayoutGenerator::Write(const std::filesystem::path& dir, std::string* error) {
    for (const Chapter& chapter : Generate()) {
        std::vector<std::string> lines;
        for (const Level& level : chapter.levels) lines.push_back(LayoutFile::Format(level.tiles));
        const auto path = LayoutFile::PathOf(dir, chapter.info);
        if (!LayoutFile::WriteLines(path, lines, error)) {
            if (error) *error = path.string() + " " + *error;
            return false;
        }
    }
    return true;
}
