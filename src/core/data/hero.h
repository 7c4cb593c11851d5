#pragma once

#include <string>

#include "core/config/hero_item_format.h"

namespace qm {

struct CoreServices;
struct GlobalExcel;
class Dialogs;
class SaveData;

inline constexpr int kFirstExpAim = 120;

// A recruited hero, made from a template of the tables.
struct Hero {
    int id = 0;    // template number
    int slot = 0;  // key in the roster
    int job = -1;  // 1 while leading the expedition team
    std::string name;
    int quality = 0;
    int level = 0;
    int exp = 0;     // experience collected in total
    int expAim = 0;  // experience beyond which the next level comes
    float hp = 0;
    float attack = 0;
    float defence = 0;
    float precise = 0;
    float evasion = 0;
    float hpIncrease = 0;  // growth per level, drawn at recruitment
    float attackIncrease = 0;
    float defenceIncrease = 0;
    float preciseIncrease = 0;
    float evasionIncrease = 0;
    int propsA = -1;  // equipment slots, never filled
    int propsB = -1;

    // Makes a new recruit of template templateId under roster key rosterSlot.
    Hero& Reset(int templateId, int rosterSlot, const HeroItemFormat& heroExcel,
                const CoreServices& services);
    // Adds experience, taken from the city's pool when formPool is set (the caller has
    // checked the pool holds enough); at most one level per call.
    void GotExp(int gained, bool formPool, SaveData& city);
    void Rename(std::string nickname, Dialogs& dialogs);
    // The rank title in colour markup. An unknown rank raises the "Bug" alert.
    std::string qualityText(const CoreServices& services) const;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("slot", slot);
        v("job", job);
        v("name", name);
        v("quality", quality);
        v("level", level);
        v("exp", exp);
        v("expAim", expAim);
        v("hp", hp);
        v("attack", attack);
        v("defence", defence);
        v("precise", precise);
        v("evasion", evasion);
        v("hpIncrease", hpIncrease);
        v("attackIncrease", attackIncrease);
        v("defenceIncrease", defenceIncrease);
        v("preciseIncrease", preciseIncrease);
        v("evasionIncrease", evasionIncrease);
        v("propsA", propsA);
        v("propsB", propsB);
    }

    // Written after the fields and ignored on reading.
    template <class W>
    void ExtraMembers(W& w) const {
        w("qualityText", w.services() ? qualityText(*w.services()) : RankTitle(quality));
    }

    // The rank title of a quality, "Bug" for one without a title.
    static std::string RankTitle(int rank);

private:
    void UpgradeLevel(const GlobalExcel& excel);
};

}  // namespace qm
