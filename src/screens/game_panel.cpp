/*
 * Ties a panel's RefreshShow to the game's day and month events, with the node's token bounding
 * the subscription.
 */
#include "screens/game_panel.h"

#include "managers/data_manager.h"

namespace qm {

void GamePanel::RedrawOnDay(const std::string& key) {
    game.data.RegisterDayEvent(
        key, [this] { RefreshShow(); }, node().token());
}

void GamePanel::RedrawOnMonth(const std::string& key) {
    game.data.RegisterMonthEvent(
        key, [this] { RefreshShow(); }, node().token());
}

}  // namespace qm
