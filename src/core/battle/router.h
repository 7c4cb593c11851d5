#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/battle/board.h"

namespace qm::battle {

// The battle's route search: a best-first search over the board's free cells whose goal is a
// cell next to which lies a point within the fighter's reach of the end (or the end itself).
// It returns exactly what the plain search over keyed maps and scanned lists returns, only
// faster, and it may keep what it learned about a board between calls.
class Router {
public:
    // Searches from cell start toward cell end for a fighter of this range, with cell length
    // L (0 in battles: breadth-first). Returns false when there is no route; otherwise fills
    // route with cell indexes, destination first and the first step last, the start left out
    // (empty: strike from where it stands).
    bool AStarRouter(const BattleBoard& board, int start, int end, float range, int L,
                     std::vector<int>& route);

    // The estimate between two cells: L times their Manhattan distance.
    static float HDistance(const FightBoardItem& a, const FightBoardItem& b, int L);
    // Whether the point (x, y) lies within reach of range from the end: range ≥ distance + 1.
    static bool InReach(int x, int y, const FightBoardItem& end, float range);

private:
    // The search runs on the board with a one-cell margin, so every neighbour of a board cell
    // has an index and off-board points need no bounds test.
    static constexpr int kPadWidth = kBoardColumns + 2;
    static constexpr int kPadCells = kPadWidth * (kBoardRows + 2);
    static constexpr int kWords = (kPadCells + 63) / 64;
    static constexpr int kRangeTables = 6;

    using Bits = std::array<std::uint64_t, kWords>;

    // Goal cells for one range: the board cells with a neighbour in reach of each end.
    struct RangeTable {
        std::uint32_t rangeBits = 0;
        std::array<bool, kBoardCells> ready{};
        std::array<Bits, kBoardCells> nearEnd{};
    };

    void Refresh(const BattleBoard& board);
    const Bits& GoalCells(const BattleBoard& board, int end, float range);
    bool MayReach(int start, const Bits& goal) const;
    bool BreadthFirst(int start, const Bits& goal, std::vector<int>& route);
    bool BestFirst(int start, int end, int L, const Bits& goal, std::vector<int>& route);
    bool Found(int current, int start, std::vector<int>& route) const;
    void PushOpen(float f, int insertion, int cell);

    // What the board looked like when the components were labelled.
    bool known_ = false;
    std::array<std::uint64_t, (kBoardCells + 63) / 64> occupied_{};
    Bits blocked_{};  // occupied cells and the margin
    std::array<std::uint8_t, kPadCells> component_{};
    std::array<Bits, kBoardCells> componentCells_{};

    std::vector<RangeTable> ranges_;
    int lastRange_ = 0;
    int nextEvicted_ = 0;

    // Scratch of the searches; the stamps say which entries belong to the current one.
    std::array<std::uint8_t, kPadCells> parent_{};
    std::array<std::uint8_t, kBoardCells> queue_{};
    std::array<float, kPadCells> g_{};
    std::array<float, kPadCells> f_{};
    std::array<std::uint16_t, kPadCells> insertion_{};
    std::array<std::uint32_t, kPadCells> found_{};
    std::array<std::uint32_t, kPadCells> closed_{};
    std::uint32_t stamp_ = 0;
    // (f-score, insertion number, cell): the open list's order as a min-heap.
    std::array<std::uint64_t, 4 * kBoardCells + 4> heap_{};
    int heapSize_ = 0;
};

}  // namespace qm::battle
