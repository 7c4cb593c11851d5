#pragma once

#include <string>

namespace qm {

// A hero template. The portrait is resolved from path by the interface.
struct HeroItemFormat {
    int index = 0;
    std::string title;  // the hero's default name
    std::string description;
    std::string path;
    int quality = 0;  // rank 1..5; 0 only for the enemy's leader
    int hp = 0;
    float hpIncrease = 0;  // most gained per level
    int attack = 0;
    float attackIncrease = 0;
    int defence = 0;
    float defenceIncrease = 0;
    int precise = 0;
    float preciseIncrease = 0;
    int evasion = 0;
    float evasionIncrease = 0;

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("title", title);
        v("description", description);
        v("path", path);
        v("quality", quality);
        v("hp", hp);
        v("hpIncrease", hpIncrease);
        v("attack", attack);
        v("attackIncrease", attackIncrease);
        v("defence", defence);
        v("defenceIncrease", defenceIncrease);
        v("precise", precise);
        v("preciseIncrease", preciseIncrease);
        v("evasion", evasion);
        v("evasionIncrease", evasionIncrease);
    }
};

}  // namespace qm
