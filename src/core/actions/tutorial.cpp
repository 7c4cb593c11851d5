/*
 * Pays out the tutorial's rewards and moves a city from one task to the next. The index in the
 * save selects both the text and the task, so the two tables must keep the same order.
 */
#include "core/actions/tutorial.h"

#include <array>

namespace qm::actions {
namespace {

// A text names its own task's reward, and the following one mentions it again as received, so
// changing an amount in kTasks means changing two texts.
const std::array<std::string, 7> kTexts = {
    "　　欢迎来到你的领地，现在，打开资源面板试试？它在屏幕的右侧，看到那个小箭头了嘛，把它划出来。"
    "\n　　当你把它打开后，记得回来“提交任务”。\n\n任务奖励：25木材、45粮食",
    "　　恭喜，因为任务完成，咱们的仓库收到了王国支援的25木材、45粮食。\n　　每位居民每天都会消耗粮"
    "食，为了维持领地的人口数量，你需要保持一定的粮食储备。\n　　不如现在去建筑界面建造一块“渔湾”和"
    "一座“小麦田”看看？\n\n任务奖励：100粮食",
    "　　建设任务给了我们100粮食。\n　　农场会在秋天大量产粮，鱼塘虽然产量低，但除了秋季是休渔期，"
    "一年的其他时间都可以产出粮食，当然，怎么权衡就看你了。\n　　想多余的粮食已经溢出了，赶紧去建造"
    "一座“迷你粮仓”，它可以帮助增加粮食储量的上限，秋天储粮，冬日不慌。\n\n任务奖励：10领土",
    "　　上个任务给了我们10土地。\n　　你可能已经注意到，每次新增建筑时，土地都会减少，对外冒险可以"
    "探索新的土地，冒险需要两种元素：英雄和士兵们。\n　　现在想办法发展一下吧，推荐你先造一些基础资"
    "源建筑，譬如石头、木材，然后造一座“小酒馆”，它能增加流浪人来到领地的效果。\n\n任务奖励：30领"
    "土",
    "　　小酒馆造好了，王国奖励我们30土地。\n　　士兵也是很重要的一环，步兵营地可以提供一些步兵上限"
    "，弓兵、骑兵同样如此。当你具备 16 位空闲的民兵时，再来找我。\n\n任务奖励：30领土",
    "　　恭喜你，现在有了军队和英雄，王国奖励我们30土地。\n　　想要出征，你需要让英雄成为领队，同时"
    "将空闲部队部署在棋盘上，最后，在冒险界面开启新的冒险\n　　去做吧，开启一场战斗后再回来。\n\n任"
    "务奖励：800枚金币",
    "　　恭喜你，指导结束了。\n　　我这里有800枚金币，这是我多年劫富济……咳咳，辛苦攒下来的。我很看"
    "好你，未来需要你自己去探索了。\n　　你也可以前往TapTap论坛，那里有一群热情的人。\n\n本任务无需"
    "交付，钱应该已经到账了。",
};

struct Task {
    const char* mark;
    float bread;
    float wood;
    float land;  // added to area and areaIdle
    float money;
};

// The tasks 0 to 5; text 6 closes the chain and has none.
constexpr std::array<Task, 6> kTasks = {{
    {"ResourceBar", 45, 25, 0, 0},
    {"BuildingFood", 100, 0, 0, 0},
    {"BuildingFoodStorage", 0, 0, 10, 0},
    {"BuildingHeroBar", 0, 0, 30, 0},
    {"TrainMilitia", 0, 0, 30, 0},
    {"FightTeamBoard", 0, 0, 0, 800},
}};

}  // namespace

bool CheckQuestDone(SaveData& city) {
    const int index = city.tutorial;
    // Stops -1 and the closing index 6 before the cast, which would turn a negative index into a
    // huge one.
    if (index < 0 || index >= static_cast<int>(kTasks.size())) return false;
    const Task& task = kTasks[static_cast<std::size_t>(index)];
    if (!city.tutorialKey.get(task.mark, false)) return false;
    if (task.bread != 0) city.resource["bread"] += task.bread;
    if (task.wood != 0) city.resource["wood"] += task.wood;
    // Both fields grow by the same amount: a reward of 10 adds 10 to each, so the new land can be
    // built on.
    if (task.land != 0) {
        city.area += task.land;
        city.areaIdle += task.land;
    }
    if (task.money != 0) city.resource["money"] += task.money;
    // This step prevents a second payment, since the mark is not cleared here.
    city.tutorial = index + 1;
    return true;
}

// The reference points into a table that lasts as long as the program, so it stays valid between
// calls.
const std::string& TutorialText(int tutorial) {
    if (tutorial < 0 || tutorial >= static_cast<int>(kTexts.size())) return kTexts.back();
    return kTexts[static_cast<std::size_t>(tutorial)];
}

}  // namespace qm::actions
