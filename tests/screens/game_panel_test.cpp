#include "screens/game_panel.h"

#include <gtest/gtest.h>

#include "support/game_world.h"

namespace qm {
namespace {

class Redrawn final : public GamePanel {
public:
    Redrawn(GameContext& context, int& redraws) : GamePanel(context), redraws_(redraws) {}
    void Build(ui::Node&) override {
        RedrawOnDay("Market");
        RedrawOnMonth("CityInfoPanel");
    }
    void RefreshShow() override { ++redraws_; }

private:
    int& redraws_;
};

// A page registers its redraw with its own node as the owner: a closed page is never called
// again, and its key is free for the page made next.
TEST(GamePanels, RedrawOnTheirEventsUntilTheirNodeGoes) {
    test::UiDriver d;
    test::GameWorld world(d);
    world.Open("Gallery", 1);
    int redraws = 0;
    ui::Node& page = ui::Mount<Redrawn>(*d.ui().root(), "Market", *world.context, redraws).node();
    EXPECT_EQ(redraws, 1);  // shown once when mounted
    world.data->RaiseDayEvent();
    world.data->RaiseMonthEvent();
    EXPECT_EQ(redraws, 3);
    page.Destroy();
    world.data->RaiseDayEvent();
    world.data->RaiseMonthEvent();
    EXPECT_EQ(redraws, 3);
    d.Frame();  // the page's memory is gone now
    world.data->RaiseDayEvent();
    EXPECT_EQ(redraws, 3);
    int again = 0;
    ui::Mount<Redrawn>(*d.ui().root(), "Market", *world.context, again);
    world.data->RaiseDayEvent();
    EXPECT_EQ(again, 2);
}

}  // namespace
}  // namespace qm
