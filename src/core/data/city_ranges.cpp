#include "core/data/city_ranges.h"

#include <string>

#include "core/util/format.h"

namespace qm {
namespace {

template <std::size_t N>
Status CheckCounts(const std::array<int, N>& counts, const char* field) {
    for (std::size_t i = 0; i < N; ++i) {
        if (counts[i] < 0) {
            return Error{
                Format("{0}[{1}] is {2}; a count cannot be negative", field, i, counts[i])};
        }
    }
    return Status::Ok();
}

Status CheckTeamCells(const OrderedMap<std::string, Troops>& teams) {
    for (const auto& [name, team] : teams) {
        for (std::size_t i = 0; i < team.list.size(); ++i) {
            const int number = team.list[i].number;
            if (number < 0) {
                return Error{
                    Format("armyTeam.{0}.list[{1}].number is {2}; a count cannot be "
                           "negative",
                           name, i, number)};
            }
        }
    }
    return Status::Ok();
}

Status CheckCalendar(const OrderedMap<std::string, int>& time) {
    struct Range {
        const char* key;
        int lo;
        int hi;
    };
    static constexpr Range kRanges[] = {{"month", 1, 12}, {"season", 0, 3}, {"day", 1, 31}};
    for (const Range& r : kRanges) {
        // A key the file lacks keeps the new city's value.
        if (!time.contains(r.key)) continue;
        const int value = time.get(r.key);
        if (value < r.lo || value > r.hi) {
            return Error{Format("time.{0} is {1}, outside {2} to {3}", r.key, value, r.lo, r.hi)};
        }
    }
    return Status::Ok();
}

}  // namespace

Status CheckCityRanges(const SaveData& city) {
    if (Status s = CheckCounts(city.building, "building"); !s) return s;
    if (Status s = CheckCounts(city.armyInactive, "armyInactive"); !s) return s;
    // armyActive is not checked: the load counts it again from the team's cells, and a
    // squad returned after a change of the squad size can leave it below zero in a city the
    // game wrote itself.
    if (Status s = CheckTeamCells(city.armyTeam); !s) return s;
    return CheckCalendar(city.time);
}

}  // namespace qm
