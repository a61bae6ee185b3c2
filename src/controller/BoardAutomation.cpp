/*
 * Lets scripts and the autoplay run act on the game screen: start a level, tap a tile, use the
 * toolbar, move the keyboard focus and read the board as JSON. Actions return an empty string when
 * done, or the reason they were refused. Play fills the level fields of the shared UIControl and
 * then opens the game screen, which the other actions look up again on each call. Tile taps and
 * focus moves go through the engine's input, while hint, undo, redo, restart and shuffle call
 * UIGame directly after asking it whether it would refuse. Register wraps the actions as script
 * commands that run a frame after each success.
 */
#include "controller/BoardAutomation.h"

#include <array>
#include <cmath>
#include <deque>
#include <sstream>

#include "controller/UIControl.h"
#include "controller/AutoPlayer.h"
#include "board/KeyboardFocus.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "data/DataGameUser.h"
#include "engine/Application.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/layout/Placement.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Button.h"
#include "screens/UIDaily.h"
#include "screens/UIHome.h"
#include "screens/UILevel.h"
#include "screens/UIMenu.h"

namespace {
constexpr long kDialogFrames = 120;   // the longest a dialog takes to open or close

// The daily screen's own mode records, for a daily chosen by the automation.
std::array<DataGameModeSave, BoardAutomation::kDailyKinds>& DailyModes() {
    // Static storage keeps these records at one address until the program ends, which Play needs
    // because it leaves a pointer to one in UIControl. Daily N is at index N - 1.
    static std::array<DataGameModeSave, BoardAutomation::kDailyKinds> modes = {
        DataGameModeSave(1, "DailyEasy", 0, false, 1), DataGameModeSave(2, "DailyNormal", 60, true, 1),
        DataGameModeSave(3, "DailyHard", 120, true, 1)};
    return modes;
}
// One slot for each daily kind, also pointed to from UIControl. Play overwrites the slot in place,
// so it describes the last level started there.
std::array<DataGameLevelSave, BoardAutomation::kDailyKinds>& DailyLevels() {
    static std::array<DataGameLevelSave, BoardAutomation::kDailyKinds> levels;
    return levels;
}

// Null until the main scene has made its UIControl and game screen; callers have to test it.
UIGame* Game() {
    UIControl* control = UIControl::gUIControl.get();
    return control ? control->uigame.get() : nullptr;
}

void Frame() { engine::Application::RunFrame(); }

// Wants exactly count integers: for a count of 3, "1 2 3" passes, while "1 2", "1 2 3 4" and "1 2
// 3x" fail. On failure out may be partly filled.
bool ReadInts(const std::string& args, int* out, int count) {
    std::istringstream in(args);
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i])) return false;
    std::string extra;
    return !(in >> extra);
}

// The order layer, row, column matches the arguments of the tap-tile and focus commands, so a
// dumped place can be passed straight back.
nlohmann::ordered_json Place(const TilePos& p) { return nlohmann::ordered_json::array({p.layer, p.row, p.column}); }

// Whether the game screen's button is in sight and takes a tap at its middle: wholly on the canvas,
// and the topmost target there is the button or a part of it.
bool Tappable(engine::GameObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    const engine::Rect bounds = engine::Placement::Of(button).CanvasBounds();
    const engine::Rect canvas = engine::Canvas::DesignRect();
    if (bounds.x < canvas.x || bounds.y < canvas.y || bounds.x + bounds.w > canvas.x + canvas.w ||
        bounds.y + bounds.h > canvas.y + canvas.h)
        return false;
    // The hit may be a child such as a label, so the walk goes up through the parents until it
    // meets the button. Something else lying on top leads to false.
    for (engine::GameObject* o = engine::EventSystem::Raycast({bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f}); o;
         o = o->parent())
        if (o == button) return true;
    return false;
}

