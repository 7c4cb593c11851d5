/*
 * Runs one route search on a battle board described entirely by command-line options and prints
 * the result. Text is turned into cell numbers by ParseCell, which the start, the end and each
 * occupied cell go through, and the first bad value ends the command with a refusal. Only when all
 * input has passed does the router see the board.
 */
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/battle/router.h"
#include "tool.h"

namespace qm::tool {
namespace {

struct RouteOptions {
    float range = 0;
    std::string start;
    std::string end;
    std::string occupied;
    int L = 0;
};

// The refusal text and the help of --L spell this limit out as 1000, so the three have to change
// together.
constexpr int kMaxCellLength = 1000;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Takes the whole text or nothing: "12a", "+3", an empty text and a number too large for int all
// give nullopt. A minus sign is accepted, so "-1" is a number here and is turned down later as off
// the board.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// "X,Y" to a cell number; a message naming what is wrong otherwise.
std::optional<int> ParseCell(std::string_view text, const std::string& what, std::string& message) {
    // " 3 , 4 " is trimmed to "3 , 4", split at the comma and trimmed again to give 3 and 4. For
    // "3,4,5" the split is at the first comma, and "4,5" then fails as a whole number.
    const std::string_view cell = Trim(text);
    const std::size_t comma = cell.find(',');
    const std::optional<int> x =
        comma == std::string_view::npos ? std::nullopt : WholeNumber(Trim(cell.substr(0, comma)));
    const std::optional<int> y =
        comma == std::string_view::npos ? std::nullopt : WholeNumber(Trim(cell.substr(comma + 1)));
    if (!x || !y) {
        message = what + ": \"" + std::string(cell) + "\" is not a cell; write it as X,Y";
        return std::nullopt;
    }
    if (!battle::BattleBoard::OnBoard(*x, *y)) {
        message = what + ": " + std::to_string(*x) + "," + std::to_string(*y) +
                  " is off the board (X is 1 to 10, Y is 1 to 18)";
        return std::nullopt;
    }
    return battle::BattleBoard::IndexOf(*x, *y);
}

int Route(const RouteOptions& options) {
    // Text such as nan or inf can convert to a float, so option parsing alone does not keep these
    // values from the router.
    if (!std::isfinite(options.range)) return Refuse("--range must be a finite number");
    if (options.L < 0 || options.L > kMaxCellLength) {
        return Refuse("--L must be 0 to 1000, not " + std::to_string(options.L));
    }
    std::string message;
    const std::optional<int> start = ParseCell(options.start, "--start", message);
    if (!start) return Refuse(message);
    const std::optional<int> end = ParseCell(options.end, "--end", message);
    if (!end) return Refuse(message);

    battle::BattleBoard board;
    if (!Trim(options.occupied).empty()) {
        std::string_view rest = options.occupied;
        // Takes one item per pass: "2,3;4,5" gives "2,3", then "4,5", where no semicolon is left
        // and the loop ends. A trailing semicolon leaves an empty last item, which is refused
        // under its item number.
        for (int item = 1;; ++item) {
            const std::size_t semicolon = rest.find(';');
            const std::optional<int> cell = ParseCell(
                rest.substr(0, semicolon), "--occupied item " + std::to_string(item), message);
            if (!cell) return Refuse(message);
            board.SetOccupied(*cell, true);
            if (semicolon == std::string_view::npos) break;
            rest.remove_prefix(semicolon + 1);
        }
    }

    battle::Router router;
    std::vector<int> route;
    // No route is an answer, not a fault: "none" and "empty" both exit with 0, and a script has to
    // read the output to tell them apart.
    if (!router.AStarRouter(board, *start, *end, options.range, options.L, route)) {
        std::cout << "none\n";
    } else if (route.empty()) {
        std::cout << "empty\n";
    } else {
        std::string line;
        for (const int cell : route) {
            if (!line.empty()) line += ' ';
            line += board.cell(cell).point();
        }
        std::cout << line << '\n';
    }
    return 0;
}

}  // namespace

void AddRouteCommand(CLI::App& app, int* exitCode) {
    // The parser writes into these fields after this function has returned; the callback's copy of
    // the pointer keeps them alive.
    auto options = std::make_shared<RouteOptions>();
    CLI::App* cmd = app.add_subcommand(
        "route",
        "Search the battle board for a fighter's route to a cell from which it can strike. "
        "Prints the cells X,Y from the destination to the first step, \"empty\" when it "
        "strikes from where it stands, or \"none\"");
    cmd->add_option("--range", options->range, "the fighter's range")->required();
    cmd->add_option("--start", options->start, "the fighter's cell, X,Y")->required();
    cmd->add_option("--end", options->end, "the target's cell, X,Y")->required();
    cmd->add_option("--occupied", options->occupied,
                    "the occupied cells, \"X,Y;X,Y;...\" (start and end only if listed)");
    cmd->add_option("--L", options->L, "cell length of the scores, 0 to 1000 (battles use 0)");
    cmd->callback([=] { *exitCode = Route(*options); });
}

}  // namespace qm::tool
