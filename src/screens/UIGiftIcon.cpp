/*
 * Builds a round button that starts hidden, waits for something to offer, and then shows either a
 * promoted app's picture or the plain gift glyph. Build puts the component on a holder and hides
 * only the button below it, so the object that polls is never the one switched off. LateUpdate
 * calls UpdateGiftIcon until hasShow is set; after that only a tap on a promoted app runs it
 * again.
 */
#include "screens/UIGiftIcon.h"

#include "ads/AdSdk.h"
#include "ads/SelfAd.h"
#include "base/Utils.h"
#include "screens/ScreenStyle.h"

namespace {
namespace ui = engine::ui;
constexpr float kIconInset = 14.f;   // the app's icon inside the round frame
}  // namespace

UIGiftIcon* UIGiftIcon::Build(engine::GameObject* parent, const std::string& name, const ui::Box& box, bool showMoreDialog) {
    engine::GameObject* holder = ui::MakeObject(parent, name, box);
    engine::Button* button = ScreenStyle::RoundButton(holder, "Gift", "red", "icon_gift", ui::Box::Fill());
    // Made without a sprite and fully clear, so the button's gift glyph shows through until
    // UpdateGiftIcon turns the picture white; in more-games mode it stays clear.
    engine::Image* picture = ui::MakeImage(button->gameObject(), "Picture", nullptr, ui::Box::Fill(kIconInset),
                                           engine::Color::Clear());
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    auto* icon = holder->AddComponent<UIGiftIcon>();
    icon->uiGiftGo = engine::Ref<engine::GameObject>::FromRaw(button->gameObject());
    icon->uiGift = picture->RefAs<engine::Image>();
    icon->uiGiftBtn = button->RefAs<engine::Button>();
    icon->showMoreDialog = showMoreDialog;
    button->gameObject()->SetActive(false);
    return icon;
}

void UIGiftIcon::Start() {
    if (uiGiftGo) uiGiftGo->SetActive(false);
}

void UIGiftIcon::LateUpdate() {
    if (hasShow) return;
    AdSdk* ads = AdSdk::Instance();
    if (ads && ads->IsShowRewardBoard()) UpdateGiftIcon();
}

void UIGiftIcon::UpdateGiftIcon() {
    if (uiGiftGo) uiGiftGo->SetActive(false);
    engine::Button* button = uiGiftBtn.get();
    auto self = RefAs<UIGiftIcon>();
    std::string picture;
    if (showMoreDialog) {
        if (button) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([] {
                if (AdSdk* ads = AdSdk::Instance()) ads->ShowMore();
            });
        }
    } else {
        SelfAd* selfAd = SelfAd::Instance();
        auto icon = selfAd ? selfAd->GetRandomIcon("", true) : std::nullopt;
        if (!icon) return;   // nothing qualifies yet: the next frame tries again
        picture = icon->iconUrl;
        if (button) {
            // Each tap comes back through this method, so the old listener goes first; otherwise
            // the second tap would open two ads. The closure keeps its own copy of the icon's
            // data, so a tap opens the app that was set up here.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([self, data = *icon] {
                if (AdSdk* ads = AdSdk::Instance()) ads->ShowSelfAd(data);
                if (UIGiftIcon* gift = self.get()) gift->UpdateGiftIcon();
            });
        }
    }
    if (uiGiftGo) uiGiftGo->SetActive(true);
    // The fetch runs on the picture's own object, so only once it is shown.
    if (uiGift && !picture.empty()) {
        uiGift->color = engine::Color::White();
        Utils::SetTexture(uiGift.get(), picture);
    }
    hasShow = true;
}