// Where the board stands in the window: each tile's rectangle and the board's area in output pixels,
// and whether hint, shuffle and undo can be tapped.
void AddWindowPlaces(UIGame& game, nlohmann::ordered_json& doc) {
    // Entry i belongs to order[i] only because Dump filled the array by walking the same Tiles()
    // list, so the tiles must be in doc before this is called.
    nlohmann::ordered_json& tiles = doc["tiles"];
    const std::vector<int>& order = game.Model().Tiles();
    for (size_t i = 0; i < order.size() && i < tiles.size(); ++i)
        if (const UIMahjong* mj = game.View(order[i]))
            tiles[i]["rect"] = engine::Canvas::OutputRect(engine::Placement::Of(mj->gameObject()).CanvasBounds());
    // The tiles reference must not be used from here on: ordered_json keeps its members in a
    // vector, and a new key can move them.
    doc["area"] = engine::Canvas::OutputRect(UIGame::BoardArea());
    // Starts from whether the screen is shown and can only fall to false; one button covered or
    // off the canvas is enough.
    bool toolbar = game.IsShow();
    for (const char* name : {"BottomBar/Hint", "BottomBar/Shuffle", "BottomBar/Undo"})
        toolbar = toolbar && Tappable(game.gameObject()->Find(name));
    doc["toolbar"] = toolbar;
}
}  // namespace

// Checks the request, closes the open dialogs, writes the level into UIControl and opens the game
// screen. It runs no frames itself; the caller has to do that before the screen can move on.
std::string BoardAutomation::Play(Define::GameMode kind, int number, int level) {
    UIControl* control = UIControl::gUIControl.get();
    if (!control || !control->uigame) return "play: the main scene is not up";
    const bool daily = kind == Define::GameMode::daily;
    control->mPresentLayout.reset();
    if (!daily && (number < 1 || number > kModes)) return "play: no mode " + std::to_string(number) + " (1 to 20)";
    if (!daily && (level < 1 || level > kModeLevels)) return "play: no level " + std::to_string(level) + " (1 to 60)";
    if (daily && (number < 1 || number > kDailyKinds)) return "play: no daily " + std::to_string(number) + " (1 to 3)";
    if (daily && (level < 1 || level > kDailyLevels)) return "play: no daily level " + std::to_string(level) + " (1 to 120)";

    // Whatever is up closes at once, as if the player had left it.
    if (engine::GameObject* canvas = control->canvas.get())
        for (UIDialog* dialog : canvas->GetComponentsInChildren<UIDialog>(false)) dialog->Close(false, false, nullptr);

    // The screen to return to from the game: the level select for a normal level, the daily screen
    // for a daily.
    UIDialog* previous = nullptr;
    if (!daily) {
        DataGameProgress* progress = DataGameProgress::Instance();
        // Without progress data the list is empty, and the search below ends in the "no mode"
        // answer.
        auto modes = progress ? progress->GetAllDataGameModeList() : std::vector<DataGameModeSave*>{};
        DataGameModeSave* mode = nullptr;
        for (DataGameModeSave* m : modes)
            if (m->id == number) mode = m;
        if (!mode) return "play: the progress has no mode " + std::to_string(number);
        // ShowGame is not passed the level, so these fields have to be complete before the call at
        // the end.
        control->gameMode = Define::GameMode::normal;
        control->mPresentMode = mode;
        control->mPresentLevelId = level;
        // Drops the record of a daily played earlier, which would otherwise stay beside a normal
        // level.
        control->mDailyLevel = nullptr;
        // Back leads to the level select, then the mode menu, then home.
        if (control->uimenu) control->uimenu->uiLastDialog = control->uihome;
        if (control->uilevel) control->uilevel->uiLastDialog = control->uimenu;
        previous = control->uilevel.get();
    } else {
        control->gameMode = Define::GameMode::daily;
        control->mPresentMode = &DailyModes()[number - 1];
        control->mPresentLevelId = level;
        // Today's task when it is this layout, else a record of the automation's own.
        DataGameLevelSave* task = nullptr;
        if (DataGameUser* user = DataGameUser::Instance()) {
            // Listed in the order of the daily numbers: 1 easy, 2 normal, 3 hard.
            DataGameLevelSave* tasks[] = {user->GetUserEasyDailyTask(), user->GetUserNormalDailyTask(),
                                          user->GetUserHardDailyTask()};
            task = tasks[number - 1];
        }
        // For daily 3 level 40, the user's hard task is taken if its id is 40; otherwise slot 2 of
        // DailyLevels becomes an unlocked level 40 and stands in for it.
        if (task && task->id == level) {
            control->mDailyLevel = task;
        } else {
            DailyLevels()[number - 1] = DataGameLevelSave(level, Define::LevelState::unLock);
            control->mDailyLevel = &DailyLevels()[number - 1];
        }
        if (control->uiDaily) control->uiDaily->uiLastDialog = control->uihome;
        previous = control->uiDaily.get();
    }
    control->ShowGame(true, previous, nullptr);
    return "";
}

