#pragma once
// One tile: its place on the board (layer, row, column, coordinate), its face in the present theme, the
// colour that tells free, blocked, selected and hinted tiles apart, the tiles that block it, the wobble
// of a blocked tile and the flight of a matched one. The tile object's pivot is its top-left corner;
// the picture, the wobble and the tap target sit on its "Body" child.
#include <functional>
#include <memory>
#include <vector>

#include "board/TileGeometry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/ui/Image.h"

// The measures (kWidth, kFaceLeft, kColumnStep, ...) are TileGeometry's.
class UIMahjong : public engine::Component, public TileGeometry {
public:
    static constexpr const char* kTemplatePath = "Prefabs/UIMahjong";
    static constexpr const char* kPickupSound = "pickup";   // every tap the board takes

    using Callback = std::function<void(UIMahjong*)>;

    // Set on the template.
    engine::Ref<engine::TweenPath> mAni;
    engine::Ref<engine::TweenPosition> mAniPos;
    engine::Ref<engine::TweenRotation> mAniShake;
    engine::Ref<engine::GameObject> mParticalFollow;
    engine::Ref<engine::GameObject> mParticalSpark;
    engine::Ref<engine::Image> mImage;   // the tinted picture

    std::vector<std::shared_ptr<engine::Sprite>> mMahjongSuitList;
    Callback callback;
    bool isMoving = false;
    int mTheme = 0;

    // Makes a tile from the template; null (with a log line) without it.
    static UIMahjong* Create();
    static void RegisterTemplate();

    // The pulse of a hinted tile's colour this frame: the controller drives it for every tile alike and
    // sets this when it starts; 0 without it.
    static inline std::function<float()> hintPulse;

    void Awake() override;
    void LateUpdate() override;

    void SetData(engine::GameObject* parent, int layer, int row, int column, Callback cb);
    void ShowPosition();

    void ChangeTheme();
    void ChangeNewTheme();
    void SetMjSuit(int suitid);

    void ResetColorMask();
    void SetBlackMask();
    // The selection's tint (and, at the pulse `extra`, the phone's hint).
    void SetColorMask(float extra);
    // A hinted tile's tint at the pulse `extra` (0 to -50): the phone's blue, a window's warm amber.
    void SetHintMask(float extra);
    void SetMjPartner(const std::vector<UIMahjong*>& list);
    void ReSetMjPartner() { uiMjPartner_.clear(); }

    // The tile's tap: handed to the board (`callback`), which decides what it does.
    void Onclick();
    // A blocked tile's answer to a tap: its blockers (and itself) wobble.
    void WobblePartners();

    void MoveToTop(bool isleft, engine::Vec3 gopos, engine::Vec3 companypos, engine::Vec3 endpos,
                   std::function<void()> cb);
    void MoveBack();
    // Ends a flight at once (an undo while the pair flies): routines, trail, spark and the fly-off.
    void StopFlight();

    int mLayer() const { return layer_; }
    int mSuit() const { return suit_; }
    int mRowindex() const { return row_; }
    int mColumnindex() const { return column_; }
    int mCoordinate() const { return coordinate_; }
    bool mCanMatch() const { return canMatch_; }
    bool mTip() const { return tip_; }
    void set_mTip(bool on) { tip_ = on; }
    void set_mCanMatch(bool on) { canMatch_ = on; }
    engine::GameObject* mParent() const { return parent_.get(); }
    // The blockers, then the tile itself (not owned; refreshed by every marking of the board).
    const std::vector<UIMahjong*>& uiMjPartner() const { return uiMjPartner_; }
    // The tint now shown.
    engine::Color color() const;

private:
    void Wobble(UIMahjong* partner);
    void BlueTint(float extra);

    int layer_ = 0;
    int suit_ = 1;
    int row_ = 0;
    int column_ = 0;
    int coordinate_ = 0;
    bool canMatch_ = true;
    bool tip_ = false;
    bool selectedTint_ = false;   // the last mask was the selection's
    engine::Ref<engine::GameObject> parent_;
    std::vector<UIMahjong*> uiMjPartner_;
};
