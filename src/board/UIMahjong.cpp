/*
 * Builds a tile's object tree in code, then drives its picture, tint, wobble and flight. Create
 * instantiates the template, and Awake loads the theme's faces; SetData stores the place that
 * ShowPosition reads, and SetMjSuit picks a face from the loaded list. The mask methods write the
 * colour of the same image, so the last call wins, except that a window's hint yields to a
 * selection. Wobble and flight are tweens chained by waits on the component that started them, so
 * StopFlight can cut the chain at any stage.
 */
#include "board/UIMahjong.h"

#include <cmath>

#include "data/DataGameUser.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/layout/Placement.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "platform/Device.h"

namespace {
namespace ui = engine::ui;

constexpr float kFlightSeconds = 0.5f;      // the path to the meeting point
constexpr float kSparkSeconds = 0.6f;       // the spark at the meeting point
constexpr float kFlyOffSeconds = 0.25f;     // then the pair leaves upward
constexpr float kFlyOffDistance = 1500.f;   // canvas units, whatever the board's scale
constexpr float kShakeSeconds = 0.07f;      // each quarter of the wobble
constexpr float kShakeDegrees = 15.f;
constexpr engine::Vec2 kSparkPosition{50, 0};
constexpr float kTrailSize = 120.f;
constexpr float kSparkSize = 150.f;
constexpr engine::Color kTrailColor{1.f, 0.95f, 0.8f, 0.75f};
constexpr float kFaceLeft = UIMahjong::kFaceLeft;
constexpr float kFaceTop = UIMahjong::kFaceTop;
constexpr float kFaceWidth = UIMahjong::kFaceWidth;
constexpr float kFaceHeight = UIMahjong::kFaceHeight;

constexpr float kBlockedGrey = 135.f / 255.f;
constexpr float kTintRed = 60.f;
constexpr float kTintGreen = 160.f;
// A window's hint: a warm amber, far from the selection's light blue; the pulse deepens it.
constexpr float kHintGreen = 205.f;
constexpr float kHintBlue = 110.f;
constexpr float kHintGreenPulse = 0.6f;   // of the pulse's depth
constexpr int kDefaultTheme = 1;

std::string ThemeSet(int theme) { return "mj0" + std::to_string(theme); }

// The position of a sprite in this list is its suit number in SetMjSuit. The blank face is left
// out so that no suit can land on it, and a theme outside 1 to kThemeCount gives an empty list.
std::vector<std::shared_ptr<engine::Sprite>> LoadFaces(int theme) {
    std::vector<std::shared_ptr<engine::Sprite>> faces;
    if (theme < 1 || theme > DataGameUser::kThemeCount) return faces;
    for (auto& sprite : engine::SpriteCache::GetSet(ThemeSet(theme)))
        if (sprite && sprite->name() != UIMahjong::kBlankFace) faces.push_back(sprite);
    return faces;
}

engine::GameObject* BuildTile(engine::GameObject* parent) {
    engine::GameObject* tile = engine::GameObject::Create("UIMahjong", parent);
    tile->SetActive(false);   // Awake waits for the fields
    tile->transform.anchorMin = tile->transform.anchorMax = {0, 1};
    tile->transform.pivot = {0, 1};
    tile->transform.sizeDelta = {UIMahjong::kWidth, UIMahjong::kHeight};

    // The picture and its rotation sit on Body, while trail and spark hang on the tile itself, so
    // a wobble doesn't turn them.
    engine::GameObject* body = ui::MakeObject(tile, "Body", ui::Box::Fill());
    auto* image = body->AddComponent<engine::Image>();
    image->raycastTarget = false;
    auto* shake = body->AddComponent<engine::TweenRotation>();
    shake->duration = kShakeSeconds;

    ui::Box faceBox{{0, 1}, {0, 1}, {kFaceLeft, -kFaceTop}, {kFaceWidth, kFaceHeight}, {0, 1}};
    // Alpha 0 keeps this image unseen: it is there to carry the button over the tile's face area,
    // as the Body picture takes no raycasts.
    auto* face = ui::MakeImage(body, "Face", nullptr, faceBox, engine::Color{1, 1, 1, 0});
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->pressedTint = engine::Color::White();

    ui::Box centre{{0, 1}, {0, 1}, {kFaceLeft + kFaceWidth * 0.5f, -kFaceTop - kFaceHeight * 0.5f},
                   {kTrailSize, kTrailSize}};
    auto* trail = ui::MakeImage(tile, "Trail", engine::SpriteCache::Get("UI/particle_trail"), centre, kTrailColor);
    trail->raycastTarget = false;
    trail->gameObject()->SetActive(false);
    ui::Box sparkBox{{0, 0.5f}, {0, 0.5f}, kSparkPosition, {kSparkSize, kSparkSize}};
    auto* spark = ui::MakeImage(tile, "Spark", engine::SpriteCache::Get("UI/particle_spark"), sparkBox);
    spark->raycastTarget = false;
    spark->gameObject()->SetActive(false);

    auto* path = tile->AddComponent<engine::TweenPath>();
    path->duration = kFlightSeconds;
    path->SetEnabled(false);
    auto* pos = tile->AddComponent<engine::TweenPosition>();
    pos->duration = kFlyOffSeconds;
    pos->SetEnabled(false);
    shake->SetEnabled(false);

    // The references must be set before the activation below, because Awake runs ChangeTheme,
    // which puts the blank face on mImage.
    auto* mj = tile->AddComponent<UIMahjong>();
    mj->mAni = path->RefAs<engine::TweenPath>();
    mj->mAniPos = pos->RefAs<engine::TweenPosition>();
    mj->mAniShake = shake->RefAs<engine::TweenRotation>();
    mj->mParticalFollow = engine::Ref<engine::GameObject>::FromRaw(trail->gameObject());
    mj->mParticalSpark = engine::Ref<engine::GameObject>::FromRaw(spark->gameObject());
    mj->mImage = image->RefAs<engine::Image>();
    button->onClick.AddListener([ref = mj->RefAs<UIMahjong>()] {
        if (UIMahjong* m = ref.get()) m->Onclick();
    });
    tile->SetActive(true);
    return tile;
}
}  // namespace

