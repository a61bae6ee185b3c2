#include "board/LevelPlay.h"

#include <algorithm>
#include <utility>

#include "data/DataBestTimes.h"
#include "data/DataGameLevelSave.h"
#include "data/DataGameProgress.h"
#include "data/DataGameUser.h"
#include "data/DataLevelCsv.h"
#include "data/DataMyLayouts.h"
#include "data/DataStatistics.h"
#include "engine/core/Log.h"
#include "platform/Device.h"

namespace {
// The desktop's additions (the clock kept with the board, best times): not on a phone.
bool Desktop() { return !platform::Device::Current().IsPhone(); }
}  // namespace

LevelPlay::LevelPlay(Board::RandomSource random) : random_(random), board_(std::move(random)) {}

void LevelPlay::Request(LevelRequest request) { request_ = std::move(request); }

void LevelPlay::Begin(bool restart) {
    const bool again = restart && board_.Size() > 0 && request_.SameLevel(played_);
    // A restart of a kept board replaces it with its deal; so does the start over of such a restart.
    restartKeeps_ = (again && live_ && !winStored_) || (restartKeeps_ && request_.SameLevel(played_));
    const int faces = board_.FaceCount();
    restartFrom_.reset();
    if (again) restartFrom_ = std::move(board_);
    board_ = Board(random_, faces);
    played_ = request_;
    live_ = false;
    winStored_ = false;
    earned_ = {};
    result_ = {};
    if (request_.IsFile()) {
        // A stored board is a chapter's level: it waits for that level.
        if (resume_) {
            engine::Log::Warning("UIGame: the board to continue is not used for a layout file");
            resume_.reset();
        }
        return;
    }
    if (DataStatistics* stats = DataStatistics::Instance()) stats->StartBattle(request_.modeName);
}

BoardRules::Grid LevelPlay::LevelLayout() const {
    DataLevelCsv* levels = DataLevelCsv::Instance();
    if (request_.IsFile() || !levels) return {};
    return levels->GetLevelData(GameModeName(request_.kind), request_.mode, request_.level);
}

std::optional<SavedBoard::Record> LevelPlay::TakeContinue(const BoardRules::Grid& layout) {
    std::optional<SavedBoard::Record> resume = std::move(resume_);
    resume_.reset();
    if (!resume) return std::nullopt;
    std::string why;
    if (resume->kind != request_.kind || resume->mode != request_.mode || resume->level != request_.level)
        why = "it is of another level";
    else if (!SavedBoard::Fits(*resume, layout, &why))
        why = "it does not fit the level: " + why;
    if (!why.empty()) {
        engine::Log::Warning("UIGame: the board to continue is not used (" + why + "); a fresh deal instead");
        return std::nullopt;
    }
    return resume;
}

Board::DealReport LevelPlay::DealAgainOr(const std::function<Board::DealReport()>& start, int faceCount) {
    const bool fresh = std::exchange(newDeal_, false);
    if (!restartFrom_) {
        board_.SetFaceCount(faceCount);
        return start();
    }
    // The board restarted keeps its layout; it matches the faces the new tiles show.
    board_ = std::move(*restartFrom_);
    restartFrom_.reset();
    board_.SetFaceCount(faceCount);
    // A window's restart replays the deal, as the genre's games do; a board continued from the store
    // has no deal of its own to replay and is dealt afresh.
    if (Desktop() && !fresh)
        if (std::optional<Board::DealReport> replay = board_.Replay()) return *replay;
    return board_.Restart();
}

Board::DealReport LevelPlay::Deal(const BoardRules::Grid& layout, int faceCount) {
    return DealAgainOr([&] { return board_.Start(layout); }, faceCount);
}

Board::DealReport LevelPlay::Deal(const PeerLayout& layout, int faceCount) {
    return DealAgainOr([&] { return board_.StartPeerLayout(layout); }, faceCount);
}

bool LevelPlay::Continue(const SavedBoard::Record& record, const BoardRules::Grid& layout, int faceCount) {
    std::string why;
    std::optional<Board> stored = Board::FromRecord(record, layout, random_, faceCount, &why);
    if (!stored) {
        engine::Log::Warning("UIGame: the stored board does not fit the level (" + why + "); a fresh deal instead");
        return false;
    }
    board_ = std::move(*stored);
    restartFrom_.reset();
    return true;
}

