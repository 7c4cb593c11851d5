#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qm::ui {

// A routine that runs a little every frame: a coroutine that waits with
// `co_await NextFrame{}`, `co_await Seconds{s}` or `co_await Until{condition}`. It belongs to a
// node and ends with it.
class Routine {
public:
    struct promise_type {
        int waitFrames = 0;
        float waitSeconds = 0;
        std::function<bool()> waitUntil;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool done() const { return !handle_ || handle_.done(); }
    // Runs until the next wait, when its wait is over; true while it goes on.
    bool Step(float dt);

private:
    std::coroutine_handle<promise_type> handle_;
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitFrames = 1;
    }
    void await_resume() const noexcept {}
};

// Waits at least this many seconds of frame time.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Waits until the condition holds, asking once a frame (a request answered, a video
// watched); a condition that already holds goes on at once.
struct Until {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().waitUntil = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// The running routines, each with its owner's token; a routine whose owner is gone is ended
// without running again.
class Routines {
public:
    // Runs the routine up to its first wait at once, then once a frame.
    void Start(std::weak_ptr<const void> owner, Routine routine);
    void Tick(float dt);
    std::size_t running() const { return list_.size(); }

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        Routine routine;
    };
    std::vector<Entry> list_;
    std::vector<Entry> started_;  // during a tick
    bool ticking_ = false;
};

}  // namespace qm::ui
