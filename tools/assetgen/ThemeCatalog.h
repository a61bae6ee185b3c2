#pragma once

#include "FaceSet.h"
#include "TileBody.h"

#include <memory>
#include <string>
#include <vector>

struct Theme {
    int number;              // 1 to 3, as stored in the user's profile
    std::string resource;    // picture set folder, "mj01" ...
    std::string title;       // shown on the contact sheet
    TileStyle style;
    std::shared_ptr<const FaceSet> faces;
};

// The three tile themes in order.
class ThemeCatalog {
public:
    static const std::vector<Theme>& all();
    static constexpr const char* kBlankName = "g_bg_medium";

    // Paints a whole tile picture (TileBody size) with face `index`, or the blank tile for -1.
    static void paintTile(cairo_t* cr, const Theme& theme, int index);
};