// Takes the same screen as Play but leaves the loading to UIControl::PlayLayoutFile, whose error
// is passed on behind a prefix. An empty path gives the usage text.
std::string BoardAutomation::PlayFile(const std::string& path) {
    UIControl* control = UIControl::gUIControl.get();
    if (!control || !control->uigame) return "play file: the main scene is not up";
    if (!UIGame::DesktopAdditions()) return "play file: only in a desktop window";
    if (path.empty()) return "usage: play file PATH";
    const std::string error = control->PlayLayoutFile(path);
    return error.empty() ? "" : "play file: " + error;
}

// Finds the tile's view, asks the game whether it takes taps, then looks for a point where a
// pointer would really hit the face and presses there. A covered tile is thus refused just as it
// would be for a player.
std::string BoardAutomation::TapTile(int layer, int row, int column) {
    UIGame* game = Game();
    if (!game || !game->IsShow()) return "tap-tile: the game screen is not up";
    const std::string where =
        "layer " + std::to_string(layer) + " row " + std::to_string(row) + " column " + std::to_string(column);
    // A tile on the board, or one in the history (flying or flown): that one answers its tap too.
    const Board& board = game->Model();
    // The search stops at the first match. A tile that has left the board counts only while its
    // view is still moving.
    UIMahjong* mj = nullptr;
    for (int t = 0; t < board.Size() && !mj; ++t)
        if (board.Place(t) == TilePos{layer, row, column} && board.State(t) != Board::TileState::Gone) {
            UIMahjong* view = game->View(t);
            if (view && (board.OnBoard(t) || view->isMoving)) mj = view;
        }
    if (!mj) return "tap-tile: no tile at " + where;
    // Asked after the lookup, so a wrong place is reported as such even while the board is busy.
    if (std::string why = game->TapRefusal(); !why.empty()) return "tap-tile: the board takes no tap now: " + why;
    // A real tap, where the pointer would reach this tile's face on the screen now.
    engine::GameObject* body = mj->gameObject()->Find("Body");
    engine::GameObject* face = body ? body->Find("Face") : nullptr;
    if (!face) return "tap-tile: the tile at " + where + " has no face to tap";
    const engine::Placement p = engine::Placement::Of(face);
    const engine::Rect r = p.LocalRect();
    constexpr int kSteps = 8;
    // 65 tries at most: the middle, then 8 by 8 points.
    for (int i = 0; i <= kSteps * kSteps; ++i) {
        // The middle first, then a grid over the face.
        const float fx = i == 0 ? 0.5f : static_cast<float>((i - 1) % kSteps + 0.5f) / kSteps;
        // The half step puts each point in the middle of its cell, off the face's edges. For i =
        // 10, 9 % 8 = 1 and 9 / 8 = 1, so both fractions are 1.5 / 8 = 0.1875.
        const float fy = i == 0 ? 0.5f : static_cast<float>((i - 1) / kSteps + 0.5f) / kSteps;
        // The fractions apply to the face's own rectangle, and toCanvas then carries the point
        // through the face's transform.
        const engine::Vec2 point = p.toCanvas.Apply({r.x + fx * r.w, r.y + fy * r.h});
        // Points where another tile or a dialog lies on top are skipped, so a partly covered face
        // is tapped on its visible part.
        if (engine::EventSystem::Raycast(point) != face) continue;
        // Press and release happen at one point with no frame in between, so nothing can move away
        // under the pointer.
        engine::EventSystem::PointerDown(point);
        engine::EventSystem::PointerUp(point);
        return "";
    }
    return "tap-tile: a tap finds no part of the tile at " + where + " (off the screen or covered)";
}

