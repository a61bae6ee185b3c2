#pragma once
// A gift icon: one promoted app's icon, or a button to the more-games list. It stays hidden until the
// reward board is ready and it has something to show, retrying late in every frame until then; once set
// up it changes only when it is tapped (the next random app).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"

class UIGiftIcon : public engine::Component {
public:
    engine::Ref<engine::GameObject> uiGiftGo;
    engine::Ref<engine::Image> uiGift;
    engine::Ref<engine::Button> uiGiftBtn;
    bool showMoreDialog = false;
    bool hasShow = false;

    // The icon in `box` of `parent`: a holder that stays active, the icon itself hidden below it.
    static UIGiftIcon* Build(engine::GameObject* parent, const std::string& name, const engine::ui::Box& box,
                             bool showMoreDialog);

    void Start() override;
    void LateUpdate() override;
    void UpdateGiftIcon();
};
