/*
 * Searches a 10 by 18 board for a route through side neighbours, as a reference to compare a
 * router against. Each AStarRouter call resets the parent links, both lists and the estimates,
 * then closes the lowest-scoring open cell until a neighbouring position lies in reach of the end,
 * and BuildRoute walks the parent links back. Occupancy stays until SetOccupied changes it, so one
 * object can serve many searches. Log lines are returned in the result, not written out.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/util/format.h"
#include "core/util/log.h"

namespace qm::test {

// The battle's route search written out step by step the plain way: keys made with "{0},{1}",
// scores in maps, the open and closed lists scanned in order, parent links on the cells. Slow
// on purpose; the game's router must return exactly what it returns.
class RouteOracle {
public:
    struct Result {
        bool found = false;
        std::vector<int> route;  // cell numbers, destination first, the start left out
        std::vector<std::pair<log::Level, std::string>> log;
    };

    // A board of 180 cells, 10 per row, where exactly the listed cells are occupied.
    explicit RouteOracle(const std::vector<int>& occupied) {
        // mapping_, both lists and prent point into boardLists_, so it must not grow or be
        // reordered once mapping_ is filled.
        boardLists_.reserve(180);
        for (int i = 0; i < 180; ++i) {
            Cell cell;
            cell.index = i;
            // Columns run 1 to 10 and rows 1 to 18: cell 57 becomes x 8, y 6.
            cell.x = i % 10 + 1;
            cell.y = i / 10 + 1;
            cell.point = Format("{0},{1}", cell.x, cell.y);
            boardLists_.push_back(cell);
        }
        for (Cell& cell : boardLists_)
            mapping_[cell.point] = &cell;
        SetOccupied(occupied);
    }

    // Makes exactly the listed cells occupied.
    void SetOccupied(const std::vector<int>& occupied) {
        for (Cell& cell : boardLists_)
            cell.isOccupy = false;
        for (const int i : occupied)
            boardLists_[static_cast<std::size_t>(i)].isOccupy = true;
    }

    static Result Route(const std::vector<int>& occupied, int start, int end, float range, int L) {
        return RouteOracle(occupied).AStarRouter(start, end, range, L);
    }

    Result AStarRouter(int startIndex, int endIndex, float range, int L) {
        Result result;
        Cell& start = boardLists_[static_cast<std::size_t>(startIndex)];
        Cell& end = boardLists_[static_cast<std::size_t>(endIndex)];
        girdLength_ = L;
        // The same cell counts as found with an empty route, before range or occupancy is looked
        // at.
        if (start.point == end.point) {
            result.log.emplace_back(log::Level::Info, "直接接敌！");
            result.found = true;
            return result;
        }
        for (Cell& cell : boardLists_)
            cell.prent = nullptr;
        CloseList_.clear();
        OpenList_.clear();
        OpenList_.push_back(&start);
        // Scores of earlier searches stay in gScore_, but a cell's entry is rewritten when the
        // cell is opened, before it is read.
        gScore_[start.point] = 0;
        // Emptied and then filled for every cell: the map only ever holds the board's keys,
        // so overwriting each is the same and keeps its nodes.
        for (const Cell& cell : boardLists_)
            fScore_[cell.point] = std::numeric_limits<float>::infinity();
        fScore_[start.point] = HDistance(start.x, start.y, end);

        while (!OpenList_.empty()) {
            Cell* current = nullptr;
            // A score must be below this to be picked: with length 1000000 and the end one step
            // away, the start scores 1000000 and the search ends without a route.
            float lowest = 999999;
            for (Cell* cell : OpenList_) {
                // The strict comparison picks the earliest in the list among equal scores, so the
                // erase below must keep the list's order.
                if (fScore_[cell->point] < lowest) {
                    lowest = fScore_[cell->point];
                    current = cell;
                }
            }
            // Only a huge cell length scores every open cell this high.
            if (current == nullptr) break;
            OpenList_.erase(std::find(OpenList_.begin(), OpenList_.end(), current));
            CloseList_.push_back(current);
            const auto stepCost = static_cast<float>(girdLength_);

            // This order is part of the result: it decides ties through the order of opening, and
            // the first neighbour in reach ends the search.
            const int around[4][2] = {{current->x, current->y + 1},
                                      {current->x + 1, current->y},
                                      {current->x, current->y - 1},
                                      {current->x - 1, current->y}};
            for (const auto& xy : around) {
                const std::string key = Format("{0},{1}", xy[0], xy[1]);
                // Tested before the board and occupancy checks, so an occupied end can still be
                // reached. The route stops at current, not at this neighbour: from cell 0 to cell
                // 3 with range 1 and length 1 on an empty board it is 2, 1. The key comparison
                // covers ranges below 1, where InReach is false even on the end itself.
                if (InReach(xy[0], xy[1], end, range) || key == end.point) {
                    result.log.emplace_back(log::Level::Info, "寻路：找到可攻击点");
                    return BuildRoute(current, std::move(result));
                }
                const auto it = mapping_.find(key);
                if (it == mapping_.end()) continue;
                Cell* neighbour = it->second;
                if (neighbour->isOccupy) continue;
                if (std::find(CloseList_.begin(), CloseList_.end(), neighbour) !=
                    CloseList_.end()) {
                    continue;
                }
                const float h = HDistance(neighbour->x, neighbour->y, end);
                if (std::find(OpenList_.begin(), OpenList_.end(), neighbour) != OpenList_.end()) {
                    if (fScore_[key] > gScore_[current->point] + stepCost + h) {
                        fScore_[key] = gScore_[current->point] + stepCost + h;
                        neighbour->prent = current;
                    }
                } else {
                    gScore_[key] = gScore_[current->point] + stepCost;
                    fScore_[key] = gScore_[current->point] + h;
                    neighbour->prent = current;
                    OpenList_.push_back(neighbour);
                }
            }
        }
        result.log.emplace_back(log::Level::Info, "无路径。");
        return result;
    }

private:
    struct Cell {
        Cell* prent = nullptr;
        int index = 0;
        int x = 0;
        int y = 0;
        std::string point;
        bool isOccupy = false;
    };

    float HDistance(int x, int y, const Cell& endPoint) const {
        const long long steps = std::abs(x - endPoint.x) + std::abs(y - endPoint.y);
        // Multiplied as long long, since a large cell length times up to 26 steps can exceed an
        // int.
        return static_cast<float>(static_cast<long long>(girdLength_) * steps);
    }

    static bool InReach(int x, int y, const Cell& end, float range) {
        const int dx = end.x - x;
        const int dy = end.y - y;
        // The end itself needs range 1, a side neighbour 2 and a diagonal one about 2.41.
        return range >= std::sqrt(static_cast<float>(dx * dx + dy * dy)) + 1.0f;
    }

    static Result BuildRoute(const Cell* current, Result result) {
        int walked = 0;
        // On this chain only the start has no parent, so the walk leaves it out; a search that
        // ends at the start gives an empty route with found true.
        while (current->prent != nullptr && walked < 10000) {
            result.route.push_back(current->index);
            current = current->prent;
            ++walked;
        }
        if (result.route.size() >= 1000) {
            result.log.emplace_back(log::Level::Error, "ix has Max!!!");
            result.route.clear();
            return result;
        }
        result.found = true;
        return result;
    }

    std::vector<Cell> boardLists_;
    std::unordered_map<std::string, Cell*> mapping_;
    std::unordered_map<std::string, float> gScore_;
    std::unordered_map<std::string, float> fScore_;
    std::vector<Cell*> OpenList_;
    std::vector<Cell*> CloseList_;
    int girdLength_ = 0;
};

}  // namespace qm::test
