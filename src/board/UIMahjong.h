#pragma once
// One tile: its place on the board (layer, row, column, coordinate), its face in the present theme, the
// colour that tells free, blocked, selected and hinted tiles apart, the tiles that block it, the wobble
// of a blocked tile and the flight of a matched one. The tile object's pivot is its top-left corner;
// the picture, the wobble and the tap target sit on its "Body" child.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/ui/Image.h"

class UIMahjong : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Prefabs/UIMahjong";
    static constexpr float kWidth = 93.f;    // the picture, thickness and shadow included
    static constexpr float kHeight = 125.f;
    // The face (top surface) inside the picture, from its top-left corner: the part that takes taps.
    static constexpr float kFaceLeft = 21.25f;
    static constexpr float kFaceTop = 0.25f;
    static constexpr float kFaceWidth = 71.5f;
    static constexpr float kFaceHeight = 107.5f;
    // The body, the face with its thickness below and to the left, is what the eye sees of a tile;
    // the rest of the picture is its soft shadow and clear margin.
    static constexpr float kThickness = 9.f;
    static constexpr float kBodyLeft = kFaceLeft - kThickness;
    static constexpr float kBodyRight = kFaceLeft + kFaceWidth;
    static constexpr float kBodyTop = kFaceTop;
    static constexpr float kBodyBottom = kFaceTop + kFaceHeight + kThickness;
    static constexpr float kColumnStep = 36.f;
    static constexpr float kRowStep = 54.f;
    static constexpr int kCoordinateRow = 36;
    static constexpr const char* kBlankFace = "g_bg_medium";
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

    void Awake() override;
    void LateUpdate() override;

    void SetData(engine::GameObject* parent, int layer, int row, int column, Callback cb);
    void ShowPosition();

    void ChangeTheme();
    void ChangeNewTheme();
    void SetMjSuit(int suitid);

    void ResetColorMask();
    void SetBlackMask();
    void SetColorMask(float extra);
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

    engine::RoutineId DoWaitFor(float time, std::function<void()> cb);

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

    int layer_ = 0;
    int suit_ = 1;
    int row_ = 0;
    int column_ = 0;
    int coordinate_ = 0;
    bool canMatch_ = true;
    bool tip_ = false;
    engine::Ref<engine::GameObject> parent_;
    std::vector<UIMahjong*> uiMjPartner_;
};
