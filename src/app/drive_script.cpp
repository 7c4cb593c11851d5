/*
 * Turns a script's text into steps and plays them against a running game. Parse checks step names,
 * argument counts, numbers and key names up front, so such mistakes show before anything is
 * played. Runner::Advance then starts at most one step per call; the frames, days and wait steps
 * merely set a target in Perform, and later calls ask Waited whether it is reached. The step being
 * waited for is steps_[next_ - 1], since next_ moves on before a step is performed. Once end_ is
 * set, it answers each later call.
 */
#include "app/drive_script.h"

#include <array>
#include <charconv>
#include <utility>

#include "core/io/files.h"
#include "ui/driver.h"
#include "ui/node.h"

namespace qm::drive {
namespace {

using Kind = Step::Kind;

struct Form {
    std::string_view name;
    Kind kind;
    std::size_t args;
    std::string_view usage;
};

// A new step needs a row here, a Kind and a case in Perform. The row count must be raised too, or
// the extra row does not compile.
constexpr std::array<Form, 11> kForms{{
    {"frames", Kind::Frames, 1, "frames N"},
    {"days", Kind::Days, 1, "days N"},
    {"wait", Kind::Wait, 1, "wait \"TEXT\""},
    {"click", Kind::Click, 1, "click \"TEXT\""},
    {"click-node", Kind::ClickNode, 1, "click-node NAME"},
    {"drag", Kind::Drag, 2, "drag NAME NAME"},
    {"type", Kind::Type, 1, "type \"TEXT\""},
    {"key", Kind::Key, 1, "key NAME"},
    {"shot", Kind::Shot, 1, "shot FILE"},
    {"dump", Kind::Dump, 1, "dump FILE"},
    {"quit", Kind::Quit, 0, "quit"},
}};

// The carriage return counts as a space, so scripts with Windows line ends read the same.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A quoted text from just after its opening quote; i ends after the closing one.
Result<std::string> QuotedText(std::string_view line, std::size_t& i) {
    std::string text;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            ++i;
            if (i < line.size() && !IsSpace(line[i])) {
                return Error{"a space must follow the closing quote"};
            }
            return text;
        }
        if (c == '\\') {
            // In the text say \"hi\" each backslash is dropped and the quote after it kept, so an
            // escaped quote does not close the text. The step past the backslash is made here, the
            // step past the kept character by the loop.
            if (i + 1 == line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
                return Error{"only \\\" and \\\\ may follow a backslash in a quoted text"};
            text += line[++i];
            continue;
        }
        text += c;
    }
    return Error{"a quoted text is not closed"};
}

// The line's words; a quoted text is one word.
Result<std::vector<std::string>> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            ++i;
            Result<std::string> text = QuotedText(line, i);
            if (!text) return text.error();
            // An empty pair of quotes still makes a word, which ParseLine then refuses as an empty
            // argument.
            words.push_back(std::move(*text));
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) {
            if (line[i] == '"') return Error{"a quote inside a word: quote the whole argument"};
            ++i;
        }
        words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be the number: "12x" stops before the end, a number too big for int gives an
// error code, and "0" and "-3" parse but fall below 1.
Result<int> Count(const std::string& word) {
    int n = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (error != std::errc() || end != word.data() + word.size() || n < 1)
        return Error{"\"" + word + "\" is not a whole number from 1 up"};
    return n;
}

// The line must hold at least one word, because the first is taken unchecked; Parse skips blank
// lines before calling.
Result<Step> ParseLine(std::string_view line) {
    Result<std::vector<std::string>> words = Words(line);
    if (!words) return words.error();
    const std::string& name = words->front();
    const Form* form = nullptr;
    for (const Form& f : kForms) {
        if (f.name == name) form = &f;
    }
    if (!form) {
        std::string known;
        for (const Form& f : kForms)
            known += (known.empty() ? "" : ", ") + std::string(f.name);
        return Error{"no step named " + name + " (steps: " + known + ")"};
    }
    Step step;
    step.kind = form->kind;
    step.args.assign(words->begin() + 1, words->end());
    if (step.args.size() != form->args) return Error{"write it as: " + std::string(form->usage)};
    for (const std::string& arg : step.args) {
        if (arg.empty())
            return Error{"an empty argument; write it as: " + std::string(form->usage)};
    }
    if (step.kind == Kind::Frames || step.kind == Kind::Days) {
        Result<int> n = Count(step.args[0]);
        if (!n) return n.error();
        step.count = *n;
    }
    if (step.kind == Kind::Key) {
        // The code itself is thrown away: the lookup is made here so that a wrong key name fails
        // while parsing, not in the middle of a session.
        if (Result<SDL_Keycode> key = ui::Driver::KeyCode(step.args[0]); !key) return key.error();
    }
    return step;
}

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && IsSpace(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back()))
        line.remove_suffix(1);
    return line;
}

}  // namespace

// Stops at the first wrong line and returns its error instead of the steps read so far.
Result<std::vector<Step>> Parse(std::string_view text) {
    std::vector<Step> steps;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // Drops the line and its newline: "quit\n" loses 5 characters, while a last line "quit"
        // without a newline loses its 4 and ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        Result<Step> step = ParseLine(line);
        if (!step) {
            return Error{"line " + std::to_string(number) + ": " + std::string(line) + ": " +
                         step.message()};
        }
        step->line = number;
        step->source = std::string(line);
        steps.push_back(std::move(*step));
    }
    return steps;
}

Runner::Runner(std::vector<Step> steps) : steps_(std::move(steps)) {}

