#pragma once

namespace qm::battle {

enum class StateList : int { Exit = 0, Idle = 1, Move = 2, Attack = 3 };

// An action played out over frames. Tick returns the next state; returning the state's own
// value keeps it current.
class FightState {
public:
    explicit FightState(StateList state) : state_(state) {}
    virtual ~FightState() = default;
    FightState(const FightState&) = delete;
    FightState& operator=(const FightState&) = delete;

    virtual StateList Tick(float dt) = 0;
    StateList GetState() const { return state_; }

protected:
    virtual StateList EndTick(StateList next) { return next; }

private:
    StateList state_;
};

}  // namespace qm::battle
