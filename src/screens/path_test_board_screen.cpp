#include "screens/path_test_board_screen.h"

#include <algorithm>

#include "core/util/format.h"
#include "core/util/log.h"
#include "screens/look.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using ui::Color;
using ui::Node;
using ui::TextStyle;
namespace palette = ui::palette;

constexpr float kCellSize = 70;
constexpr float kGap = 4;
constexpr std::size_t kLogLines = 14;

// Keeps the lines the board writes while an action runs, and passes them on.
class LogTap final : public log::Sink {
public:
    explicit LogTap(std::deque<std::string>& lines)
        : lines_(lines), previous_(log::SetSink(this)) {}
    ~LogTap() override { log::SetSink(previous_); }
    void Write(log::Level level, std::string_view text) override {
        const char* mark = level == log::Level::Error     ? "[错误] "
                           : level == log::Level::Warning ? "[警告] "
                                                          : "";
        lines_.push_back(mark + std::string(text));
        while (lines_.size() > kLogLines)
            lines_.pop_front();
        (previous_ ? *previous_ : log::DefaultSink()).Write(level, text);
    }

private:
    std::deque<std::string>& lines_;
    log::Sink* previous_;
};

Color ToColor(const battle::CellColor& c) {
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
            static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)};
}

}  // namespace

template <class F>
void PathTestBoardScreen::Logged(F&& action) {
    LogTap tap(log_);
    action();
}

PathTestBoardScreen::PathTestBoardScreen(ui::Interface& ui) : Scene(ui) {
    Build();
}

