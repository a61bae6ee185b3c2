#pragma once
// The game screen: one level's board and everything the player does on it. Opening the screen starts
// the present level (the controller's kind, mode and level): the layout's tiles are built, dealt
// backward so the board can be cleared, marked free or blocked and fitted to the screen, and the layers
// slide in. Taps select and match free pairs, which fly away; undo returns them, a hint marks a free
// pair, the one shuffle per level start deals the tiles left again. The last pair wins the level: the
// win is stored at once, then the gift, rating and result dialogs follow.
//
// The board itself (tiles, free flags, selection, history, hints, the deal and its budget, the shuffle,
// the stored record) is the Board model's: this class is its view. Every tap, button and key asks the
// model and the tile objects show what it answers (face, free or blocked, selection, hint, the flight of
// a pair). Layers "out" (sliding out for a shuffle, a theme change, a restart or a win) take no
// hint, shuffle, undo or tile tap; neither does the board while another dialog is open above it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "board/Board.h"
#include "board/BoardClock.h"
#include "board/BoardFit.h"
#include "board/BoardRules.h"
#include "board/LevelEnd.h"
#include "board/LevelPlay.h"
#include "board/SavedBoard.h"
#include "layoutfiles/LayoutLibrary.h"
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
public:
    static constexpr int kLayers = BoardRules::kLayers;
    static constexpr int kGridLines = BoardRules::kLayers * BoardRules::kRowsPerLayer;
    static constexpr int kDealAttempts = BoardRules::kDealAttempts;
    static constexpr float kLayerShift = BoardFit::kLayerShift;

    using MjList = std::vector<UIMahjong*>;

    // Board (set on the template).
    engine::Ref<engine::GameObject> mBoard;
    engine::Ref<engine::GameObject> mBox;
    // One slide and its tiles per layer: the chapters' nine from the template, more made when a layout
    // file has more layers (EnsureLayers).
    std::vector<engine::Ref<engine::GameObject>> mBoardLayer;
    std::vector<engine::Ref<engine::GameObject>> mLayer;
    std::array<engine::Ref<engine::GameObject>, 2> mPairLocation;
    // Bars and buttons.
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
    // button (bottom bar).
    engine::Ref<engine::Text> mStatus;
    engine::Ref<engine::GameObject> mRestartBtn;
    engine::Ref<engine::GameObject> mPauseBtn;     // a landscape window's pause, in the top bar
    engine::Ref<engine::Text> mPausedNote;         // over the hidden board while paused
    std::array<std::shared_ptr<engine::Sprite>, 3> mBgImgs;

    // State.
    bool showTopAndBottom = false;
    bool mWin = false;
    int mTotalLayers = 0;
    float mScale = 1.f;
    BoardRules::Grid mjList;
    // The model's board as tile objects, refreshed after every change of the model (read only): the
    // tiles on the board in board order (creation order, undone tiles appended), the history (matched
    // pairs, the last entry possibly one selected tile) and the deal attempts left.
    const MjList& uiMjList = uiMjList_;
    const std::vector<MjList>& mjPairList = mjPairList_;
    const int& redealTimes = redealTimes_;
    // The board in play.
    const Board& Model() const { return play_.Model(); }
    // The level in play: its board, clock, record and win.
    const LevelPlay& Play() const { return play_; }
    // The tile object of a tile of the model, or null (a tile a deal left over has none).
    UIMahjong* View(int tile) const;
    // The tile of the model a tile object shows, or -1.
    int TileOf(const UIMahjong* mj) const;

    static void RegisterTemplate();

    // Dialog hooks.
    void BeforeShow() override;
    void AfterShow() override;
    void DoClose() override;
    void Awake() override;
    // Hiding the screen drops its waits, so what they were waiting for is forgotten too.
    void OnDisable() override;
    // The clock and the status line follow the frame; the keys of the board (besides the back key), as
    // BoardKeys maps them: arrows move the focus between free tiles, Enter and Space take the focused
    // tile as a tap, H hint, S shuffle, Ctrl+Z undo (and in a window Ctrl+Y redo, Ctrl+R restart). They
    // act only while the board takes taps and no other dialog is open.
    void Update() override;
    // Losing the focus or being minimised writes the board in progress, as quitting does.
    void OnApplicationPause(bool paused) override;

    // The flow of a level.
    void StartNewGame();
    // The next start of a level shows this stored board instead of a fresh deal, when it is that level
    // and fits its layout (a fresh deal otherwise, with a log line).
    void SetBoardToContinue(SavedBoard::Record record) { play_.SetBoardToContinue(std::move(record)); }
    // The board in progress as the saved-board record keeps it.
    SavedBoard::Record CaptureBoard() const { return play_.CaptureBoard(); }
    // While held, matches, undos and shuffles do not write the board; letting go writes it once.
    void SetBoardWritesHeld(bool held) { play_.SetBoardWritesHeld(held); }
    void ReStartGame();
    // The level is won: the finish reported (onPlayEvent), the win stored when that has not
    // happened yet and the board hidden; then onLevelWon, for the dialogs of the level end.
    void GameWin();
    // Set by the controller, which runs the level end's dialogs (LevelEndFlow).
    std::function<void(UIGame&)> onLevelWon;
    // What the analytics and the ads hear of the level in play; set by the controller (LevelAnalytics).
    enum class PlayEvent { Shown, Started, Restarted, Won, Hint };
    std::function<void(PlayEvent, const LevelRequest& playing, bool won)> onPlayEvent;
    void ChangeTheme();
    void Option();

    // Bars.
    // On a landscape canvas (a desktop window wider than tall) the bars stay up around the board;
    // their slides still run, from their resting place to it, so the flow keeps its timing.
    static bool BarsPinned();
    void BottomToggle(bool ison);
    void BottomUp();
    void BottomDown();
    void ShowAndHideMenu();

    // Board construction: a tile object for each tile of the layout, then the model deals the board
    // (with `resume`, the model takes the stored board instead).
    void CreatBoard(const BoardRules::Grid& mjlist, const SavedBoard::Record* resume = nullptr);
    // The same for another desktop game's layout (My layouts), under the genre's rule on its own size.
    void CreatBoard(const PeerLayout& layout);
    // Layer objects for at least `count` layers (up to PeerLayout's limit), each above the ones before and
    // below the focus frame.
    void EnsureLayers(int count);
    // The library key of the layout file in play ("" while a chapter's level is played).
    std::string LayoutKey() const;
    std::filesystem::path LayoutSource() const;
    void AutoScale(int beginrow, int endrow, int begincolumn, int endcolumn, int endrowlayerindex, int endcollayerindex);
    // Where the board is fitted, in canvas units: 720 x 1000 about the middle of a portrait canvas, the
    // whole canvas less the bars (and a margin) on a landscape one.
    static engine::Rect BoardArea();
    // `kept`: a board continued from the store; in a window its layers come back at once, together.
    void ShowBoard(bool kept = false);
    void HideBoard(std::function<void()> cb);
    void RecycleAllMj();

    // Free tiles and pairs, as the model has them. CheckMask shows the model's free flags and blockers
    // on these tiles (and resets their selection colour); the searches are the model's over these tiles.
    void CheckMask(const MjList& mjlist);
    MjList GetPair(const MjList& list);
    MjList FindOnePair(const MjList& list);
    bool CheckDead();

    // Moves. A tile's tap comes here, once: the model says what it did (refused, selected, matched) and
    // the view shows it (a blocked tile wobbles its blockers).
    void MjOnclick(UIMahjong* mj);
    void MovePair(UIMahjong* mj0, UIMahjong* mj1);
    void BackStep();
    // Takes back the last undo (desktop: Ctrl+Y, Ctrl+Shift+Z): the pair flies off again.
    void Redo();
    // The player's restart of the level (desktop: the Restart button, Ctrl+R): the same layout dealt
    // afresh, a new start as the level start counts one.
    void RestartLevel();
    // A new deal of this board (the same level, or layout file, dealt afresh), in a window.
    void NewDeal();
    // In a window: P, Pause or the bar's button stops the clock and hides the board until pressed again.
    void TogglePause();
    bool PlayerPaused() const { return playerPaused_; }
    // Whether the desktop's additions (clock, pairs left, restart, redo, keeping a left board) are on:
    // not on a phone, whose flow stays as it is.
    static bool DesktopAdditions();

    // The time played on this board, in seconds: it runs while the board is up and in play, not while
    // the window is paused or unfocused, a dialog covers the board or the layers are out, and it is kept
    // with the saved board.
    double Elapsed() const { return play_.Elapsed(); }
    // Pairs that can be taken now.
    int PairsLeft() const { return board_.FreePairCount(); }
    // The best time of the level in play, in seconds, if it has one.
    std::optional<int> BestTime() const { return play_.BestTime(); }
    // The last win's time and what it did to the best time.
    int WinSeconds() const { return play_.WinResult().seconds; }
    bool WinIsNewBest() const { return play_.WinResult().newBest; }
    // The top bar's status line: "2:31 - 5 pairs", or what to do when no pair is left.
    std::string StatusText() const { return play_.StatusText(); }

    // Hints and shuffle.
    void HitTip();
    void ShowPairTip();
    void updataHintsNum();
    void Shuffle();
    void ReDealMj();

    // Whether a tap on a tile is taken now: the screen is shown, no other dialog is open above it and
    // the layers are not out.
    bool TakesTileTaps() const;
    // Whether hint, shuffle and undo act now: as for taps, and the board not yet cleared.
    bool TakesBoardButtons() const;
    // Why a tap, a board button or a board key is not taken now ("" when it is), for the automation's
    // messages.
    std::string TapRefusal() const;
    std::string ButtonRefusal() const;
    std::string KeyRefusal() const;
    // The layers are in and at rest: no slide pending or playing.
    bool IsBoardSettled() const;
    // Deal attempts since the screen was made (repeated deals included).
    int DealCount() const { return dealCount_; }
    // The tile at a place on the board (not in the history), or null.
    UIMahjong* TileAt(int layer, int row, int column) const;
    // The open selection, or null.
    UIMahjong* Selected() const;
    // The tiles the keyboard focus can frame now (free, on the board, at rest) and their places on screen.
    void FocusPlaces(MjList& free, std::vector<engine::Vec2>& places) const;
    // The tile the keyboard focus frames, or null while none is shown.
    UIMahjong* Focused() const;
    // An arrow key: (dx, dy) is one of (1, 0), (-1, 0), (0, 1) up, (0, -1) down. The first press
    // shows the focus on the top-left free tile.
    void MoveFocus(int dx, int dy);

