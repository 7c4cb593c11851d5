#include "core/battle/path_test_board.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/util/format.h"
#include "core/util/log.h"

namespace qm::battle {

void AStarBoard::OnClickBySet() {
    if (pointType == "normal") {
        pointType = "start";
        background = kStartColor;
        isOccupy = true;
        log::Info("normal!");
    } else if (pointType == "start") {
        pointType = "end";
        background = kEndColor;
        isOccupy = true;
        log::Info("start!");
    } else if (pointType == "end") {
        pointType = "occupy";
        background = kOccupyColor;
        isOccupy = true;
        log::Info("end!");
    } else if (pointType == "occupy") {
        pointType = "normal";
        background = kNormalColor;
        isOccupy = false;
        log::Info("occupy!");
    } else {
        log::Info("what?");
    }
}

AStartTest::AStartTest(int cellCount) {
    const int count = std::max(cellCount, 0);
    boardLists.resize(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) {
        AStarBoard& cell = Cell(c);
        cell.index = c;
        cell.x = c % kColumns + 1;
        cell.y = c / kColumns + 1;
        cell.isOccupy = false;
        cell.point = Format("{0},{1}", cell.x, cell.y);
        cell.pointText = cell.point;
    }
    girdLength = 10;
    for (const AStarBoard& cell : boardLists) {
        if (!mapping.try_emplace(cell.point, cell.index).second) {
            log::Error(cell.point + " is exist");
        }
    }
}

void AStartTest::OnClickByFindPath() {
    int start = -1;
    int goal = -1;
    for (AStarBoard& cell : boardLists) {
        cell.prent = -1;
        cell.gCost.clear();
        cell.hCost.clear();
        cell.fCost.clear();
        if (cell.pointType == "start") {
            if (start >= 0) {
                log::Error("Start 点仅能有一个");
                return;
            }
            start = cell.index;
        } else if (cell.pointType == "end") {
            if (goal >= 0) {
                log::Error("End 点仅能有一个");
                return;
            }
            goal = cell.index;
        }
    }
    if (start < 0 || goal < 0) {
        log::Error("开始或结束点缺失");
        return;
    }
    // Setting a search up never yields a route.
    if (!FindPath(start, goal)) log::Warning("none");
}

std::optional<std::vector<int>> AStartTest::OnClickByNextStep() {
    if (findSucceed) {
        log::Error("寻路已结束");
        return std::nullopt;
    }
    std::optional<std::vector<int>> route = NextPoint(end);
    if (route) findSucceed = true;
    return route;
}

std::optional<std::vector<int>> AStartTest::FindPath(int start, int goal) {
    if (!Has(start) || !Has(goal)) return std::nullopt;
    end = goal;
    findSucceed = false;
    CloseList.clear();
    OpenList.clear();
    OpenList.push_back(start);
    AStarBoard& first = Cell(start);
    const float h = HDistance(first, Cell(goal));
    first.hCost = ShortestText(h);
    gScore[first.point] = 0;
    first.gCost = "0";
    fScore.clear();
    for (const auto& [key, index] : mapping)
        fScore[key] = std::numeric_limits<float>::infinity();
    fScore[first.point] = h;
    first.fCost = ShortestText(h);
    return std::nullopt;
}

std::optional<std::vector<int>> AStartTest::NextPoint(int goal) {
    if (!Has(goal)) {
        findSucceed = true;
        return std::nullopt;
    }
    const int chosen = LowestOpen();
    if (chosen < 0) {
        findSucceed = true;
        return std::nullopt;
    }
    CloseAsCurrent(chosen);

    const AStarBoard& here = Cell(chosen);
    const AStarBoard& target = Cell(goal);
    const float g = gScore[here.point];
    const int around[4][2] = {
        {here.x, here.y + 1}, {here.x + 1, here.y}, {here.x, here.y - 1}, {here.x - 1, here.y}};
    for (const auto& xy : around) {
        const std::string key = Format("{0},{1}", xy[0], xy[1]);
        if (key == target.point) {
            log::Info("找到终点啦！");
            return BuildRoute(chosen);
        }
        const auto it = mapping.find(key);
        if (it == mapping.end()) continue;
        ScoreNeighbour(chosen, g, key, Cell(it->second), target);
    }
    return std::nullopt;
}

// The open cell of the lowest score, the first of equals; -1 also when no score is below the
// ceiling, which only a grid of hundreds of thousands of cells could reach: the search then
// ends as if the list were empty.
int AStartTest::LowestOpen() {
    int chosen = -1;
    float lowest = 999999;
    for (const int index : OpenList) {
        const float f = fScore[Cell(index).point];
        if (f < lowest) {
            lowest = f;
            chosen = index;
        }
    }
    return chosen;
}

// Moves the cell from the open to the closed list and highlights it instead of the last one.
void AStartTest::CloseAsCurrent(int chosen) {
    if (current >= 0) Cell(current).background = colorOrigin;
    colorOrigin = Cell(chosen).background;
    Cell(chosen).background = kCurrentColor;
    current = chosen;
    OpenList.erase(std::find(OpenList.begin(), OpenList.end(), chosen));
    CloseList.push_back(chosen);
}

// Opens a free neighbour of the cell from (whose g score is g), or lowers its score when it
// is already open.
void AStartTest::ScoreNeighbour(int from, float g, const std::string& key, AStarBoard& neighbour,
                                const AStarBoard& target) {
    if (neighbour.isOccupy) return;
    if (std::find(CloseList.begin(), CloseList.end(), neighbour.index) != CloseList.end()) return;
    const auto stepCost = static_cast<float>(girdLength);
    const float h = HDistance(neighbour, target);
    neighbour.hCost = ShortestText(h);
    if (std::find(OpenList.begin(), OpenList.end(), neighbour.index) != OpenList.end()) {
        if (fScore[key] > g + stepCost + h) {
            fScore[key] = g + stepCost + h;
            neighbour.prent = from;
            neighbour.fCost = ShortestText(fScore[key]);
        }
    } else {
        gScore[key] = g + stepCost;
        neighbour.gCost = ShortestText(gScore[key]);
        fScore[key] = g + h;
        neighbour.fCost = ShortestText(fScore[key]);
        neighbour.prent = from;
        OpenList.push_back(neighbour.index);
    }
}

float AStartTest::HDistance(const AStarBoard& currentPoint, const AStarBoard& endPoint) const {
    const long long steps =
        std::abs(currentPoint.x - endPoint.x) + std::abs(currentPoint.y - endPoint.y);
    return static_cast<float>(static_cast<long long>(girdLength) * steps);
}

// From the cell expanded back through the parents, the start included. The walk is bounded
// by the number of cells: parents left over from a search set up without clearing them could
// otherwise run in a circle.
std::optional<std::vector<int>> AStartTest::BuildRoute(int from) {
    std::vector<int> route;
    for (int cell = from; cell >= 0 && route.size() < boardLists.size(); cell = Cell(cell).prent) {
        route.push_back(cell);
        log::Info(Cell(cell).point);
    }
    return route;
}

}  // namespace qm::battle