void PathTestBoardScreen::Build() {
    Node& root = this->root();
    root.Attach<ui::Image>(Color{226, 210, 178, 255});

    Node& header = look::Header(root, "寻路测试板");
    Node& hintNode = header.Add("Hint");
    hintNode.Stretch(220, 0, 24, 0);
    ui::Label& hint = hintNode.Attach<ui::Label>(
        "点击格子依次设为起点、终点、障碍；开始寻路后逐步展开。",
        TextStyle{16, Color{240, 226, 200, 255}, false, TextStyle::Align::Right, 1.3f, false});
    hint.valign = ui::Label::VAlign::Middle;

    const float gridW = battle::AStartTest::kColumns * (kCellSize + kGap) - kGap;
    Node& grid = root.Add("Grid");
    grid.SetRect(40, 80, gridW + 24, kRows * (kCellSize + kGap) - kGap + 24);
    ui::Image& gridBack = grid.Attach<ui::Image>(palette::kParchment, 10);
    gridBack.shadow = 10;

    cells_.resize(kCells);
    for (int i = 0; i < kCells; ++i) {
        const auto& model = board_.boardLists[static_cast<std::size_t>(i)];
        Node& cell = grid.Add("Cell" + std::to_string(i));
        cell.tag = "cell";
        cell.SetRect(12 + static_cast<float>(model.x - 1) * (kCellSize + kGap),
                     12 + static_cast<float>(model.y - 1) * (kCellSize + kGap), kCellSize,
                     kCellSize);
        CellView& view = cells_[static_cast<std::size_t>(i)];
        view.background = &cell.Attach<ui::Image>(Color{255, 255, 255, 255}, 6);
        view.background->border = Color{120, 95, 70, 90};
        view.background->borderWidth = 1;
        cell.onClick = [this, i] {
            Logged([&] { board_.boardLists[static_cast<std::size_t>(i)].OnClickBySet(); });
        };
        const Color ink = palette::kInk;
        Node& pointNode = cell.Add("Point");
        pointNode.SetRect(5, 3, kCellSize - 10, 16);
        view.point = &pointNode.Attach<ui::Label>(
            "", TextStyle{13, Color{90, 70, 50, 255}, false, TextStyle::Align::Left, 1.2f, false});
        Node& fNode = cell.Add("F");
        fNode.SetRect(0, 20, kCellSize, 26);
        view.f = &fNode.Attach<ui::Label>(
            "", TextStyle{20, ink, true, TextStyle::Align::Center, 1.2f, false});
        Node& gNode = cell.Add("G");
        gNode.SetRect(5, kCellSize - 19, kCellSize / 2 - 5, 16);
        view.g = &gNode.Attach<ui::Label>(
            "", TextStyle{13, Color{40, 100, 60, 255}, false, TextStyle::Align::Left, 1.2f, false});
        Node& hNode = cell.Add("H");
        hNode.SetRect(kCellSize / 2, kCellSize - 19, kCellSize / 2 - 5, 16);
        view.h = &hNode.Attach<ui::Label>("", TextStyle{13, Color{150, 60, 40, 255}, false,
                                                        TextStyle::Align::Right, 1.2f, false});
    }

    Node& side = root.Add("Side");
    const float sideX = 40 + gridW + 24 + 32;
    side.SetRect(sideX, 80, ui::kCanvasWidth - sideX - 40, 616);
    side.Attach<ui::Image>(palette::kParchment, 10).shadow = 10;

    look::WoodButton(side, "Find", "开始寻路", 20, 20, 170, 48, [this] {
        route_.clear();
        Logged([&] { board_.OnClickByFindPath(); });
    });
    look::WoodButton(side, "Step", "下一步", 206, 20, 170, 48, [this] {
        Logged([&] {
            if (auto route = board_.OnClickByNextStep()) route_ = *route;
        });
    });

    Node& statusNode = side.Add("Status");
    statusNode.SetRect(20, 82, 520, 24);
    status_ = &statusNode.Attach<ui::Label>(
        "", TextStyle{16, palette::kInk, false, TextStyle::Align::Left, 1.3f, false});

    // The legend: what each cell colour means.
    struct Key {
        const char* text;
        Color color;
    };
    const Key keys[] = {{"普通", {255, 255, 255, 100}},
                        {"起点", {0, 255, 225, 100}},
                        {"终点", {215, 100, 25, 100}},
                        {"障碍", {0, 0, 0, 100}},
                        {"当前展开", {255, 214, 214, 100}}};
    for (int k = 0; k < 5; ++k) {
        Node& item = side.Add("Legend" + std::to_string(k));
        item.SetRect(20 + static_cast<float>(k) * 104, 116, 100, 28);
        Node& swatch = item.Add("Swatch");
        swatch.SetRect(0, 4, 20, 20);
        Node& under = swatch.Add("Under");
        under.Stretch();
        under.Attach<ui::Image>(Color{255, 255, 255, 255}, 4);
        Node& over = swatch.Add("Over");
        over.Stretch();
        over.Attach<ui::Image>(keys[k].color, 4).border = Color{120, 95, 70, 120};
        over.As<ui::Image>()->borderWidth = 1;
        Node& text = item.Add("Text");
        text.SetRect(26, 0, 74, 28);
        ui::Label& l = text.Attach<ui::Label>(
            keys[k].text, TextStyle{15, palette::kInk, false, TextStyle::Align::Left, 1.3f, false});
        l.valign = ui::Label::VAlign::Middle;
    }

    Node& logTitle = side.Add("LogTitle");
    logTitle.SetRect(20, 160, 300, 26);
    logTitle.Attach<ui::Label>(
        "日志", TextStyle{18, palette::kWood, true, TextStyle::Align::Left, 1.3f, false});
    Node& logBox = side.Add("LogBox");
    logBox.SetRect(20, 190, 520, 406);
    logBox.Attach<ui::Image>(Color{255, 250, 238, 255}, 6).border = Color{160, 130, 100, 120};
    logBox.As<ui::Image>()->borderWidth = 1;
    logBox.clipChildren = true;
    Node& logText = logBox.Add("Log");
    logText.Stretch(12, 10, 12, 10);
    logLabel_ = &logText.Attach<ui::Label>(
        "", TextStyle{15, palette::kInk, false, TextStyle::Align::Left, 1.35f, true});
}

void PathTestBoardScreen::ShowLog() {
    std::string text;
    for (const std::string& line : log_) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    logLabel_->text = text;
}

void PathTestBoardScreen::Update(float) {
    for (int i = 0; i < kCells; ++i) {
        const auto& model = board_.boardLists[static_cast<std::size_t>(i)];
        CellView& view = cells_[static_cast<std::size_t>(i)];
        view.background->color = ToColor(model.background);
        view.point->text = model.pointText;
        view.g->text = model.gCost.empty() ? "" : "g " + model.gCost;
        view.h->text = model.hCost.empty() ? "" : "h " + model.hCost;
        view.f->text = model.fCost;
        const bool onRoute = std::find(route_.begin(), route_.end(), i) != route_.end();
        view.background->border = onRoute ? palette::kGold : Color{120, 95, 70, 90};
        view.background->borderWidth = onRoute ? 3.0f : 1.0f;
    }
    status_->text = board_.findSucceed ? "寻路已结束"
                    : board_.end >= 0  ? Format("寻路中：待展开 {0} 格，已展开 {1} 格",
                                                board_.OpenList.size(), board_.CloseList.size())
                                       : "尚未开始寻路";
    ShowLog();
}

}  // namespace qm