private:
    void Tell(PlayEvent event);
    // Slides both bars up or down; the bars count as shown or hidden once both slides are over.
    void MoveBars(bool up);
    // The bars' slides for the present canvas: pinned or the phone's rise and fall.
    void PinBars();
    // A change of the canvas's width: the bars and the board's fit follow at once.
    void FollowCanvas();
    // The board's scale and place for the present canvas, from what AutoScale measured.
    void ApplyFit();
    BoardFit fit_;   // what AutoScale measured of the board, kept for a new canvas
    bool fitted_ = false;
    struct Flight {
        UIMahjong* a;
        UIMahjong* b;
        int id;
    };
    struct PendingHide {
        std::vector<std::function<void()>> callbacks;   // a replaced hide's callback still runs
        engine::RoutineId routine = 0;
    };

    engine::Routine HideRoutine();
    void StopShowSlides();
    void EndOfMatch(UIMahjong* mj0, UIMahjong* mj1, int restmj, int id);
    void LowerBarsAfterMatch();
    // A tap the model takes (the tile is on the board and free): selection or match, shown.
    void Take(UIMahjong* mj, int tile);
    UIMahjong* AnyView() const;
    // The tile object of a tile that left the layout for good (the odd tile of a deal) goes.
    void DropView(int tile);
    std::vector<int> TilesOf(const MjList& list) const;
    void AttachToLayer(UIMahjong* mj);
    bool AnotherDialogOpen() const;
    // The model's answers shown: the lists above refreshed; every tile object's face and hint mark.
    void SyncLists();
    void ShowFaces();
    // A deal the model made shown: its log lines, the odd tile's object gone, the level started over when
    // the budget is spent, the layers brought in.
    void ShowDeal(const Board::DealReport& report);
    bool TakesKeys() const;
    // After the focused tile left the board: the free tile nearest to where it stood.
    void RefreshFocus();
    void PlaceFocusFrame();
    void HideFocus();
    // The model takes the stored board over the level's layout and the tiles, just built, show it; false
    // (with a log line, nothing changed) when the record does not fit.
    bool ApplyRecord(const SavedBoard::Record& record, const BoardRules::Grid& layout);
    void ShowLevelName();
    // The number of faces the tiles of the present theme show.
    int ViewFaceCount() const;
    // A level start; with `restart`, the board in play dealt again when it is the present level's.
    void StartLevel(bool restart);
    // What every new board starts from: no win, no tiles, the bars' switch off.
    void ClearForNewBoard();
    // A board just built: the status, hint count and shuffle cover shown.
    void ShowNewBoard();
    // The board's tile objects for these places, in the model's numbering; false (the board stays empty)
    // without a tile template.
    bool MakeTileViews(const std::vector<TilePos>& places);
    // Every layer out of sight, ready to slide in.
    void ResetLayerSlides();
    // The fit over the tiles just made.
    void FitTileViews();
    // A layout file's win: its time offered to DataMyLayouts, then back to the list.
    void LayoutFileWin();
    // The board's state as the clock reads it.
    BoardClock::Play ClockPlay() const;
    void RefreshStatus();
    // A pair taken (a tap or a redo) shown: the flight, the marking, the focus, the win, the record.
    void ShowMatch(const Board::MatchResult& match, bool focused);
    // In a window, a board at rest with tiles left and no free pair offers its ways out (UITipDeadEnd).
    void OfferWayOut();
    std::array<int, 3> wayOutAt_{-1, -1, -1};   // the position OfferWayOut last looked at
    int boardsShown_ = 0;                       // deals and stored boards shown

    // The model deals with the engine's seeded stream.
    LevelPlay play_{[](int max) { return engine::Random::Range(0, max); }};
    const Board& board_ = play_.Model();   // what the view reads of the model
    bool appPaused_ = false;
    bool playerPaused_ = false;
    std::string statusShown_;
    std::vector<UIMahjong*> views_;   // by tile of the model; null once its object is gone
    std::unordered_map<const UIMahjong*, int> tileOf_;
    std::vector<int> markOf_;            // scratch of CheckMask: a tile's place in the board order
    std::vector<UIMahjong*> partners_;   // scratch of CheckMask
    MjList uiMjList_;
    std::vector<MjList> mjPairList_;
    int redealTimes_ = kDealAttempts;
    std::vector<Flight> flights_;
    int nextFlightId_ = 0;
    std::vector<engine::RoutineId> showSlides_;
    int slidesPending_ = 0;
    PendingHide hide_;
    bool hidePending_ = false;
    bool layersOut_ = false;
    bool leaving_ = false;
    bool shufflePending_ = false;   // confirmed, the new deal not made yet
    engine::RoutineId barWait_ = 0;
    int dealCount_ = 0;
    bool startingOver_ = false;   // the restart asked for is a spent deal budget's
    UIMahjong* focus_ = nullptr;   // valid only while it is in uiMjList
    engine::Vec2 focusPlace_{};
};
