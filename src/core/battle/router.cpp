#include "core/battle/router.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "core/util/log.h"

namespace qm::battle {
namespace {

// The board with a one-cell margin all round.
constexpr int kGridWidth = kBoardColumns + 2;
constexpr int kGridCells = kGridWidth * (kBoardRows + 2);
// Neighbours in the order the search looks at them: (x, y + 1), (x + 1, y), (x, y - 1),
// (x - 1, y).
constexpr int kSteps[4] = {kGridWidth, 1, -kGridWidth, -1};
// No open cell scoring this or more is ever chosen.
constexpr float kScoreCeiling = 999999.0f;
constexpr int kRouteWalkLimit = 10000;
constexpr std::size_t kRouteLengthLimit = 1000;
constexpr std::uint8_t kNoComponent = 0xFF;

constexpr int PadX(int p) {
    return p % kGridWidth;
}
constexpr int PadY(int p) {
    return p / kGridWidth;
}
constexpr int PadOf(int cell) {
    return (cell / kBoardColumns + 1) * kGridWidth + cell % kBoardColumns + 1;
}
constexpr int CellOf(int p) {
    return (PadY(p) - 1) * kBoardColumns + PadX(p) - 1;
}

template <class B>
bool Test(const B& bits, int i) {
    return (bits[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1u;
}
template <class B>
void Set(B& bits, int i) {
    bits[static_cast<std::size_t>(i >> 6)] |= std::uint64_t{1} << (i & 63);
}

// The same estimate as HDistance, on the padded grid.
float Estimate(int p, int endX, int endY, int L) {
    const long long steps = std::abs(PadX(p) - endX) + std::abs(PadY(p) - endY);
    return static_cast<float>(static_cast<long long>(L) * steps);
}

// Orders heap entries by f-score, then by insertion number; negative scores sort first.
std::uint64_t HeapKey(float f, int insertion, int cell) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return (std::uint64_t{bits} << 32) | (static_cast<std::uint64_t>(insertion) << 8) |
           static_cast<std::uint64_t>(cell);
}

}  // namespace

float Router::HDistance(const FightBoardItem& a, const FightBoardItem& b, int L) {
    const long long steps = std::abs(a.x - b.x) + std::abs(a.y - b.y);
    return static_cast<float>(static_cast<long long>(L) * steps);
}

bool Router::InReach(int x, int y, const FightBoardItem& end, float range) {
    const int dx = end.x - x;
    const int dy = end.y - y;
    return range >= std::sqrt(static_cast<float>(dx * dx + dy * dy)) + 1.0f;
}

bool Router::AStarRouter(const BattleBoard& board, int start, int end, float range, int L,
                         std::vector<int>& route) {
    static_assert(kPadWidth == kGridWidth && kPadCells == kGridCells);
    route.clear();
    if (start < 0 || start >= kBoardCells || end < 0 || end >= kBoardCells) {
        log::Error("AStarRouter: a cell off the board");
        return false;
    }
    if (start == end) {
        log::Info("直接接敌！");
        return true;
    }
    Refresh(board);
    const Bits& goal = GoalCells(board, end, range);
    const int from = PadOf(start);
    // Every search succeeds once it expands a goal cell, and it expands exactly the cells it
    // can reach, so when none of those is a goal there is nothing to search.
    if (!MayReach(from, goal)) {
        log::Info("无路径。");
        return false;
    }
    if (L == 0) return BreadthFirst(from, goal, route);
    return BestFirst(from, PadOf(end), L, goal, route);
}

// Labels the free cells by connected component; only when the occupancy has changed. It is
// read from the cells every time, so boards that share an address or a version number, or a
// cell written directly, never leave stale labels behind.
void Router::Refresh(const BattleBoard& board) {
    static_assert(kBoardCells % 4 == 0);
    std::array<std::uint64_t, (kBoardCells + 63) / 64> occupied{};
    // Four chains kept in registers; one chain through memory costs a store per cell. Groups of
    // four never straddle two words.
    std::uint64_t lanes[4] = {};
    for (int i = 0; i < kBoardCells; i += 4) {
        for (int lane = 0; lane < 4; ++lane) {
            lanes[lane] |= static_cast<std::uint64_t>(board.Occupied(i + lane))
                           << ((i + lane) & 63);
        }
        if ((i + 4) % 64 == 0 || i + 4 == kBoardCells) {
            occupied[static_cast<std::size_t>(i >> 6)] = lanes[0] | lanes[1] | lanes[2] | lanes[3];
            lanes[0] = lanes[1] = lanes[2] = lanes[3] = 0;
        }
    }
    if (known_ && occupied == occupied_) return;
    known_ = true;
    occupied_ = occupied;

    blocked_.fill(~std::uint64_t{0});
    for (int i = 0; i < kBoardCells; ++i) {
        if (!Test(occupied_, i)) {
            const int p = PadOf(i);
            blocked_[static_cast<std::size_t>(p >> 6)] &= ~(std::uint64_t{1} << (p & 63));
        }
    }
    component_.fill(kNoComponent);
    int components = 0;
    for (int i = 0; i < kBoardCells; ++i) {
        const int seed = PadOf(i);
        if (Test(blocked_, seed) || component_[static_cast<std::size_t>(seed)] != kNoComponent) {
            continue;
        }
        const auto label = static_cast<std::uint8_t>(components);
        Bits& cells = componentCells_[static_cast<std::size_t>(components++)];
        cells.fill(0);
        int head = 0;
        int tail = 0;
        queue_[static_cast<std::size_t>(tail++)] = static_cast<std::uint8_t>(i);
        component_[static_cast<std::size_t>(seed)] = label;
        while (head < tail) {
            const int p = PadOf(queue_[static_cast<std::size_t>(head++)]);
            Set(cells, p);
            for (const int step : kSteps) {
                const int n = p + step;
                if (Test(blocked_, n) || component_[static_cast<std::size_t>(n)] != kNoComponent) {
                    continue;
                }
                component_[static_cast<std::size_t>(n)] = label;
                queue_[static_cast<std::size_t>(tail++)] = static_cast<std::uint8_t>(CellOf(n));
            }
        }
    }
}

// The board cells from which the search stops: one of their four neighbours (on the board or
// not, free or not) is within reach of the end, or is the end. It depends on the end and the
// range only, so it is kept per range.
const Router::Bits& Router::GoalCells(const BattleBoard& board, int end, float range) {
    const auto rangeBits = std::bit_cast<std::uint32_t>(range);
    const auto count = static_cast<int>(ranges_.size());
    if (lastRange_ >= count ||
        ranges_[static_cast<std::size_t>(lastRange_)].rangeBits != rangeBits) {
        int found = -1;
        for (int t = 0; t < count && found < 0; ++t) {
            if (ranges_[static_cast<std::size_t>(t)].rangeBits == rangeBits) found = t;
        }
        if (found < 0) {
            if (count < kRangeTables) {
                ranges_.emplace_back();
                found = count;
            } else {
                found = nextEvicted_;
                nextEvicted_ = (nextEvicted_ + 1) % kRangeTables;
            }
            RangeTable& fresh = ranges_[static_cast<std::size_t>(found)];
            fresh.rangeBits = rangeBits;
            fresh.ready.fill(false);
        }
        lastRange_ = found;
    }
    RangeTable& table = ranges_[static_cast<std::size_t>(lastRange_)];
    Bits& goal = table.nearEnd[static_cast<std::size_t>(end)];
    if (table.ready[static_cast<std::size_t>(end)]) return goal;

    const FightBoardItem& target = board.cell(end);
    const int endPad = PadOf(end);
    Bits inReach{};
    for (int p = 0; p < kGridCells; ++p) {
        if (p == endPad || InReach(PadX(p), PadY(p), target, range)) Set(inReach, p);
    }
    goal.fill(0);
    for (int i = 0; i < kBoardCells; ++i) {
        const int p = PadOf(i);
        for (const int step : kSteps) {
            if (Test(inReach, p + step)) {
                Set(goal, p);
                break;
            }
        }
    }
    table.ready[static_cast<std::size_t>(end)] = true;
    return goal;
}

// Whether any cell the search can expand is a goal: the start itself, and the free cells
// connected to it (the start may be occupied: it is the fighter's own cell).
bool Router::MayReach(int start, const Bits& goal) const {
    Bits reach{};
    Set(reach, start);
    const auto addComponent = [&](int p) {
        const std::uint8_t label = component_[static_cast<std::size_t>(p)];
        if (label == kNoComponent) return;
        const Bits& cells = componentCells_[label];
        for (std::size_t w = 0; w < reach.size(); ++w)
            reach[w] |= cells[w];
    };
    addComponent(start);
    for (const int step : kSteps)
        addComponent(start + step);
    std::uint64_t any = 0;
    for (std::size_t w = 0; w < reach.size(); ++w)
        any |= reach[w] & goal[w];
    return any != 0;
}

// L = 0: every score is 0, so the open list's first cell is always the one chosen and no
// score is ever lowered. The search is breadth-first in the order cells are found.
bool Router::BreadthFirst(int start, const Bits& goal, std::vector<int>& route) {
    Bits seen = blocked_;
    Set(seen, start);
    int head = 0;
    int tail = 0;
    int current = start;
    for (;;) {
        // A goal cell stops the search as soon as it is expanded: the neighbours looked at
        // before the one in reach change nothing the route is built from.
        if (Test(goal, current)) return Found(current, start, route);
        for (const int step : kSteps) {
            const int n = current + step;
            if (Test(seen, n)) continue;
            Set(seen, n);
            parent_[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(current);
            queue_[static_cast<std::size_t>(tail++)] = static_cast<std::uint8_t>(n);
        }
        if (head == tail) break;
        current = queue_[static_cast<std::size_t>(head++)];
    }
    log::Info("无路径。");
    return false;
}

void Router::PushOpen(float f, int insertion, int cell) {
    heap_[static_cast<std::size_t>(heapSize_++)] = HeapKey(f, insertion, cell);
    std::push_heap(heap_.begin(), heap_.begin() + heapSize_, std::greater<>());
}

// L ≠ 0: the open list is a heap ordered by (f-score, insertion number), which picks the
// first cell of the list among the lowest scores. A cell whose score is lowered keeps its
// place in the list, so it is pushed again with its first insertion number, and the entry
// with the old score is skipped when it comes up.
bool Router::BestFirst(int start, int end, int L, const Bits& goal, std::vector<int>& route) {
    if (++stamp_ == 0) {
        found_.fill(0);
        closed_.fill(0);
        stamp_ = 1;
    }
    const int endX = PadX(end);
    const int endY = PadY(end);
    const auto length = static_cast<float>(L);
    heapSize_ = 0;
    int insertions = 0;
    const auto at = [](int p) { return static_cast<std::size_t>(p); };

    found_[at(start)] = stamp_;
    insertion_[at(start)] = 0;
    g_[at(start)] = 0;
    f_[at(start)] = Estimate(start, endX, endY, L);
    PushOpen(f_[at(start)], insertions++, start);
    while (heapSize_ > 0) {
        std::pop_heap(heap_.begin(), heap_.begin() + heapSize_, std::greater<>());
        const std::uint64_t top = heap_[static_cast<std::size_t>(--heapSize_)];
        const auto current = static_cast<int>(top & 0xFF);
        if (closed_[at(current)] == stamp_ ||
            top != HeapKey(f_[at(current)], insertion_[at(current)], current)) {
            continue;
        }
        if (!(f_[at(current)] < kScoreCeiling)) break;
        closed_[at(current)] = stamp_;
        if (Test(goal, current)) return Found(current, start, route);
        const float g = g_[at(current)];
        for (const int step : kSteps) {
            const int n = current + step;
            if (Test(blocked_, n) || closed_[at(n)] == stamp_) continue;
            const float h = Estimate(n, endX, endY, L);
            if (found_[at(n)] == stamp_) {
                const float lowered = g + length + h;
                if (f_[at(n)] > lowered) {
                    f_[at(n)] = lowered;
                    parent_[at(n)] = static_cast<std::uint8_t>(current);
                    PushOpen(lowered, insertion_[at(n)], n);
                }
            } else {
                found_[at(n)] = stamp_;
                g_[at(n)] = g + length;
                f_[at(n)] = g + h;
                parent_[at(n)] = static_cast<std::uint8_t>(current);
                insertion_[at(n)] = static_cast<std::uint16_t>(insertions);
                PushOpen(f_[at(n)], insertions++, n);
            }
        }
    }
    log::Info("无路径。");
    return false;
}

bool Router::Found(int current, int start, std::vector<int>& route) const {
    log::Info("寻路：找到可攻击点");
    for (int walked = 0; current != start && walked < kRouteWalkLimit; ++walked) {
        route.push_back(CellOf(current));
        current = parent_[static_cast<std::size_t>(current)];
    }
    // Parent links always lead back to the start within the board's 180 cells; a longer
    // chain means they were corrupted.
    if (route.size() >= kRouteLengthLimit) {
        log::Error("ix has Max!!!");
        route.clear();
        return false;
    }
    return true;
}

}  // namespace qm::battle
