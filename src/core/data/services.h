#pragma once

#include <functional>
#include <string_view>

#include "core/util/result.h"

namespace qm {

struct GlobalExcel;
class Random;

// The pop-ups the core shows the player. The interface's dialog manager implements them;
// tests plug in a recorder.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box with one close button; callback runs when it is closed.
    virtual void SetAlert(std::string_view titleText, std::string_view infoText,
                          std::function<void()> callback = {}) = 0;
    // Two buttons; the chosen one's callback runs, then the pop-up goes away. False when the
    // question could not be shown (nowhere to show it): then neither callback ever runs.
    virtual bool SetConfirm(std::string_view titleText, std::string_view infoText,
                            std::function<void()> sureCallback,
                            std::function<void()> cancelCallback,
                            std::string_view cancelText = "放 弃",
                            std::string_view sureText = "确 定") = 0;
    // A notice that fades by itself; rate is the exponent of its fade curve.
    virtual void SetRemind(std::string_view infoText, float rate = 1.8f) = 0;
};

// What the core asks of the game manager.
class GameHost {
public:
    virtual ~GameHost() = default;
    // Every open screen redraws.
    virtual void RaiseDayEvent() = 0;
    // The first day of a month has begun.
    virtual void RaiseMonthEvent() = 0;
    // Writes the current city to its file; a failure is the manager's to report.
    virtual Status StoreSave() = 0;
    // Stops or restarts the game clock (while a question waits for its answer).
    virtual void SetPause(bool pause) = 0;
};

// Everything a city reaches outside itself. Owned by the game manager (or a test); it
// outlives every city made with it.
struct CoreServices {
    const GlobalExcel& excel;
    Random& random;
    Dialogs& dialogs;
    GameHost& host;
    bool isDebug = false;  // a new city becomes the debug city
};

}  // namespace qm
