#pragma once
// The game screen: the view of the level in play (LevelPlay, which owns the board model, its clock and
// its record). Opening the screen starts the controller's chosen level: a tile object for each tile of
// the layout, the model's deal shown on them, the board fitted to the screen and the layers slid in.
// Taps select and match free pairs, which fly away; undo returns them, a hint marks a free pair, the one
// shuffle per level start deals the tiles left again. The last pair wins the level: LevelPlay stores the
// win at once, and the screen says "won" (onLevelWon) once the flight is over.
//
// Every tap, button and key is forwarded to LevelPlay once and the tile objects show what it answers
// (face, free or blocked, selection, hint, the flight of a pair). Layers "out" (sliding out for a
// shuffle, a theme change, a restart or a win) take no hint, shuffle, undo or tile tap; neither does the
// board while another dialog is open above it. The rooms it shows with: TileViews (the tile objects in
// the model's numbering), LayerSlides, PairFlights, FocusFrame and GameBars; the dialogs it asks for are
// the controller's (the hooks below).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "board/Board.h"
#include "board/BoardClock.h"
#include "board/BoardFit.h"
#include "board/BoardRules.h"
#include "board/FocusFrame.h"
#include "board/GameBars.h"
#include "board/LayerSlides.h"
#include "board/LevelPlay.h"
#include "board/PairFlights.h"
#include "board/PauseCover.h"
#include "board/SavedBoard.h"
#include "board/TileViews.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class UIMahjong;

class UIGame : public UIDialog {
    // First, as the views below read them from the start. The model deals with the engine's seeded stream.
    LevelPlay play_{[](int max) { return engine::Random::Range(0, max); }};
    const Board& board_ = play_.Model();   // what the view reads of the model
    TileViews tiles_;

public:
    static constexpr int kLayers = BoardRules::kLayers;
    static constexpr int kGridLines = BoardRules::kLayers * BoardRules::kRowsPerLayer;
    static constexpr int kDealAttempts = BoardRules::kDealAttempts;
    static constexpr float kLayerShift = BoardFit::kLayerShift;

    using MjList = TileViews::MjList;

    // Set on the template (GameScreenLayout).
    engine::Ref<engine::GameObject> mBoard;
    engine::Ref<engine::GameObject> mBox;
    // One slide and its tiles per layer: the chapters' nine from the template, more made when a layout
    // file has more layers (EnsureLayers).
    std::vector<engine::Ref<engine::GameObject>> mBoardLayer;
    std::vector<engine::Ref<engine::GameObject>> mLayer;
    std::array<engine::Ref<engine::GameObject>, 2> mPairLocation;
    engine::Ref<engine::TweenPosition> mTopAnim;
    engine::Ref<engine::TweenPosition> mBottomAnim;
    engine::Ref<engine::Toggle> mBottomToggle;
    engine::Ref<engine::Text> uiLevelName;
    engine::Ref<engine::Text> uiLevelTipNum;
    engine::Ref<engine::GameObject> mTipNumber;
    engine::Ref<engine::GameObject> mTipAdd;
    engine::Ref<engine::Text> mTipAddText;   // "+" (a video's hints), in a window the time a hint costs
    engine::Ref<engine::GameObject> mShuffleBtnMask;
    engine::Ref<engine::Image> mBg;
    engine::Ref<engine::GameObject> mFocusFrame;   // the keyboard focus, above every layer
    // In a desktop window only: the clock and the pairs that can be taken now (top bar), the restart
    // button (bottom bar), a landscape window's pause (top bar).
    engine::Ref<engine::Text> mStatus;
    engine::Ref<engine::GameObject> mRestartBtn;
    engine::Ref<engine::GameObject> mPauseBtn;
    std::array<std::shared_ptr<engine::Sprite>, 3> mBgImgs;

    // State shown.
    bool mWin = false;
    int mTotalLayers = 0;
    float mScale = 1.f;
    BoardRules::Grid mjList;
    // The model's board as tile objects (read only): the tiles on the board in board order, the history
    // and the deal attempts left.
    const MjList& uiMjList = tiles_.OnBoard();
    const std::vector<MjList>& mjPairList = tiles_.History();
    const int& redealTimes = tiles_.RedealTimes();
    const Board& Model() const { return play_.Model(); }
    // The level in play: its board, clock, record and win.
    const LevelPlay& Play() const { return play_; }
    UIMahjong* View(int tile) const { return tiles_.View(tile); }
    int TileOf(const UIMahjong* mj) const { return tiles_.TileOf(mj); }

