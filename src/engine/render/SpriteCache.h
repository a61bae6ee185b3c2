#pragma once
// Pictures by resource path, each decoded once and shared. "UI/btn_green" is the file
// Resources/UI/btn_green.png (or .webp) under the assets folder; its nine-slice border, if any, comes from the
// folder's ninepatch.json ({"btn_green": [left, top, right, bottom]} in picture pixels). A picture set
// such as "mj01" is the folder Resources/mj01: index.txt lists the picture names in stored order, one a
// line, each stored as <name>.png or <name>.webp. A folder's pieces.json ({"<name>": ["<under>", x, y]})
// names pictures stored as the rectangle that differs from another picture of the folder, put at (x, y)
// over it when decoded (a tile set's faces over its blank tile).
// A missing or broken file gives a null sprite (or an empty set) and one log line; asking again does
// not retry or log again. Changing the assets folder (Resources::SetRoot) forgets everything loaded.
// Safe to call from any thread (a scene's preparation jobs may preload pictures).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteCache {
public:
    static std::shared_ptr<Sprite> Get(std::string_view path);
    // The same for optional pictures: a missing file is not logged (a broken one still is).
    static std::shared_ptr<Sprite> TryGet(std::string_view path);
    static std::vector<std::shared_ptr<Sprite>> GetSet(std::string_view setName);
    // Pictures made in code, found by the same paths afterwards (replacing any loaded one).
    static void Register(const std::string& path, std::shared_ptr<Sprite> sprite);
    static void RegisterSet(const std::string& setName, std::vector<std::shared_ptr<Sprite>> sprites);
    static void Clear();
};

}  // namespace engine
