/*
 * Moves the expedition by one day and writes its diary. AdventureRefresh first lets the messenger
 * catch up, then marches, rests or retreats the column by its status, and lastly has
 * AdventureAttackEvent add the day's entry. All state lives in the adventure record, and
 * adventureID -1 stops the step at the top.
 */
#include "core/data/save_data.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "core/util/numbers.h"
#include "core/util/random.h"
#include "core/util/utf8.h"

namespace qm {
namespace {

// The diary keeps its newest entries: past 650 UTF-16 units it is cut to the first 400.
constexpr std::size_t kDiaryLimit = 650;
// Cutting well below the limit leaves room for 250 more units before the next cut.
constexpr std::size_t kDiaryKept = 400;

}  // namespace

void SaveData::AdventureRefresh() {
    using Aim = AdventureInfo::SentryAim;
    using March = AdventureInfo::NowStatus;
    AdventureInfo& a = adventure;
    if (a.adventureID == -1) return;

    // The messenger gains two units a day on a column that marches one.
    if (a.sentryAim != Aim::Empty) {
        a.sentryDistance = SaturatingAdd(a.sentryDistance, 2);
        // Compared before the column moves, so an order takes effect on the day it arrives. Sent
        // to a column 10 days out and still advancing, it arrives on the ninth day, when both
        // stand at 18; a resting column gets it on the fifth.
        if (a.sentryDistance >= a.nowDistance) {
            switch (a.sentryAim) {
                case Aim::Back:
                    a.nowStatus = March::Back;
                    break;
                case Aim::Attack:
                    a.nowStatus = March::Attack;
                    break;
                case Aim::Sleep:
                    a.nowStatus = March::Sleep;
                    break;
                default:
                    log::Error("已无效的传令兵命令");
                    break;
            }
            // Cleared for an unknown order as well, so it is logged once and not every day.
            a.sentryAim = Aim::Empty;
            a.sentryDistance = 0;
        }
    }

    switch (a.nowStatus) {
        case March::Sleep:
            break;
        case March::Back:
            a.nowDistance = SaturatingSub(a.nowDistance, 1);
            // Home again: a column one day out ends its expedition here. The status stays Back
            // until SetStart sets it anew, and the day's ordinary entry is still written above
            // this one.
            if (a.nowDistance <= 0) {
                a.adventureID = -1;
                a.logs = Format("{0}年{1}月{2}日，部队撤退归乡……\n", time.get("year"),
                                time.get("month"), time.get("day")) +
                         a.logs;
            }
            break;
        case March::Attack:
            a.nowDistance = SaturatingAdd(a.nowDistance, 1);
            break;
        default:
            log::Error("已无效的部队状态。为保证士兵的生命安全，部队将进入撤退状态");
            // The column neither moves nor gets an entry today; the way home begins with the next
            // day's step.
            a.nowStatus = March::Back;
            return;
    }
    AdventureAttackEvent();
}

void SaveData::AdventureAttackEvent() {
    Random& random = services_->random;
    const int a = random.Int(0, 7);
    std::string_view text;
    std::string_view rain;
    // Of the eight equally likely draws, 0 and 1 are calm, 2 is the song, 3 and 4 are rain, and 5
    // to 7 are sun. The entries are text alone; no soldier is lost to them.
    if (a <= 1) {
        text = "很温和的天气，很平静的路途，今日无事发生。";
    } else if (a == 2) {
        text = "百无聊赖的士兵唱起了小调，淡淡的思乡愁绪弥漫在队伍中。";
    } else if (a >= 5) {
        text = "阳光明媚，这贼老天晒得人心里发慌。";
    } else {
        text = "天阴沉沉的，雨滴落了下来。";
        // Rain takes a second draw, whose sentence joins the first on the same line.
        switch (random.Int(0, 2)) {
            case 0:
                rain = "雨越下越大，士兵们被雨水淋得湿透，纷纷寻找避雨之处，队伍弥散而去。";
                break;
            case 1:
                rain = "雨越下越大，一位士兵被雷电劈中，军队四处炸散逃窜，混乱不堪。";
                break;
            default:
                rain =
                    "这场雨刚刚揭开序幕，就消散无影了，太阳重新露出来，温暖的光束照射在土地"
                    "上。";
                break;
        }
    }
    std::string line = Format("{0}月，", time.get("month"));
    line.reserve(line.size() + text.size() + rain.size() + 1);
    line.append(text).append(rain).append(1, '\n');
    std::string& logs = adventure.logs;
    logs.insert(0, line);
    // Inserted after the day's line, and so stands above it.
    if (time.get("day") == 1 && time.get("month") == 1) {
        logs.insert(0, Format("{0}年到来了，士兵们在家乡之外度过了新年，心态上有些疲惫。\n",
                              time.get("year")));
    }
    // The limits count UTF-16 units but the string holds UTF-8 bytes, so the kept length is
    // converted first. Most of these characters take three bytes; a plain resize to 400 would keep
    // about a third of the text and could split a character.
    if (Utf16Length(logs) > kDiaryLimit) logs.resize(Utf16PrefixBytes(logs, kDiaryKept));
}

}  // namespace qm