void UIMahjong::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplatePath, BuildTile); }

UIMahjong* UIMahjong::Create() {
    if (!engine::Resources::HasTemplate(kTemplatePath)) RegisterTemplate();
    engine::GameObject* object = engine::Resources::Instantiate(kTemplatePath, nullptr);
    return object ? object->GetComponent<UIMahjong>() : nullptr;
}

void UIMahjong::Awake() { ChangeTheme(); }

void UIMahjong::LateUpdate() {
    // Turning the tip off only stops the pulse; the last hint colour stays until another mask
    // method writes over it.
    if (!tip_) return;
    SetHintMask(hintPulse ? hintPulse() : 0.f);
    // At this rate the pulse moves a channel at most five levels a frame (a series of its frames looked at):
    // it reads as smooth at a fifth of the full rate.
    engine::Application::RequestFrameRate(12);
}

void UIMahjong::SetData(engine::GameObject* parent, int layer, int row, int column, Callback cb) {
    parent_ = parent ? engine::Ref<engine::GameObject>::FromRaw(parent) : engine::Ref<engine::GameObject>();
    layer_ = layer;
    row_ = row;
    column_ = column;
    // Row and column folded into one number, with kCoordinateRow as the step from one row to the
    // next.
    coordinate_ = column + row * kCoordinateRow;
    uiMjPartner_.clear();
    // This resets the number only; the picture changes with the next SetMjSuit.
    suit_ = 1;
    callback = std::move(cb);
    canMatch_ = true;
    tip_ = false;
    isMoving = false;
}

void UIMahjong::ShowPosition() {
    engine::GameObject* object = gameObject();
    if (engine::GameObject* parent = parent_.get(); parent && object->parent() != parent) object->SetParent(parent);
    object->transform.localScale = {1, 1, 1};
    // The tile is anchored to its parent's top-left corner with y pointing up, so columns grow to
    // the right and rows go negative. The tile then becomes the last sibling, so the order in
    // which tiles are shown becomes their order under the parent.
    object->transform.anchoredPosition = {kColumnStep * column_, -kRowStep * row_, 0};
    object->SetAsLastSibling();
}

