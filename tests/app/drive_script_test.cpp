/*
 * Tests a small script language that drives the game, first its parser and then the runner that
 * plays the parsed steps. Two tables feed Parse one line at a time: one gives the Step a line must
 * yield, the other the exact message it must be refused with. The runner tests turn a script into
 * a Runner and call Advance on it repeatedly, handing it a FakeGame that records key presses and
 * pictures. The fake and the fixture share one UiDriver, so the runner acts on the same interface
 * the tests add nodes to.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/drive_script.h"
#include "support/case_name.h"
#include "support/ui_driver.h"

namespace qm::drive {
namespace {

using Kind = Step::Kind;

// What one script line must parse to. A step's line number and source text are checked in
// DriveParse instead.
struct GoodLine {
    const char* name;
    const char* line;
    Kind kind;
    std::vector<std::string> args;
    // The number for steps that take one, as 30 for "frames 30", and 0 for the others. The
    // number's text is expected in args as well.
    int count;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodLine. A failing case then shows its script line instead of raw bytes.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << c.line;
}

class ParsesAStep : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ParsesAStep, IntoItsKindAndArguments) {
    const GoodLine& c = GetParam();
    const Result<std::vector<Step>> steps = Parse(c.line);
    ASSERT_TRUE(steps) << steps.message();
    // Must stop the test on a mismatch, because front() on an empty vector is undefined.
    ASSERT_EQ(steps->size(), 1u);
    const Step& step = steps->front();
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.args, c.args);
    EXPECT_EQ(step.count, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Drive, ParsesAStep,
    ::testing::Values(
        GoodLine{"Frames", "frames 30", Kind::Frames, {"30"}, 30},
        GoodLine{"Days", "  days\t2  ", Kind::Days, {"2"}, 2},
        GoodLine{"Wait", "wait \"存档上传成功\"", Kind::Wait, {"存档上传成功"}, 0},
        GoodLine{"ClickQuoted", "click \"开始寻路\"", Kind::Click, {"开始寻路"}, 0},
        GoodLine{"ClickWithSpaceInside", "click \"确 定\"", Kind::Click, {"确 定"}, 0},
        GoodLine{"Escapes", R"(type "say \"hi\" \\ bye")", Kind::Type, {R"(say "hi" \ bye)"}, 0},
        GoodLine{
            "ClickNodeByPath", "click-node Confirm/Sure", Kind::ClickNode, {"Confirm/Sure"}, 0},
        GoodLine{"Drag", "drag Piece \"Slot 3\"", Kind::Drag, {"Piece", "Slot 3"}, 0},
        GoodLine{"Key", "key F11", Kind::Key, {"F11"}, 0},
        GoodLine{"Shot", "shot out/city.png", Kind::Shot, {"out/city.png"}, 0},
        GoodLine{"DumpWithCarriageReturn", "dump tree.json\r", Kind::Dump, {"tree.json"}, 0},
        GoodLine{"Quit", "quit", Kind::Quit, {}, 0}),
    test::CaseName());

struct BadLine {
    const char* name;
    const char* line;
    const char* error;  // after "line 1: <line>: "
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.line;
}

class RefusesALine : public ::testing::TestWithParam<BadLine> {};

TEST_P(RefusesALine, NamingItAndWhatIsWrong) {
    const BadLine& c = GetParam();
    const Result<std::vector<Step>> steps = Parse(c.line);
    ASSERT_FALSE(steps);
    EXPECT_EQ(steps.message(), "line 1: " + std::string(c.line) + ": " + c.error);
}

// Overflow holds a number too big for a 32-bit int; it must be refused like a word, not wrapped
// into some other count.
INSTANTIATE_TEST_SUITE_P(
    Drive, RefusesALine,
    ::testing::Values(
        BadLine{
            "UnknownStep", "clik \"a\"",
            "no step named clik (steps: frames, days, wait, click, click-node, drag, type, key, "
            "shot, dump, quit)"},
        BadLine{"MissingArgument", "click", "write it as: click \"TEXT\""},
        BadLine{"TooManyArguments", "drag A B C", "write it as: drag NAME NAME"},
        BadLine{"ArgumentToQuit", "quit now", "write it as: quit"},
        BadLine{"EmptyText", "click \"\"", "an empty argument; write it as: click \"TEXT\""},
        BadLine{"NotANumber", "frames ten", "\"ten\" is not a whole number from 1 up"},
        BadLine{"Zero", "days 0", "\"0\" is not a whole number from 1 up"},
        BadLine{"NumberAndMore", "frames 5x", "\"5x\" is not a whole number from 1 up"},
        BadLine{"Overflow", "frames 99999999999",
                "\"99999999999\" is not a whole number from 1 up"},
        BadLine{"UnclosedQuote", "click \"开始", "a quoted text is not closed"},
        BadLine{"UnknownEscape", R"(type "a\n")",
                R"(only \" and \\ may follow a backslash in a quoted text)"},
        BadLine{"TextAfterQuote", "click \"a\"b", "a space must follow the closing quote"},
        BadLine{"QuoteInsideWord", "shot a\"b", "a quote inside a word: quote the whole argument"},
        BadLine{"UnknownKey", "key Esc",
                "unknown key \"Esc\" (keys: Escape, Space, Return, Backspace, Tab, F1 to F12, 0 "
                "to 9, A to Z)"}),
    test::CaseName());

TEST(DriveParse, SkipsBlankAndCommentLinesAndCountsThem) {
    const Result<std::vector<Step>> steps = Parse("# a session\n\n  \nframes 2\n  # again\nquit");
    ASSERT_TRUE(steps) << steps.message();
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[0].line, 4);
    EXPECT_EQ((*steps)[0].source, "frames 2");
    EXPECT_EQ((*steps)[1].line, 6);
    EXPECT_EQ(Parse("frames 1\n\nclick\n").message(), "line 3: click: write it as: click \"TEXT\"");
}

// The game as the runner sees it, on a test interface with a clock the test moves.
class FakeGame final : public Host {
public:
    explicit FakeGame(test::UiDriver& d) : d_(d) {}
    ui::Interface& ui() override { return d_.ui(); }
    // Frames the runner asks for go to the same driver as those RunToEnd draws between calls.
    void RunFrame() override { d_.Frame(); }
    std::optional<std::int64_t> DaysRun() const override { return days; }
    void PressKey(SDL_Keycode key) override { keys.push_back(key); }
    Status Screenshot(const std::filesystem::path& file) override {
        // Only the path is kept; no picture is written, so a shot step gets success here.
        shots.push_back(file.string());
        return Status::Ok();
    }

    // An empty value stands for a game without a clock, which is a different failure from a clock
    // that stands still.
    std::optional<std::int64_t> days = 0;
    std::vector<SDL_Keycode> keys;
    std::vector<std::string> shots;

private:
    // Not owned; the driver must outlive the fake.
    test::UiDriver& d_;
};

class DriveRunner : public ::testing::Test {
protected:
    void SetUp() override { d.OpenEmptyScene(); }
    Runner Script(const char* text) {
        Result<std::vector<Step>> steps = Parse(text);
        // An ASSERT cannot be used in a function that returns a value. A refused script is
        // therefore noted as a failure and the test goes on with an empty runner.
        EXPECT_TRUE(steps) << steps.message();
        return Runner(steps ? std::move(*steps) : std::vector<Step>{});
    }
    // Calls the runner as the frame loop does until it stops; returns the calls made.
    int RunToEnd(Runner& runner, Runner::Outcome& outcome, int limit = 100000) {
        int calls = 0;
        // The limit keeps a runner that never stops from hanging the test. The outcome is then
        // still GoOn, so a check for Done or Failed reports it.
        do {
            outcome = runner.Advance(game);
            ++calls;
            if (outcome == Runner::Outcome::GoOn) d.Frame();
        } while (outcome == Runner::Outcome::GoOn && calls < limit);
        return calls;
    }
    // Declared before game, which holds a reference to it: members are destroyed in reverse order,
    // so the driver goes last.
    test::UiDriver d;
    FakeGame game{d};
};

TEST_F(DriveRunner, WaitsTheFramesAStepAsksForBeforeTheNext) {
    Runner runner = Script("frames 3\nkey A\nframes 1\nshot a.png");
    std::vector<std::size_t> keysSeen;
    Runner::Outcome outcome = Runner::Outcome::GoOn;
    for (int call = 1; outcome == Runner::Outcome::GoOn; ++call) {
        outcome = runner.Advance(game);
        // Packs both counts into one number, keys in the ones and pictures in the tens: 11 means
        // one key and one picture so far.
        keysSeen.push_back(game.keys.size() + 10 * game.shots.size());
    }
    // Call 1 lets the first frame draw; 2 starts the frames; 3 and 4 wait; 5 presses the key;
    // 6 starts a frame; 7 takes the picture; 8 finds nothing left.
    EXPECT_EQ(keysSeen, (std::vector<std::size_t>{0, 0, 0, 0, 1, 1, 11, 11}));
    EXPECT_EQ(outcome, Runner::Outcome::Done);
    EXPECT_EQ(game.keys, std::vector<SDL_Keycode>{SDLK_a});
}

TEST_F(DriveRunner, WaitsForDaysAndGivesUpOnAStoppedClock) {
    Runner runner = Script("days 2\nkey Space\ndays 1");
    Runner::Outcome outcome = Runner::Outcome::GoOn;
    int calls = 0;
    while (outcome == Runner::Outcome::GoOn && game.keys.empty()) {
        // The day changes at calls 10 and 20, so "days 2" cannot be over before call 20.
        if (++calls % 10 == 0) ++*game.days;  // a day every ten frames
        outcome = runner.Advance(game);
    }
    // A value of 2 also shows that the key came before call 30, soon after the second day had
    // passed.
    EXPECT_EQ(*game.days, 2);
    EXPECT_GE(calls, 20);
    // The clock now stands still: the last step gives up after the limit.
    const int waited = RunToEnd(runner, outcome);
    EXPECT_EQ(outcome, Runner::Outcome::Failed);
    EXPECT_GE(waited, Runner::kFramesPerDayLimit);
    EXPECT_LE(waited, Runner::kFramesPerDayLimit + 2);
    // Comparing the position with 0 checks only how the message begins. The 3600 is spelled out
    // here, while the bounds above follow the constant.
    EXPECT_EQ(runner.failure().find("line 3: days 1: 0 of 1 days passed, none in the last 3600 "
                                    "frames: the clock stands still"),
              0u)
        << runner.failure();
    game.days.reset();
    Runner clockless = Script("days 1");
    RunToEnd(clockless, outcome);
    EXPECT_EQ(clockless.failure(),
              "line 1: days 1: the game has no clock (no table file was read)");
}

TEST_F(DriveRunner, WaitsUntilAShownNodeReadsTheTextOrGivesUpInTime) {
    ui::Node& answer = d.ui().root()->Add("Answer");
    answer.Attach<ui::Label>().text = "载入成功";
    answer.visible = false;  // a hidden node does not count
    Runner runner = Script("wait \"载入成功\"\nkey A\nwait \"从未出现\"");
    // This limit is real time, not a number of frames, so it is cut short to keep the test quick.
    runner.waitLimit = std::chrono::milliseconds(50);
    Runner::Outcome outcome = Runner::Outcome::GoOn;
    for (int call = 0; call < 10; ++call)
        outcome = runner.Advance(game);
    EXPECT_EQ(outcome, Runner::Outcome::GoOn);
    EXPECT_TRUE(game.keys.empty());
    answer.visible = true;
    runner.Advance(game);  // the wait is over
    runner.Advance(game);  // the key
    EXPECT_EQ(game.keys, std::vector<SDL_Keycode>{SDLK_a});
    runner.Advance(game);  // the last wait starts
    EXPECT_EQ(runner.Advance(game), Runner::Outcome::GoOn);
    // Sleeps past the 50 ms limit, so the next call must give up.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(runner.Advance(game), Runner::Outcome::Failed);
    EXPECT_EQ(runner.failure(),
              "line 3: wait \"从未出现\": nothing read \"从未出现\" within 50 ms");
}

TEST_F(DriveRunner, StopsAtTheFirstStepThatCannotBeDone) {
    std::vector<std::string> clicks;
    ui::Node& go = d.ui().root()->Add("Go");
    go.SetRect(100, 100, 100, 40);
    go.onClick = [&] { clicks.push_back("Go"); };
    Runner runner = Script("click-node Go\n# then a wrong one\nclick-node Gone\nkey A");
    Runner::Outcome outcome = Runner::Outcome::GoOn;
    RunToEnd(runner, outcome);
    EXPECT_EQ(outcome, Runner::Outcome::Failed);
    EXPECT_EQ(runner.failure(), "line 3: click-node Gone: no node Gone");
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(game.keys.empty());
    EXPECT_EQ(runner.Advance(game), Runner::Outcome::Failed);  // and stays stopped
}

TEST_F(DriveRunner, QuitEndsTheRunAndAGameThatEndsFirstFailsIt) {
    Runner quits = Script("key A\nquit\nkey B");
    Runner::Outcome outcome = Runner::Outcome::GoOn;
    RunToEnd(quits, outcome);
    EXPECT_EQ(outcome, Runner::Outcome::Done);
    EXPECT_EQ(game.keys, std::vector<SDL_Keycode>{SDLK_a});
    // A run that quit has already finished its script, so the game ending afterwards must not turn
    // it into a failure.
    EXPECT_EQ(quits.GameEnded(), Runner::Outcome::Done);

    Runner cut = Script("frames 10\nkey B");
    // The first call lets a frame draw and the second starts the ten frames, so the game ends in
    // the middle of the step.
    cut.Advance(game);
    cut.Advance(game);
    EXPECT_EQ(cut.GameEnded(), Runner::Outcome::Failed);
    EXPECT_EQ(cut.failure(), "line 1: frames 10: the game quit before this step was done");
    Runner finished = Script("key B");
    // Two calls are enough to press the key, but the runner has not yet been called again to find
    // nothing left. With no step pending, the game's end must still count as Done.
    finished.Advance(game);
    finished.Advance(game);
    EXPECT_EQ(finished.GameEnded(), Runner::Outcome::Done);
}

}  // namespace
}  // namespace qm::drive
