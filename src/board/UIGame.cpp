#include "board/UIGame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/BoardKeys.h"
#include "board/GameScreenLayout.h"
#include "board/Navigator.h"
#include "board/UIMahjong.h"
#include "data/DataGameUser.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "platform/Device.h"
#include "services/Speaker.h"

namespace {

constexpr float kHideDelay = 0.3f;   // before the layers go out
constexpr const char* kClickSound = "se_btnclick";

Navigator* Control() { return Navigator::Current(); }

void PlaySound(const char* name) {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio(name);
}

// A stored number outside the range falls back to theme 1, because callers subtract one and use
// the result as an index into mBgImgs.
int UserTheme() {
    DataGameUser* user = DataGameUser::Instance();
    const int theme = user ? user->GetDataGameUser().Theme : 1;
    return theme >= 1 && theme <= DataGameUser::kThemeCount ? theme : 1;
}

int PairsTaken(const Board& board) {
    return static_cast<int>(std::count_if(board.History().begin(), board.History().end(),
                                          [](const std::vector<int>& entry) { return entry.size() == 2; }));
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Template and dialog hooks

void UIGame::RegisterTemplate() {
    UIMahjong::RegisterTemplate();
    DialogTemplate::Register<UIGame>(GameScreenLayout::Build);
}

std::function<void()> UIGame::Calls(void (UIGame::*action)()) {
    return [ref = RefAs<UIGame>(), action] {
        if (UIGame* game = ref.get()) (game->*action)();
    };
}

void UIGame::Awake() {
    // Attached before the first show, so that a bar flip in the very first frame moves the bars.
    if (engine::Toggle* toggle = mBottomToggle.get())
        toggle->onValueChanged.AddListener([ref = RefAs<UIGame>()](bool on) {
            if (UIGame* g = ref.get()) g->BottomToggle(on);
        });
    // Done before the first show, so that a landscape window has its bars in place from the start.
    PinBars();
    // A change of the canvas can switch between pinned and sliding bars and gives the board
    // another area, so both are worked out again.
    engine::Canvas::Changed().AddListener([ref = RefAs<UIGame>()] {
        if (UIGame* g = ref.get()) g->FollowCanvas();
    });
}

void UIGame::OnDisable() {
    // Also the way out at quit: the screen is disabled before its tiles go.
    play_.Keep();
    hideThen_.clear();
    hide_ = 0;
    hidePending_ = false;
    slides_.Forget();
    leaving_ = false;
    flights_.Clear();
    bars_.Forget();
}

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

void UIGame::OnApplicationPause(bool paused) {
    appPaused_ = paused;
    if (paused) play_.Keep();
}

bool UIGame::DesktopAdditions() { return !platform::Device::Current().IsPhone(); }

bool UIGame::AnotherDialogOpen() const {
    // Every dialog is made directly under the canvas (UIDialog::Create with the canvas as parent): a look
    // at its children, not a walk over the whole board's objects, on every tap and board key.
    engine::GameObject* canvas = engine::SceneManager::FindPath("Canvas");
    if (!canvas) return false;
    // With the canvas switched off nothing on it can be played, so the answer is the same as for a
    // covered board.
    if (!canvas->activeInHierarchy()) return true;
    for (const auto& child : canvas->children()) {
        if (!child->activeSelf()) continue;
        if (UIDialog* dialog = child->GetComponent<UIDialog>(); dialog && dialog != this) return true;
    }
    return false;
}

void UIGame::Tell(PlayEvent event) {
    if (onPlayEvent) onPlayEvent(event, play_.Playing(), mWin);
}

// ---------------------------------------------------------------------------------------------------
// The flow of a level

void UIGame::StartNewGame() { StartLevel(false); }

void UIGame::StartLevel(bool restart) {
    Navigator* control = Control();
    // A restart plays again what is in play; only a new start asks the controller for its choice.
    const bool again = restart && board_.Size() > 0;
    const LevelRequest chosen = again ? play_.Playing() : control ? control->ChosenRequest() : LevelRequest{};
    const bool file = chosen.IsFile();
    if (!again && (!control || (!control->ChosenMode() && !file))) {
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
        if (engine::Text* label = uiLevelName.get()) label->text = play_.Requested().Caption();
        CreatBoard(request.file->layout);
        play_.Dealt(nullptr, hidePending_);
        ShowNewBoard();
        return;
    }
    if (onPlayEvent) onPlayEvent(PlayEvent::Started, request, mWin);
    play_.Begin(restart);
    ClearForNewBoard();
    mjList = play_.LevelLayout();
    if (engine::Text* label = uiLevelName.get()) label->text = play_.Requested().Caption();
    const std::optional<SavedBoard::Record> resume = play_.TakeContinue(mjList);
    CreatBoard(mjList, resume ? &*resume : nullptr);
    // A continued board's clock goes on from where it stopped (the record was checked against the level);
    // a deal that spent its budget starts the level over once more.
    play_.Dealt(resume ? &*resume : nullptr, hidePending_);
    ShowNewBoard();
}

void UIGame::ClearForNewBoard() {
    mWin = false;
    bars_.SwitchOff();
    mTotalLayers = 0;
    mScale = 1.f;
    mjList.clear();
    RecycleAllMj();
}

void UIGame::ShowNewBoard() {
    statusShown_.clear();
    ShowHints();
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

void UIGame::ReStartGame() {
    bars_.Flip();
    // The player's restart (and the result's retry) deals the board in play again; a deal that spent its
    // budget starts the level over from its layout.
    const bool again = !std::exchange(startingOver_, false);
    HideBoard([this, again] { StartLevel(again); });
    Tell(PlayEvent::Restarted);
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
    if (onLevelWon) onLevelWon(*this);
    leaving_ = true;
    HideBoard([this] {
        RecycleAllMj();
        Close(true, true, nullptr);
    });
}

void UIGame::ChangeTheme() {
    bars_.Flip();
    auto reskin = [this] {
        for (UIMahjong* mj : tiles_.All())
            if (mj) mj->ChangeTheme();
        if (tiles_.Any()) play_.SetFaceCount(ViewFaceCount());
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

// ---------------------------------------------------------------------------------------------------
// The bars, the clock and the status line

void UIGame::BottomToggle(bool on) {
    if (on) ShowHints();
    bars_.Move(on);
}

void UIGame::PinBars() {
    GameScreenLayout::Arrange(*this, GameBars::Pinned());
    bars_.Pin(DesktopAdditions());
}

void UIGame::FollowCanvas() {
    PinBars();
    if (fit_) ApplyFit();
}

BoardClock::Play UIGame::ClockPlay() const {
    BoardClock::Play play;
    play.desktop = DesktopAdditions();
    play.shown = IsShow();
    play.dealt = play_.Live() && !play_.WinStored();
    play.won = mWin;
    play.paused = appPaused_ || playerPaused_;
    play.layersOut = hidePending_ || slides_.Out();
    // The look over the open dialogs is taken only when nothing else stops the clock.
    play.dialogOver = BoardClock::Runs(play) && AnotherDialogOpen();
    return play;
}

void UIGame::RefreshStatus() {
    engine::Text* status = mStatus.get();
    if (!status || !status->gameObject()->activeSelf()) return;
    std::string text = play_.StatusText();
    if (text == statusShown_) return;
    statusShown_ = text;
    status->text = std::move(text);
}

// ---------------------------------------------------------------------------------------------------
// Board construction

bool UIGame::ApplyRecord(const SavedBoard::Record& record, const BoardRules::Grid& layout) {
    if (!play_.Continue(record, layout, ViewFaceCount())) return false;
    // The tile a deal of an odd count leaves out goes, as the deal takes it away.
    for (int i = 0; i < board_.Size(); ++i)
        if (board_.State(i) == Board::TileState::Gone) tiles_.Drop(i);
    SyncLists();
    ShowFaces();
    for (const MjList& entry : mjPairList)
        if (entry.size() == 2)
            for (UIMahjong* mj : entry) PairFlights::AsFlown(mj);
    CheckMask(uiMjList);
    ++boardsShown_;
    if (UIMahjong* selected = Selected()) selected->SetColorMask(0);
    engine::Log::Info("UIGame: continued a stored board of " + std::to_string(uiMjList.size()) + " tiles, " +
                      std::to_string(mjPairList.size()) + " history entries");
    return true;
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
        tiles_.Add(mj);
        used[pos.layer] = true;
    }
    mTotalLayers = static_cast<int>(std::count(used.begin(), used.end(), true));
    if (tiles_.Empty()) {
        engine::Log::Error("UIGame CreatBoard: the level has no tiles; the board stays empty");
        return false;
    }
    return true;
}

void UIGame::FitTileViews() {
    int beginrow = 1000, endrow = -1, begincolumn = 1000, endcolumn = -1;
    for (const UIMahjong* mj : tiles_.All())
        if (mj) {
            beginrow = std::min(beginrow, mj->mRowindex());
            endrow = std::max(endrow, mj->mRowindex());
            begincolumn = std::min(begincolumn, mj->mColumnindex());
            endcolumn = std::max(endcolumn, mj->mColumnindex());
        }
    AutoScale(beginrow, endrow, begincolumn, endcolumn, 0, 0);
}

int UIGame::ViewFaceCount() const {
    const UIMahjong* any = tiles_.Any();
    return any ? static_cast<int>(any->mMahjongSuitList.size()) : board_.FaceCount();
}

void UIGame::CreatBoard(const BoardRules::Grid& mjlist, const SavedBoard::Record* resume) {
    slides_.Reset();
    if (static_cast<int>(mjlist.size()) < kGridLines) {
        engine::Log::Error("UIGame CreatBoard: the level grid has " + std::to_string(mjlist.size()) + " lines, not " +
                           std::to_string(kGridLines) + "; the board stays empty");
        return;
    }
    if (!MakeTileViews(BoardRules::BuildTiles(mjlist))) return;
    if (resume && ApplyRecord(*resume, mjlist)) {
        ShowBoard(true);
    } else {
        // The model matches the faces the tiles show: as many as the theme has.
        const Board::DealReport report = play_.Deal(mjlist, ViewFaceCount());
        SyncLists();
        ShowFaces();
        ShowDeal(report);
        CheckMask(uiMjList);
    }
    FitTileViews();
}

void UIGame::CreatBoard(const PeerLayout& layout) {
    EnsureLayers(layout.depth);
    slides_.Reset();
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
    CheckMask(uiMjList);
    FitTileViews();
}

void UIGame::AutoScale(int beginrow, int endrow, int begincolumn, int endcolumn, int /*endrowlayerindex*/,
                       int /*endcollayerindex*/) {
    std::vector<TilePos> onBoard;
    onBoard.reserve(uiMjList.size());
    for (const UIMahjong* mj : uiMjList) onBoard.push_back({mj->mLayer(), mj->mRowindex(), mj->mColumnindex()});
    fit_ = BoardFit::Measure(beginrow, endrow, begincolumn, endcolumn, mTotalLayers, onBoard);
    ApplyFit();
}

void UIGame::ApplyFit() {
    const BoardFit::Place place = fit_->On(engine::Canvas::Width(), engine::Canvas::kHeight, GameBars::Pinned());
    const float scale = place.scale;
    mScale = scale;
    if (engine::GameObject* board = mBoard.get()) {
        board->transform.localScale = {scale, scale, scale};
        board->transform.anchoredPosition = {place.position.x, place.position.y, 0};
    }
    if (engine::GameObject* box = mBox.get()) box->transform.localScale = {scale, scale, scale};
}

engine::Rect UIGame::BoardArea() {
    return BoardFit::Area(engine::Canvas::Width(), engine::Canvas::kHeight, GameBars::Pinned());
}

void UIGame::HideBoard(std::function<void()> cb) {
    hidePending_ = true;
    focus_.Hide();
    slides_.StopShows();
    if (hide_) StopCoroutine(hide_);
    if (cb) hideThen_.push_back(std::move(cb));
    hide_ = StartCoroutine(HideRoutine());
}

engine::Routine UIGame::HideRoutine() {
    co_await engine::Seconds(kHideDelay);
    // A slide-in asked for after this hide belongs to the board being taken away.
    slides_.StopShows();
    co_await engine::Seconds(slides_.SlideOut());
    // A replaced hide's callback still runs.
    auto thens = std::move(hideThen_);
    hideThen_.clear();
    hide_ = 0;
    hidePending_ = false;
    for (auto& then : thens)
        if (then) then();
}

void UIGame::RecycleAllMj() {
    focus_.Hide();
    tiles_.DestroyAll();
    play_.Clear();
    SyncLists();
    flights_.Clear();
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
    for (const Board::Attempt& a : report.attempts) tiles_.Drop(a.oddTile);
    ++boardsShown_;
    ShowBoard();
}

UIGame::MjList UIGame::GetPair(const MjList& list) {
    if (auto pair = board_.GetPair(tiles_.TilesOf(list))) return {View(pair->first), View(pair->second)};
    engine::Log::Info("No Pair Exist!");
    return {};
}

UIGame::MjList UIGame::FindOnePair(const MjList& list) {
    MjList result;
    for (int tile : board_.FindOnePair(tiles_.TilesOf(list))) result.push_back(View(tile));
    return result;
}

bool UIGame::CheckDead() {
    if (board_.FreePairCount() > 0) return false;
    engine::Log::Info("No Pair Exist!");
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Input

std::string UIGame::TapRefusal() const {
    if (!IsShow()) return "the game screen is not up";
    if (hidePending_ || slides_.Out()) return "the layers are going out";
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

void UIGame::Update() {
    UIDialog::Update();
    const BoardClock::Play clock = ClockPlay();
    play_.Tick(engine::Time::deltaTimeExact(), clock);
    // The status line's seconds change on a still board too: a frame is asked for just past the next one.
    if (BoardClock::Runs(clock))
        engine::Application::RequestFrameBy(engine::Time::time() + 1.001 - std::fmod(play_.Elapsed(), 1.0));
    RefreshStatus();
    WatchForDeadEnd();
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
        if (!KeyRefusal().empty()) return;
        switch (action) {
            case BoardKeys::Action::FocusLeft: focus_.Move(-1, 0); break;
            case BoardKeys::Action::FocusRight: focus_.Move(1, 0); break;
            case BoardKeys::Action::FocusUp: focus_.Move(0, 1); break;
            case BoardKeys::Action::FocusDown: focus_.Move(0, -1); break;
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

void UIGame::MjOnclick(UIMahjong* mj) {
    if (!mj || !TakesTileTaps()) return;
    const int tile = TileOf(mj);
    if (tile < 0) return;
    // A tile in flight takes no tap; a blocked one shows what blocks it.
    if (!mj->isMoving && board_.OnBoard(tile) && !board_.IsFree(tile)) mj->WobblePartners();
    if (!mj->isMoving && board_.OnBoard(tile) && board_.IsFree(tile)) Take(mj, tile);
    // Sounds for each tap that gets this far, including one on a blocked tile or a tile in flight,
    // so the player hears that the tap arrived.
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
    // A cleared board is a won level from this moment: the model stored the win with the move.
    MovePair(View(match.first), View(match.second));
    CheckMask(uiMjList);
    if (focused) focus_.Refresh();
}

void UIGame::MovePair(UIMahjong* mj0, UIMahjong* mj1) {
    const int restmj = static_cast<int>(uiMjList.size());
    mj0->set_mTip(false);
    mj1->set_mTip(false);
    bars_.RaiseTop();
    flights_.Fly(mj0, mj1, mPairLocation, [this, mj0, mj1, restmj] { Landed(mj0, mj1, restmj); });
}

void UIGame::Landed(UIMahjong* mj0, UIMahjong* mj1, int restmj) {
    const bool latest = mjPairList.empty() || mjPairList.back().size() != 2 ||
                        (mjPairList.back()[0] == mj0 && mjPairList.back()[1] == mj1);
    if (latest) bars_.LowerAfterMatch();
    if (restmj == 0 && uiMjList.empty() && !mWin) GameWin();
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

void UIGame::BackStep() {
    if (!TakesBoardButtons()) return;
    // A selected tile is let go first; the pair before it, if any, is the one undone.
    const Board::UndoResult undo = play_.Undo();
    if (!undo.changed()) return;
    SyncLists();
    if (undo.first < 0) {
        CheckMask(uiMjList);
        return;
    }
    UIMahjong* a = View(undo.first);
    UIMahjong* b = View(undo.second);
    const bool flying = flights_.Recall(a, b);
    for (UIMahjong* mj : {a, b}) {
        mj->MoveBack();
        if (!mLayer.empty())
            PairFlights::BackOnLayer(mj, mLayer[std::clamp(mj->mLayer(), 0, static_cast<int>(mLayer.size()) - 1)].get());
        mj->isMoving = false;
    }
    CheckMask(uiMjList);
    if (flying && flights_.Empty()) bars_.LowerAfterMatch();
}

void UIGame::RestartLevel() {
    if (!DesktopAdditions() || !TakesBoardButtons()) return;
    PlaySound(kClickSound);
    // As the restart of a spent deal budget: the layers go out, the level starts again (counted there).
    // Pairs taken are not thrown away unasked.
    if (PairsTaken(board_) == 0 || !onRestartAsked || !onRestartAsked(*this)) ReStartGame();
}

void UIGame::NewDeal() {
    if (!DesktopAdditions() || !TakesBoardButtons()) return;
    PlaySound(kClickSound);
    play_.AskNewDeal();
    ReStartGame();
}

void UIGame::TogglePause() {
    if (!DesktopAdditions()) return;
    if (!playerPaused_ && !TakesBoardButtons()) return;
    playerPaused_ = !playerPaused_;
    PlaySound(kClickSound);
    pauseCover_.Show(playerPaused_);
    engine::Log::Info(playerPaused_ ? "UIGame: paused" : "UIGame: resumed");
    if (playerPaused_) play_.Keep();
}

void UIGame::WatchForDeadEnd() {
    if (!DesktopAdditions()) return;
    // Looked at once per position, once the board is at rest: a selection alone is no new position.
    const std::array<int, 3> at{PairsTaken(board_), board_.TilesLeft(), boardsShown_};
    if (at == deadEndAt_ || !flights_.Empty() || !TakesBoardButtons() || !IsBoardSettled()) return;
    deadEndAt_ = at;
    if (board_.TilesLeft() == 0 || board_.FreePairCount() > 0) return;
    if (onNoFreePair) onNoFreePair(*this);
}

// ---------------------------------------------------------------------------------------------------
// Hints and shuffle

void UIGame::HitTip() {
    if (!TakesBoardButtons()) return;
    PlaySound(kClickSound);
    DataGameUser* user = DataGameUser::Instance();
    // A desktop window has no video to offer: its hints never run out (LevelPlay::Hint).
    if (!DesktopAdditions() && (!user || user->GetDataGameUser().Hints <= 0)) {
        if (Navigator* control = Control()) control->Show(Navigator::Screen::TipVideoAddHints, true, nullptr, nullptr);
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
    if (DesktopAdditions()) ShowHints();
    bars_.Flip();
}

void UIGame::ShowHints() {
    DataGameUser* user = DataGameUser::Instance();
    bars_.ShowHints(user ? user->GetDataGameUser().Hints : 0, DesktopAdditions());
}

void UIGame::Shuffle() {
    if (!TakesBoardButtons()) return;
    if (engine::GameObject* mask = mShuffleBtnMask.get(); mask && mask->activeSelf()) return;
    PlaySound(kClickSound);
    bars_.Flip();
    if (Navigator* control = Control()) control->Show(Navigator::Screen::Shuffle, true, nullptr, nullptr);
}

void UIGame::ReDealMj() {
    if (engine::GameObject* mask = mShuffleBtnMask.get()) mask->SetActive(true);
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
        CheckMask(uiMjList);
        ShowBoard();
    });
}