// Picks the theme in steps: the user's choice, theme 1 if that is out of range, and theme 1 again
// if the chosen set has fewer than two faces. It reloads the list but leaves a face already shown
// as it is; ChangeNewTheme redraws it through SetMjSuit.
void UIMahjong::ChangeTheme() {
    mMahjongSuitList = {};
    mTheme = DataGameUser::Instance() ? DataGameUser::Instance()->GetDataGameUser().Theme : kDefaultTheme;
    if (mTheme < 1 || mTheme > DataGameUser::kThemeCount) {
        engine::Log::Warning("UIMahjong ChangeTheme: no tile theme " + std::to_string(mTheme) + ", theme 1 instead");
        mTheme = kDefaultTheme;
    }
    mMahjongSuitList = LoadFaces(mTheme);
    if (mMahjongSuitList.size() < 2 && mTheme != kDefaultTheme) {
        engine::Log::Warning("UIMahjong ChangeTheme: theme " + std::to_string(mTheme) + " has " +
                             std::to_string(mMahjongSuitList.size()) + " faces, theme 1 instead");
        mTheme = kDefaultTheme;
        mMahjongSuitList = LoadFaces(mTheme);
    }
    if (mMahjongSuitList.size() < 2)
        engine::Log::Error("UIMahjong ChangeTheme: theme 1 has " + std::to_string(mMahjongSuitList.size()) +
                           " faces; tiles show no face");
    // Only a picture without a sprite gets the blank face, so a tile has something to show until
    // its suit is set.
    if (engine::Image* image = mImage.get(); image && !image->sprite)
        image->sprite = engine::SpriteCache::TryGet(ThemeSet(mTheme) + "/" + kBlankFace);
}

void UIMahjong::ChangeNewTheme() {
    ChangeTheme();
    SetMjSuit(suit_);
}

void UIMahjong::SetMjSuit(int suitid) {
    suit_ = suitid;
    const int n = static_cast<int>(mMahjongSuitList.size());
    // Suits past the end wrap by n - 1. With 5 faces, suit 4 stays 4, suit 5 becomes 5 % 4 = 1 and
    // suit 6 becomes 2. The n >= 2 test also keeps the divisor from being zero. A suit still
    // outside the list leaves the old picture in place.
    if (n >= 2 && suitid > n - 1) suit_ = suitid % (n - 1);
    if (suit_ < 0 || suit_ >= n) return;
    if (engine::Image* image = mImage.get()) {
        image->sprite = mMahjongSuitList[suit_];
    }
}

engine::Color UIMahjong::color() const {
    engine::Image* image = mImage.get();
    return image ? image->color : engine::Color::White();
}

// Also forgets the blockers, so SetMjPartner has to come after this call, not before it.
// SetBlackMask leaves the list alone.
void UIMahjong::ResetColorMask() {
    canMatch_ = true;
    selectedTint_ = false;
    if (engine::Image* image = mImage.get()) image->color = engine::Color::White();
    uiMjPartner_.clear();
}

void UIMahjong::SetBlackMask() {
    canMatch_ = false;
    selectedTint_ = false;
    if (engine::Image* image = mImage.get()) image->color = {kBlockedGrey, kBlockedGrey, kBlockedGrey, 1};
}

void UIMahjong::SetColorMask(float extra) {
    selectedTint_ = true;
    BlueTint(extra);
}

void UIMahjong::BlueTint(float extra) {
    // The pulse lowers red and green together while blue stays full: at 0 the levels are 60, 160,
    // 255, and at -50 they are 10, 110, 255.
    if (engine::Image* image = mImage.get()) image->color = {(extra + kTintRed) / 255.f, (extra + kTintGreen) / 255.f, 1, 1};
}

void UIMahjong::SetHintMask(float extra) {
    if (platform::Device::Current().IsPhone()) {
        BlueTint(extra);
        return;
    }
    // In a window the selection shows through a hint, so a selected hinted tile still reads as selected.
    if (selectedTint_) return;
    if (engine::Image* image = mImage.get())
        image->color = {1, (kHintGreen + extra * kHintGreenPulse) / 255.f, (kHintBlue + extra) / 255.f, 1};
}

void UIMahjong::SetMjPartner(const std::vector<UIMahjong*>& list) {
    uiMjPartner_.assign(list.begin(), list.end());
    uiMjPartner_.push_back(this);
}

void UIMahjong::Onclick() {
    if (callback) callback(this);
}

void UIMahjong::WobblePartners() {
    // Iterates over a copy, so a change to the tile's own list during the loop doesn't disturb it.
    for (UIMahjong* partner : std::vector<UIMahjong*>(uiMjPartner_))
        if (partner && !partner->IsDestroyed()) Wobble(partner);
}

