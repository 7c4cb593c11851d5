#pragma once

#include <string>

#include "core/util/ordered_map.h"

namespace qm {

struct GlobalExcel;

// The running expedition: a column led by a hero marching toward a target.
struct AdventureInfo {
    // What the column does each day.
    enum class NowStatus : int { Attack = 0, Back = 1, Sleep = 2 };
    // The order a messenger carries to the column.
    enum class SentryAim : int { Empty = 0, Back = 1, Attack = 2, Sleep = 3 };

    int lockID = 0;        // targets unlocked
    int adventureID = -1;  // target of the running expedition, -1 for none
    int allDistance = 0;
    NowStatus nowStatus = NowStatus::Attack;
    int nowDistance = 0;  // days of march from home
    SentryAim sentryAim = SentryAim::Empty;
    int sentryDistance = 0;  // distance the messenger has covered
    std::string logs;        // the diary, newest entry first

    // The state of a new city's expedition; lockID is kept.
    AdventureInfo& ResetData(int distance, std::string diary, int target);
    // Ends the expedition; the status, the messenger's order and lockID are kept.
    void ResetData();
    // Starts a march to target id on the city's date. The caller has checked the target;
    // an id the tables do not have is logged and ignored.
    void SetStart(int id, const GlobalExcel& excel, const OrderedMap<std::string, int>& time);

    template <class V>
    void Fields(V& v) {
        v("lockID", lockID);
        v("adventureID", adventureID);
        v("allDistance", allDistance);
        v("nowStatus", nowStatus);
        v("nowDistance", nowDistance);
        v("sentryAim", sentryAim);
        v("sentryDistance", sentryDistance);
        v("logs", logs);
    }
};

}  // namespace qm
