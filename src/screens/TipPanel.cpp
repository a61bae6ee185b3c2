#include "screens/TipPanel.h"

#include "engine/render/SpriteCache.h"
#include "engine/tween/TweenScale.h"

namespace {
namespace ui = engine::ui;
constexpr engine::Color kBackdrop{0.f, 0.f, 0.f, 0.55f};
constexpr float kPopSeconds = 0.18f;
constexpr float kPopFrom = 0.85f;
constexpr float kRibbonWidth = 420.f;
constexpr float kRibbonHeight = 104.f;
constexpr float kRibbonOverlap = 30.f;   // how far the ribbon rides above the panel's top edge
}  // namespace

engine::GameObject* TipPanel::Build(UIDialog& dialog, const std::string& title, float width, float height) {
    engine::GameObject* root = dialog.gameObject();
    ui::MakeImage(root, "Backdrop", nullptr, ui::Box::Fill(), kBackdrop);
    auto* panel = ui::MakePanel(root, "Panel", engine::SpriteCache::Get("UI/dialog_frame"),
                                ui::Box::Center(0, 0, width, height));
    if (!title.empty()) {
        auto* ribbon = ui::MakePanel(panel->gameObject(), "Ribbon", engine::SpriteCache::Get("UI/ribbon_title"),
                                     ui::Box::Top(0, kRibbonOverlap, kRibbonWidth, kRibbonHeight));
        ribbon->raycastTarget = false;
        auto* text = ui::MakeText(ribbon->gameObject(), "Title", title, ui::Box::Center(0, 8, kRibbonWidth - 120, 60),
                                  kTitleSize);
        text->bold = true;
        text->shadow = true;
        text->wrap = false;
    }
    auto* pop = panel->gameObject()->AddComponent<engine::TweenScale>();
    pop->from = {kPopFrom, kPopFrom, 1};
    pop->to = {1, 1, 1};
    pop->duration = kPopSeconds;
    pop->SetEnabled(false);
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{pop->RefAs<engine::Tweener>()};
    return panel->gameObject();
}

engine::Text* TipPanel::Label(engine::GameObject* panel, const std::string& name, const std::string& text,
                              const ui::Box& box, float size) {
    return ui::MakeText(panel, name, text, box, size, kInk);
}

engine::Button* TipPanel::Button(engine::GameObject* panel, const std::string& name, const std::string& colour,
                                 const std::string& label, const ui::Box& box) {
    return ui::MakeButton(panel, name, engine::SpriteCache::Get("UI/btn_" + colour), box, label);
}
