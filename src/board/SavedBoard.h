#pragma once
// The board in progress, kept in the preference store under "SavedBoard" so that closing the window
// does not lose it: a phone keeps a game sent to the background in memory, a desktop program ends.
// The game screen writes it after every match, undo and shuffle and when it goes away (quit included);
// a won or left level clears it. The next start offers to continue it.
//
// What it holds: the level (kind, mode, level), every tile on the board in the board's order with its
// face and hint mark, the history (matched pairs in order, the last entry possibly the one selected
// tile), the deal attempts left and whether the shuffle is spent. A record that does not fit its
// level's layout, holds a face an odd number of times or a pair of two faces is dropped with a log line.
#include <optional>
#include <string>
#include <vector>

#include "base/Define.h"
#include "board/BoardRules.h"

class SavedBoard {
public:
    static constexpr const char* kSaveName = "SavedBoard";
    // The time played on the board in progress, beside its record (whose shape stays as it is).
    static constexpr const char* kTimeName = "SavedBoardTime";

    struct Tile {
        int layer = 0;
        int row = 0;
        int col = 0;
        int face = 0;
        bool hinted = false;
        bool operator==(const Tile&) const = default;
    };
    struct Record {
        Define::GameMode kind = Define::GameMode::normal;
        int mode = 0;    // the mode id, or the daily difficulty (1 easy, 2 normal, 3 hard)
        int level = 0;
        std::vector<Tile> tiles;
        std::vector<std::vector<Tile>> history;
        int redealTimes = 0;
        bool shuffleCover = false;
    };

    // One small transaction; false (logged by the store) when it did not reach the disk.
    static bool Write(const Record& record);
    // Clears the record and its time.
    static void Clear();
    // The time played on the board of `record` (its level names it); nothing when none is kept for that
    // level, or the kept one is out of range.
    static bool WriteElapsed(const Record& record, double seconds);
    static std::optional<double> ReadElapsed(const Record& record);
    // The stored record as it reads (an unreadable text is kept aside and logged by the save store).
    static std::optional<Record> Read();
    // Whether the record fits the level's layout: every place a tile of the layout, none twice, every
    // tile of the layout there (less the one a deal of an odd count leaves out), each face an even
    // number of times, every matched pair of one face, at most one open selection and that one last.
    // `why` says what is wrong.
    static bool Fits(const Record& record, const BoardRules::Grid& layout, std::string* why = nullptr);
    // The stored record of this kind when it can be continued now: its level exists (a daily only while
    // it is today's unfinished task) and it fits the level's layout. A record that cannot be continued
    // is dropped with a log line; one of the other kind is left alone.
    static std::optional<Record> Pending(Define::GameMode kind);
};
