#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/PromoTestSupport.h"
#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdQuitDialog.h"
#include "controller/UIControl.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/io/SystemUrl.h"
#include "platform/Device.h"
#include "support/GameHarness.h"

namespace {

class SelfAdDialogsTest : public ::testing::Test {
protected:
    // The harness takes its device when it is constructed, so a fixture for another platform has
    // to pass it here; SetUp would be too late.
    explicit SelfAdDialogsTest(platform::DeviceOptions device = {}) : harness(std::move(device)) {}
    void SetUp() override {
        canvas = harness.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
    }
    // A picture file where the downloader would have put it.
    std::string CachedPicture(const std::string& name, const std::string& body) {
        auto folder = harness.env().dataDir() / "cache";
        std::filesystem::create_directories(folder);
        std::string path = (folder / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned. Binary mode keeps PNG data free of newline
        // translation.
        std::ofstream(path, std::ios::binary) << body;
        return path;
    }
    // Only the texture path differs between tests. The first field is the name that SetAd logs,
    // and the URL must reach the system exactly as written, with its escaped referrer.
    SelfAdUnit Unit(const std::string& texture) {
        return {"p1.jpg", "market://details?id=com.x.y&referrer=utm_source%3Dx", texture};
    }
    SelfAdInterstitial* Interstitial() {
        auto* dialog = SelfAdInterstitial::Create<SelfAdInterstitial>(canvas, SelfAdInterstitial::kTemplateName);
        EXPECT_NE(dialog, nullptr);
        // Hidden at first, so that a visible dialog later proves ShowAdInterstitial opened it.
        dialog->gameObject()->SetActive(false);
        return dialog;
    }
    // A sprite alone is not enough: the image object stays inactive until the load has finished,
    // so both are checked.
    bool Loaded(const engine::Ref<engine::Image>& image) { return image && image->sprite && image->gameObject()->activeSelf(); }
    bool RunUntil(const std::function<bool()>& done) { return promo_test::RunUntil(harness.env(), done); }

    GameHarness harness;
    engine::LogCapture log;
    engine::GameObject* canvas = nullptr;
};

TEST_F(SelfAdDialogsTest, TheInterstitialShowsItsPictureAboveEveryDialogAndStaysOpenOnTheStoreTap) {
    // The sides differ, so the width of 20 checked below cannot be met by a picture with its sides
    // swapped.
    const std::string path = CachedPicture("0123", promo_test::Png(20, 30));
    SelfAdInterstitial* dialog = Interstitial();
    EXPECT_EQ(dialog->gameObject()->name, "UIAdsWindow");
    dialog->SetAd(Unit(path));
    EXPECT_TRUE(log.Contains("SetAd adUnit = p1.jpg"));
    int first = 0, second = 0;
    dialog->ShowAdInterstitial([&] { ++first; });

    EXPECT_TRUE(dialog->IsShowing());
    // The last child is drawn over its siblings, so being last means being above the other
    // dialogs.
    EXPECT_EQ(canvas->children().back().get(), dialog->gameObject());
    EXPECT_FALSE(dialog->uiAdImage->gameObject()->activeSelf());   // nothing shown while the picture loads
    EXPECT_FALSE(dialog->uiCloseBtn->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("SetAd ShowAdInterstitial 2"));
    ASSERT_TRUE(RunUntil([&] { return Loaded(dialog->uiAdImage); }));
    EXPECT_TRUE(dialog->uiCloseBtn->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("SelfAd picture file:///" + path + " error: "));
    EXPECT_EQ(dialog->uiAdImage->sprite->texture()->width(), 20);

    harness.Tap("Canvas/UIAdsWindow/Panel/AdImage");
    EXPECT_EQ(engine::SystemUrl::Recorded(), (std::vector<std::string>{Unit(path).url}));
    EXPECT_TRUE(dialog->IsShowing());

    // Changing the unit and showing again while open must neither reopen the dialog nor run the
    // first callback. The second replaces it, so closing leaves first at 0 and second at 1.
    dialog->SetAd(Unit(path + "-other"));
    dialog->ShowAdInterstitial([&] { ++second; });   // already open: only the callback changes
    harness.Tap("Canvas/UIAdsWindow/Panel/Close");
    ASSERT_TRUE(RunUntil([&] { return !dialog->IsShowing(); }));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SelfAdDialogsTest, PicturesThatCannotBeShownStillOpenTheDialog) {
    struct Case {
        std::string name;
        std::optional<SelfAdUnit> unit;
        std::string logged;
    };
    const std::string text = CachedPicture("4567", "not a picture");
    // One pixel over the limit on one side only: 2049 x 4 is refused although the other side is
    // tiny.
    const std::string big = CachedPicture("89ab", promo_test::Png(2049, 4));
    const std::vector<Case> cases = {
        {"no promotion", std::nullopt, ""},
        {"scheme kept", Unit("file:///" + text), "SelfAd picture file:///" + text + " error: "},
        {"not a picture", Unit(text), "SelfAd picture file:///" + text + ": not a picture"},
        {"too large", Unit(big), ": not a picture of at most 2048 pixels a side"},
        {"missing file", Unit(text + "-missing"), "SelfAd picture file:///" + text + "-missing error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfAdInterstitial* dialog = Interstitial();
        dialog->SetAd(c.unit);
        dialog->ShowAdInterstitial(nullptr);
        // The picture never appears in these cases, so the close button is the sign that loading
        // is over. Without it the player would be stuck in the dialog.
        ASSERT_TRUE(RunUntil([&] { return dialog->uiCloseBtn->gameObject()->activeSelf(); }));
        EXPECT_EQ(dialog->uiAdImage->sprite, nullptr);
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(log.Count("file:///file:///"), 0u);
        dialog->OnAdClick();
        // A failed picture does not disable the click: a unit still opens its store page once, and
        // no unit opens nothing. The record is cleared so that the next case counts from zero.
        EXPECT_EQ(engine::SystemUrl::Recorded().size(), c.unit ? 1u : 0u);
        engine::SystemUrl::ClearRecorded();
        engine::GameObject::Destroy(dialog->gameObject());
        harness.Step();
    }
}

TEST_F(SelfAdDialogsTest, BackWhileThePictureLoadsClosesItAndRunsTheCallback) {
    const std::string path = CachedPicture("0123", promo_test::Png(8, 8));
    const int moved = engine::Application::movedToBackgroundCount();
    SelfAdInterstitial* interstitial = Interstitial();
    interstitial->SetAd(Unit(path));
    int closed = 0;
    // Back follows with no wait for the picture, so the dialog closes while its load is still
    // pending.
    interstitial->ShowAdInterstitial([&] { ++closed; });
    harness.Back();
    ASSERT_TRUE(RunUntil([&] { return !interstitial->IsShowing(); }));
    EXPECT_EQ(closed, 1);
    // Thirty frames give the pending load time to finish and show itself, if closing had not
    // stopped it from doing so.
    harness.Step(30);
    EXPECT_FALSE(interstitial->IsShowing());   // the picture arriving late does not open it again
    EXPECT_FALSE(interstitial->uiAdImage->gameObject()->activeSelf());

    auto* quit = UIControl::gUIControl->uiAdQuit.get();
    ASSERT_NE(quit, nullptr);
    quit->SetAd(Unit(path));
    // The counter is shared with the interstitial above, so this close takes it from 1 to 2. Back
    // only closes the quit dialog; the unchanged background count shows that it is not treated as
    // Exit.
    quit->ShowQuitDialog([&] { ++closed; });
    harness.Back();
    ASSERT_TRUE(RunUntil([&] { return !quit->IsShow(); }));
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(engine::Application::movedToBackgroundCount(), moved);
}

// Only a phone has a background to move to (the desktop ends the program instead).
class SelfAdDialogsOnPhoneTest : public SelfAdDialogsTest {
protected:
    // Phone() is static because it runs before the base class, and so the fixture, has been
    // constructed.
    SelfAdDialogsOnPhoneTest() : SelfAdDialogsTest(Phone()) {}
    static platform::DeviceOptions Phone() {
        platform::DeviceOptions options;
        options.name = "android-sim";
        return options;
    }
};

TEST_F(SelfAdDialogsOnPhoneTest, TheQuitDialogShowsItsContentOnceLoadedAndExitMovesToTheBackground) {
    const std::string path = CachedPicture("0123", promo_test::Png(8, 8));
    auto* quit = UIControl::gUIControl->uiAdQuit.get();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->gameObject()->Path(), "Canvas/SelfAdQuitDialog");
    EXPECT_FALSE(quit->IsShow());
    quit->SetAd(Unit(path));
    int closed = 0;
    quit->ShowQuitDialog([&] { ++closed; });
    // The dialog already counts as shown here, but its content stays hidden until the picture is
    // ready.
    EXPECT_FALSE(quit->uiChild->activeSelf());
    EXPECT_EQ(canvas->children().back().get(), quit->gameObject());
    ASSERT_TRUE(RunUntil([&] { return quit->uiChild->activeSelf(); }));
    EXPECT_TRUE(Loaded(quit->uiAdImage));

    harness.Tap("Canvas/SelfAdQuitDialog/Child/Panel/AdImage");
    EXPECT_EQ(engine::SystemUrl::Recorded().size(), 1u);
    EXPECT_TRUE(quit->IsShow());

    // Compared with the count just before the tap, so earlier moves do not matter. The move
    // happens with the tap itself, while the dialog takes further frames to close.
    const int before = engine::Application::movedToBackgroundCount();
    harness.Tap("Canvas/SelfAdQuitDialog/Child/Panel/Exit");
    EXPECT_EQ(engine::Application::movedToBackgroundCount(), before + 1);
    ASSERT_TRUE(RunUntil([&] { return !quit->IsShow(); }));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(engine::Application::isQuitting());   // the game keeps running in the background
}

}  // namespace
