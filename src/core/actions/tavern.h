#pragma once

#include <cstdint>
#include <string>

#include "core/data/config_data.h"
#include "core/data/save_data.h"

// The tavern's rules: the two hero draws, their cost, odds and cooling, and the experience
// pool that dismissed heroes fill and injections drain.
namespace qm::actions {

inline constexpr int kCoolingUnit = 365;      // game days after either draw
inline constexpr int kExpPoolLimit = 100000;  // the excess of a dismissal is lost
inline constexpr int kInjectExp = 100;        // poured per injection, and the least pool for one

// 50 × 2^n gold for n heroes owned, held at INT64_MAX where it would not fit (from 58 heroes);
// such a cost can never be paid.
std::int64_t NormalDrawCost(const HeroData& roster);

// The quality of a roll of 1 to 1000: 1–720 → 1, –909 → 2, –972 → 3, –993 → 4, –1000 → 5.
int QualityForRoll(int r);

// What pressing the normal draw leads to.
struct NormalDrawCheck {
    enum class Kind {
        Cooling,  // still cooling: nothing happens
        Poor,     // the "囊中羞涩" alert
        Ask,      // the "娓娓道来" confirmation (default buttons); confirming calls
                  // ConfirmNormalDraw
    };
    Kind kind = Kind::Cooling;
    std::int64_t cost = 0;

    // Poor's alert or Ask's confirmation; empty for Cooling.
    std::string Title() const;
    std::string Text() const;
};
NormalDrawCheck CheckNormalDraw(const SaveData& city);

enum class DrawKind { Normal, Advert };

// A drawn hero.
struct HeroDraw {
    int slot = -1;  // roster key of the new hero; -1 when none came out (logged) or refused
    // A one-time flag of the settings was cleared: the caller requests the deferred settings
    // save.
    bool settingsChanged = false;
    // The confirmed normal draw found the money short of the quoted cost (upkeep ran while the
    // question was open): the "囊中羞涩" alert of this check, and nothing changed.
    bool poor = false;
    NormalDrawCheck Refusal(std::int64_t cost) const { return {NormalDrawCheck::Kind::Poor, cost}; }

    bool ok() const { return slot >= 0; }
};

// The draw itself, `now` being Unix seconds: stamps checkUpdate, rolls the quality
// (Int(1, 1000)), picks a template of it (Int(0, n - 1)), clears the first-hero flags,
// counts the draw and adds the hero under heroIdMax.
HeroDraw GetNewHero(SaveData& city, ConfigData& config, DrawKind kind, std::int64_t now);

// The confirmed normal draw at the cost quoted in the question. The money is checked again,
// since the days run while the question is open; the cost is paid and the cooling started
// only when a hero came out. Ignored while cooling.
HeroDraw ConfirmNormalDraw(SaveData& city, ConfigData& config, std::int64_t quotedCost,
                           std::int64_t now);
// The advert draw once the video was watched (its cooling is not checked again): the cooling
// starts only when a hero came out.
HeroDraw WatchedAdDraw(SaveData& city, ConfigData& config, std::int64_t now);

// "{0} 天后可用".
std::string GetTimeText(int day);

struct FireResult {
    enum class Kind {
        Fired,
        Missing,     // no hero in that slot: nothing happens
        LeadsMarch,  // the hero leads the expedition on its march: refused with the alert below
    };
    Kind kind = Kind::Missing;
    bool poolFull = false;  // the pool was capped: show the alert below

    bool ok() const { return kind == Kind::Fired; }
    // The "经验池爆满" alert when poolFull, the refusal's alert for LeadsMarch; empty otherwise.
    std::string Title() const;
    std::string Text() const;
};

// Dismisses a hero into the pool: level × 100 + 100, capped at kExpPoolLimit; the hero is
// removed from the roster. The leader of the expedition team cannot go while the expedition
// runs; at home, the team loses its leader at once, so no battle starts without one.
FireResult FireHero(SaveData& city, int slot);

struct InjectResult {
    enum class Kind {
        Injected,
        PoolEmpty,  // less than kInjectExp in the pool
        Missing,    // no hero in that slot
    };
    Kind kind = Kind::Missing;

    bool ok() const { return kind == Kind::Injected; }
    // The refusal's alert; empty for Injected.
    std::string Title() const;
    std::string Text() const;
};

// Pours kInjectExp from the pool into a hero (Hero::GotExp, which shows its own toast).
InjectResult Inject(SaveData& city, int slot);

// Whether a hero of a star template (1 to 5) is in the roster; false for any other template.
bool StarHeroOwned(const HeroData& roster, int templateId);

}  // namespace qm::actions