void LevelPlay::Dealt(const SavedBoard::Record* continued, bool startsOver) {
    restartFrom_.reset();
    // A continued board's time is the one kept beside its record (0 when none fits).
    clock_.Start(continued ? SavedBoard::ReadElapsed(*continued).value_or(0.0) : 0.0);
    live_ = board_.TilesLeft() > 0;
    // Unless this deal spent its budget too (the level starts over once more).
    const bool replace = restartKeeps_ && !startsOver;
    restartKeeps_ = restartKeeps_ && startsOver;
    if (replace) Keep();
}

void LevelPlay::End() {
    live_ = false;
    SavedBoard::Clear();
}

Board::TapResult LevelPlay::Tap(int tile) {
    Board::TapResult result = board_.Tap(tile);
    // In a window a second click on the selected tile lets it go, as in the genre's other games.
    if (result.outcome == Board::TapOutcome::Unchanged && Desktop()) {
        result.deselected = board_.Deselect();
        result.outcome = Board::TapOutcome::Deselected;
    }
    if (result.outcome == Board::TapOutcome::Matched) {
        // A cleared board is a won level from this moment, whatever stops the game during the flight.
        if (result.match.won()) StoreWin();
        Keep();
    }
    return result;
}

Board::UndoResult LevelPlay::Undo() {
    const Board::UndoResult undo = board_.Undo();
    if (undo.changed()) Keep();
    return undo;
}

std::optional<Board::MatchResult> LevelPlay::Redo() {
    std::optional<Board::MatchResult> match = board_.Redo();
    if (!match) return match;
    if (match->won()) StoreWin();
    Keep();
    return match;
}

std::optional<Board::DealReport> LevelPlay::Shuffle() {
    std::optional<Board::DealReport> report = board_.Shuffle();
    Keep();
    return report;
}

LevelPlay::HintGiven LevelPlay::Hint() {
    HintGiven given;
    DataGameUser* user = DataGameUser::Instance();
    if (!Desktop()) {
        given.pair = board_.Hint();
        if (given.pair && user) {
            user->AddUserHints(-1);
            given.cost = HintCost::stock;
        }
        return given;
    }
    // The pair shown is not charged again; the stock goes first, so rewards and gifts keep their worth.
    if ((given.pair = board_.ShownHint())) return given;
    given.pair = board_.Hint();
    if (!given.pair) return given;
    if (user && user->GetDataGameUser().Hints > 0) {
        user->AddUserHints(-1);
        given.cost = HintCost::stock;
    } else {
        clock_.Add(kHintSeconds);
        given.cost = HintCost::time;
        engine::Log::Info("UIGame: no hints left; the hint adds " + DataBestTimes::FormatTime(static_cast<int>(kHintSeconds)) +
                          " to the time");
        if (!std::exchange(timeHintTold_, true)) noticeLeft_ = kNoticeSeconds;
        Keep();
    }
    return given;
}

SavedBoard::Record LevelPlay::CaptureBoard() const {
    // Of the board in play, not of the request: at quit the controller may have changed it or be gone.
    // From the shuffle's confirmation until its deal the model has not dealt yet: the shuffle is not
    // spent in the record.
    return board_.ToRecord(played_.kind, played_.mode, played_.level);
}

void LevelPlay::SetBoardWritesHeld(bool held) {
    writesHeld_ = held;
    if (!held) Keep();
}

void LevelPlay::Keep() {
    // A layout file's board is not kept: the one stored board stays the chapters'.
    if (!live_ || writesHeld_ || played_.IsFile()) return;
    if (board_.TilesLeft() == 0) {
        SavedBoard::Clear();
        return;
    }
    const SavedBoard::Record record = CaptureBoard();
    SavedBoard::Write(record);
    if (Desktop()) SavedBoard::WriteElapsed(record, clock_.Elapsed());
}

void LevelPlay::Leave(bool keepForContinue) {
    if (keepForContinue) {
        Keep();
        live_ = false;
    } else {
        End();
    }
}