    // --- What the controller sets ---
    // The level is won and its flight over: the level end's dialogs (LevelEndFlow).
    std::function<void(UIGame&)> onLevelWon;
    // What the analytics and the ads hear of the level in play (LevelAnalytics).
    enum class PlayEvent { Shown, Started, Restarted, Won, Hint };
    std::function<void(PlayEvent, const LevelRequest& playing, bool won)> onPlayEvent;
    // Asks before a restart that throws pairs away; false when it cannot ask (the restart goes ahead).
    std::function<bool(UIGame&)> onRestartAsked;
    // In a window, a board at rest with tiles left and no free pair: its ways out (UITipDeadEnd).
    std::function<void(UIGame&)> onNoFreePair;

    static void RegisterTemplate();
    // What a button of the screen does: `action` on the screen, while it is there.
    std::function<void()> Calls(void (UIGame::*action)());

    void BeforeShow() override;
    void AfterShow() override;
    void DoClose() override;
    void Awake() override;
    // Hiding the screen drops its waits, so what they were waiting for is forgotten too.
    void OnDisable() override;
    // The clock and the status line follow the frame; the keys of the board (besides the back key), as
    // BoardKeys maps them. They act only while the board takes taps and no other dialog is open.
    void Update() override;
    // Losing the focus or being minimised writes the board in progress, as quitting does.
    void OnApplicationPause(bool paused) override;

    // --- The flow of a level ---
    void StartNewGame();
    // The next start of a level shows this stored board instead of a fresh deal, when it is that level
    // and fits its layout (a fresh deal otherwise, with a log line).
    void SetBoardToContinue(SavedBoard::Record record) { play_.SetBoardToContinue(std::move(record)); }
    SavedBoard::Record CaptureBoard() const { return play_.CaptureBoard(); }
    // While held, matches, undos and shuffles do not write the board; letting go writes it once.
    void SetBoardWritesHeld(bool held) { play_.SetBoardWritesHeld(held); }
    // The layers go out and the board in play is dealt again.
    void ReStartGame();
    void ChangeTheme();
    void Option();

    // --- Board construction: a tile object for each tile of the layout, then the model deals the board
    // (with `resume`, the model takes the stored board instead) ---
    void CreatBoard(const BoardRules::Grid& mjlist, const SavedBoard::Record* resume = nullptr);
    // The same for another desktop game's layout (My layouts), under the genre's rule on its own size.
    void CreatBoard(const PeerLayout& layout);
    // Layer objects for at least `count` layers (up to PeerLayout's limit).
    void EnsureLayers(int count) { LayerSlides::Ensure(mBoard.get(), mFocusFrame.get(), count, mBoardLayer, mLayer); }
    // The library key and file of the layout file in play (empty while a chapter's level is played).
    std::string LayoutKey() const;
    std::filesystem::path LayoutSource() const;
    void AutoScale(int beginrow, int endrow, int begincolumn, int endcolumn, int endrowlayerindex, int endcollayerindex);
    // Where the board is fitted, in canvas units (BoardFit::Area for the present canvas).
    static engine::Rect BoardArea();
    // `kept`: a board continued from the store, whose layers come back together at once in a window.
    void ShowBoard(bool kept = false) { slides_.Show(kept && DesktopAdditions()); }
    // The layers go out after a short pause; then `cb`. A hide asked for while one is pending replaces
    // it, but every callback given still runs once the layers are out.
    void HideBoard(std::function<void()> cb);
    void RecycleAllMj();

    // The model's free flags and blockers shown on these tiles; the model's searches over tile objects.
    void CheckMask(const MjList& mjlist) { tiles_.ShowMarks(board_, mjlist); }
    MjList GetPair(const MjList& list);
    MjList FindOnePair(const MjList& list);
    bool CheckDead();

    // --- Input, each forwarded to LevelPlay once ---
    // A tile's tap: the model says what it did (refused, selected, matched) and the view shows it (a
    // blocked tile wobbles its blockers).
    void MjOnclick(UIMahjong* mj);
    void BackStep();
    // Desktop: takes back the last undo (Ctrl+Y, Ctrl+Shift+Z): the pair flies off again.
    void Redo();
    // Desktop: the player's restart (the Restart button, Ctrl+R), asked first once a pair was taken.
    void RestartLevel();
    // Desktop: a new deal of this board (the same level, or layout file, dealt afresh).
    void NewDeal();
    // Desktop: P, Pause or the bar's button stops the clock and hides the board until pressed again.
    void TogglePause();
    void HitTip();
    void ShowPairTip();
    void Shuffle();
    void ReDealMj();
    // Whether the desktop's additions (clock, pairs left, restart, redo, pause, keeping a left board) are
    // on: not on a phone, whose flow stays as it is.
    static bool DesktopAdditions();

