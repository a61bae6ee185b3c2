#pragma once
// The promotion interstitial: one of the maker's apps as a full picture that opens its store page when
// tapped. Built from the template "Prefabs/UIAdsWindow" under the canvas on first need. Opening loads
// the picture from the cache first, with the content hidden, so the player never sees an empty frame;
// it is then drawn above every other dialog. The store tap leaves it open; the close button and the back
// key (on every platform) close it and run the close callback. A second open while it is up only
// replaces the close callback.
#include <optional>
#include <string>

#include "ads/SelfAdUnit.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class SelfAdInterstitial : public UIDialog {
public:
    static constexpr const char* kTemplateName = "UIAdsWindow";

    engine::Ref<engine::Image> uiAdImage;
    engine::Ref<engine::Button> uiCloseBtn;
    Callback closeCb;
    std::optional<SelfAdUnit> adUnit;

    static void RegisterTemplate();

    // The dialog from the template "Prefabs/<templateName>" (the type's name when empty) under `parent`.
    template <class T>
    static T* Create(engine::GameObject* parent, std::string templateName = "") {
        return UIDialog::Create<T>(parent, std::move(templateName));
    }

    void SetAd(const std::optional<SelfAdUnit>& unit);
    void ShowAdInterstitial(Callback closeCallback);
    void OnAdClick();
    bool IsShowing() const;

    // The close button's and the back key's close: animated, the previous dialog shown, closeCb run.
    void DoClose() override;

    // Shows the picture file at `texture` (a cache path; "file:///" is put in front unless it holds it)
    // on `image`: fetched through the engine's web fetch, the error text logged, the image left as it was
    // when the file is not a picture. Shared with the promotion quit dialog.
    static engine::Routine LoadPicture(engine::Ref<engine::Image> image, std::string texture);

private:
    static void Layout(SelfAdInterstitial& dialog);
    engine::Routine Opening();
    engine::RoutineId opening_ = 0;
};
