#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/battle/path_test_board.h"
#include "ui/interface.h"

namespace qm {

namespace ui {
class Label;
class Image;
}  // namespace ui

// The developer's test board for the battle's route search ("Faker"): click cells to mark a
// start, an end and blocked cells, start a search, and step through it one expansion at a
// time while every cell shows its scores.
class PathTestBoardScreen final : public ui::Scene {
public:
    static constexpr int kRows = 8;
    static constexpr int kCells = battle::AStartTest::kColumns * kRows;

    explicit PathTestBoardScreen(ui::Interface& ui);
    void Update(float dt) override;

    battle::AStartTest& board() { return board_; }

private:
    struct CellView {
        ui::Image* background = nullptr;
        ui::Label* point = nullptr;
        ui::Label* g = nullptr;
        ui::Label* h = nullptr;
        ui::Label* f = nullptr;
    };
    void Build();
    // Runs an action of the board, keeping the log lines it writes for the log panel.
    template <class F>
    void Logged(F&& action);
    void ShowLog();

    battle::AStartTest board_{kCells};
    std::vector<CellView> cells_;
    std::deque<std::string> log_;
    std::vector<int> route_;  // of the last search that found the end
    ui::Label* logLabel_ = nullptr;
    ui::Label* status_ = nullptr;
};

}  // namespace qm