Runner::Outcome Runner::Advance(Host& host) {
    if (end_) return *end_;
    if (!started_) {
        started_ = true;
        return Outcome::GoOn;
    }
    // A finished wait falls through to the next step within the same call. After "frames 2", the
    // next call counts down to 1 and lets a frame run, and the one after reaches 0 and goes on, so
    // exactly two frames lie between the steps.
    if (Waiting()) {
        Result<bool> waited = Waited(host);
        if (!waited) return Fail(steps_[next_ - 1], waited.message());
        if (!*waited) return Outcome::GoOn;
    }
    if (next_ == steps_.size()) return *(end_ = Outcome::Done);
    const Step& step = steps_[next_++];
    if (Status done = Perform(step, host); !done) return Fail(step, done.message());
    // Ends at once, whatever steps follow.
    if (step.kind == Kind::Quit) return *(end_ = Outcome::Done);
    return Outcome::GoOn;
}

// An end already reached is kept. Otherwise the failure names the step being waited for or, if
// none is, the next one not yet begun.
Runner::Outcome Runner::GameEnded() {
    if (end_) return *end_;
    const bool waiting = Waiting();
    if (!waiting && next_ == steps_.size()) return *(end_ = Outcome::Done);
    return Fail(steps_[waiting ? next_ - 1 : next_], "the game quit before this step was done");
}

// At most one of the three is set, because Advance performs a new step only when none is.
bool Runner::Waiting() const {
    return framesLeft_ > 0 || daysTarget_ || waitText_;
}

Result<bool> Runner::Waited(Host& host) {
    if (framesLeft_ > 0) return --framesLeft_ == 0;
    if (waitText_) {
        // The text is looked for before the time is checked, so one that shows up just at the
        // limit still counts.
        if (ui::Driver(host.ui(), {}).Shows(*waitText_)) {
            waitText_.reset();
            return true;
        }
        if (std::chrono::steady_clock::now() - waitSince_ < waitLimit) return false;
        const std::string text = *std::exchange(waitText_, std::nullopt);
        return Error{"nothing read \"" + text + "\" within " + std::to_string(waitLimit.count()) +
                     " ms"};
    }
    const std::optional<std::int64_t> days = host.DaysRun();
    if (!days) return Error{"the game has no clock (no table file was read)"};
    // Several days may pass between two calls, so the target can be overshot: from day 10, "days
    // 3" aims at 13 and is also done at 14.
    if (*days >= *daysTarget_) {
        daysTarget_.reset();
        return true;
    }
    // Each new day restarts the count, so a long step may take any number of frames as long as
    // days keep coming.
    if (*days > daysSeen_) {
        daysSeen_ = *days;
        framesWithoutDay_ = 0;
    } else if (++framesWithoutDay_ >= kFramesPerDayLimit) {
        // The starting day is the target less the days wanted. With a target of 13 and 3 wanted, a
        // clock stuck at 11 reports 11 - (13 - 3) = 1 of 3.
        const int wanted = steps_[next_ - 1].count;
        return Error{std::to_string(*days - (*daysTarget_ - wanted)) + " of " +
                     std::to_string(wanted) + " days passed, none in the last " +
                     std::to_string(kFramesPerDayLimit) +
                     " frames: the clock stands still (it is paused on the title screen, in "
                     "battles and while a question waits)"};
    }
    return false;
}

// Acts at once for most steps, but for frames, days and wait it only notes what Waited should look
// for. The driver gets a way to run whole frames, which a drag needs between its moves.
Status Runner::Perform(const Step& step, Host& host) {
    ui::Driver driver(host.ui(), [&host] { host.RunFrame(); });
    switch (step.kind) {
        case Kind::Frames:
            framesLeft_ = step.count;
            return Status::Ok();
        case Kind::Days: {
            const std::optional<std::int64_t> days = host.DaysRun();
            if (!days) return Error{"the game has no clock (no table file was read)"};
            daysTarget_ = *days + step.count;
            daysSeen_ = *days;
            framesWithoutDay_ = 0;
            return Status::Ok();
        }
        case Kind::Wait:
            waitText_ = step.args[0];
            waitSince_ = std::chrono::steady_clock::now();
            return Status::Ok();
        case Kind::Click:
            return driver.ClickText(step.args[0]);
        case Kind::ClickNode: {
            Result<ui::Node*> node = driver.Find(step.args[0]);
            return node ? driver.Click(**node) : Status(node.error());
        }
        case Kind::Drag: {
            Result<ui::Node*> from = driver.Find(step.args[0]);
            if (!from) return from.error();
            // Both nodes are looked up before the drag begins, so a wrong second name does not
            // leave one half done.
            Result<ui::Node*> to = driver.Find(step.args[1]);
            if (!to) return to.error();
            return driver.Drag(**from, **to);
        }
        case Kind::Type:
            return driver.Type(step.args[0]);
        case Kind::Key: {
            Result<SDL_Keycode> key = ui::Driver::KeyCode(step.args[0]);
            if (!key) return key.error();
            host.PressKey(*key);
            return Status::Ok();
        }
        case Kind::Shot:
            return host.Screenshot(step.args[0]);
        case Kind::Dump: {
            // Bytes that are not valid UTF-8 become replacement characters; by default the JSON
            // library would throw on them.
            const std::string text =
                driver.Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
            return WriteFileAtomic(step.args[0], text + "\n", FileAccess::Shared);
        }
        case Kind::Quit:
            return Status::Ok();
    }
    return Status::Ok();
}

// Setting end_ makes the failure final: later calls of Advance and GameEnded return it and no
// further step is played.
Runner::Outcome Runner::Fail(const Step& step, const std::string& why) {
    failure_ = "line " + std::to_string(step.line) + ": " + step.source + ": " + why;
    end_ = Outcome::Failed;
    return Outcome::Failed;
}

}  // namespace qm::drive