// The pattern for the toolbar actions: the screen must be shown, then KeyRefusal and ButtonRefusal
// are asked in turn, and the first reason given is the answer. Only then is the game's own handler
// called.
std::string BoardAutomation::PressHint() {
    UIGame* game = Game();
    if (!game || !game->IsShow()) return "hint: the game screen is not up";
    // As the H key: the button is reachable only where the key is taken too.
    if (std::string why = game->KeyRefusal(); !why.empty()) return "hint: the board takes no hint now: " + why;
    if (std::string why = game->ButtonRefusal(); !why.empty()) return "hint: the board takes no hint now: " + why;
    game->HitTip();
    return "";
}

// An empty answer means that BackStep was called; whether there was a move to take back is not
// reported.
std::string BoardAutomation::PressUndo() {
    UIGame* game = Game();
    if (!game || !game->IsShow()) return "undo: the game screen is not up";
    if (std::string why = game->KeyRefusal(); !why.empty()) return "undo: the board takes no undo now: " + why;
    if (std::string why = game->ButtonRefusal(); !why.empty()) return "undo: the board takes no undo now: " + why;
    game->BackStep();
    return "";
}

// Open only in a desktop window, and the model is asked for a redo step first, so an empty answer
// means there was one.
std::string BoardAutomation::PressRedo() {
    UIGame* game = Game();
    if (!game || !game->IsShow()) return "redo: the game screen is not up";
    if (!UIGame::DesktopAdditions()) return "redo: only in a desktop window";
    if (std::string why = game->KeyRefusal(); !why.empty()) return "redo: the board takes no redo now: " + why;
    if (std::string why = game->ButtonRefusal(); !why.empty()) return "redo: the board takes no redo now: " + why;
    if (!game->Model().CanRedo()) return "redo: there is no undo to take back";
    game->Redo();
    return "";
}

// Limited to a desktop window like redo, with the same two refusals asked before the level starts
// over.
std::string BoardAutomation::PressRestart() {
    UIGame* game = Game();
    if (!game || !game->IsShow()) return "restart: the game screen is not up";
    if (!UIGame::DesktopAdditions()) return "restart: only in a desktop window";
    if (std::string why = game->KeyRefusal(); !why.empty()) return "restart: the board takes no restart now: " + why;
    if (std::string why = game->ButtonRefusal(); !why.empty()) return "restart: the board takes no restart now: " + why;
    game->RestartLevel();
    return "";
}

// Unlike the other toolbar actions this one runs frames itself, because the shuffle asks for
// confirmation and the dialog needs time to open. Declining with "no" is a success as well.
std::string BoardAutomation::PressShuffle(bool yes) {
    UIGame* game = Game();
    UIControl* control = UIControl::gUIControl.get();
    if (!game || !game->IsShow() || !control) return "shuffle: the game screen is not up";
    if (std::string why = game->KeyRefusal(); !why.empty()) return "shuffle: the board takes no shuffle now: " + why;
    if (std::string why = game->ButtonRefusal(); !why.empty()) return "shuffle: the board takes no shuffle now: " + why;
    // An active mask means the shuffle of this level start is used up; Dump reports the same state
    // as shuffleCover.
    if (engine::GameObject* mask = game->mShuffleBtnMask.get(); mask && mask->activeSelf())
        return "shuffle: the shuffle button is covered (one shuffle per level start)";
    game->Shuffle();
    // No frame runs between Shuffle() and this check, so the dialog has to be up by the time the
    // call returns.
    UIShuffle* dialog = control->uiShuffle.get();
    if (!dialog || !dialog->IsShow()) return "shuffle: the confirmation did not open";
    // Answered once it has opened, as a player would.
    AutoPlayer::RunUntil([dialog] { return !dialog->IsShow() || dialog->aniDialog == std::nullopt ||
                                           std::none_of(dialog->aniDialog->begin(), dialog->aniDialog->end(),
                                                        [](auto& t) { return t && t->isPlaying(); }); },
                         kDialogFrames, Frame);
    if (yes)
        dialog->Yes();
    else
        dialog->No();
    return "";
}

