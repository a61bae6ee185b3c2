// A finished level in the level select shows what it earned: one star, as the star count says.
#include <SDL_image.h>

#include <filesystem>

#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "flows/ScreenFlow.h"

namespace {
constexpr const char* kLevel = "Canvas/UILevel";
std::string Button(int level) { return std::string(kLevel) + "/Content/Pager/Strip/Page1/Level" + std::to_string(level); }

// Pixels of the stars' gold (the light top to the orange foot of the star picture) in a picture file.
int GoldPixels(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    int gold = 0;
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = pixels + y * rgba->pitch + x * 4;
            if (p[3] > 128 && p[0] > 230 && p[1] > 140 && p[2] < 140) ++gold;
        }
    SDL_FreeSurface(rgba);
    return gold;
}

// The active star pictures drawn over `look`.
int StarsOn(engine::GameObject* look) {
    int stars = 0;
    for (engine::Image* image : look->GetComponentsInChildren<engine::Image>(false))
        if (image->sprite && image->sprite->name().find("star_on") != std::string::npos) ++stars;
    return stars;
}
}  // namespace

TEST(LevelStarFlowTest, TheFinishedPictureHoldsNoStarOfItsOwn) {
    // The finished look adds the one star it earned; the picture under it must not bring more.
    TestEnvironment env;
    // Stored as PNG or as lossless WebP, whichever is smaller.
    const auto ui = [](const std::string& name) {
        const auto png = engine::Resources::Root() / "Resources/UI" / (name + ".png");
        return std::filesystem::exists(png) ? png : engine::Resources::Root() / "Resources/UI" / (name + ".webp");
    };
    const auto picture = ui("level_finished");
    ASSERT_TRUE(std::filesystem::exists(picture)) << picture;
    EXPECT_EQ(GoldPixels(picture), 0);
    EXPECT_GT(GoldPixels(ui("star_on")), 100);   // the check sees a star
}

struct LevelStarFlow : ScreenFlow {};

TEST_F(LevelStarFlow, AFinishedLevelShowsOneStarAndTheOthersNone) {
    BootToHome();
    FinishLevels("Adorable", 2);
    Tap("Canvas/UIHome/Content/Play");
    Settle();
    Tap("Canvas/UIMenu/Content/Pager/Strip/Page1/Mode1");
    Settle();
    ASSERT_TRUE(Shown(kLevel));
    EXPECT_EQ(Screens()["level"]["stars"], "2");
    for (int level : {1, 2, 3, 4}) {
        SCOPED_TRACE(level);
        engine::GameObject* button = game->Find(Button(level));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(StarsOn(button), level <= 2 ? 1 : 0);
    }
}
