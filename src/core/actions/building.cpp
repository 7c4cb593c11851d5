/*
 * Prices, builds and demolishes buildings, working on the city's per-type counters, its resources
 * and its idle land. CheckBuild holds all the conditions for building, and Build acts only on its
 * answer, so the screen and the action cannot disagree. Destroy either demolishes through Demolish
 * or answers StoresFull without a change, after which the caller may call Demolish directly. Money
 * rises with the count already built, while refunds come from the base cost. Both changes update
 * the count first, then call BuildingRefresh, then raise the day event.
 */
#include "core/actions/building.h"

#include <cmath>
#include <limits>

#include "core/actions/stock.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "core/util/numbers.h"

namespace qm::actions {
namespace {

using detail::DisplayName;
using detail::Limit;
using detail::Stock;

// Converting NaN or an out-of-range double to an integer is undefined in C++, so those values are
// caught before the cast. A price that std::pow drives to infinity becomes the largest value, and
// zero times infinity, which is NaN, becomes 0.
long long TruncateToLongLong(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kTop = 9223372036854775808.0;
    if (value >= kTop) return std::numeric_limits<long long>::max();
    if (value <= -kTop) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// The shared gate of the functions that take a type: a non-null row also means the type is a valid
// index for city.building.
const BuildingItemFormat* RowOf(const SaveData& city, int type, const char* action) {
    if (IsBuildingType(city, type)) return &city.buildData()[static_cast<std::size_t>(type)];
    log::Error(Format("{0}: 建筑类型 {1} 不存在", action, type));
    return nullptr;
}

// Unchecked access: the type must have passed RowOf, or be one of the fixed types used for the
// tutorial marks.
int& Count(SaveData& city, int type) {
    return city.building[static_cast<std::size_t>(type)];
}

// What one cost key takes now: money by the money-cost rule, the rest at their base.
double Amount(const SaveData& city, int type, const std::string& key, int base) {
    return key == "money" ? static_cast<double>(MoneyCost(city, type)) : base;
}

double Refund(int base) {
    // Rounds up, so a base of 3 gives 2 (from 1.2) and a base of 1 still gives 1. The base is used
    // for money too: a base of 100 refunds 40 however much the building cost when it was built.
    return std::ceil(base * 0.4);
}

}  // namespace

bool IsBuildingType(const SaveData& city, int type) {
    // A type must fit both the table and the city's counters, since callers index the two with it.
    return type >= 0 && static_cast<std::size_t>(type) < city.buildData().size() &&
           static_cast<std::size_t>(type) < city.building.size();
}

long long MoneyCost(const SaveData& city, int type) {
    const BuildingItemFormat* row = RowOf(city, type, "MoneyCost");
    if (!row) return 0;
    const auto rate = static_cast<double>(city.services().excel.Const.buildingMoneyIncreaseRate);
    const int built = city.building[static_cast<std::size_t>(type)];
    // With a base of 100 and a rate of 1.5, the first building costs 100, the third 225 and the
    // fourth 337 (from 337.5). Demolishing lowers the count and so the next price.
    return TruncateToLongLong(static_cast<double>(row->cost.get("money")) * std::pow(rate, built));
}

std::string BuildingCostText(const SaveData& city, int type) {
    const BuildingItemFormat* row = RowOf(city, type, "BuildingCostText");
    if (!row) return {};
    std::string text = "【建筑成本】";
    bool first = true;
    for (const auto& [key, base] : row->cost) {
        if (base == 0) continue;
        const std::string name = DisplayName(key);
        if (key == "money") {
            text += Format(first ? "{0} x {1}" : "，{0} x {1}", name, MoneyCost(city, type));
        } else {
            text += Format(first ? "{0} x {1}" : "，{0} x {1}", name, base);
        }
        // Only a printed cost ends the first state, so zero costs at the front do not produce a
        // leading comma.
        first = false;
    }
    return text;
}

std::string BuildingDescription(const SaveData& city, int type) {
    const BuildingItemFormat* row = RowOf(city, type, "BuildingDescription");
    if (!row) return {};
    std::string occupation;
    if (row->areaOccupy != 0) {
        occupation = Format("【占用】领土{0}块", row->areaOccupy);
        if (row->humanOccupy != 0) occupation += Format("、劳力{0}人", row->humanOccupy);
    } else if (row->humanOccupy != 0) {
        occupation = Format("【占用】劳力{0}人", row->humanOccupy);
    }
    std::string upkeep;
    if (row->areaOccupy != 0) {
        upkeep = Format("【维护】每回合消耗{0}枚{1}", row->moneyConsume, DisplayName("money"));
    }
    return occupation + "。\n" + BuildingCostText(city, type) + "。\n" + upkeep +
           "。\n\n【简述】\n" + row->description;
}

std::string BuildResult::Title() const {
    switch (kind) {
        case Kind::AtLimit:
            return "达到上限";
        case Kind::Short:
            return "资源不足";
        default:
            return {};
    }
}

std::string BuildResult::MissingNames(std::string_view separator) const {
    return detail::JoinNames(missing, separator);
}

std::string BuildResult::Text(std::string_view username) const {
    switch (kind) {
        case Kind::AtLimit:
            return Format("该建筑的修建上限为 {0} 座", limit);
        case Kind::Short:
            return "我们恐怕无法修筑该建筑，" + std::string(username) + "阁下。以下资源：\n\n" +
                   MissingNames("，") + "，库存不够了！";
        default:
            return {};
    }
}

BuildResult CheckBuild(const SaveData& city, int type) {
    BuildResult result;
    const BuildingItemFormat* row = RowOf(city, type, "Build");
    if (!row) return result;
    // Answered before the stocks are looked at, so AtLimit comes with an empty missing list. With
    // a limit of 3, the third building is allowed and a fourth is not.
    if (city.building[static_cast<std::size_t>(type)] >= row->limit) {
        result.kind = BuildResult::Kind::AtLimit;
        result.limit = row->limit;
        return result;
    }
    // Collects every short key instead of stopping at the first, so the player sees the whole list
    // at once.
    for (const auto& [key, base] : row->cost) {
        if (static_cast<double>(Stock(city, key)) < Amount(city, type, key, base)) {
            result.missing.push_back(key);
        }
    }
    // Land is not a cost key but a field of its own, so it is tested apart and always comes last
    // in the list.
    if (city.areaIdle < static_cast<float>(row->areaOccupy)) result.missing.emplace_back("area");
    // Built means here only that nothing stands in the way; the counter is raised in Build.
    result.kind = result.missing.empty() ? BuildResult::Kind::Built : BuildResult::Kind::Short;
    return result;
}

BuildResult Build(SaveData& city, int type) {
    BuildResult result = CheckBuild(city, type);
    if (!result.ok()) return result;
    // An ok result has already proved the type valid, so the table is indexed directly.
    const BuildingItemFormat& row = city.buildData()[static_cast<std::size_t>(type)];
    for (const auto& [key, base] : row.cost) {
        // The money is priced before the count changes.
        const double amount = Amount(city, type, key, base);
        if (amount != 0) city.resource[key] -= static_cast<float>(amount);
    }
    city.areaIdle -= static_cast<float>(row.areaOccupy);
    Count(city, type) = SaturatingAdd(Count(city, type), 1);
    // Must follow the new count, or the totals would be refreshed from the old one.
    city.BuildingRefresh();
    city.services().host.RaiseDayEvent();
    // The tutorial asks for a fishery and the first farm, the first food store, the tavern.
    if (Count(city, kFishery) > 0 && Count(city, kFarms.first) > 0) {
        city.tutorialKey["BuildingFood"] = true;
    }
    if (Count(city, kFoodStores.first) > 0) city.tutorialKey["BuildingFoodStorage"] = true;
    if (Count(city, kTavern) > 0) city.tutorialKey["BuildingHeroBar"] = true;
    return result;
}

std::string DestroyResult::Title() const {
    switch (kind) {
        case Kind::NoneBuilt:
            return "拆除条件未满";
        case Kind::StoresFull:
            return "库存已满";
        default:
            return {};
    }
}

std::string DestroyResult::Text(std::string_view username) const {
    switch (kind) {
        case Kind::NoneBuilt:
            return std::string(username) + "阁下，恕我无法拆除城里的这种建筑。\n\n" +
                   "我们早就把这种建筑拆光了（自豪）！";
        case Kind::StoresFull:
            return std::string(username) +
                   "阁下，以我精湛的技艺来拆除不需要的建筑，是可以有效回收一些资源的，但现在"
                   "我们的仓库堆不下了。\n" +
                   "仓库将满的资源有：" + detail::JoinNames(full, "、");
        default:
            return {};
    }
}

DestroyResult Destroy(SaveData& city, int type) {
    DestroyResult result;
    const BuildingItemFormat* row = RowOf(city, type, "Destroy");
    if (!row) return result;
    if (Count(city, type) <= 0) {
        result.kind = DestroyResult::Kind::NoneBuilt;
        return result;
    }
    for (const auto& [key, base] : row->cost) {
        // Compared with the unrounded share, so an overfull store is listed even for nothing.
        if (static_cast<double>(Limit(city, key) - Stock(city, key)) < base * 0.4) {
            result.full.push_back(key);
        }
    }
    if (!result.full.empty()) {
        result.kind = DestroyResult::Kind::StoresFull;
        return result;
    }
    Demolish(city, type);
    result.kind = DestroyResult::Kind::Demolished;
    return result;
}

void Demolish(SaveData& city, int type) {
    const BuildingItemFormat* row = RowOf(city, type, "Demolish");
    if (!row) return;
    // Checked here as well, because the caller comes straight to this function after the
    // confirmation.
    if (Count(city, type) <= 0) {
        log::Warning(Format("Demolish: 建筑类型 {0} 一座也没有", type));
        return;
    }
    for (const auto& [key, base] : row->cost) {
        // For a resource the city lacks, a zero cost is skipped so that no entry is touched; any
        // other cost is logged and its refund still paid.
        if (!city.resource.contains(key)) {
            if (base == 0) continue;
            log::Warning(Format("Demolish: 城里没有资源 {0}", key));
        }
        float& stock = city.resource[key];
        stock += static_cast<float>(Refund(base));
        const std::string limitKey = key + "Max";
        // The limit is looked up only when present, so a resource without one keeps its whole
        // refund. Adding 12 to 90 under a limit of 100 leaves 100. A stock that was already above
        // its limit is cut down to it as well.
        if (city.resource.contains(limitKey) && stock > city.resource[limitKey]) {
            stock = city.resource[limitKey];
        }
    }
    city.areaIdle += static_cast<float>(row->areaOccupy);
    Count(city, type) -= 1;
    city.BuildingRefresh();
    city.services().host.RaiseDayEvent();
}

}  // namespace qm::actions