// Works out the shortest series of arrow keys from the focused tile to the wanted one, then sends
// it as real key input and checks where the focus ended up.
std::string BoardAutomation::FocusOn(int layer, int row, int column) {
    UIGame* game = Game();
    if (!game || !game->IsShow()) return "focus: the game screen is not up";
    if (std::string why = game->KeyRefusal(); !why.empty()) return "focus: the board takes no key now: " + why;
    // Parallel lists: places[i] is where free[i] stands. The search below works on these indices
    // alone.
    std::vector<UIMahjong*> free;
    std::vector<engine::Vec2> places;
    game->FocusPlaces(free, places);
    UIMahjong* target = game->TileAt(layer, row, column);
    // A place with no tile and a tile that isn't free get the same answer, since neither can take
    // the focus.
    const auto goal = std::find(free.begin(), free.end(), target);
    if (!target || goal == free.end())
        return "focus: no free tile at layer " + std::to_string(layer) + " row " + std::to_string(row) + " column " +
               std::to_string(column);
    struct Arrow {
        engine::KeyCode key;
        int dx, dy;
    };
    // Up is +1, as y grows upward in these coordinates.
    constexpr Arrow kArrows[] = {{engine::KeyCode::Left, -1, 0}, {engine::KeyCode::Right, 1, 0},
                                 {engine::KeyCode::Up, 0, 1}, {engine::KeyCode::Down, 0, -1}};
    std::vector<engine::KeyCode> keys;
    // With no focused tile among the free ones, find returns the end, so start equals the size: 12
    // for 12 free tiles.
    int start = static_cast<int>(std::find(free.begin(), free.end(), game->Focused()) - free.begin());
    if (start == static_cast<int>(free.size())) {
        // No focus yet: the first arrow shows it on the top-left free tile.
        keys.push_back(engine::KeyCode::Left);
        start = KeyboardFocus::First(places);
    }
    // Breadth first over the focus's moves between the free tiles.
    const int end = static_cast<int>(goal - free.begin());
    // -2 marks a tile not reached yet, -1 the start, and other values the index of the tile it was
    // reached from.
    std::vector<int> from(free.size(), -2);
    std::vector<engine::KeyCode> via(free.size());
    std::deque<int> queue{start};
    from[start] = -1;
    // If the focus is on the target already, from[end] is -1, the loop is skipped and the path
    // stays empty.
    while (!queue.empty() && from[end] == -2) {
        const int at = queue.front();
        queue.pop_front();
        for (const Arrow& arrow : kArrows) {
            const int next = KeyboardFocus::Nearest(places, places[at], arrow.dx, arrow.dy);
            // A negative index means no tile lies that way. Tiles reached before are skipped, so
            // each keeps its shortest route and the search ends.
            if (next < 0 || from[next] != -2) continue;
            from[next] = at;
            via[next] = arrow.key;
            queue.push_back(next);
        }
    }
    if (from[end] == -2) return "focus: no arrow path leads to that tile";
    std::vector<engine::KeyCode> path;
    // Walks back from the target, so the keys come out last first and are added in reverse: for
    // Right then Up, path holds Up, Right.
    for (int at = end; from[at] != -1; at = from[at]) path.push_back(via[at]);
    keys.insert(keys.end(), path.rbegin(), path.rend());
    for (engine::KeyCode key : keys) {
        // One key per frame, because each step of the path counts on the focus having made the one
        // before.
        engine::Input::QueueKeyDown(key);
        engine::Input::QueueKeyUp(key);
        Frame();
    }
    // The path is a forecast; this confirms that the game's own focus followed it.
    if (game->Focused() != target) return "focus: the arrows did not lead to that tile";
    return "";
}

