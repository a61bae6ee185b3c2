#pragma once
// The level in play, without a view: what is played (a LevelRequest), its board (the Board model) and the
// board's clock, and what the stores keep of it. It starts, continues and restarts the board (a restart
// through Board::Restart), writes the saved board after every change, the restart included, unless writes
// are held, stores a win once (the gift, the finished level and the next one opened, the daily task, the
// win counted, the best time) and answers the win's figures as a value. The game screen shows what it
// answers and forwards the player's input to it; it writes no record itself.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardClock.h"
#include "board/LevelEnd.h"
#include "board/LevelRequest.h"
#include "board/SavedBoard.h"

class LevelPlay {
public:
    // The figures of a won board, for the result dialog and the layout list.
    struct Result {
        int seconds = 0;                  // the time the win counts (0 on a phone, which has no clock)
        std::optional<int> best;          // the best time after the win
        std::optional<int> previousBest;  // before it
        bool newBest = false;
    };

    explicit LevelPlay(Board::RandomSource random);

    // --- Starting a board ---
    // The level the next start plays; a start of another level forgets a board to restart.
    void Request(LevelRequest request);
    const LevelRequest& Requested() const { return request_; }
    // The level of the board in play (of the last start).
    const LevelRequest& Playing() const { return played_; }
    // The next start of the requested level shows this stored board instead of a fresh deal, when it is
    // that level and fits its layout (a fresh deal otherwise, with a log line).
    void SetBoardToContinue(SavedBoard::Record record) { resume_ = std::move(record); }
    // The next restart deals this board afresh (a new deal of the same level or layout file) instead of
    // replaying its deal; UIGame::NewDeal is the player's path to it.
    void AskNewDeal() { newDeal_ = true; }
    // A level start begins here: the start counted (a chapter's level or a daily), the previous board and
    // its win forgotten; `restart` deals the board in play again when it is the requested level's.
    void Begin(bool restart);
    // The requested chapter level's layout grid (empty for a layout file or a level the store lacks).
    BoardRules::Grid LevelLayout() const;
    // The stored board to continue, checked against the requested level and its layout (nothing, with a
    // log line, when it does not fit); taken: a second call has none.
    std::optional<SavedBoard::Record> TakeContinue(const BoardRules::Grid& layout);
    // The board dealt over the layout: a restart's deal again (in a window the same faces in the same
    // places, unless a new deal was asked for), else a fresh one. `faceCount` is the number
    // of faces the tiles show.
    Board::DealReport Deal(const BoardRules::Grid& layout, int faceCount);
    Board::DealReport Deal(const PeerLayout& layout, int faceCount);
    // The stored board over the layout; false (with a log line, nothing changed) when it does not fit.
    bool Continue(const SavedBoard::Record& record, const BoardRules::Grid& layout, int faceCount);
    // The board is on the screen: the clock starts (a continued board's from its kept time), and a
    // restart of a kept board replaces it in the store at once.
    void Dealt(const SavedBoard::Record* continued, bool startsOver);
    // An empty board, the present one dropped (its tiles' objects are gone); what is kept stays.
    void Clear() { board_ = Board(random_, board_.FaceCount()); }
    // The board is given up at once (a phone's back, a restart's layers going out): nothing to keep.
    void End();

    // --- The board ---
    const Board& Model() const { return board_; }
    // Only for what does not change the record (the view's faces of a new theme).
    void SetFaceCount(int faceCount) { board_.SetFaceCount(faceCount); }
    // A board is dealt and in play: kept until won or left.
    bool Live() const { return live_; }
    // The board was cleared: the win is stored and its dialogs follow.
    bool WinStored() const { return winStored_; }

    // Moves, each written to the store when it changed the board; a pair that clears it stores the win.
    Board::TapResult Tap(int tile);
    Board::UndoResult Undo();
    std::optional<Board::MatchResult> Redo();
    std::optional<Board::DealReport> Shuffle();
    // A hint: the pair marked and one of the player's hints taken; nothing when no pair is free. In a
    // desktop window a marked pair still on the board is shown again free of charge, and with the stock
    // spent the hint costs kHintSeconds of the board's time instead.
    enum class HintCost { none, stock, time };
    struct HintGiven {
        std::optional<std::pair<int, int>> pair;
        HintCost cost = HintCost::none;
    };
    static constexpr double kHintSeconds = 30;
    HintGiven Hint();

    // --- The record ---
    SavedBoard::Record CaptureBoard() const;
    // While held, matches, undos and shuffles do not write the board; letting go writes it once.
    void SetBoardWritesHeld(bool held);
    // Writes the board in progress (a board with no tile left is as good as won: the record goes). Also
    // at a pause and when the screen goes away.
    void Keep();
    // The board is left for another screen: a desktop keeps it for Continue, a phone gives it up.
    void Leave(bool keepForContinue);

    // --- The clock ---
    void Tick(double seconds, const BoardClock::Play& play);
    double Elapsed() const { return clock_.Elapsed(); }
    // The top bar's status line; for a few seconds after the first hint that cost time (once a run),
    // what that hint cost.
    std::string StatusText() const;
    static constexpr const char* kTimeHintNotice = "No hints left: a hint adds 0:30";
    static constexpr double kNoticeSeconds = 6;

    // --- The win ---
    // Stores what the win earns, once per level start. Runs when the last pair leaves the board, so that
    // a quit, a kill or the back key during its flight keeps the win.
    void StoreWin();
    // What the win earned (the gift, the dialogs' order), for the level end's dialogs.
    const LevelEnd::Outcome& Earned() const { return earned_; }
    const Result& WinResult() const { return result_; }
    // The best time of the requested level, in seconds, if it has one.
    std::optional<int> BestTime() const;

private:
    std::string BestKey() const;
    Board::DealReport DealAgainOr(const std::function<Board::DealReport()>& start, int faceCount);

    Board::RandomSource random_;
    Board board_;
    BoardClock clock_;
    LevelRequest request_;
    LevelRequest played_;   // the level of the board in play (the request may change meanwhile)
    std::optional<SavedBoard::Record> resume_;
    std::optional<Board> restartFrom_;   // the board a restart deals again, until it is dealt
    bool newDeal_ = false;               // the next restart deals afresh (in a window; a phone always does)
    bool restartKeeps_ = false;          // the restarted board was kept for Continue: its deal replaces it
    bool live_ = false;
    bool writesHeld_ = false;
    bool winStored_ = false;
    bool timeHintTold_ = false;   // the notice of a hint for time is given once a run
    double noticeLeft_ = 0;
    LevelEnd::Outcome earned_;
    Result result_;
};