void LevelPlay::Tick(double seconds, const BoardClock::Play& play) {
    clock_.Tick(seconds, play);
    noticeLeft_ = std::max(0.0, noticeLeft_ - seconds);
}

std::string LevelPlay::StatusText() const {
    if (noticeLeft_ > 0) return kTimeHintNotice;
    return BoardClock::StatusText(clock_.Elapsed(), board_.FreePairCount(), board_.TilesLeft(), board_.ShuffleUsed());
}

std::string LevelPlay::BestKey() const { return DataBestTimes::LevelKey(played_.kind, played_.mode, played_.level); }

std::optional<int> LevelPlay::BestTime() const {
    if (played_.IsFile()) {
        const DataMyLayouts* mine = DataMyLayouts::Instance();
        return mine ? mine->Best(played_.file->key) : std::nullopt;
    }
    const DataBestTimes* times = DataBestTimes::Instance();
    return times ? times->Best(BestKey()) : std::nullopt;
}

void LevelPlay::StoreWin() {
    if (winStored_) return;
    winStored_ = true;
    earned_ = {};
    result_ = {};
    if (played_.IsFile()) {
        // No stars, gift, progress or daily task: only the time, in the layouts' own record.
        result_.seconds = clock_.WinSeconds();
        result_.previousBest = BestTime();
        // A layout with no key (one played from the editor before it is saved) keeps no time.
        DataMyLayouts* mine = played_.file->key.empty() ? nullptr : DataMyLayouts::Instance();
        if (mine) {
            const DataMyLayouts::Offered offered = mine->Offer(played_.file->key, result_.seconds);
            result_.newBest = offered.isNewBest;
            if (offered.best > 0) result_.best = offered.best;
        }
        live_ = false;
        return;
    }
    const std::string& name = played_.modeName;
    const int level = played_.level;
    DataGameUser* user = DataGameUser::Instance();
    DataGameProgress* progress = DataGameProgress::Instance();
    LevelEnd::Win win;
    win.kind = played_.kind;
    win.modeName = name;
    win.level = level;
    if (played_.kind != Define::GameMode::daily) {
        DataGameLevelSave* record = progress ? progress->GetGameLevelData(name, level) : nullptr;
        win.finishedBefore = !record || record->levelState == Define::LevelState::isFinish;
    } else {
        win.finishedBefore = played_.dailyLevel && played_.dailyLevel->levelState == Define::LevelState::isFinish;
    }
    win.starsBefore = played_.starTotal ? played_.starTotal() : 0;
    if (progress) win.modeDic = &progress->GetGameModeDic();
    earned_ = LevelEnd::Of(win);
    // A daily task is closed in the user's record: without one there is nothing to credit it against.
    if (earned_.finishTask != LevelEnd::DailyTask::none && !user) earned_.hasGift = false;
    // The gift goes in first: a stop between two saves then leaves at worst a gift given twice.
    if (earned_.hasGift && earned_.gift.hints > 0 && user) user->AddUserHints(earned_.gift.hints);
    if (earned_.markFinished && progress) {
        progress->SetGameModeLevelState(name, level, Define::LevelState::isFinish);
        progress->OpenNextLevel(name, level);
    }
    if (user) switch (earned_.finishTask) {
            case LevelEnd::DailyTask::easy: user->FinishEasyDailyTaskState(); break;
            case LevelEnd::DailyTask::normal: user->FinishNormalDailyTaskState(); break;
            case LevelEnd::DailyTask::hard: user->FinishHardDailyTaskState(); break;
            case LevelEnd::DailyTask::none: break;
        }
    if (DataStatistics* stats = DataStatistics::Instance()) stats->WinBattle(name);
    if (Desktop())
        if (DataBestTimes* times = DataBestTimes::Instance()) {
            result_.seconds = clock_.WinSeconds();
            result_.previousBest = times->Best(BestKey());
            const DataBestTimes::Offered offered = times->Offer(BestKey(), result_.seconds);
            result_.newBest = offered.isNewBest;
            if (offered.best > 0) result_.best = offered.best;
        }
    End();
}
