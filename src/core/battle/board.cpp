/*
 * Numbers the board's cells row by row and keeps track of which are taken.
 */
#include "core/battle/board.h"

#include "core/util/format.h"

namespace qm::battle {

std::string FightBoardItem::point() const {
    return Format("{0},{1}", x, y);
}

BattleBoard::BattleBoard() {
    for (int i = 0; i < kBoardCells; ++i) {
        FightBoardItem& c = cells_[static_cast<std::size_t>(i)];
        c.index = i;
        // Cell 23 gets x = 4 and y = 3.
        c.x = i % kBoardColumns + 1;
        c.y = i / kBoardColumns + 1;
    }
}

void BattleBoard::SetOccupied(int index, bool occupied) {
    FightBoardItem& c = cell(index);
    // Setting the same state again leaves version_ alone, so kept search results stay usable.
    if (c.isOccupy == occupied) return;
    c.isOccupy = occupied;
    ++version_;
}

}  // namespace qm::battle
