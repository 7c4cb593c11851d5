#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/data/save_data.h"

// The construction panel's rules: the price of the next building, the entry texts, building
// one and demolishing one. Refusals change nothing and say what stopped them.
namespace qm::actions {

// Whether the tables have a building type of this number (and the city a counter for it).
bool IsBuildingType(const SaveData& city, int type);

// Money for the next building of a type: base × buildingMoneyIncreaseRate ^ (count built),
// in double, truncated (held at the ends of the range). 0 for an unknown type (logged).
long long MoneyCost(const SaveData& city, int type);

// "【建筑成本】" and each non-zero cost at today's price, as an entry shows it.
std::string BuildingCostText(const SaveData& city, int type);
// The entry's whole description: land and labour, cost, upkeep, summary. Empty for an unknown
// type (logged).
std::string BuildingDescription(const SaveData& city, int type);

struct BuildResult {
    enum class Kind {
        Built,
        AtLimit,  // the count built has reached `limit`
        Short,    // `missing` holds the short keys in cost-record order, then "area"
        Invalid,  // no such building type (logged); nothing to show
    };
    Kind kind = Kind::Invalid;
    int limit = 0;
    std::vector<std::string> missing;

    bool ok() const { return kind == Kind::Built; }
    // The display names of what is short, joined by the separator.
    std::string MissingNames(std::string_view separator) const;
    // The refusal's alert; empty for Built and Invalid.
    std::string Title() const;
    std::string Text(std::string_view username) const;
};

// What Build would answer now, changing nothing: Built when nothing stops it (the screen
// tells the player what is short before they press).
BuildResult CheckBuild(const SaveData& city, int type);

// Builds one of a type: checks the limit, then every stock and the idle land; on success
// takes them, counts the building, refreshes the building totals, raises the day event and
// sets the tutorial marks.
BuildResult Build(SaveData& city, int type);

struct DestroyResult {
    enum class Kind {
        Demolished,
        NoneBuilt,
        StoresFull,  // `full` holds the stores that cannot take their refund; nothing changed
        Invalid,     // no such building type (logged); nothing to show
    };
    Kind kind = Kind::Invalid;
    std::vector<std::string> full;

    bool ok() const { return kind == Kind::Demolished; }
    // NoneBuilt's alert, or StoresFull's confirmation (with the labels below); empty otherwise.
    std::string Title() const;
    std::string Text(std::string_view username) const;
};

// The buttons of the stores-full confirmation: cancel, then confirm.
inline constexpr std::string_view kStoresFullCancel = "停止";
inline constexpr std::string_view kStoresFullConfirm = "强拆";

// Demolishes one of a type at once, or asks first (StoresFull) when a store would overflow.
DestroyResult Destroy(SaveData& city, int type);

// The demolition itself, after the player confirmed "强拆": refunds ⌈base × 0.4⌉ of each
// cost cut to the stores' limits, frees the land, counts one fewer, refreshes the building
// totals and raises the day event. Does nothing (logged) when there is none to demolish.
void Demolish(SaveData& city, int type);

}  // namespace qm::actions
