/*
 * Fills and empties the cells of a team board and lays out a new board.
 */
#include "core/data/troops.h"

#include "core/util/format.h"
#include "core/util/log.h"

namespace qm {

void TroopItem::ResetValue(int troopId, std::string troopName, int count) {
    // Logged before the assignments, while id still holds the old type.
    log::Info(Format("军队新 ID：{0}; 军队旧 ID：{1}", troopId, id));
    id = troopId;
    name = std::move(troopName);
    number = count;
    type = 0;
    icon.reset();
}

Troops& Troops::ResetData(std::string name) {
    index = std::move(name);
    for (int cell = 0; cell < kTeamBoardCells; ++cell)
        list.emplace_back(cell);
    return *this;
}

}  // namespace qm
