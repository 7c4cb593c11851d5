#pragma once

#include "core/data/hero.h"
#include "core/util/ordered_map.h"

namespace qm {

class SaveData;

// The city's roster of heroes and the tavern's two recruitment cool-downs.
struct HeroData {
    OrderedMap<int, Hero> heroes;  // by roster slot
    int heroIdMax = 0;             // slot for the next recruit; never reused
    int normalColling = 0;         // days until the ordinary recruitment is back
    int ADColling = 0;             // days until the video-paid recruitment is back

    HeroData& Reset();
    // Each cool-down above 0 falls by one.
    void NewDay();
    Hero* getHeroBySlot(int slot);
    const Hero* getHeroBySlot(int slot) const;
    // After a load: recounts the soldiers on the expedition team and drops a leader who
    // is no longer in the roster, which also ends the expedition.
    void RefreshHeroJob(SaveData& city);

    template <class V>
    void Fields(V& v) {
        v("heroes", heroes);
        v("heroIdMax", heroIdMax);
        v("normalColling", normalColling);
        v("ADColling", ADColling);
    }
};

}  // namespace qm
