#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qm::battle {

inline constexpr int kBoardColumns = 10;
inline constexpr int kBoardRows = 18;
inline constexpr int kBoardCells = kBoardColumns * kBoardRows;

// A position in world units: one cell is one unit, and a cell's centre is at its (x, y).
struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

// One cell of the battle board. Cell i has x = i % 10 + 1 (column) and y = i / 10 + 1 (row,
// counted from the enemy's side).
struct FightBoardItem {
    int index = 0;
    int x = 0;
    int y = 0;
    bool isOccupy = false;

    // The cell's key, "x,y".
    std::string point() const;
    Vec2 Position() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

// The 180 cells and which of them a fighter stands on.
class BattleBoard {
public:
    BattleBoard();

    static bool OnBoard(int x, int y) {
        return x >= 1 && x <= kBoardColumns && y >= 1 && y <= kBoardRows;
    }
    static int IndexOf(int x, int y) { return (y - 1) * kBoardColumns + (x - 1); }

    FightBoardItem& cell(int index) { return cells_[static_cast<std::size_t>(index)]; }
    const FightBoardItem& cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }
    // The cell at (x, y), or nullptr off the board (the map from key to cell).
    const FightBoardItem* mapping(int x, int y) const {
        return OnBoard(x, y) ? &cell(IndexOf(x, y)) : nullptr;
    }

    void SetOccupied(int index, bool occupied);
    bool Occupied(int index) const { return cell(index).isOccupy; }
    // Changes whenever a cell is taken or freed, so searches can keep what they learned.
    std::uint64_t version() const { return version_; }

private:
    std::array<FightBoardItem, kBoardCells> cells_{};
    std::uint64_t version_ = 0;
};

}  // namespace qm::battle
