#include "board/UIGame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "board/Navigator.h"
#include "board/BoardKeys.h"
#include "board/GameScreenLayout.h"
#include "board/KeyboardFocus.h"
#include "board/LevelEnd.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "screens/UITipDeadEnd.h"
#include "screens/UITipRestart.h"
#include "data/DataBestTimes.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "data/DataGameUser.h"
#include "data/DataLevelCsv.h"
#include "data/DataMyLayouts.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/layout/Placement.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "platform/Device.h"
#include "screens/UIGuide.h"
#include "services/Speaker.h"

namespace {
namespace ui = engine::ui;

// Timing.
constexpr float kFirstLayerDelay = 1.0f;   // the lowest layer starts sliding in after this
constexpr float kLayerSlideSeconds = 0.2f;
constexpr float kHideDelay = 0.3f;
constexpr float kMatchSoundDelay = 0.7f;
constexpr float kEndOfMatchDelay = 0.3f;
// Geometry, in board units.
constexpr float kRise = 84.f;
constexpr float kMeetAbove = 110.f;
constexpr float kSlideDistance = 1300.f;   // canvas units above the resting place
// The keyboard focus frame's place: around the tile's face, in board units.
constexpr float kFaceLeft = UIMahjong::kFaceLeft;
constexpr float kFocusMargin = GameScreenLayout::kFocusMargin;
// A continued board's matched tiles wait this far above their places (board units), off the screen at
// any board scale, so that an undo brings them down.
constexpr float kStoredAbove = 4000.f;

constexpr const char* kClickSound = "se_btnclick";
constexpr const char* kMatchSound = "match";

Navigator* Control() { return Navigator::Current(); }

void PlaySound(const char* name) {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio(name);
}

engine::Routine NextFrameThen(std::function<void()> then) {
    co_await engine::NextFrame{};
    then();
}

int UserTheme() {
    DataGameUser* user = DataGameUser::Instance();
    const int theme = user ? user->GetDataGameUser().Theme : 1;
    return theme >= 1 && theme <= DataGameUser::kThemeCount ? theme : 1;
}

engine::TweenPosition* Slide(const engine::Ref<engine::GameObject>& layer) {
    engine::GameObject* object = layer.get();
    return object ? object->GetComponent<engine::TweenPosition>() : nullptr;
}

engine::Vec3 LayerRest(int i) { return {UIGame::kLayerShift * i, UIGame::kLayerShift * i, 0}; }

// Where a child's pivot lands on the canvas for a given anchored position under `parent`.
engine::Vec2 PivotOnCanvas(const engine::Transform& child, engine::GameObject* parent, engine::Vec3 anchored) {
    const engine::Placement p = engine::Placement::Of(parent);
    engine::Transform t = child;
    t.anchoredPosition = anchored;
    const engine::Rect r = t.LocalRect(p.size, p.pivot);
    return p.toCanvas.Apply({r.x + t.pivot.x * r.w, r.y + t.pivot.y * r.h});
}

// The anchored position under `parent` that puts the child's pivot at a canvas point.
engine::Vec3 AnchoredFor(const engine::Transform& child, engine::GameObject* parent, engine::Vec2 canvasPoint, float z) {
    const engine::Placement p = engine::Placement::Of(parent);
    engine::Vec2 local;
    if (!p.CanvasToLocal(canvasPoint, local)) return child.anchoredPosition;
    engine::Transform t = child;
    t.anchoredPosition = {};
    const engine::Rect r = t.LocalRect(p.size, p.pivot);
    const engine::Vec2 atZero = {r.x + t.pivot.x * r.w, r.y + t.pivot.y * r.h};
    return {local.x - atZero.x, local.y - atZero.y, z};
}

// Moves the tile under `parent` where it stands on screen; the points of its flight move along, so a
// flight or its return goes on unbroken.
void Reparent(UIMahjong* mj, engine::GameObject* parent) {
    engine::GameObject* object = mj->gameObject();
    engine::GameObject* old = object->parent();
    if (!parent || !old || old == parent) return;
    const engine::Transform t = object->transform;
    auto map = [&](engine::Vec3 v) { return AnchoredFor(t, parent, PivotOnCanvas(t, old, v), v.z); };
    const engine::Vec3 now = map(t.anchoredPosition);
    if (engine::TweenPath* path = mj->mAni.get()) {
        path->from = map(path->from);
        path->through = map(path->through);
        path->to = map(path->to);
    }
    if (engine::TweenPosition* pos = mj->mAniPos.get()) {
        pos->from = map(pos->from);
        pos->to = map(pos->to);
    }
    object->SetParent(parent);
    object->transform.anchoredPosition = now;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Template

void UIGame::RegisterTemplate() {
    UIMahjong::RegisterTemplate();
    DialogTemplate::Register<UIGame>(GameScreenLayout::Build);
}

void UIGame::EnsureLayers(int count) {
    engine::GameObject* board = mBoard.get();
    if (!board) return;
    count = std::min(count, PeerLayout::kMaxLayers);
    for (int i = static_cast<int>(mBoardLayer.size()); i < count; ++i) {
        engine::GameObject* slide = ui::MakeObject(board, "Layer" + std::to_string(i), ui::Box::Fill());
        auto* tween = slide->AddComponent<engine::TweenPosition>();
        tween->duration = kLayerSlideSeconds;
        tween->from = LayerRest(i) + engine::Vec3{0, kSlideDistance, 0};
        tween->to = LayerRest(i);
        tween->SetEnabled(false);
        slide->transform.anchoredPosition = tween->from;
        engine::GameObject* tiles = ui::MakeObject(slide, "Tiles", ui::Box::Fill());
        mBoardLayer.push_back(engine::Ref<engine::GameObject>::FromRaw(slide));
        mLayer.push_back(engine::Ref<engine::GameObject>::FromRaw(tiles));
        // The keyboard focus stays above every layer.
        if (engine::GameObject* focus = mFocusFrame.get()) focus->SetAsLastSibling();
    }
}

void UIGame::Awake() {
    // Attached before the first show, so that a bar flip in the very first frame moves the bars.
    if (engine::Toggle* toggle = mBottomToggle.get())
        toggle->onValueChanged.AddListener([ref = RefAs<UIGame>()](bool on) {
            if (UIGame* g = ref.get()) g->BottomToggle(on);
        });
    PinBars();
    engine::Canvas::Changed().AddListener([ref = RefAs<UIGame>()] {
        if (UIGame* g = ref.get()) g->FollowCanvas();
    });
}

void UIGame::OnDisable() {
    // Also the way out at quit: the screen is disabled before its tiles go.
    play_.Keep();
    hide_ = {};
    hidePending_ = false;
    layersOut_ = false;
    leaving_ = false;
    shufflePending_ = false;
    showSlides_.clear();
    slidesPending_ = 0;
    flights_.clear();
    barWait_ = 0;
}

// ---------------------------------------------------------------------------------------------------
// Dialog hooks and the flow

void UIGame::BeforeShow() {
    leaving_ = false;
    appPaused_ = false;
    if (playerPaused_) TogglePause();
    const bool desktop = DesktopAdditions();
    if (engine::Text* status = mStatus.get()) status->gameObject()->SetActive(desktop);
    if (engine::GameObject* restart = mRestartBtn.get()) restart->SetActive(desktop);
    PinBars();   // the bars' places, the name's above the desktop's status line among them
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayMusicPlay();
    if (engine::Image* bg = mBg.get()) bg->sprite = mBgImgs[UserTheme() - 1];
    StartNewGame();
}

void UIGame::AfterShow() {
    UIDialog::AfterShow();
    Tell(PlayEvent::Shown);
    // A new player's first board in a window opens with how to play.
    UIGuide::ShowOnFirstLevelIfDue();
}

void UIGame::StartNewGame() { StartLevel(false); }

void UIGame::StartLevel(bool restart) {
    Navigator* control = Control();
    const LevelRequest chosen = control ? control->ChosenRequest() : LevelRequest{};
    const bool file = chosen.IsFile();
    if (!control || (!control->ChosenMode() && !file)) {
        engine::Log::Error("UIGame StartNewGame: no level chosen");
        return;
    }
    if (!IsShow()) {
        engine::Log::Warning("UIGame StartNewGame: the game screen is not up; no level is built");
        return;
    }
    // A restart deals the board in play again (the model's restart) and the kept board is replaced as
    // soon as the new deal is made: a stop before the next pair then continues the restarted board.
    play_.Request(chosen);
    const LevelRequest& request = play_.Requested();
    if (file) {
        engine::Log::Info("UIGame: playing the layout \"" + request.file->Name() + "\" (" +
                          engine::Log::Outside(request.file->layout.source.string(), 400) + ")");
        play_.Begin(restart);
        ClearForNewBoard();
        ShowLevelName();
        CreatBoard(request.file->layout);
        play_.Dealt(nullptr, hidePending_);
        ShowNewBoard();
        return;
    }
    if (onPlayEvent) onPlayEvent(PlayEvent::Started, request, mWin);
    play_.Begin(restart);
    ClearForNewBoard();
    mjList = play_.LevelLayout();
    ShowLevelName();
    const std::optional<SavedBoard::Record> resume = play_.TakeContinue(mjList);
    CreatBoard(mjList, resume ? &*resume : nullptr);
    // A continued board's clock goes on from where it stopped (the record was checked against the level);
    // a deal that spent its budget starts the level over once more.
    play_.Dealt(resume ? &*resume : nullptr, hidePending_);
    ShowNewBoard();
}

void UIGame::ClearForNewBoard() {
    mWin = false;
    if (engine::Toggle* toggle = mBottomToggle.get()) toggle->SetIsOn(false);
    mTotalLayers = 0;
    mScale = 1.f;
    mjList.clear();
    RecycleAllMj();
    shufflePending_ = false;
}

void UIGame::ShowNewBoard() {
    statusShown_.clear();
    updataHintsNum();
    if (engine::GameObject* mask = mShuffleBtnMask.get()) mask->SetActive(board_.ShuffleUsed());
}

std::string UIGame::LayoutKey() const {
    const LevelRequest& playing = play_.Playing();
    return playing.IsFile() ? playing.file->key : std::string();
}

std::filesystem::path UIGame::LayoutSource() const {
    const LevelRequest& playing = play_.Playing();
    return playing.IsFile() ? playing.file->layout.source : std::filesystem::path();
}

bool UIGame::DesktopAdditions() { return !platform::Device::Current().IsPhone(); }

BoardClock::Play UIGame::ClockPlay() const {
    BoardClock::Play play;
    play.desktop = DesktopAdditions();
    play.shown = IsShow();
    play.dealt = play_.Live() && !play_.WinStored();
    play.won = mWin;
    play.paused = appPaused_ || playerPaused_;
    play.layersOut = hidePending_ || layersOut_;
    // The look over the open dialogs is taken only when nothing else stops the clock.
    play.dialogOver = BoardClock::Runs(play) && AnotherDialogOpen();
    return play;
}

void UIGame::RefreshStatus() {
    engine::Text* status = mStatus.get();
    if (!status || !status->gameObject()->activeSelf()) return;
    std::string text = StatusText();
    if (text == statusShown_) return;
    statusShown_ = text;
    status->text = std::move(text);
}

void UIGame::OnApplicationPause(bool paused) {
    appPaused_ = paused;
    if (paused) play_.Keep();
}

bool UIGame::ApplyRecord(const SavedBoard::Record& record, const BoardRules::Grid& layout) {
    if (!play_.Continue(record, layout, ViewFaceCount())) return false;
    // The tile a deal of an odd count leaves out goes, as the deal takes it away.
    for (int i = 0; i < board_.Size(); ++i)
        if (board_.State(i) == Board::TileState::Gone) DropView(i);
    SyncLists();
    ShowFaces();
    for (const MjList& entry : mjPairList_)
        if (entry.size() == 2)
            for (UIMahjong* mj : entry) {
                // As a flown pair: an undo plays its path back down to its place.
                const engine::Vec3 rest{UIMahjong::kColumnStep * mj->mColumnindex(), -UIMahjong::kRowStep * mj->mRowindex(), 0};
                if (engine::TweenPath* path = mj->mAni.get()) {
                    path->from = rest;
                    path->through = rest + engine::Vec3{0, kStoredAbove * 0.5f, 0};
                    path->to = rest + engine::Vec3{0, kStoredAbove, 0};
                    path->SetFactor(1);
                    path->SetEnabled(false);
                }
                mj->gameObject()->transform.anchoredPosition = rest + engine::Vec3{0, kStoredAbove, 0};
                mj->isMoving = true;
            }
    CheckMask(uiMjList_);
    ++boardsShown_;
    if (UIMahjong* selected = Selected()) selected->SetColorMask(0);
    engine::Log::Info("UIGame: continued a stored board of " + std::to_string(uiMjList_.size()) + " tiles, " +
                      std::to_string(mjPairList_.size()) + " history entries");
    return true;
}

void UIGame::ShowLevelName() {
    engine::Text* label = uiLevelName.get();
    if (!label) return;
    const LevelRequest& playing = play_.Requested();
    if (playing.IsFile()) {
        label->text = playing.file->Name();
    } else if (playing.kind == Define::GameMode::daily) {
        static const char* const kDaily[] = {"Daily Easy", "Daily Normal", "Daily Hard"};
        label->text = playing.mode >= 1 && playing.mode <= 3 ? kDaily[playing.mode - 1] : playing.modeName;
    } else {
        const size_t dot = playing.modeName.find('.');
        const std::string caption = dot == std::string::npos ? playing.modeName : playing.modeName.substr(dot + 1);
        label->text = caption + "  -  Level " + std::to_string(playing.level);
    }
}

void UIGame::ReStartGame() {
    ShowAndHideMenu();
    // The player's restart (and the result's retry) deals the board in play again; a deal that spent its
    // budget starts the level over from its layout.
    const bool again = !std::exchange(startingOver_, false);
    HideBoard([this, again] { StartLevel(again); });
    Tell(PlayEvent::Restarted);
}

void UIGame::Tell(PlayEvent event) {
    if (onPlayEvent) onPlayEvent(event, play_.Playing(), mWin);
}

void UIGame::GameWin() {
    if (play_.Playing().IsFile()) {
        LayoutFileWin();
        return;
    }
    Navigator* control = Control();
    if (!control || !control->ChosenMode()) return;
    Tell(PlayEvent::Won);   // the finish reported, an interstitial offered
    play_.StoreWin();   // normally done when the last pair left the board
    mWin = true;
    HideBoard(nullptr);

    // The dialogs of the level end are the controller's.
    if (onLevelWon) onLevelWon(*this);
}

void UIGame::LayoutFileWin() {
    play_.StoreWin();   // normally done when the last pair left the board
    mWin = true;
    // The list shows the time.
    if (onLevelWon) onLevelWon(*this);
    leaving_ = true;
    HideBoard([this] {
        RecycleAllMj();
        Close(true, true, nullptr);
    });
}

void UIGame::ChangeTheme() {
    ShowAndHideMenu();
    auto reskin = [this] {
        for (UIMahjong* mj : views_)
            if (mj) mj->ChangeTheme();
        if (AnyView()) play_.SetFaceCount(ViewFaceCount());
        ShowFaces();
        if (engine::Image* bg = mBg.get()) bg->sprite = mBgImgs[UserTheme() - 1];
    };
    // In a window the board stays in sight: the new pictures are loaded within this frame and put in
    // place of the old ones at once, so no frame shows an empty board.
    if (DesktopAdditions()) {
        reskin();
        return;
    }
    HideBoard([this, reskin] {
        reskin();
        ShowBoard();
    });
}

void UIGame::Option() {
    PlaySound(kClickSound);
    if (Navigator* control = Control()) control->Show(Navigator::Screen::Option, true, nullptr, nullptr);
}

void UIGame::DoClose() {
    if (leaving_) return;
    // From the last match the win's dialogs are on their way, one after another: leaving now would
    // leave one of them over the next screen.
    if (play_.WinStored()) return;
    if (AnotherDialogOpen()) return;
    PlaySound(kClickSound);
    if (engine::Toggle* toggle = mBottomToggle.get(); toggle && toggle->isOn()) toggle->SetIsOn(false);
    leaving_ = true;
    // A desktop keeps the board in progress for Continue; the phone's back gives it up.
    play_.Leave(DesktopAdditions());
    HideBoard([this] {
        RecycleAllMj();
        Close(true, true, nullptr);
    });
}

bool UIGame::AnotherDialogOpen() const {
    // Every dialog is made directly under the canvas (UIDialog::Create with the canvas as parent): a look
    // at its children, not a walk over the whole board's objects, on every tap and board key.
    engine::GameObject* canvas = engine::SceneManager::FindPath("Canvas");
    if (!canvas) return false;
    if (!canvas->activeInHierarchy()) return true;
    for (const auto& child : canvas->children()) {
        if (!child->activeSelf()) continue;
        if (UIDialog* dialog = child->GetComponent<UIDialog>(); dialog && dialog != this) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Bars

void UIGame::BottomToggle(bool ison) {
    if (ison)
        BottomUp();
    else
        BottomDown();
}

void UIGame::BottomUp() {
    updataHintsNum();
    MoveBars(true);
}

void UIGame::BottomDown() { MoveBars(false); }

void UIGame::MoveBars(bool up) {
    engine::TweenPosition* top = mTopAnim.get();
    engine::TweenPosition* bottom = mBottomAnim.get();
    for (engine::TweenPosition* bar : {top, bottom}) {
        if (!bar) continue;
        if (up)
            bar->PlayForward();
        else
            bar->PlayBackward();
    }
    if (barWait_) StopCoroutine(barWait_);
    barWait_ = DoWaitFor((top ? top->duration : 0) + (bottom ? bottom->duration : 0), [this, up] {
        barWait_ = 0;
        showTopAndBottom = up;
    });
}

void UIGame::ShowAndHideMenu() {
    if (engine::Toggle* toggle = mBottomToggle.get()) toggle->SetIsOn(!showTopAndBottom);
}

bool UIGame::BarsPinned() { return engine::Canvas::IsLandscape(); }

void UIGame::PinBars() {
    const bool pinned = BarsPinned();
    GameScreenLayout::Arrange(*this, pinned);
    if (engine::TweenPosition* top = mTopAnim.get()) {
        top->from = pinned ? top->to : engine::Vec3{0, BoardFit::kTopBarHeight, 0};
        top->SetFactor(top->factor());
    }
    if (engine::TweenPosition* bottom = mBottomAnim.get()) {
        bottom->from = pinned ? bottom->to : engine::Vec3{0, -BoardFit::kBottomBarHidden, 0};
        bottom->SetFactor(bottom->factor());
    }
    // Its flip would change nothing in sight.
    if (engine::Toggle* toggle = mBottomToggle.get()) toggle->gameObject()->SetActive(!pinned);
    if (engine::GameObject* pause = mPauseBtn.get()) pause->SetActive(pinned && DesktopAdditions());
}

void UIGame::FollowCanvas() {
    PinBars();
    if (fitted_) ApplyFit();
}

// ---------------------------------------------------------------------------------------------------
// Board construction

void UIGame::ResetLayerSlides() {
    // Every layer starts out of sight; ShowBoard brings the used ones in.
    StopShowSlides();
    for (int i = 0; i < static_cast<int>(mBoardLayer.size()); ++i)
        if (engine::TweenPosition* slide = Slide(mBoardLayer[i])) {
            slide->SetEnabled(false);
            slide->from = LayerRest(i) + engine::Vec3{0, kSlideDistance / std::max(mScale, 0.01f), 0};
            slide->to = LayerRest(i);
            slide->SetFactor(0);
        }
}

bool UIGame::MakeTileViews(const std::vector<TilePos>& places) {
    std::vector<bool> used(mLayer.size());
    // One tile object per tile of the layout, in the model's numbering (creation order).
    for (const TilePos& pos : places) {
        if (pos.layer < 0 || pos.layer >= static_cast<int>(mLayer.size())) {
            engine::Log::Error("UIGame CreatBoard: a tile on layer " + std::to_string(pos.layer) + " has no layer object");
            RecycleAllMj();
            return false;
        }
        UIMahjong* mj = UIMahjong::Create();
        if (!mj) {
            engine::Log::Error("UIGame CreatBoard: no tile template");
            RecycleAllMj();
            return false;
        }
        mj->SetData(mLayer[pos.layer].get(), pos.layer, pos.row, pos.column, [this](UIMahjong* m) { MjOnclick(m); });
        mj->ShowPosition();
        tileOf_[mj] = static_cast<int>(views_.size());
        views_.push_back(mj);
        used[pos.layer] = true;
    }
    mTotalLayers = static_cast<int>(std::count(used.begin(), used.end(), true));
    if (views_.empty()) {
        engine::Log::Error("UIGame CreatBoard: the level has no tiles; the board stays empty");
        return false;
    }
    return true;
}

void UIGame::FitTileViews() {
    int beginrow = 1000, endrow = -1, begincolumn = 1000, endcolumn = -1;
    for (const UIMahjong* mj : views_)
        if (mj) {
            beginrow = std::min(beginrow, mj->mRowindex());
            endrow = std::max(endrow, mj->mRowindex());
            begincolumn = std::min(begincolumn, mj->mColumnindex());
            endcolumn = std::max(endcolumn, mj->mColumnindex());
        }
    AutoScale(beginrow, endrow, begincolumn, endcolumn, 0, 0);
}

int UIGame::ViewFaceCount() const {
    const UIMahjong* any = AnyView();
    return any ? static_cast<int>(any->mMahjongSuitList.size()) : board_.FaceCount();
}

void UIGame::CreatBoard(const BoardRules::Grid& mjlist, const SavedBoard::Record* resume) {
    ResetLayerSlides();
    if (static_cast<int>(mjlist.size()) < kGridLines) {
        engine::Log::Error("UIGame CreatBoard: the level grid has " + std::to_string(mjlist.size()) + " lines, not " +
                           std::to_string(kGridLines) + "; the board stays empty");
        return;
    }
    if (!MakeTileViews(BoardRules::BuildTiles(mjlist))) return;
    if (resume && ApplyRecord(*resume, mjlist)) {
        ShowBoard();
    } else {
        // The model matches the faces the tiles show: as many as the theme has.
        const Board::DealReport report = play_.Deal(mjlist, ViewFaceCount());
        SyncLists();
        ShowFaces();
        ShowDeal(report);
        CheckMask(uiMjList_);
    }
    FitTileViews();
}

void UIGame::CreatBoard(const PeerLayout& layout) {
    EnsureLayers(layout.depth);
    ResetLayerSlides();
    std::vector<TilePos> places;
    places.reserve(layout.tiles.size());
    for (const PeerTile& t : layout.tiles) places.push_back({t.z, t.y, t.x});
    if (!MakeTileViews(places)) return;
    // Every layer up to the highest slides in, an empty one between included.
    mTotalLayers = layout.depth;
    if (layout.TileCount() % 2 != 0) engine::Log::Info(layout.OddCountLine());
    Board::DealReport report = play_.Deal(layout, ViewFaceCount());
    if (report.budgetSpent) {
        // Only a layout no order clears gets here: starting it over would meet the same, so it stays.
        engine::Log::Warning("UIGame: no deal clears the layout \"" + layout.name + "\" (" + layout.source.string() +
                             "); it is shown as dealt");
        report.budgetSpent = false;
    }
    SyncLists();
    ShowFaces();
    ShowDeal(report);
    CheckMask(uiMjList_);
    FitTileViews();
}
void UIGame::AutoScale(int beginrow, int endrow, int begincolumn, int endcolumn, int /*endrowlayerindex*/,
                       int /*endcollayerindex*/) {
    std::vector<TilePos> onBoard;
    onBoard.reserve(uiMjList.size());
    for (const UIMahjong* mj : uiMjList) onBoard.push_back({mj->mLayer(), mj->mRowindex(), mj->mColumnindex()});
    fit_ = BoardFit::Measure(beginrow, endrow, begincolumn, endcolumn, mTotalLayers, onBoard);
    fitted_ = true;
    ApplyFit();
}

void UIGame::ApplyFit() {
    const BoardFit::Place place = fit_.On(engine::Canvas::Width(), engine::Canvas::kHeight, BarsPinned());
    const float scale = place.scale;
    mScale = scale;
    if (engine::GameObject* board = mBoard.get()) {
        board->transform.localScale = {scale, scale, scale};
        board->transform.anchoredPosition = {place.position.x, place.position.y, 0};
    }
    if (engine::GameObject* box = mBox.get()) box->transform.localScale = {scale, scale, scale};
}

engine::Rect UIGame::BoardArea() { return BoardFit::Area(engine::Canvas::Width(), engine::Canvas::kHeight, BarsPinned()); }

void UIGame::StopShowSlides() {
    for (engine::RoutineId id : showSlides_) StopCoroutine(id);
    showSlides_.clear();
    slidesPending_ = 0;
}

void UIGame::ShowBoard() {
    StopShowSlides();
    layersOut_ = false;
    float t = kFirstLayerDelay;
    for (int i = 0; i < mTotalLayers && i < static_cast<int>(mBoardLayer.size()); ++i) {
        engine::TweenPosition* slide = Slide(mBoardLayer[i]);
        if (!slide) continue;
        engine::Ref<engine::TweenPosition> ref = slide->RefAs<engine::TweenPosition>();
        ++slidesPending_;
        showSlides_.push_back(DoWaitFor(t, [this, ref, i] {
            --slidesPending_;
            engine::TweenPosition* s = ref.get();
            if (!s) return;
            s->from = LayerRest(i) + engine::Vec3{0, kSlideDistance / std::max(mScale, 0.01f), 0};
            s->to = LayerRest(i);
            s->PlayForward();
        }));
        t += slide->duration;
    }
}

void UIGame::HideBoard(std::function<void()> cb) {
    hidePending_ = true;
    HideFocus();
    StopShowSlides();
    if (hide_.routine) StopCoroutine(hide_.routine);
    if (cb) hide_.callbacks.push_back(std::move(cb));
    hide_.routine = StartCoroutine(HideRoutine());
}

engine::Routine UIGame::HideRoutine() {
    co_await engine::Seconds(kHideDelay);
    // A slide-in asked for after this hide belongs to the board being taken away.
    StopShowSlides();
    layersOut_ = true;
    for (int i = std::min(mTotalLayers, static_cast<int>(mBoardLayer.size())) - 1; i >= 0; --i)
        if (engine::TweenPosition* slide = Slide(mBoardLayer[i])) slide->PlayBackward();
    engine::TweenPosition* first = Slide(mBoardLayer[0]);
    co_await engine::Seconds(first ? first->duration : 0.f);
    auto callbacks = std::move(hide_.callbacks);
    hide_ = {};
    hidePending_ = false;
    for (auto& callback : callbacks)
        if (callback) callback();
}

void UIGame::RecycleAllMj() {
    HideFocus();
    // The history's tiles first, then the board's, as the lists hold them.
    for (const MjList& entry : mjPairList_)
        for (UIMahjong* mj : entry)
            if (mj && !mj->IsDestroyed()) engine::GameObject::Destroy(mj->gameObject());
    for (UIMahjong* mj : views_)
        if (mj && !mj->IsDestroyed()) engine::GameObject::Destroy(mj->gameObject());
    views_.clear();
    tileOf_.clear();
    play_.Clear();
    SyncLists();
    flights_.clear();
}

// ---------------------------------------------------------------------------------------------------
// The model's board on the tile objects

UIMahjong* UIGame::View(int tile) const {
    return tile >= 0 && tile < static_cast<int>(views_.size()) ? views_[tile] : nullptr;
}

int UIGame::TileOf(const UIMahjong* mj) const {
    const auto it = tileOf_.find(mj);
    return it == tileOf_.end() ? -1 : it->second;
}

void UIGame::DropView(int tile) {
    UIMahjong* mj = View(tile);
    if (!mj) return;
    tileOf_.erase(mj);
    views_[tile] = nullptr;
    engine::GameObject::Destroy(mj->gameObject());
}

UIMahjong* UIGame::AnyView() const {
    for (UIMahjong* mj : views_)
        if (mj) return mj;
    return nullptr;
}

void UIGame::SyncLists() {
    uiMjList_.clear();
    for (int tile : board_.Tiles())
        if (UIMahjong* mj = View(tile)) uiMjList_.push_back(mj);
    mjPairList_.clear();
    for (const std::vector<int>& entry : board_.History()) {
        MjList e;
        for (int tile : entry)
            if (UIMahjong* mj = View(tile)) e.push_back(mj);
        mjPairList_.push_back(std::move(e));
    }
    redealTimes_ = board_.RedealTimes();
}

void UIGame::ShowFaces() {
    for (int i = 0; i < static_cast<int>(views_.size()); ++i)
        if (UIMahjong* mj = views_[i]) {
            mj->SetMjSuit(board_.Face(i));
            mj->set_mTip(board_.OnBoard(i) && board_.Hinted(i));
        }
}

void UIGame::ShowDeal(const Board::DealReport& report) {
    dealCount_ += static_cast<int>(report.attempts.size());
    // The deal's lines in the game's order; a short face list's error stands before the pair it
    // concerns, and the level starts over between the dead end's line and "ReStartGame!".
    int attempt = -1, pair = 0;
    const std::vector<std::string> lines = report.LogLines();
    const int startOver = report.StartOverAt();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("looptimes = ", 0) == 0) {
            ++attempt;
            pair = 0;
        } else if (line.rfind("suit = ", 0) == 0) {
            const Board::Attempt& a = report.attempts[attempt];
            if (a.shortFaceList >= 0 && pair >= a.shortFaceList)
                engine::Log::Error("UIGame DealMj: the face list has " + std::to_string(a.shortFaceList) +
                                   " faces for more pairs; pair " + std::to_string(pair) + " gets face " +
                                   std::to_string(pair));
            ++pair;
        }
        if (i == startOver) {
            startingOver_ = true;
            ReStartGame();
        }
        engine::Log::Info(line);
    }
    for (const Board::Attempt& a : report.attempts)
        DropView(a.oddTile);
    ++boardsShown_;
    ShowBoard();
}

void UIGame::CheckMask(const MjList& mjlist) {
    if (mjlist.empty()) return;
    const std::vector<TileMark>& marks = board_.Marks();
    const std::vector<int>& order = board_.Tiles();
    // The board's own list is the board order, tile for tile; any other list is looked up.
    const bool board = &mjlist == &uiMjList_ && uiMjList_.size() == order.size();
    if (!board) {
        markOf_.assign(views_.size(), -1);
        for (size_t i = 0; i < order.size(); ++i) markOf_[order[i]] = static_cast<int>(i);
    }
    for (size_t i = 0; i < mjlist.size(); ++i) {
        UIMahjong* mj = mjlist[i];
        const int tile = board ? order[i] : TileOf(mj);
        const int at = board ? static_cast<int>(i) : tile < 0 ? -1 : markOf_[tile];
        if (at < 0) continue;
        const TileMark& mark = marks[at];
        mj->ResetColorMask();
        if (!mark.free) mj->SetBlackMask();
        partners_.clear();
        for (int k = 0; k < mark.count; ++k)
            if (UIMahjong* p = View(order[mark.blockers[k]])) partners_.push_back(p);
        mj->SetMjPartner(partners_);
    }
}

std::vector<int> UIGame::TilesOf(const MjList& list) const {
    std::vector<int> tiles;
    tiles.reserve(list.size());
    for (const UIMahjong* mj : list)
        if (const int t = TileOf(mj); t >= 0) tiles.push_back(t);
    return tiles;
}

UIGame::MjList UIGame::GetPair(const MjList& list) {
    if (auto pair = board_.GetPair(TilesOf(list))) return {View(pair->first), View(pair->second)};
    engine::Log::Info("No Pair Exist!");
    return {};
}

UIGame::MjList UIGame::FindOnePair(const MjList& list) {
    MjList result;
    for (int tile : board_.FindOnePair(TilesOf(list))) result.push_back(View(tile));
    return result;
}

bool UIGame::CheckDead() {
    if (board_.FreePairCount() > 0) return false;
    engine::Log::Info("No Pair Exist!");
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Moves

std::string UIGame::TapRefusal() const {
    if (!IsShow()) return "the game screen is not up";
    if (hidePending_ || layersOut_) return "the layers are going out";
    if (mWin) return "the level is won";
    if (playerPaused_) return "the game is paused";
    if (AnotherDialogOpen()) return "another dialog is open above the board";
    return "";
}

std::string UIGame::ButtonRefusal() const {
    if (std::string why = TapRefusal(); !why.empty()) return why;
    if (play_.WinStored()) return "the board is cleared";
    return "";
}

std::string UIGame::KeyRefusal() const {
    if (leaving_) return "the game screen is being left";
    return TapRefusal();
}

bool UIGame::TakesTileTaps() const { return TapRefusal().empty(); }

bool UIGame::TakesBoardButtons() const { return ButtonRefusal().empty(); }

bool UIGame::IsBoardSettled() const {
    if (hidePending_ || layersOut_ || slidesPending_ > 0) return false;
    for (int i = 0; i < mTotalLayers && i < static_cast<int>(mBoardLayer.size()); ++i) {
        engine::TweenPosition* slide = Slide(mBoardLayer[i]);
        if (slide && (slide->isPlaying() || slide->factor() < 1.f)) return false;
    }
    return true;
}

UIMahjong* UIGame::TileAt(int layer, int row, int column) const { return View(board_.TileAt(layer, row, column)); }

void UIGame::FocusPlaces(MjList& free, std::vector<engine::Vec2>& places) const {
    free.clear();
    places.clear();
    for (int tile : board_.Tiles()) {
        UIMahjong* mj = View(tile);
        if (!mj || mj->isMoving || !board_.IsFree(tile)) continue;
        const TilePos& p = board_.Place(tile);
        free.push_back(mj);
        places.push_back(KeyboardFocus::ScreenPlace(p.layer, p.row, p.column));
    }
}

UIMahjong* UIGame::Focused() const {
    engine::GameObject* frame = mFocusFrame.get();
    if (!focus_ || !frame || !frame->activeSelf()) return nullptr;
    return std::find(uiMjList.begin(), uiMjList.end(), focus_) != uiMjList.end() ? focus_ : nullptr;
}

bool UIGame::TakesKeys() const { return KeyRefusal().empty(); }

void UIGame::Update() {
    UIDialog::Update();
    const BoardClock::Play clock = ClockPlay();
    play_.Tick(engine::Time::deltaTimeExact(), clock);
    // The status line's seconds change on a still board too: a frame is asked for just past the next one.
    if (BoardClock::Runs(clock))
        engine::Application::RequestFrameBy(engine::Time::time() + 1.001 - std::fmod(play_.Elapsed(), 1.0));
    RefreshStatus();
    OfferWayOut();
    // Whether the board takes keys needs a look over the open dialogs: asked only when a board key is down.
    if (!BoardKeys::AnyDown()) return;
    // Paused, the board takes only the key that resumes it.
    if (playerPaused_) {
        const std::vector<BoardKeys::Action> pressed = BoardKeys::Pressed(true);
        if (std::find(pressed.begin(), pressed.end(), BoardKeys::Action::Pause) != pressed.end() && !AnotherDialogOpen())
            TogglePause();
        return;
    }
    // Each action may open a dialog or start a hide; the next one asks again.
    for (BoardKeys::Action action : BoardKeys::Pressed(DesktopAdditions())) {
        if (!TakesKeys()) return;
        switch (action) {
            case BoardKeys::Action::FocusLeft: MoveFocus(-1, 0); break;
            case BoardKeys::Action::FocusRight: MoveFocus(1, 0); break;
            case BoardKeys::Action::FocusUp: MoveFocus(0, 1); break;
            case BoardKeys::Action::FocusDown: MoveFocus(0, -1); break;
            case BoardKeys::Action::Take:
                if (UIMahjong* mj = Focused()) mj->Onclick();
                break;
            case BoardKeys::Action::Hint: HitTip(); break;
            case BoardKeys::Action::Shuffle: Shuffle(); break;
            case BoardKeys::Action::Undo: BackStep(); break;
            case BoardKeys::Action::Redo: Redo(); break;
            case BoardKeys::Action::Restart: RestartLevel(); break;
            case BoardKeys::Action::Pause: TogglePause(); break;
        }
    }
}

void UIGame::MoveFocus(int dx, int dy) {
    MjList free;
    std::vector<engine::Vec2> places;
    FocusPlaces(free, places);
    const int pick = Focused() ? KeyboardFocus::Nearest(places, focusPlace_, dx, dy) : KeyboardFocus::First(places);
    if (pick >= 0) {
        focus_ = free[pick];
        focusPlace_ = places[pick];
    }
    if (!Focused() && pick < 0) return;
    PlaceFocusFrame();
}

void UIGame::RefreshFocus() {
    if (Focused() || !focus_) return;
    MjList free;
    std::vector<engine::Vec2> places;
    FocusPlaces(free, places);
    const int pick = KeyboardFocus::Closest(places, focusPlace_);
    if (pick < 0) {
        HideFocus();
        return;
    }
    focus_ = free[pick];
    focusPlace_ = places[pick];
    PlaceFocusFrame();
}

void UIGame::PlaceFocusFrame() {
    engine::GameObject* frame = mFocusFrame.get();
    if (!frame) return;
    if (!focus_) {
        frame->SetActive(false);
        return;
    }
    engine::Vec3 layer{};
    if (engine::GameObject* slide = mBoardLayer[std::clamp(focus_->mLayer(), 0, static_cast<int>(mBoardLayer.size()) - 1)].get())
        layer = slide->transform.anchoredPosition;
    const engine::Vec3 tile = {UIMahjong::kColumnStep * focus_->mColumnindex(), -UIMahjong::kRowStep * focus_->mRowindex(), 0};
    frame->transform.anchoredPosition = {layer.x + tile.x + kFaceLeft - kFocusMargin, layer.y + tile.y + kFocusMargin, 0};
    frame->SetActive(true);
}

void UIGame::HideFocus() {
    focus_ = nullptr;
    if (engine::GameObject* frame = mFocusFrame.get(); frame && frame->activeSelf()) {
        frame->SetActive(false);
    }
}

UIMahjong* UIGame::Selected() const { return View(board_.Selected()); }

void UIGame::MjOnclick(UIMahjong* mj) {
    if (!mj || !TakesTileTaps()) return;
    const int tile = TileOf(mj);
    if (tile < 0) return;
    // A tile in flight takes no tap; a blocked one shows what blocks it.
    if (!mj->isMoving && board_.OnBoard(tile) && !board_.IsFree(tile)) mj->WobblePartners();
    if (!mj->isMoving && board_.OnBoard(tile) && board_.IsFree(tile)) Take(mj, tile);
    PlaySound(UIMahjong::kPickupSound);
}

void UIGame::Take(UIMahjong* mj, int tile) {
    mj->SetColorMask(0);
    engine::Log::Info("MjOnclick suit = " + std::to_string(mj->mSuit()));
    // Asked before the pair leaves the board: when the focused tile is one of them, the focus moves on
    // to the free tile nearest its place.
    const bool focused = Focused() != nullptr;
    const Board::TapResult result = play_.Tap(tile);
    SyncLists();
    switch (result.outcome) {
        case Board::TapOutcome::Selected:
            if (UIMahjong* old = View(result.deselected)) old->ResetColorMask();
            break;
        case Board::TapOutcome::Matched:
            ShowMatch(result.match, focused);
            break;
        case Board::TapOutcome::Deselected:
            CheckMask(MjList{mj});
            break;
        case Board::TapOutcome::Unchanged:
        case Board::TapOutcome::Refused:
            break;
    }
}

void UIGame::ShowMatch(const Board::MatchResult& match, bool focused) {
    MovePair(View(match.first), View(match.second));
    CheckMask(uiMjList_);
    if (focused) RefreshFocus();
    // A cleared board is a won level from this moment, whatever stops the game during the flight.
    // The model stored the win of a cleared board and wrote the board with the move.
}

void UIGame::Redo() {
    if (!DesktopAdditions() || !TakesBoardButtons()) return;
    const bool focused = Focused() != nullptr;
    const std::optional<Board::MatchResult> match = play_.Redo();
    if (!match) return;
    PlaySound(kClickSound);
    SyncLists();
    // The pair back on its layer may still be flying down from its undo: it leaves from where it is.
    for (UIMahjong* mj : {View(match->first), View(match->second)})
        if (mj) mj->StopFlight();
    ShowMatch(*match, focused);
}

void UIGame::RestartLevel() {
    if (!DesktopAdditions() || !TakesBoardButtons()) return;
    PlaySound(kClickSound);
    // As the restart of a spent deal budget: the layers go out, the level starts again (counted there).
    // Pairs taken are not thrown away unasked.
    const bool taken = std::any_of(board_.History().begin(), board_.History().end(),
                                   [](const std::vector<int>& entry) { return entry.size() == 2; });
    Navigator* control = Control();
    auto* confirm = control ? dynamic_cast<UITipRestart*>(control->Find(Navigator::Screen::ConfirmRestart)) : nullptr;
    if (!taken || !confirm) {
        ReStartGame();
        return;
    }
    confirm->onYes = [ref = RefAs<UIGame>()] {
        if (UIGame* g = ref.get()) g->ReStartGame();
    };
    control->Show(Navigator::Screen::ConfirmRestart, true, nullptr, nullptr);
}

void UIGame::TogglePause() {
    if (!DesktopAdditions()) return;
    if (!playerPaused_ && !TakesBoardButtons()) return;
    playerPaused_ = !playerPaused_;
    PlaySound(kClickSound);
    // The faces go out of sight with the board; the note says how to come back.
    if (engine::GameObject* board = mBoard.get()) board->SetActive(!playerPaused_);
    if (!mPausedNote.get()) {
        auto* note = engine::ui::MakeText(gameObject(), "PausedNote", "Paused - P, Pause or the II button resumes",
                                          engine::ui::Box::Center(0, 0, 1200, 80), 40);
        note->bold = true;
        note->shadow = true;
        mPausedNote = note->RefAs<engine::Text>();
    }
    mPausedNote->gameObject()->SetActive(playerPaused_);
    engine::Log::Info(playerPaused_ ? "UIGame: paused" : "UIGame: resumed");
    if (playerPaused_) play_.Keep();
}

void UIGame::NewDeal() {
    if (!DesktopAdditions() || !TakesBoardButtons()) return;
    PlaySound(kClickSound);
    play_.AskNewDeal();
    ReStartGame();
}

void UIGame::OfferWayOut() {
    if (!DesktopAdditions()) return;
    // Looked at once per position, once the board is at rest: a selection alone is no new position.
    const int pairs = static_cast<int>(std::count_if(board_.History().begin(), board_.History().end(),
                                                     [](const std::vector<int>& entry) { return entry.size() == 2; }));
    const std::array<int, 3> at{pairs, board_.TilesLeft(), boardsShown_};
    if (at == wayOutAt_ || !flights_.empty() || !TakesBoardButtons() || !IsBoardSettled()) return;
    wayOutAt_ = at;
    if (board_.TilesLeft() == 0 || board_.FreePairCount() > 0) return;
    Navigator* control = Control();
    auto* dialog = control ? dynamic_cast<UITipDeadEnd*>(control->Find(Navigator::Screen::DeadEnd)) : nullptr;
    if (!dialog) return;
    engine::Log::Info("UIGame: no free pair is left; the ways out are offered");
    auto self = RefAs<UIGame>();
    auto act = [self](void (UIGame::*way)()) {
        // The dialog runs its choice as it closes, still open: the board takes it a frame later.
        return [self, way] {
            if (UIGame* g = self.get())
                g->StartCoroutine(NextFrameThen([self, way] {
                    if (UIGame* game = self.get()) (game->*way)();
                }));
        };
    };
    UITipDeadEnd::Ways ways;
    ways.undo = act(&UIGame::BackStep);
    ways.shuffle = act(&UIGame::Shuffle);
    ways.restart = act(&UIGame::RestartLevel);
    ways.newGame = act(&UIGame::NewDeal);
    ways.canShuffle = !board_.ShuffleUsed();
    dialog->Offer(std::move(ways));
    control->Show(Navigator::Screen::DeadEnd, true, nullptr, nullptr);
}

void UIGame::MovePair(UIMahjong* mj0, UIMahjong* mj1) {
    const int restmj = static_cast<int>(uiMjList.size());
    mj0->set_mTip(false);
    mj1->set_mTip(false);
    if (engine::TweenPosition* top = mTopAnim.get()) top->PlayForward();
    mj0->ResetColorMask();
    mj1->ResetColorMask();

    const float x0 = engine::Placement::Of(mj0->gameObject()).toCanvas.Apply({0, 0}).x;
    const float x1 = engine::Placement::Of(mj1->gameObject()).toCanvas.Apply({0, 0}).x;
    UIMahjong* left = x1 < x0 ? mj1 : mj0;
    UIMahjong* right = left == mj0 ? mj1 : mj0;
    Reparent(left, mPairLocation[0].get());
    Reparent(right, mPairLocation[1].get());

    const engine::Vec3 l = left->gameObject()->transform.anchoredPosition;
    const engine::Vec3 r = right->gameObject()->transform.anchoredPosition;
    const float y = (l.y + r.y) * 0.5f + kMeetAbove;
    const float mid = (l.x + r.x) * 0.5f;
    const int id = ++nextFlightId_;
    flights_.push_back({mj0, mj1, id});
    DoWaitFor(kMatchSoundDelay, [this, id] {
        for (const Flight& f : flights_)
            if (f.id == id) PlaySound(kMatchSound);
    });
    left->MoveToTop(true, {l.x - kRise, y, l.z}, {mid, y, l.z}, {}, nullptr);
    right->MoveToTop(false, {r.x + kRise, y, r.z}, {mid, y, r.z}, {},
                     [this, mj0, mj1, restmj, id] { EndOfMatch(mj0, mj1, restmj, id); });
}

void UIGame::EndOfMatch(UIMahjong* mj0, UIMahjong* mj1, int restmj, int id) {
    DoWaitFor(kEndOfMatchDelay, [this, mj0, mj1, restmj, id] {
        auto it = std::find_if(flights_.begin(), flights_.end(), [id](const Flight& f) { return f.id == id; });
        if (it == flights_.end()) return;   // taken back, or the board is gone
        flights_.erase(it);
        const bool latest = mjPairList.empty() || mjPairList.back().size() != 2 ||
                            (mjPairList.back()[0] == mj0 && mjPairList.back()[1] == mj1);
        if (latest) LowerBarsAfterMatch();
        if (restmj == 0 && uiMjList.empty() && !mWin) GameWin();
    });
}

void UIGame::LowerBarsAfterMatch() {
    engine::Toggle* toggle = mBottomToggle.get();
    if (toggle && toggle->isOn())
        toggle->SetIsOn(false);
    else if (engine::TweenPosition* top = mTopAnim.get())
        top->PlayBackward();
}

void UIGame::AttachToLayer(UIMahjong* mj) {
    if (mLayer.empty()) return;
    engine::GameObject* layer = mLayer[std::clamp(mj->mLayer(), 0, static_cast<int>(mLayer.size()) - 1)].get();
    if (!layer) return;
    Reparent(mj, layer);
    // Back into its place in the drawing order: rows from the top, within a row from the right.
    int index = 0;
    for (const auto& child : layer->children()) {
        if (child.get() == mj->gameObject()) continue;
        UIMahjong* other = child->GetComponent<UIMahjong>();
        if (!other) continue;
        const bool before = other->mRowindex() < mj->mRowindex() ||
                            (other->mRowindex() == mj->mRowindex() && other->mColumnindex() > mj->mColumnindex());
        if (before) ++index;
    }
    mj->gameObject()->SetSiblingIndex(index);
    // The return ends exactly on its place.
    if (engine::TweenPath* path = mj->mAni.get())
        path->from = {UIMahjong::kColumnStep * mj->mColumnindex(), -UIMahjong::kRowStep * mj->mRowindex(), 0};
}

void UIGame::BackStep() {
    if (!TakesBoardButtons()) return;
    // A selected tile is let go first; the pair before it, if any, is the one undone.
    const Board::UndoResult undo = play_.Undo();
    if (!undo.changed()) return;
    SyncLists();
    if (undo.first < 0) {
        CheckMask(uiMjList_);
        return;
    }
    UIMahjong* a = View(undo.first);
    UIMahjong* b = View(undo.second);
    auto flight = std::find_if(flights_.begin(), flights_.end(),
                               [&](const Flight& f) { return f.a == a && f.b == b; });
    const bool flying = flight != flights_.end();
    if (flying) {
        flights_.erase(flight);
        a->StopFlight();
        b->StopFlight();
    }
    for (UIMahjong* mj : {a, b}) {
        mj->MoveBack();
        AttachToLayer(mj);
        mj->isMoving = false;
    }
    CheckMask(uiMjList_);
    if (flying && flights_.empty()) LowerBarsAfterMatch();
}

// ---------------------------------------------------------------------------------------------------
// Hints and shuffle

void UIGame::HitTip() {
    if (!TakesBoardButtons()) return;
    PlaySound(kClickSound);
    Navigator* control = Control();
    DataGameUser* user = DataGameUser::Instance();
    // A desktop window has no video to offer: its hints never run out (LevelPlay::Hint).
    if (!DesktopAdditions() && (!user || user->GetDataGameUser().Hints <= 0)) {
        if (control) control->Show(Navigator::Screen::TipVideoAddHints, true, nullptr, nullptr);
    } else {
        ShowPairTip();
    }
    Tell(PlayEvent::Hint);
}

void UIGame::ShowPairTip() {
    const LevelPlay::HintGiven given = play_.Hint();
    if (given.pair) {
        for (int tile : {given.pair->first, given.pair->second})
            if (UIMahjong* mj = View(tile)) mj->set_mTip(true);
    } else {
        engine::Log::Info("No Pair Exist!");
    }
    if (DesktopAdditions()) updataHintsNum();
    ShowAndHideMenu();
}

void UIGame::updataHintsNum() {
    DataGameUser* user = DataGameUser::Instance();
    const int hints = user ? user->GetDataGameUser().Hints : 0;
    if (engine::Text* label = uiLevelTipNum.get()) label->text = std::to_string(hints);
    if (engine::GameObject* number = mTipNumber.get()) number->SetActive(hints > 0);
    if (engine::GameObject* add = mTipAdd.get()) add->SetActive(hints <= 0);
    // In a window an empty stock costs time, not a video.
    if (engine::Text* plus = mTipAddText.get()) {
        plus->text = DesktopAdditions() ? "+" + std::to_string(static_cast<int>(LevelPlay::kHintSeconds)) + "s" : "+";
        plus->fontSize = DesktopAdditions() ? GameScreenLayout::kTimeHintBadgeSize : GameScreenLayout::kPlusSize;
    }
}

void UIGame::Shuffle() {
    if (!TakesBoardButtons()) return;
    if (engine::GameObject* mask = mShuffleBtnMask.get(); mask && mask->activeSelf()) return;
    PlaySound(kClickSound);
    ShowAndHideMenu();
    if (Navigator* control = Control()) control->Show(Navigator::Screen::Shuffle, true, nullptr, nullptr);
}

void UIGame::ReDealMj() {
    if (engine::GameObject* mask = mShuffleBtnMask.get()) mask->SetActive(true);
    shufflePending_ = true;
    engine::Log::Info("restmjlist.Count = " + std::to_string(board_.TilesLeft()) + "suitlist.Count = " +
                      std::to_string(board_.ShuffleFaces().size()));
    HideBoard([this] {
        // The model deals once the layers are out; the selection and the hints go with the old faces.
        const std::optional<Board::DealReport> report = play_.Shuffle();
        SyncLists();
        ShowFaces();
        if (report)
            ShowDeal(*report);
        else
            engine::Log::Warning("UIGame ReDealMj: the shuffle of this level start is spent; the faces stay");
        shufflePending_ = false;
        CheckMask(uiMjList_);
        ShowBoard();
    });
}
