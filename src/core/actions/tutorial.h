#pragma once

#include <string>
#include <string_view>

#include "core/data/save_data.h"

// The tutorial's task chain: the seven texts and the submit rule.
namespace qm::actions {

// Completes the current task when its mark is set: hands out its reward (not held to any
// limit) and moves to the next task. At most one task per call; false for the closing text,
// for a declined tutorial (-1) and for any other index.
bool CheckQuestDone(SaveData& city);

// The text for a task index; the closing text (6) below 0 or beyond the last.
const std::string& TutorialText(int tutorial);

// The alert when submit finds the task not done.
inline constexpr std::string_view kQuestNotDoneTitle = "任务尚未完成！";
inline constexpr std::string_view kQuestNotDoneText =
    "仔细检查一下，任务完成了吗？\n\n如果真的完成了，快去游戏论坛告诉作者，让他改 "
    "Bug！\n\n（一个人维护，有 Bug 是难免的，请见谅）";

}  // namespace qm::actions
