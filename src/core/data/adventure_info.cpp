/*
 * Sets the expedition record for a new city, for an ended march and for a departure. adventureID
 * -1 marks that no column is out, and SaveData::AdventureRefresh returns at once on it.
 */
#include "core/data/adventure_info.h"

#include "core/config/global_excel.h"
#include "core/util/format.h"
#include "core/util/log.h"

namespace qm {

AdventureInfo& AdventureInfo::ResetData(int distance, std::string diary, int target) {
    sentryAim = SentryAim::Empty;
    sentryDistance = 0;
    nowDistance = 0;
    nowStatus = NowStatus::Attack;
    allDistance = distance;
    logs = std::move(diary);
    adventureID = target;
    return *this;
}

void AdventureInfo::ResetData() {
    sentryDistance = 0;
    nowDistance = 0;
    allDistance = 0;
    logs = "历史等待书写……";
    adventureID = -1;
}

void AdventureInfo::SetStart(int id, const GlobalExcel& excel,
                             const OrderedMap<std::string, int>& time) {
    if (id < 0 || static_cast<std::size_t>(id) >= excel.adventure.size()) {
        log::Error(Format("远征目标不存在：{0}", id));
        return;
    }
    // Ending an expedition leaves the old order and status in place. A leftover Back order would
    // reach the new column on its first day, at distance 0, and end the march.
    sentryAim = SentryAim::Empty;
    sentryDistance = 0;
    nowStatus = NowStatus::Attack;
    nowDistance = 0;
    allDistance = excel.adventure[static_cast<std::size_t>(id)].distance;
    logs = Format("{0}年{1}月{2}日，部队出发了。\n", time.get("year"), time.get("month"),
                  time.get("day"));
    adventureID = id;
}

}  // namespace qm
