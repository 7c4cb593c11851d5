#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm::battle {

// A cell's colour: components and opacity from 0 to 255.
struct CellColor {
    int r = 255;
    int g = 255;
    int b = 255;
    int a = 100;
    friend bool operator==(const CellColor&, const CellColor&) = default;
};

// The cells' colours by type, and of the cell expanded last.
inline constexpr CellColor kNormalColor{255, 255, 255, 100};
inline constexpr CellColor kStartColor{0, 255, 225, 100};
inline constexpr CellColor kEndColor{215, 100, 25, 100};
inline constexpr CellColor kOccupyColor{0, 0, 0, 100};
inline constexpr CellColor kCurrentColor{255, 214, 214, 100};

// One cell of the pathfinding test grid. The labels hold their texts; a scene shows them.
struct AStarBoard {
    std::string gCost;
    std::string hCost;
    std::string fCost;
    std::string pointText;
    CellColor background;
    int prent = -1;  // cell number of the parent in the search, -1 for none
    std::string pointType = "normal";
    int index = 0;
    int x = 0;
    int y = 0;
    std::string point;
    bool isOccupy = false;

    // Cycles the cell's type: normal, start, end, occupy, normal.
    void OnClickBySet();
};

// The developer's test board for the battle's search, stepped one expansion at a time: the
// goal is the end cell itself and the cell length is 10, so the scores are real distances.
class AStartTest {
public:
    static constexpr int kColumns = 8;

    // A grid of cellCount cells, 8 per row, numbered in row-major order from (1, 1).
    explicit AStartTest(int cellCount);

    // The find button: checks that there is one start and one end, then sets a search up.
    void OnClickByFindPath();
    // The step button: expands one cell; returns the route once the end is reached.
    std::optional<std::vector<int>> OnClickByNextStep();

    // Sets a search up from cell start to cell goal; there is never a route yet.
    std::optional<std::vector<int>> FindPath(int start, int goal);
    // One expansion toward cell goal. The route runs from the cell expanded up to and
    // including the start.
    std::optional<std::vector<int>> NextPoint(int goal);
    float HDistance(const AStarBoard& currentPoint, const AStarBoard& endPoint) const;

    int girdLength = 0;
    std::vector<AStarBoard> boardLists;
    std::unordered_map<std::string, int> mapping;
    std::unordered_map<std::string, float> fScore;
    std::unordered_map<std::string, float> gScore;
    std::vector<int> OpenList;
    std::vector<int> CloseList;
    int end = -1;
    bool findSucceed = false;
    int current = -1;  // the cell expanded last, shown highlighted
    CellColor colorOrigin;

private:
    bool Has(int index) const { return index >= 0 && index < static_cast<int>(boardLists.size()); }
    AStarBoard& Cell(int index) { return boardLists[static_cast<std::size_t>(index)]; }
    // The steps of NextPoint.
    int LowestOpen();
    void CloseAsCurrent(int chosen);
    void ScoreNeighbour(int from, float g, const std::string& key, AStarBoard& neighbour,
                        const AStarBoard& target);
    std::optional<std::vector<int>> BuildRoute(int from);
};

}  // namespace qm::battle
