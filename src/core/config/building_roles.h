#pragma once

#include <cstddef>
#include <iterator>

// The building types the rules address by number, and the effect slots they read: the table
// file must give these types their roles. Types 45 and 47 on have none; they cost, take land
// and pay upkeep only.
namespace qm {

// A run of building types sharing a role, first to last; iterates over its types in order.
struct TypeRange {
    int first;
    int last;

    struct Iterator {
        using iterator_category = std::input_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = const int*;
        using reference = int;

        int type;
        constexpr int operator*() const { return type; }
        constexpr Iterator& operator++() {
            ++type;
            return *this;
        }
        constexpr Iterator operator++(int) {
            const Iterator before = *this;
            ++type;
            return before;
        }
        constexpr bool operator==(const Iterator&) const = default;
    };
    constexpr Iterator begin() const { return {first}; }
    constexpr Iterator end() const { return {last + 1}; }
    constexpr bool Contains(int type) const { return type >= first && type <= last; }
    // The types after the first.
    constexpr TypeRange Rest() const { return {first + 1, last}; }
};

inline constexpr TypeRange kDwellings{0, 4};
inline constexpr TypeRange kChildCare{5, 6};
inline constexpr int kFishery = 7;
inline constexpr TypeRange kFarms{8, 11};
inline constexpr TypeRange kFoodStores{12, 14};
inline constexpr TypeRange kWoodProducers{15, 18};
inline constexpr TypeRange kWoodStores{19, 21};
inline constexpr TypeRange kStoneProducers{22, 24};
inline constexpr TypeRange kStoneStores{25, 27};
inline constexpr TypeRange kOreProducers{28, 30};
inline constexpr TypeRange kOreStores{31, 33};
inline constexpr TypeRange kSmelters{34, 36};
inline constexpr int kIronStore = 37;
inline constexpr int kLeatherStore = 38;
inline constexpr TypeRange kGarrisons{39, 40};
inline constexpr TypeRange kTradeAndLodging{41, 43};
inline constexpr int kTavern = 41;
inline constexpr int kTreasury = 44;
inline constexpr int kIncomeBuilding = 46;

// Effect slots. The first is the role's one effect, or the first of two: a dwelling's places,
// a producer's daily output, a store's storage, a child care's infant deaths saved, a
// garrison's soldier places, a trade building's or the income building's daily money.
inline constexpr int kMainEffect = 0;
inline constexpr int kDwellingFoodStorage = 1;
inline constexpr int kSmelterOreUsed = 0;
inline constexpr int kSmelterIronMade = 1;
inline constexpr int kVagrantAttraction = 1;  // of trade and lodging, in hundredths

// The roles with the number of effect slots each reads, for the check of the tables.
struct FixedRole {
    TypeRange types;
    int slots;
    const char* role;
};
inline constexpr FixedRole kFixedRoles[] = {
    {kDwellings, 2, "dwelling (places, food storage)"},
    {kChildCare, 1, "child care (infant deaths saved)"},
    {{kFishery, kFishery}, 1, "fishery (food)"},
    {kFarms, 1, "farm (food)"},
    {kFoodStores, 1, "food store (storage)"},
    {kWoodProducers, 1, "wood producer (wood)"},
    {kWoodStores, 1, "wood store (storage)"},
    {kStoneProducers, 1, "stone producer (stone)"},
    {kStoneStores, 1, "stone store (storage)"},
    {kOreProducers, 1, "ore producer (ore)"},
    {kOreStores, 1, "ore store (storage)"},
    {kSmelters, 2, "smelter (ore used, iron made)"},
    {{kIronStore, kIronStore}, 1, "iron store (storage)"},
    {{kLeatherStore, kLeatherStore}, 1, "leather store (storage)"},
    {kGarrisons, 1, "garrison (soldier places)"},
    {kTradeAndLodging, 2, "trade building (money, vagrant attraction)"},
    {{kTreasury, kTreasury}, 1, "treasury (storage)"},
    {{kIncomeBuilding, kIncomeBuilding}, 1, "income building (money)"},
};

}  // namespace qm
