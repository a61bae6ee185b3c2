#pragma once
// The flights of matched pairs: the two tiles move under the pair frame where they stand on screen,
// rise and meet above the board, the match sounds on the way, and a short pause after they land the
// board hears of it (`landed`), unless the pair was taken back meanwhile (an undo) or the board went.
// An undone tile goes back onto its layer at its place in the drawing order.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class UIMahjong;

class PairFlights {
public:
    explicit PairFlights(engine::Component& host) : host_(host) {}

    // The pair flies to the frame's two places (the tile on the left to the first).
    void Fly(UIMahjong* a, UIMahjong* b, const std::array<engine::Ref<engine::GameObject>, 2>& frame,
             std::function<void()> landed);
    // A pair still in flight is taken back: the flight forgotten and its tiles stopped where they are;
    // false when it had landed.
    bool Recall(UIMahjong* a, UIMahjong* b);
    bool Empty() const { return flights_.empty(); }
    void Clear() { flights_.clear(); }

    // Moves the tile under `parent` where it stands on screen; the points of its flight move along, so a
    // flight or its return goes on unbroken.
    static void Reparent(UIMahjong* mj, engine::GameObject* parent);
    // An undone tile back under its layer, in its place of the drawing order: rows from the top, within a
    // row from the right; its return ends exactly on its place.
    static void BackOnLayer(UIMahjong* mj, engine::GameObject* layer);
    // A continued board's matched tile as a flown one: it waits far above its place, off the screen at
    // any board scale, and an undo plays its path back down.
    static void AsFlown(UIMahjong* mj);

private:
    struct Flight {
        UIMahjong* a;
        UIMahjong* b;
        int id;
    };
    bool Flying(int id) const;

    engine::Component& host_;   // the flights' waits are its routines
    std::vector<Flight> flights_;
    int nextId_ = 0;
};
