/*
 * Holds the fixed list of themes and draws a tile by painting the theme's body first and its face
 * on top. The list is built on first use and shared from then on.
 */
#include "ThemeCatalog.h"

#include "BoldFaces.h"
#include "ClassicFaces.h"
#include "Draw.h"
#include "PlayfulFaces.h"

const std::vector<Theme>& ThemeCatalog::all() {
    using draw::hex;
    static const std::vector<Theme> themes{
        {1, "mj01", "Classic",
         {hex(0xFFFDF4), hex(0xF2EAD6), hex(0xE4D8BC), hex(0x1E7A52), hex(0x6E6450)},
         std::make_shared<ClassicFaces>()},
        {2, "mj02", "Bold",
         {hex(0xFFFFFF), hex(0xF1F3F6), hex(0xD5DAE2), hex(0x2B3A55), hex(0x3A4456)},
         std::make_shared<BoldFaces>()},
        {3, "mj03", "Playful",
         {hex(0xFFFCF7), hex(0xF8EEE4), hex(0xF2DCCB), hex(0xE0795A), hex(0x8A6A58)},
         std::make_shared<PlayfulFaces>()},
    };
    return themes;
}

void ThemeCatalog::paintTile(cairo_t* cr, const Theme& theme, int index) {
    TileBody(theme.style).paint(cr);
    // Any index outside the set, not just -1, leaves the tile blank.
    if (index >= 0 && index < theme.faces->count()) {
        const FaceArea area = TileBody::faceArea();
        cairo_save(cr);
        // Faces may stray 6 pixels beyond their area but no further; the restore lifts this clip
        // again.
        cairo_rectangle(cr, area.x - 6, area.y - 6, area.w + 12, area.h + 12);
        cairo_clip(cr);
        theme.faces->paint(cr, index, area);
        cairo_restore(cr);
    }
}
