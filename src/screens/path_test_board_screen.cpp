/*
 * Draws a route-search board as a grid of clickable cells beside a panel with buttons, status,
 * legend and log. Build makes the widgets and binds their pointers into cells_, status_ and
 * logLabel_. From then on a click goes through Logged, which captures the board's log lines in
 * log_, runs the action and calls RefreshShow to copy the board's state into the widgets. The
 * search state lives in the board; the screen adds the kept log lines and the route to outline.
 * Build has to run before any action or refresh, because the bound pointers are null until then.
 */
#include "screens/path_test_board_screen.h"

#include <algorithm>

#include "core/util/format.h"
#include "core/util/log.h"
#include "screens/parts.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Color;
using ui::Theme;

constexpr float kCellSize = 70;
constexpr float kGap = 4;
constexpr std::size_t kLogLines = 40;

// Keeps the lines the board writes while an action runs, and passes them on.
class LogTap final : public log::Sink {
public:
    // SetSink returns the sink it replaces, which is kept so that lines can be passed on and the
    // sink put back.
    explicit LogTap(std::deque<std::string>& lines)
        : lines_(lines), previous_(log::SetSink(this)) {}
    // Restoring in the destructor covers an action that throws as well. Taps must end in the
    // reverse order of their creation, or a dead one could be put back as the sink.
    ~LogTap() override { log::SetSink(previous_); }
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;
    // A null previous_ sends the line on to the default sink, so capturing a line never swallows
    // it.
    void Write(log::Level level, std::string_view text) override {
        const char* mark = level == log::Level::Error     ? "[错误] "
                           : level == log::Level::Warning ? "[警告] "
                                                          : "";
        lines_.push_back(mark + std::string(text));
        // With 40 lines held, a 41st pushes out the oldest.
        while (lines_.size() > kLogLines)
            lines_.pop_front();
        (previous_ ? *previous_ : log::DefaultSink()).Write(level, text);
    }

private:
    std::deque<std::string>& lines_;
    log::Sink* previous_;
};

// The casts narrow without clamping, so channels are expected to lie within 0 to 255.
Color ToColor(const battle::CellColor& c) {
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
            static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)};
}

// The legend of the colours the board paints its cells in.
struct Key {
    const char* name;
    const char* text;
    battle::CellColor color;
};
// Normal has to stay first: Cell takes kKeys[0] as the colour a new cell starts with.
constexpr Key kKeys[] = {{"Normal", "普通", battle::kNormalColor},
                         {"Start", "起点", battle::kStartColor},
                         {"End", "终点", battle::kEndColor},
                         {"Occupy", "障碍", battle::kOccupyColor},
                         {"Current", "当前展开", battle::kCurrentColor}};

}  // namespace

template <class F>
void PathTestBoardScreen::Logged(F&& action) {
    {
        // The inner block ends the tap before RefreshShow, so the log is complete when drawn and
        // nothing the refresh writes is captured.
        LogTap tap(log_);
        action();
    }
    RefreshShow();
}

void PathTestBoardScreen::Find() {
    // Cleared before the search so that the refresh at the end of Logged removes the old outline.
    route_.clear();
    Logged([&] { board_.OnClickByFindPath(); });
}

void PathTestBoardScreen::Step() {
    Logged([&] {
        // A step that yields no route leaves route_ alone, so an outline already drawn stays until
        // the next Find.
        if (auto route = board_.OnClickByNextStep()) route_ = *route;
    });
}

void PathTestBoardScreen::Set(int cell) {
    // The index is not checked here: it must be from 0 to kCells - 1, as the ones handed out by
    // Grid are.
    Logged([&] { board_.boardLists[static_cast<std::size_t>(cell)].OnClickBySet(); });
}

void PathTestBoardScreen::Build(ui::Node& root) {
    const Theme& t = theme();
    root.Attach<ui::Image>(t.panel(Theme::PanelLook::Backdrop));
    Make(root,
         parts::Header(t, "寻路测试板", "点击格子依次设为起点、终点、障碍；开始寻路后逐步展开。"));
    Make(root, Grid());
    Make(root, Side());
}

Element PathTestBoardScreen::Grid() {
    std::vector<Element> rows;
    rows.reserve(kRows);
    for (int y = 0; y < kRows; ++y) {
        std::vector<Element> cells;
        cells.reserve(battle::AStartTest::kColumns);
        // Cells are numbered row by row: x 0 of row 1 is kColumns, and the last cell of row 7 is
        // kCells - 1. The board's list, cells_ and route_ share this numbering.
        for (int x = 0; x < battle::AStartTest::kColumns; ++x)
            cells.push_back(Cell(y * battle::AStartTest::kColumns + x));
        rows.push_back(Row("Row" + std::to_string(y), std::move(cells)).Gap(kGap));
    }
    const float pad = theme().Space(1.5f);
    return Surface("Grid", Theme::PanelLook::Parchment, std::move(rows))
        .At(theme().Space(5), theme().Space(10), 0, 0)
        .Width(ui::Sizing::Fit())
        .Height(ui::Sizing::Fit())
        .Padding(pad)
        .Gap(kGap);
}

