/*
 * Moves soldiers between the residents (city.human) and the idle counter of their troop type, with
 * city.armyShelter counting the free army places. Recruiting and releasing change these three by
 * the same number in opposite directions; the training cost is taken once and not given back.
 * Employ, Dismiss and Release each turn the number into a squad first and then pass it through
 * RowOf, which must accept the type before a counter is touched. When Dismiss answers Crowded it
 * has changed nothing, and the caller finishes by calling Release.
 */
#include "core/actions/army.h"

#include "core/actions/stock.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "core/util/numbers.h"

namespace qm::actions {
namespace {

using detail::DisplayName;

// The row of a troop type for an action, or none (logged) for an unknown type or a number
// below 1.
const ArmyItemFormat* RowOf(const SaveData& city, int type, int number, const char* action) {
    if (!IsTroopType(city, type)) {
        log::Error(Format("{0}: 兵种 {1} 不存在", action, type));
        return nullptr;
    }
    // The number arrives after the squad rule, so an armyTeamCount below 1 is refused here too. A
    // negative number let through would pass the stock checks in Employ and then add resources
    // instead of taking them.
    if (number < 1) {
        log::Error(Format("{0}: 士兵数 {1} 不足 1", action, number));
        return nullptr;
    }
    return &city.armyData()[static_cast<std::size_t>(type)];
}

// Does no range check of its own: call it only after RowOf or IsTroopType has accepted the type.
int& Idle(SaveData& city, int type) {
    return city.armyInactive[static_cast<std::size_t>(type)];
}

}  // namespace

bool IsTroopType(const SaveData& city, int type) {
    // Both sizes matter: the row is read from one table and the idle counter from the other.
    return type >= 0 && static_cast<std::size_t>(type) < city.armyData().size() &&
           static_cast<std::size_t>(type) < city.armyInactive.size();
}

int SquadNumber(const SaveData& city, int number) {
    // With armyTeamCount 50, 1 stays 1, while 2 and 50 both become 50. Applying the rule twice
    // changes nothing more, so Dismiss can hand its converted number to Release. Zero and
    // negatives pass through for RowOf to refuse.
    return number > 1 ? city.services().excel.Const.armyTeamCount : number;
}

std::string ArmyDescription(const ArmyItemFormat& item) {
    std::string cost = "【训练成本】";
    bool first = true;
    for (const auto& [key, amount] : item.cost) {
        if (amount == 0) continue;
        cost += Format(first ? "{0}x{1}" : "，{0}x{1}", DisplayName(key), amount);
        // Cleared only by a printed cost, so skipped zero costs at the front leave no stray comma.
        first = false;
    }
    std::string upkeep;
    if (item.moneyConsume != 0) {
        upkeep = Format("【维护成本】每回合消耗{0}枚{1}", item.moneyConsume, DisplayName("money"));
        if (item.breadConsume != 0) {
            upkeep += Format("、{0}{1}", item.breadConsume, DisplayName("bread"));
        }
    } else if (item.breadConsume != 0) {
        upkeep = Format("【维护成本】每回合消耗{0}{1}", item.breadConsume, DisplayName("bread"));
    }
    return cost + "。\n" + upkeep + "。\n\n【简述】\n" + item.description;
}

std::string EmployResult::Title() const {
    return kind == Kind::Short ? "资源不足" : std::string();
}

std::string EmployResult::Text(std::string_view username) const {
    if (kind != Kind::Short) return {};
    return "我们无法招募新的战士，" + std::string(username) + "阁下。\n不足的资源：" +
           detail::JoinNames(missing, "、") + "！";
}

EmployResult Employ(SaveData& city, int type, int number) {
    log::Info("Function call: Employ");
    EmployResult result;
    result.number = SquadNumber(city, number);
    const int n = result.number;
    const ArmyItemFormat* row = RowOf(city, type, n, "Employ");
    if (!row) return result;
    // Runs through every cost without stopping early, so the alert can name all that is short. For
    // 50 soldiers at 3 each, a stock of 149 is short and 150 is enough.
    for (const auto& [key, amount] : row->cost) {
        if (static_cast<double>(detail::Stock(city, key)) <
            static_cast<double>(n) * static_cast<double>(amount)) {
            result.missing.push_back(key);
        }
    }
    if (city.human < static_cast<float>(n)) result.missing.emplace_back("human");
    if (city.armyShelter < n) result.missing.emplace_back("armyShelter");
    if (!result.missing.empty()) {
        result.kind = EmployResult::Kind::Short;
        return result;
    }

    for (const auto& [key, amount] : row->cost) {
        // A zero cost passes the check above even for a key the city lacks, so it is skipped
        // rather than touching the map.
        if (amount != 0) city.resource[key] -= static_cast<float>(static_cast<double>(n) * amount);
    }
    city.armyShelter -= n;
    city.human -= static_cast<float>(n);
    Idle(city, type) = SaturatingAdd(Idle(city, type), n);
    // Read after the recruits are added: 15 leaves the mark alone, 16 sets it.
    if (city.armyInactive[1] > 15) city.tutorialKey["TrainMilitia"] = true;
    city.services().host.RaiseDayEvent();
    result.kind = EmployResult::Kind::Recruited;
    return result;
}

std::string DismissResult::Title() const {
    switch (kind) {
        case Kind::TooFew:
            return "解散条件未满";
        case Kind::Crowded:
            return "库存已满的提醒";
        default:
            return {};
    }
}

std::string DismissResult::Text(std::string_view username) const {
    switch (kind) {
        case Kind::TooFew:
            return std::string(username) + "阁下，别按了。\n\n" +
                   "我们这种战士不够了，为了解雇他们，不如先去招点？";
        case Kind::Crowded:
            return std::string(username) +
                   "阁下，战士被解散后，会回到本地成为平民，但我想我们已经人满为患了（居住位置过"
                   "少），我想他们会离开本地。\n";
        default:
            return {};
    }
}

DismissResult Dismiss(SaveData& city, int type, int number) {
    DismissResult result;
    result.number = SquadNumber(city, number);
    const int n = result.number;
    if (!RowOf(city, type, n, "Dismiss")) return result;
    if (Idle(city, type) < n) {
        result.kind = DismissResult::Kind::TooFew;
        return result;
    }
    // "Not more than": exactly the free housing already asks.
    if (static_cast<float>(city.shelter) - city.human <= static_cast<float>(n)) {
        result.kind = DismissResult::Kind::Crowded;
        return result;
    }
    Release(city, type, n);
    result.kind = DismissResult::Kind::Dismissed;
    return result;
}

void Release(SaveData& city, int type, int number) {
    const int n = SquadNumber(city, number);
    if (!RowOf(city, type, n, "Release")) return;
    // Tested again because Release is also called on its own after the Crowded question, when
    // Dismiss no longer stands in front of it.
    if (Idle(city, type) < n) {
        log::Warning(Format("Release: 兵种 {0} 的空闲士兵不足 {1}", type, n));
        return;
    }
    // Not held to city.shelter: a confirmed Crowded dismissal may take the residents above their
    // housing.
    city.human += static_cast<float>(n);
    Idle(city, type) -= n;
    city.armyShelter = SaturatingAdd(city.armyShelter, n);
}

}  // namespace qm::actions
