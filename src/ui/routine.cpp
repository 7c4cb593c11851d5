/*
 * Advances coroutines once a frame: Step counts down the wait that the last co_await left in the
 * promise and resumes the body when it is over. Tick steps the whole list, then drops the finished
 * and ownerless entries.
 */
#include "ui/routine.h"

namespace qm::ui {

bool Routine::Step(float dt) {
    if (done()) return false;
    auto& p = handle_.promise();
    if (p.waitFrames > 0) {
        if (--p.waitFrames > 0) return true;
    } else if (p.waitSeconds > 0) {
        p.waitSeconds -= dt;
        if (p.waitSeconds > 0) return true;
    } else if (p.waitUntil) {
        if (!p.waitUntil()) return true;
        p.waitUntil = nullptr;
    }
    handle_.resume();
    return !handle_.done();
}

void Routines::Start(std::weak_ptr<const void> owner, Routine routine) {
    if (owner.expired()) return;
    // First run right away, like the wait-free part of a started routine.
    if (!routine.Step(0)) return;
    (ticking_ ? started_ : list_).push_back({std::move(owner), std::move(routine)});
}

void Routines::Tick(float dt) {
    ticking_ = true;
    // Routines started by a step wait in started_, because growing list_ here would invalidate the
    // loop's references.
    for (Entry& e : list_) {
        if (e.owner.expired()) {
            e.routine = Routine();
            continue;
        }
        e.routine.Step(dt);
    }
    ticking_ = false;
    std::erase_if(list_, [](const Entry& e) { return e.routine.done() || e.owner.expired(); });
    for (Entry& e : started_)
        list_.push_back(std::move(e));
    started_.clear();
}

}  // namespace qm::ui
