#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/battle/path_test_board.h"
#include "screens/game_panel.h"

namespace qm {

namespace ui {
class Label;
class Image;
class ScrollArea;
}  // namespace ui

// The developer's test board for the battle's route search ("Faker"): click cells to mark a
// start, an end and blocked cells, start a search, and step through it one expansion at a
// time while every cell shows its scores.
class PathTestBoardScreen final : public GamePanel {
public:
    static constexpr int kRows = 8;
    static constexpr int kCells = battle::AStartTest::kColumns * kRows;

    explicit PathTestBoardScreen(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;
    void RefreshShow() override;

    // The two buttons and a cell's click.
    void Find();
    void Step();
    void Set(int cell);

    battle::AStartTest& board() { return board_; }

private:
    struct CellView {
        ui::Image* background = nullptr;
        ui::Label* point = nullptr;
        ui::Label* g = nullptr;
        ui::Label* h = nullptr;
        ui::Label* f = nullptr;
    };
    ui::layout::Element Grid();
    ui::layout::Element Cell(int index);
    ui::layout::Element Side();
    // Runs an action of the board, keeping the log lines it writes for the log panel, and
    // shows the board afterwards.
    template <class F>
    void Logged(F&& action);

    battle::AStartTest board_{kCells};
    std::vector<CellView> cells_ = std::vector<CellView>(kCells);
    std::deque<std::string> log_;
    std::vector<int> route_;  // of the last search that found the end
    ui::Label* logLabel_ = nullptr;
    ui::Label* status_ = nullptr;
};

}  // namespace qm
