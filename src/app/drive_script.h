#pragma once

#include <SDL_keycode.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/result.h"

namespace qm::ui {
class Interface;
}

// Scripted sessions: the player's steps, one a line, replayed while the game runs
// (`quillmere --drive FILE`), for bug reports, screenshots and tests of whole sessions.
namespace qm::drive {

struct Step {
    enum class Kind { Frames, Days, Wait, Click, ClickNode, Drag, Type, Key, Shot, Dump, Quit };
    Kind kind = Kind::Quit;
    std::vector<std::string> args;  // texts, node names, a key's name or a file
    int count = 0;                  // of frames or days
    int line = 0;                   // in the script, from 1
    std::string source;             // the line as written, for messages
};

// Reads a script. Steps:
//   frames N        N frames pass
//   days N          frames pass until N game days have
//   wait "TEXT"     frames pass until a shown node reads TEXT (an answer from a server)
//   click "TEXT"    the front-most clickable node that reads TEXT
//   click-node NAME a node by name or path ("a/b")
//   drag NAME NAME  from one node to another
//   type "TEXT"     text input for the focused node
//   key NAME        Escape, Space, Return, Backspace, Tab, F1 to F12, a digit or a letter
//   shot FILE       a PNG of the screen
//   dump FILE       the shown tree as JSON
//   quit
// Blank lines and lines starting with # are skipped. An argument is a word or a text in
// double quotes, where \" and \\ stand for " and \. A wrong line is an error naming it.
Result<std::vector<Step>> Parse(std::string_view text);

// What the runner needs of the running game.
class Host {
public:
    virtual ~Host() = default;
    virtual ui::Interface& ui() = 0;
    // One whole frame of the game, for a drag's moves.
    virtual void RunFrame() = 0;
    // Game days the clock has run; none when the game has no clock.
    virtual std::optional<std::int64_t> DaysRun() const = 0;
    // A key press as the keyboard's: Escape is the back key, F11 full screen, F12 a picture.
    virtual void PressKey(SDL_Keycode key) = 0;
    virtual Status Screenshot(const std::filesystem::path& file) = 0;
};

// Plays the steps, one per call of Advance from the game's frame loop, before the frame runs.
// The first step comes after the first frame, so the first scene has been drawn.
class Runner {
public:
    enum class Outcome { GoOn, Done, Failed };
    // A `days` step fails once this many frames pass without a day.
    static constexpr int kFramesPerDayLimit = 60 * 60;
    // A `wait` step fails once this much real time passes without its text.
    std::chrono::milliseconds waitLimit{20000};

    explicit Runner(std::vector<Step> steps);

    Outcome Advance(Host& host);
    // The game stopped by itself: Done if no step is left, else Failed.
    Outcome GameEnded();
    // Why the run failed: "line N: <step>: <why>".
    const std::string& failure() const { return failure_; }

private:
    Status Perform(const Step& step, Host& host);
    // Whether the running frames or days step has had its frames; may fail a days step.
    Result<bool> Waited(Host& host);
    bool Waiting() const;
    Outcome Fail(const Step& step, const std::string& why);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool started_ = false;
    int framesLeft_ = 0;                      // of a frames step
    std::optional<std::int64_t> daysTarget_;  // of a days step
    std::int64_t daysSeen_ = 0;
    int framesWithoutDay_ = 0;
    std::optional<std::string> waitText_;  // of a wait step
    std::chrono::steady_clock::time_point waitSince_;
    std::string failure_;
    std::optional<Outcome> end_;
};

}  // namespace qm::drive