// Collects the state of the game screen as one JSON object, or an empty object while the main
// scene is not up. Values that don't apply are written as null, 0 or false, so the keys stay the
// same from dump to dump.
nlohmann::ordered_json BoardAutomation::Dump() {
    UIGame* game = Game();
    UIControl* control = UIControl::gUIControl.get();
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    if (!game || !control) return doc;
    doc["shown"] = game->IsShow();
    doc["kind"] = GameModeName(control->gameMode);
    doc["mode"] = control->mPresentMode ? control->mPresentMode->id : 0;
    doc["level"] = control->mPresentLevelId;
    // A layout file in play: its file and its key in the library and in MyLayouts.
    doc["file"] = game->LayoutKey().empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(game->LayoutSource().string());
    doc["layout"] = game->LayoutKey().empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(game->LayoutKey());
    const Board& board = game->Model();
    nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
    for (int tile : board.Tiles()) {
        const TilePos& p = board.Place(tile);
        // A tile may have no view, and then it is reported as not moving.
        const UIMahjong* mj = game->View(tile);
        nlohmann::ordered_json t;
        t["layer"] = p.layer;
        t["row"] = p.row;
        t["col"] = p.column;
        // Row and column folded into one number; the layer is left out, so tiles straight above
        // each other share it.
        t["coordinate"] = p.column + p.row * UIMahjong::kCoordinateRow;
        t["face"] = board.Face(tile);
        t["free"] = board.IsFree(tile);
        t["hinted"] = board.Hinted(tile);
        t["selected"] = tile == board.Selected();
        t["moving"] = mj && mj->isMoving;
        tiles.push_back(std::move(t));
    }
    doc["tiles"] = std::move(tiles);
    // Each entry lists the places of its tiles, which the board still knows after they have left
    // it.
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    for (const auto& entry : board.History()) {
        nlohmann::ordered_json e = nlohmann::ordered_json::array();
        for (int tile : entry) e.push_back(Place(board.Place(tile)));
        history.push_back(std::move(e));
    }
    doc["history"] = std::move(history);
    doc["redealTimes"] = board.RedealTimes();
    // Rounded down to hundredths, so 12.349 is given as 12.34 and the dump doesn't run ahead of
    // the clock.
    doc["elapsed"] = std::floor(game->Play().Elapsed() * 100) / 100;
    doc["pairsLeft"] = game->Model().FreePairCount();
    // Null rather than 0 when there is no best time yet.
    const std::optional<int> best = game->Play().BestTime();
    doc["best"] = best ? nlohmann::ordered_json(*best) : nlohmann::ordered_json();
    doc["won"] = game->mWin;
    engine::Toggle* toggle = game->mBottomToggle.get();
    doc["bars"] = {{"toggle", toggle && toggle->isOn()}, {"shown", game->BarsShown()}};
    engine::GameObject* mask = game->mShuffleBtnMask.get();
    doc["shuffleCover"] = mask && mask->activeSelf();
    DataGameUser* user = DataGameUser::Instance();
    doc["hints"] = user ? user->GetDataGameUser().Hints : 0;
    doc["settled"] = game->IsBoardSettled();
    const UIMahjong* focused = game->Focused();
    doc["focus"] = focused ? Place(board.Place(game->TileOf(focused))) : nlohmann::ordered_json();
    // Has to follow doc["tiles"], since it adds a rectangle to the entries already there.
    AddWindowPlaces(*game, doc);
    return doc;
}

