#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qm {

// One cell of a 5 by 5 team board.
struct TroopItem {
    int index = 0;  // cell 0..24, row-major
    int id = -1;    // troop type on the cell, -1 when empty
    std::string name;
    int number = 0;  // soldiers on the cell
    int type = 0;
    std::optional<std::string> icon;  // never set

    TroopItem() = default;
    explicit TroopItem(int cell) : index(cell) {}

    // Puts number soldiers of troop type troopId on the cell; (-1, "", 0) empties it.
    void ResetValue(int troopId, std::string troopName, int count);

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("id", id);
        v("name", name);
        v("number", number);
        v("type", type);
        v("icon", icon);
    }
};

inline constexpr int kTeamBoardCells = 25;

// A team board and the hero who leads it.
struct Troops {
    std::string index;  // the board's name
    int heroSlot = -1;  // roster key of the leader, -1 for none
    std::vector<TroopItem> list;

    // Names the board and appends 25 empty cells numbered 0 to 24.
    Troops& ResetData(std::string name);

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("heroSlot", heroSlot);
        v("list", list);
    }
};

}  // namespace qm