void UIMahjong::Wobble(UIMahjong* partner) {
    engine::Ref<engine::TweenRotation> shake = partner->mAniShake;
    engine::TweenRotation* s = shake.get();
    if (!s) return;
    s->from = {0, 0, 0};
    s->to = {0, 0, -kShakeDegrees};
    s->PlayForward();
    const float d = s->duration;
    DoWaitFor(d, [this, shake, d] {
        if (shake) shake->PlayBackward();
        DoWaitFor(d, [this, shake, d] {
            if (engine::TweenRotation* r = shake.get()) {
                r->from = {0, 0, 0};
                r->to = {0, 0, kShakeDegrees};
                r->PlayForward();
            }
            DoWaitFor(d, [shake] {
                if (shake) shake->PlayBackward();
            });
        });
    });
}

// Runs in three stages: 0.5 s along the path through gopos to companypos, 0.6 s for the spark,
// then the fly-off upward. `cb` is called about 1.1 s after the start, as the fly-off begins and
// not when it ends. Both tiles of a pair wait out the spark's time, though only the left one shows
// it, which keeps them in step.
void UIMahjong::MoveToTop(bool isleft, engine::Vec3 gopos, engine::Vec3 companypos, engine::Vec3 /*endpos*/,
                          std::function<void()> cb) {
    isMoving = true;
    engine::TweenPath* path = mAni.get();
    if (!path) return;
    path->from = gameObject()->transform.anchoredPosition;
    path->through = gopos;
    path->to = companypos;
    if (engine::TweenPosition* pos = mAniPos.get()) {
        // Starts where the path ends, so the tile doesn't jump between the two tweens.
        pos->from = companypos;
        // Off the top of the screen at any board scale.
        float scale = 1.f;
        if (engine::GameObject* parent = gameObject()->parent()) {
            const engine::Placement p = engine::Placement::Of(parent);
            const engine::Vec2 unit = p.toCanvas.ApplyVector({0, 1});
            scale = std::sqrt(unit.x * unit.x + unit.y * unit.y);
        }
        // Turns a canvas distance into the parent's units: at a board scale of 0.5 the tile has to
        // travel 1500 / 0.5 = 3000. A scale of 0.01 or less counts as 1, which avoids dividing by
        // almost nothing.
        pos->to = companypos + engine::Vec3{0, kFlyOffDistance / (scale > 0.01f ? scale : 1.f), 0};
    }
    path->SetFactor(0);
    path->PlayForward();
    if (engine::GameObject* trail = mParticalFollow.get()) trail->SetActive(true);
    DoWaitFor(path->duration, [this, isleft, cb] {
        if (engine::GameObject* trail = mParticalFollow.get()) trail->SetActive(false);
        if (engine::GameObject* spark = mParticalSpark.get()) {
            if (isleft) {
                spark->transform.anchoredPosition = {kSparkPosition.x, kSparkPosition.y, 0};
                spark->SetActive(true);
            } else {
                spark->SetActive(false);
            }
        }
        DoWaitFor(kSparkSeconds, [this, cb] {
            if (engine::GameObject* spark = mParticalSpark.get()) spark->SetActive(false);
            if (engine::TweenPosition* pos = mAniPos.get()) {
                pos->SetFactor(0);
                pos->PlayForward();
            }
            if (cb) cb();
        });
    });
}

void UIMahjong::StopFlight() {
    // Comes first so that no pending stage can show the spark or start the fly-off after the lines
    // below have ended them. A `cb` not yet called is dropped with its wait.
    StopAllCoroutines();
    if (engine::GameObject* trail = mParticalFollow.get()) trail->SetActive(false);
    if (engine::GameObject* spark = mParticalSpark.get()) spark->SetActive(false);
    if (engine::TweenPosition* pos = mAniPos.get()) pos->SetEnabled(false);
    if (engine::TweenRotation* shake = mAniShake.get()) {
        shake->SetEnabled(false);
        // A wobble may be cut off in mid-swing, so the picture is set upright by hand.
        gameObject()->Find("Body")->transform.localEulerAngles = {};
    }
}

void UIMahjong::MoveBack() {
    // The fly-off and the path both move the tile, so the first is switched off before the path
    // runs back towards the place where MoveToTop found it.
    if (engine::TweenPosition* pos = mAniPos.get()) pos->SetEnabled(false);
    if (engine::TweenPath* path = mAni.get()) path->PlayBackward();
}