void BoardAutomation::Register() {
    using engine::ScriptRunner;
    // The commands share one shape: check the arguments, answer with the usage text if they don't
    // fit, call the action, and on success run one frame so that the next command meets its
    // effect.
    ScriptRunner::AddCommand("play", [](ScriptRunner& runner, const std::string& args) -> std::string {
        // "file" must be the whole word, so "filex" falls through to the general form and gets the
        // usage text. args[4] is read only when there is a fifth character.
        if (args.rfind("file", 0) == 0 && (args.size() == 4 || args[4] == ' ' || args[4] == '\t')) {
            // The rest of the line is the path, spaces and all.
            const std::string rest = args.substr(4);
            const size_t from = rest.find_first_not_of(" \t"), to = rest.find_last_not_of(" \t");
            // Trims both ends but keeps inner blanks: " a b " has from 1 and to 3, giving "a b". A
            // line with blanks alone becomes the empty path that PlayFile refuses.
            std::string error = PlayFile(from == std::string::npos ? "" : rest.substr(from, to - from + 1));
            if (error.empty()) runner.RunFrames(1);
            return error;
        }
        std::istringstream in(args);
        std::string kind, extra;
        int number = 0, level = 0;
        // Reading into extra succeeds only if something follows the level, so surplus words are
        // refused.
        if (!(in >> kind >> number >> level) || (in >> extra) || (kind != "normal" && kind != "daily"))
            return "usage: play normal MODE LEVEL | play daily N LEVEL | play file PATH";
        std::string error = Play(kind == "daily" ? Define::GameMode::daily : Define::GameMode::normal, number, level);
        if (error.empty()) runner.RunFrames(1);
        return error;
    });
    ScriptRunner::AddCommand("tap-tile", [](ScriptRunner& runner, const std::string& args) -> std::string {
        int v[3];
        if (!ReadInts(args, v, 3)) return "usage: tap-tile LAYER ROW COL";
        std::string error = TapTile(v[0], v[1], v[2]);
        if (error.empty()) runner.RunFrames(1);
        return error;
    });
    ScriptRunner::AddCommand("focus", [](ScriptRunner& runner, const std::string& args) -> std::string {
        int v[3];
        if (!ReadInts(args, v, 3)) return "usage: focus LAYER ROW COL";
        // FocusOn has already run a frame for each key; the one below is in addition.
        std::string error = FocusOn(v[0], v[1], v[2]);
        if (error.empty()) runner.RunFrames(1);
        return error;
    });
    ScriptRunner::AddCommand("hint", [](ScriptRunner& runner, const std::string& args) -> std::string {
        // Blanks are allowed, but any other text is refused rather than ignored.
        if (args.find_first_not_of(" \t") != std::string::npos) return "usage: hint";
        std::string error = PressHint();
        if (error.empty()) runner.RunFrames(1);
        return error;
    });
    ScriptRunner::AddCommand("undo", [](ScriptRunner& runner, const std::string& args) -> std::string {
        if (args.find_first_not_of(" \t") != std::string::npos) return "usage: undo";
        std::string error = PressUndo();
        if (error.empty()) runner.RunFrames(1);
        return error;
    });
    ScriptRunner::AddCommand("redo", [](ScriptRunner& runner, const std::string& args) -> std::string {
        if (args.find_first_not_of(" \t") != std::string::npos) return "usage: redo";
        std::string error = PressRedo();
        if (error.empty()) runner.RunFrames(1);
        return error;
    });
    ScriptRunner::AddCommand("restart", [](ScriptRunner& runner, const std::string& args) -> std::string {
        if (args.find_first_not_of(" \t") != std::string::npos) return "usage: restart";
        std::string error = PressRestart();
        if (error.empty()) runner.RunFrames(1);
        return error;
    });
    ScriptRunner::AddCommand("shuffle", [](ScriptRunner& runner, const std::string& args) -> std::string {
        std::istringstream in(args);
        std::string answer, extra;
        // The answer has to be spelled out, so a script can't reshuffle the board by leaving it
        // off.
        if (!(in >> answer) || (in >> extra) || (answer != "yes" && answer != "no")) return "usage: shuffle yes|no";
        std::string error = PressShuffle(answer == "yes");
        if (error.empty()) runner.RunFrames(1);
        return error;
    });
    ScriptRunner::AddCommand("solve", [](ScriptRunner& runner, const std::string& args) -> std::string {
        // Without an argument the solver keeps its own default pace; a number sets the frames for
        // each move.
        AutoPlayer::Options options;
        if (args.find_first_not_of(" \t") != std::string::npos) {
            int pace = 0;
            if (!ReadInts(args, &pace, 1) || pace < 1 || pace > 3600) return "usage: solve [FRAMES] (1 to 3600 frames a move)";
            options.pace = pace;
        }
        UIGame* game = Game();
        if (!game || !game->IsShow()) return "solve: the game screen is not up";
        AutoPlayer::Stats stats = AutoPlayer::Solve(*game, Frame, options);
        // Solve has run its frames through Frame by now, and a board left uncleared is reported as
        // an error to the script.
        if (!stats.cleared) return "solve: the board was not cleared";
        runner.RunFrames(1);
        return "";
    });
    // Registers a function rather than a value, so the board is read when a dump is taken.
    ScriptRunner::AddDumpSection("board", [] { return Dump(); });
}