// A cell: its key at the top, f in the middle, g (left) and h (right) at the bottom.
Element PathTestBoardScreen::Cell(int index) {
    // The bindings below refer to this entry and are filled when Make builds the nodes, after this
    // function has returned. cells_ gets its full size at construction and must not be resized, or
    // they would dangle.
    CellView& view = cells_[static_cast<std::size_t>(index)];
    const float pad = 4;
    // The lines of text stack without overlap: the key spans 1 to 22, f 22 to 47, g and h 47 to
    // 68, inside a cell of 70. Across, g takes 4 to 35 and h 35 to 66.
    return Box("Cell" + std::to_string(index),
               {Text("Point", Theme::Text::Muted).NoWrap().Bind(view.point).At(pad, 1, 62, 21),
                Text("F", Theme::Text::Body)
                    .Bold()
                    .NoWrap()
                    .Center()
                    .Bind(view.f)
                    .At(0, 22, kCellSize, 25),
                Text("G", Theme::Text::Small)
                    .NoWrap()
                    .Bind(view.g)
                    .With([](ui::Node& n, const Theme& t) {
                        n.As<ui::Label>()->style.color = t.text(Theme::Text::Good).color;
                    })
                    .At(pad, 47, kCellSize / 2 - pad, 21),
                Text("H", Theme::Text::Small)
                    .NoWrap()
                    .Right()
                    .Bind(view.h)
                    .With([](ui::Node& n, const Theme& t) {
                        n.As<ui::Label>()->style.color = t.text(Theme::Text::Bad).color;
                    })
                    .At(kCellSize / 2, 47, kCellSize / 2 - pad, 21)})
        .Tag("cell")
        .Size(kCellSize, kCellSize)
        .With([](ui::Node& n, const Theme& t) {
            auto& back =
                n.Attach<ui::Image>(ToColor(kKeys[0].color), 6);  // the model's, shown next
            // The same border RefreshShow gives a cell that is off the route.
            back.border = t.palette.line.WithAlpha(0.35f);
            back.borderWidth = 1;
        })
        .Bind(view.background)
        .OnClick([this, index] { Set(index); });
}

Element PathTestBoardScreen::Side() {
    const Theme& t = theme();
    std::vector<Element> legend;
    for (const Key& k : kKeys)
        legend.push_back(parts::LegendItem(k.name, ToColor(k.color), k.text));
    // The grid's left edge, its width, then a space of 4 units. Each column takes 74 and the last
    // has no gap after it, so n columns take 74n - 4, plus the parchment's padding on both sides.
    // A change to the position, padding or gap in Grid must be repeated here.
    const float x = t.Space(5) + battle::AStartTest::kColumns * (kCellSize + kGap) - kGap +
                    2 * t.Space(1.5f) + t.Space(4);
    return Surface("Side", Theme::PanelLook::Parchment,
                   {Row("Actions", {Button("Find", "开始寻路", [this] { Find(); }).Width(170),
                                    Button("Step", "下一步", [this] { Step(); }).Width(170)})
                        .Gap(t.Space(2)),
                    Text("Status", Theme::Text::Body).NoWrap().Bind(status_),
                    Row("Legend", std::move(legend)).Gap(t.Space(2)).Align(ui::Align::Center),
                    Text("Scores", Theme::Text::Muted,
                         "格中：中间 f 为评分，左下 g 为已走距离，右下 h 为估计的剩余距离。"),
                    Text("LogTitle", Theme::Text::Heading, "日志"),
                    Scroll("LogBox",
                           Column("LogText", {Text("Log", Theme::Text::Small).Bind(logLabel_)})
                               .Padding(ui::Insets::Sides(t.Space(1.5f), t.Space(1))))
                        .Look(Theme::PanelLook::Inset)
                        .Fill()
                        .With([](ui::Node& n, const Theme&) {
                            // RefreshShow puts the newest line last, so the box follows its end.
                            n.As<ui::ScrollArea>()->followEnd = true;
                        })})
        .At(x, t.Space(10), ui::kCanvasWidth - x - t.Space(5), 616)
        .Padding(t.Space(2.5f))
        .Gap(t.Space(1.5f));
}

// Copies the whole board each time instead of tracking changes, so it is right after any action.
void PathTestBoardScreen::RefreshShow() {
    const Theme& t = theme();
    for (int i = 0; i < kCells; ++i) {
        const auto& model = board_.boardLists[static_cast<std::size_t>(i)];
        CellView& view = cells_[static_cast<std::size_t>(i)];
        view.background->color = ToColor(model.background);
        view.point->text = model.pointText;
        view.g->text = model.gCost;
        view.h->text = model.hCost;
        view.f->text = model.fCost;
        const bool onRoute = std::find(route_.begin(), route_.end(), i) != route_.end();
        // Both cases set the border, so a cell that leaves the route loses its gold.
        view.background->border = onRoute ? t.palette.gold : t.palette.line.WithAlpha(0.35f);
        view.background->borderWidth = onRoute ? 3.0f : 1.0f;
    }
    // A finished search is tested first, since the end cell may still be set then; a negative end
    // means none is chosen.
    status_->text = board_.findSucceed ? "寻路已结束"
                    : board_.end >= 0  ? Format("寻路中：待展开 {0} 格，已展开 {1} 格",
                                                board_.OpenList.size(), board_.CloseList.size())
                                       : "尚未开始寻路";
    std::string text;
    for (const std::string& line : log_) {
        // The break goes before every line but the first, so the text has no empty line at its
        // end.
        if (!text.empty()) text += '\n';
        text += line;
    }
    logLabel_->text = text;
}

}  // namespace qm