    // --- What the automation and the tests ask ---
    // Why a tap, a board button or a board key is not taken now ("" when it is).
    std::string TapRefusal() const;
    std::string ButtonRefusal() const;
    std::string KeyRefusal() const;
    bool TakesTileTaps() const { return TapRefusal().empty(); }
    bool TakesBoardButtons() const { return ButtonRefusal().empty(); }
    // The layers are in and at rest: no slide pending or playing.
    bool IsBoardSettled() const { return !hidePending_ && slides_.Settled(); }
    bool BarsShown() const { return bars_.Shown(); }
    // Deal attempts since the screen was made (repeated deals included).
    int DealCount() const { return dealCount_; }
    // The tile at a place on the board (not in the history), or null.
    UIMahjong* TileAt(int layer, int row, int column) const { return View(board_.TileAt(layer, row, column)); }
    UIMahjong* Selected() const { return View(board_.Selected()); }
    void FocusPlaces(MjList& free, std::vector<engine::Vec2>& places) const { focus_.Places(free, places); }
    UIMahjong* Focused() const { return focus_.Focused(); }

private:
    void Tell(PlayEvent event);
    // The level is won: the finish told, the board hidden, then onLevelWon.
    void GameWin();
    void BottomToggle(bool on);
    // The bars' objects placed for the present canvas (GameScreenLayout::Arrange), then their slides.
    void PinBars();
    // A change of the canvas's width: the bars and the board's fit follow at once.
    void FollowCanvas();
    // The board's scale and place for the present canvas, from what AutoScale measured.
    void ApplyFit();
    void MovePair(UIMahjong* mj0, UIMahjong* mj1);
    // The end of a pair's flight: the bars lowered after the latest one, the win after the last.
    void Landed(UIMahjong* mj0, UIMahjong* mj1, int restmj);
    // A tap the model takes (the tile is on the board and free): selection or match, shown.
    void Take(UIMahjong* mj, int tile);
    // A pair taken (a tap or a redo) shown: the flight, the marking, the focus.
    void ShowMatch(const Board::MatchResult& match, bool focused);
    bool AnotherDialogOpen() const;
    // The model's answers shown: the lists refreshed; every tile object's face and hint mark.
    void SyncLists() { tiles_.Sync(board_); }
    void ShowFaces() { tiles_.ShowFaces(board_); }
    // A deal the model made shown: its log lines, the odd tile's object gone, the level started over when
    // the budget is spent, the layers brought in.
    void ShowDeal(const Board::DealReport& report);
    // The model takes the stored board over the level's layout and the tiles, just built, show it; false
    // (with a log line, nothing changed) when the record does not fit.
    bool ApplyRecord(const SavedBoard::Record& record, const BoardRules::Grid& layout);
    // The number of faces the tiles of the present theme show.
    int ViewFaceCount() const;
    // A level start; with `restart`, the board in play dealt again.
    void StartLevel(bool restart);
    // What every new board starts from: no win, no tiles, the bars' switch off; then, once built, the
    // hint count and the shuffle cover shown.
    void ClearForNewBoard();
    void ShowNewBoard();
    // The board's tile objects for these places, in the model's numbering; false (the board stays empty)
    // without a tile template.
    bool MakeTileViews(const std::vector<TilePos>& places);
    void FitTileViews();
    // A layout file's win: the list shows the time.
    void LayoutFileWin();
    // The hint badge: the stock, or the "+" of a video (in a window the time a hint costs).
    void ShowHints();
    BoardClock::Play ClockPlay() const;
    void RefreshStatus();
    // In a window, once per position of a board at rest: no free pair with tiles left asks for the ways out.
    void WatchForDeadEnd();

    LayerSlides slides_{*this, mBoardLayer, mTotalLayers, mScale};
    PairFlights flights_{*this};
    FocusFrame focus_{board_, tiles_, mFocusFrame, mBoardLayer};
    GameBars bars_{*this, {mTopAnim, mBottomAnim, mBottomToggle, mPauseBtn, uiLevelTipNum, mTipNumber, mTipAdd, mTipAddText}};
    PauseCover pauseCover_{*this, mBoard};
    engine::Routine HideRoutine();
    std::vector<std::function<void()>> hideThen_;
    engine::RoutineId hide_ = 0;
    bool hidePending_ = false;
    std::optional<BoardFit> fit_;   // what AutoScale measured of the board, kept for a new canvas
    // Why the board takes no input now, besides the layers and the dialogs.
    bool appPaused_ = false;
    bool playerPaused_ = false;
    bool leaving_ = false;
    bool startingOver_ = false;   // the restart asked for is a spent deal budget's
    std::string statusShown_;
    std::array<int, 3> deadEndAt_{-1, -1, -1};   // the position last looked at for a dead end
    int boardsShown_ = 0;                        // deals and stored boards shown
    int dealCount_ = 0;
};
