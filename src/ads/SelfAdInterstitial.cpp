/*
 * Builds the full-screen promotion dialog in code and runs it from opening to closing. The caller
 * hands over a promotion with SetAd and then calls ShowAdInterstitial, which starts a coroutine
 * that loads the local picture before the open animation plays. Tapping the picture opens the
 * promotion's link, and the close button runs the caller's callback through Close. The coroutine
 * handle in `opening_` is shared by the opening and closing paths, so that closing can cancel a
 * load in progress.
 */
#include "ads/SelfAdInterstitial.h"

#include <SDL_image.h>

#include "ads/AssetDownloader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/SystemUrl.h"
#include "engine/io/WebRequest.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Widgets.h"

namespace {
constexpr float kPanelWidth = 640.f;
constexpr float kPanelHeight = 1040.f;
constexpr float kCloseSize = 96.f;
constexpr float kCloseInset = 20.f;
constexpr float kOpenSeconds = 0.25f;
constexpr float kOpenStartScale = 0.8f;
constexpr engine::Color kBackdrop = engine::Color::Rgb255(0, 0, 0, 170);
constexpr const char* kFileScheme = "file:///";
}  // namespace

void SelfAdInterstitial::RegisterTemplate() {
    // The object stays inactive until Layout has filled in the widget references, and is switched
    // on only when complete.
    engine::Resources::RegisterTemplate(std::string("Prefabs/") + kTemplateName, [](engine::GameObject* parent) {
        engine::GameObject* object = engine::GameObject::Create(kTemplateName, parent);
        object->transform.Stretch();
        object->SetActive(false);
        SelfAdInterstitial* dialog = object->AddComponent<SelfAdInterstitial>();
        Layout(*dialog);
        object->SetActive(true);
        return object;
    });
}

void SelfAdInterstitial::Layout(SelfAdInterstitial& dialog) {
    namespace ui = engine::ui;
    engine::GameObject* root = dialog.gameObject();
    ui::MakeImage(root, "Backdrop", nullptr, ui::Box::Fill(), kBackdrop);   // swallows presses below
    engine::GameObject* panel = ui::MakeObject(root, "Panel", ui::Box::Center(0, 0, kPanelWidth, kPanelHeight));
    engine::Image* picture = ui::MakeImage(panel, "AdImage", nullptr, ui::Box::Fill(), engine::Color::White());
    // Keeps the picture's own proportions inside the 640 by 1040 panel instead of stretching it.
    picture->preserveAspect = true;
    auto* tap = picture->gameObject()->AddComponent<engine::Button>();
    engine::Button* close = ui::MakeButton(panel, "Close", engine::SpriteCache::Get("UI/btn_round_grey"),
                                           {{1, 1}, {1, 1}, {-kCloseInset, -kCloseInset}, {kCloseSize, kCloseSize}, {1, 1}});
    ui::MakeImage(close->gameObject(), "Icon", engine::SpriteCache::Get("UI/icon_close"), ui::Box::Fill(12))->raycastTarget = false;
    dialog.uiAdImage = picture->RefAs<engine::Image>();
    dialog.uiCloseBtn = close->RefAs<engine::Button>();
    // The listeners hold a reference rather than a bare pointer and test it on each press, so a
    // press after the dialog is gone does nothing.
    auto self = dialog.RefAs<SelfAdInterstitial>();
    tap->onClick.AddListener([self] {
        if (auto* d = self.get()) d->OnAdClick();
    });
    close->onClick.AddListener([self] {
        if (auto* d = self.get()) d->DoClose();
    });
    auto* tween = panel->AddComponent<engine::TweenScale>();
    tween->from = {kOpenStartScale, kOpenStartScale, 1};
    tween->duration = kOpenSeconds;
    tween->SetEnabled(false);
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{tween->RefAs<engine::Tweener>()};
}

void SelfAdInterstitial::SetAd(const std::optional<SelfAdUnit>& unit) {
    engine::Log::Info("SetAd adUnit = " + (unit ? unit->assetName : std::string()));
    adUnit = unit;
}

// When the dialog is already active, only the close callback is replaced; the picture is not
// loaded again.
void SelfAdInterstitial::ShowAdInterstitial(Callback closeCallback) {
    closeCb = std::move(closeCallback);
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    if (uiAdImage) uiAdImage->gameObject()->SetActive(false);
    if (uiCloseBtn) uiCloseBtn->gameObject()->SetActive(false);
    engine::Log::Info("SetAd ShowAdInterstitial 2");
    gameObject()->SetAsLastSibling();
    opening_ = StartCoroutine(Opening());
}

// The picture and close button appear even when loading fails, because LoadPicture just returns
// without setting a sprite. The dialog can therefore still be dismissed.
engine::Routine SelfAdInterstitial::Opening() {
    if (adUnit) co_await LoadPicture(uiAdImage, adUnit->texutre);
    opening_ = 0;
    if (uiAdImage) uiAdImage->gameObject()->SetActive(true);
    if (uiCloseBtn) uiCloseBtn->gameObject()->SetActive(true);
    Show(true, nullptr, nullptr);
}

void SelfAdInterstitial::OnAdClick() {
    if (adUnit) engine::SystemUrl::Open(adUnit->url);
}

bool SelfAdInterstitial::IsShowing() const { return gameObject()->activeSelf(); }

void SelfAdInterstitial::DoClose() {
    // A picture still loading must not open the dialog again once it is closing.
    if (opening_) StopCoroutine(opening_);
    opening_ = 0;
    auto self = RefAs<SelfAdInterstitial>();
    Close(true, true, [self] {
        SelfAdInterstitial* d = self.get();
        // Copied to a local first, so the running callback does not depend on `closeCb`, which a
        // new ShowAdInterstitial call would overwrite.
        Callback callback = d ? d->closeCb : nullptr;
        if (callback) callback();
    });
}

engine::Routine SelfAdInterstitial::LoadPicture(engine::Ref<engine::Image> image, std::string texture) {
    if (texture.find(kFileScheme) == std::string::npos) texture = kFileScheme + texture;
    auto request = engine::WebRequest::Get(texture);
    request->SetMaxBodyBytes(AssetDownloader::kMaxPictureBytes);
    request->Send();
    while (!request->isDone()) co_await engine::NextFrame{};
    engine::Log::Info("SelfAd picture " + texture + " error: " + request->error());
    // The image is tested after the wait, since it may have been destroyed in the meantime.
    if (!request->error().empty() || !image) co_return;
    const auto& bytes = request->bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close `rw` even when decoding fails. The stream reads the request's
    // bytes in place, so `request` must live until this returns.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    // A side exactly at the limit passes; one pixel more in either direction drops the picture.
    if (surface && (surface->w > AssetDownloader::kMaxPictureSide || surface->h > AssetDownloader::kMaxPictureSide)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    auto decoded = engine::Texture::FromSurface(surface, texture);
    if (!decoded) {
        engine::Log::Error("SelfAd picture " + texture + ": not a picture of at most 2048 pixels a side");
        co_return;
    }
    image->sprite = engine::Sprite::Create(decoded, texture);
}
