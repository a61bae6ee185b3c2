#pragma once
// The time played on one board, and the top bar's status line that shows it with the pairs left. The
// clock runs only while the board is in play: the desktop's screen up with a dealt board not yet won,
// the window neither paused nor unfocused, no dialog over the board and the layers in. A continued
// board goes on from the time kept beside its record (LevelPlay keeps it, under "SavedBoardTime"). Times
// read as DataBestTimes::FormatTime writes them, the one format of the game's times.
#include <string>

class BoardClock {
public:
    // What the screen knows of the board in play, frame by frame.
    struct Play {
        bool desktop = false;      // a phone has no clock
        bool shown = false;        // the game screen is up
        bool dealt = false;        // a board is dealt and not cleared
        bool won = false;
        bool paused = false;       // the window is paused or has lost the focus
        bool layersOut = false;    // the layers are going out or are out
        bool dialogOver = false;   // another dialog is open above the board
    };
    static bool Runs(const Play& play);

    // A fresh board starts at 0; a continued one at the time kept with its record.
    void Start(double from = 0) { elapsed_ = from; }
    // A frame of `seconds`: counted while the board is in play.
    void Tick(double seconds, const Play& play);
    double Elapsed() const { return elapsed_; }
    // Time added to the board (a hint given once the stock is spent).
    void Add(double seconds) { elapsed_ += seconds; }
    // The time a win counts: whole seconds, at least one.
    int WinSeconds() const;

    // "2:31  -  5 pairs"; with tiles left and no free pair, what to do: shuffle, or restart once the
    // level start's shuffle is spent.
    static std::string StatusText(double elapsed, int freePairs, int tilesLeft, bool shuffleUsed);

private:
    double elapsed_ = 0;
};
