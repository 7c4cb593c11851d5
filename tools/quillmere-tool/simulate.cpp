/*
 * Runs a city day by day through DataManager and prints report rows, the automatic player's
 * actions and pop-ups as one stream in table, CSV or JSON form. RunSimulation drives the clock;
 * SimulationDialogs prints pop-ups at once but queues their answers, which the loop gives after
 * each frame. PeriodCounter follows the city's month counters from day to day and produces a Row
 * when one is due, and Printer alone knows the output formats. AddSimulateCommand turns the
 * command line into the options for all this.
 */
#include "simulate.h"

#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "autoplay.h"
#include "core/io/files.h"
#include "core/io/json_writer.h"
#include "core/util/format.h"
#include "managers/data_manager.h"
#include "tool.h"

namespace qm::tool {
namespace {

using Report = SimulateOptions::Report;
using OutputFormat = SimulateOptions::Format;

// Quotes a field only if it holds a comma or a quote, and doubles the quotes inside: say "hi",
// then becomes "say ""hi"", then". Line breaks are replaced first, so a record stays on one line.
std::string CsvField(std::string_view text) {
    std::string line = OneLine(text);  // not const: returned by move
    if (line.find_first_of(",\"") == std::string::npos) return line;
    std::string out = "\"";
    for (const char c : line) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// One report row: the state at the end of a period and what happened during it.
struct Row {
    // Year, month and day, with the last two padded to two digits, as in 3-04-09.
    std::string date;
    // The state when the row is taken, not an average over the period.
    float residents, housing, food, foodMax, money, wood, stone, ore, iron;
    // The first three are sums since the row before; starvation is the city's isStarve value at
    // that moment and is not summed.
    float births, deaths, infantDeaths, starvation;
    // In the order of kMarkets, whose length must not exceed this array's.
    float prices[5];
};

// The order is shared with the values array in Print, which leaves out the date: column i + 1
// names value i. A new column has to be added at the same place in both.
constexpr const char* kColumns[] = {
    "date",       "residents", "housing",    "food",     "foodMax",  "money",        "wood",
    "stone",      "ore",       "iron",       "births",   "deaths",   "infantDeaths", "starvation",
    "priceBread", "priceWood", "priceStone", "priceOre", "priceIron"};
// Keys into the city's market, in the order of the five price columns.
constexpr const char* kMarkets[] = {"bread", "wood", "stone", "ore", "iron"};

// Writes every record as one line. In CSV and JSON each line starts with its type, since report
// rows, actions and pop-ups are mixed in the order they happen and have different fields.
class Printer {
public:
    Printer(std::ostream& out, OutputFormat format) : out_(out), format_(format) {}

    void Header() {
        // JSON needs no header because every object carries its own keys.
        if (format_ == OutputFormat::Json) return;
        if (format_ == OutputFormat::Csv) {
            // These names describe the report lines only; action and popup lines have fewer
            // fields.
            out_ << "type";
            for (const char* c : kColumns)
                out_ << ',' << c;
            out_ << '\n';
            return;
        }
        for (const char* c : kColumns)
            out_ << std::setw(c == kColumns[0] ? 10 : 13) << c;
        out_ << '\n';
    }

    void Print(const Row& row) {
        const float values[] = {row.residents,  row.housing,   row.food,      row.foodMax,
                                row.money,      row.wood,      row.stone,     row.ore,
                                row.iron,       row.births,    row.deaths,    row.infantDeaths,
                                row.starvation, row.prices[0], row.prices[1], row.prices[2],
                                row.prices[3],  row.prices[4]};
        switch (format_) {
            case OutputFormat::Table:
                out_ << std::setw(10) << row.date;
                for (float v : values)
                    out_ << std::setw(13) << FixedText(v, 2);
                out_ << '\n';
                break;
            case OutputFormat::Csv:
                out_ << "report," << row.date;
                for (float v : values)
                    out_ << ',' << FixedText(v, 2);
                out_ << '\n';
                break;
            case OutputFormat::Json: {
                JsonWriter w;
                w.BeginObject();
                w.Key("type");
                w.String("report");
                w.Key("date");
                w.String(row.date);
                for (std::size_t i = 0; i < std::size(values); ++i) {
                    w.Key(kColumns[i + 1]);
                    w.Float(values[i]);
                }
                w.EndObject();
                out_ << w.Text() << '\n';
                break;
            }
        }
    }

    void Action(std::string_view text) {
        switch (format_) {
            case OutputFormat::Table:
                out_ << "  ++ " << OneLine(text) << '\n';
                break;
            case OutputFormat::Csv:
                out_ << "action," << CsvField(text) << '\n';
                break;
            case OutputFormat::Json: {
                JsonWriter w;
                w.BeginObject();
                w.Key("type");
                w.String("action");
                w.Key("text");
                // The text goes in whole, with no OneLine call, unlike in the other two formats.
                w.String(text);
                w.EndObject();
                out_ << w.Text() << '\n';
                break;
            }
        }
    }

    void Popup(std::string_view kind, std::string_view title, std::string_view text) {
        switch (format_) {
            case OutputFormat::Table:
                out_ << "  >> " << kind << " | " << OneLine(title) << " | " << OneLine(text)
                     << '\n';
                break;
            case OutputFormat::Csv:
                // The kind is written without quoting, so it must stay a plain word such as the
                // ones SimulationDialogs passes.
                out_ << "popup," << kind << ',' << CsvField(title) << ',' << CsvField(text) << '\n';
                break;
            case OutputFormat::Json: {
                JsonWriter w;
                w.BeginObject();
                w.Key("type");
                w.String("popup");
                w.Key("kind");
                w.String(kind);
                w.Key("title");
                w.String(title);
                w.Key("text");
                w.String(text);
                w.EndObject();
                out_ << w.Text() << '\n';
                break;
            }
        }
    }

private:
    std::ostream& out_;
    OutputFormat format_;
};

// Pop-ups are printed as they come; questions wait for the end of the frame, as a player's
// answer would, and are then answered as the options say.
class SimulationDialogs final : public Dialogs {
public:
    SimulationDialogs(Printer& printer, bool acceptVagrants)
        : printer_(printer), accept_(acceptVagrants) {}

    void SetAlert(std::string_view titleText, std::string_view infoText,
                  std::function<void()> callback) override {
        printer_.Popup("alert", titleText, infoText);
        // An empty function is left out of the queue, since calling it would throw.
        if (callback) pending_.push_back(std::move(callback));
    }
    bool SetConfirm(std::string_view titleText, std::string_view infoText,
                    std::function<void()> sureCallback, std::function<void()> cancelCallback,
                    std::string_view, std::string_view) override {
        printer_.Popup("confirm", titleText, infoText);
        // The same choice applies to every question, whatever it asks; the text is printed but not
        // looked at. Only the chosen callback is kept.
        auto& answer = accept_ ? sureCallback : cancelCallback;
        if (answer) pending_.push_back(std::move(answer));
        return true;
    }
    void SetRemind(std::string_view infoText, float) override {
        printer_.Popup("remind", "", infoText);
    }

    void AnswerPending() {
        std::vector<std::function<void()>> answers;
        // The queue is emptied before any answer runs, because an answer may open another dialog
        // and add to pending_. That would disturb a loop over the same vector; this way the new
        // answer waits for the next call.
        answers.swap(pending_);
        for (auto& answer : answers)
            answer();
    }

private:
    Printer& printer_;
    bool accept_;
    std::vector<std::function<void()>> pending_;
};

// Births and deaths between report rows, from the city's month counters.
class PeriodCounter {
public:
    // Must be called once after each day that passes: a month change is recognised only by the day
    // being 1, and a skipped first day would make the difference wrong.
    void AfterDay(const SaveData& city) {
        const bool rolled = city.time.get("day") == 1;
        auto add = [&](float now, float lastMonth, float& previous, float& total) {
            // A month start copies the month's figures to lastMonth and starts again at 0.
            total += rolled ? (lastMonth - previous) + now : now - previous;
            previous = now;
        };
        add(city.monthNewBabyAll, city.lastMonthNewBabyAll, births_.previous, births_.total);
        add(city.monthDead, city.lastMonthDead, deaths_.previous, deaths_.total);
        add(city.monthNewBabyDead, city.lastMonthNewBabyDead, infant_.previous, infant_.total);
    }
    // Takes the current counters as the starting point, so events before the run are not reported:
    // a city loaded with 4 births this month that reaches 6 counts 2.
    void Start(const SaveData& city) {
        births_ = {city.monthNewBabyAll, 0};
        deaths_ = {city.monthDead, 0};
        infant_ = {city.monthNewBabyDead, 0};
    }
    Row Take(const SaveData& city) {
        Row row{};
        row.date = Format("{0}-{1}-{2}", city.time.get("year"), Pad(city.time.get("month")),
                          Pad(city.time.get("day")));
        row.residents = city.human;
        row.housing = static_cast<float>(city.shelter);
        row.food = city.resource.get("bread");
        row.foodMax = city.resource.get("breadMax");
        row.money = city.resource.get("money");
        row.wood = city.resource.get("wood");
        row.stone = city.resource.get("stone");
        row.ore = city.resource.get("ore");
        row.iron = city.resource.get("iron");
        row.births = births_.total;
        row.deaths = deaths_.total;
        row.infantDeaths = infant_.total;
        row.starvation = city.isStarve;
        for (std::size_t i = 0; i < std::size(kMarkets); ++i) {
            auto it = city.market.find(kMarkets[i]);
            // A market the city does not have is reported with price 0.
            row.prices[i] = it == city.market.end() ? 0 : it->second.nowPrice;
        }
        // Only the totals restart. The previous values stay, as the next day's difference is
        // measured from them.
        births_.total = deaths_.total = infant_.total = 0;
        return row;
    }

private:
    static std::string Pad(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }
    struct Tally {
        // The city's counter as last seen.
        float previous;
        // What has been added since the last row.
        float total;
    };
    Tally births_{0, 0}, deaths_{0, 0}, infant_{0, 0};
};

}  // namespace

// Prepares the manager, answers what loading asked, then advances the clock until the wanted
// number of days has run. Failures go to err and give a nonzero result; records already printed to
// out stay there.
int RunSimulation(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    // Printer, dialogs and app are declared before the manager, so they are still there while it
    // is destroyed.
    Printer printer(out, options.format);
    SimulationDialogs dialogs(printer, options.acceptVagrants);
    HeadlessApp app;
    Result<std::unique_ptr<DataManager>> created =
        StartManager(options.tablesPath, options.seed, options.outPath, dialogs, app);
    if (!created) return Refuse(err, created.message());
    DataManager& manager = **created;
    const Status loaded =
        options.savePath.empty() ? manager.InitSave() : manager.LoadCityFrom(options.savePath);
    if (!loaded) return Refuse(err, loaded.message());
    dialogs.AnswerPending();
    // The city screen is open: the clock runs.
    app.scene = "City";
    // Set after the answers, so a pause left by loading or by an answer does not hold up the first
    // frame.
    manager.pause = false;

    SaveData& city = manager.Save;
    std::optional<Autoplay> player;
    if (options.autoplay)
        player.emplace([&printer](std::string_view text) { printer.Action(text); });
    PeriodCounter counter;
    // Has to come before the first Take, so that the opening row shows the starting state with no
    // births or deaths.
    counter.Start(city);
    const bool reporting = options.report != Report::None;
    if (reporting) {
        printer.Header();
        printer.Print(counter.Take(city));
    }
    // Each pass moves the clock by one day's length from the tables, so dialogs are answered and
    // the player gets a turn day by day.
    const float frame = manager.excel.Const.oneDay;
    bool lastPrinted = true;
    while (manager.daysRun() < options.days) {
        const std::int64_t before = manager.daysRun();
        manager.Update(frame, false);
        dialogs.AnswerPending();
        // A frame may end without completing a day, and is then simply followed by another. If the
        // manager is paused, the run ends here instead of repeating such frames without end.
        if (manager.daysRun() == before) {
            if (manager.pause) {
                err << "quillmere-tool: the clock stopped and nothing is waiting for an answer\n";
                return kBadInput;
            }
            continue;
        }
        if (player) {
            // The player acts after the day is complete and its dialogs are answered at once, so
            // the row for that day already includes the effects.
            player->Turn(city);
            dialogs.AnswerPending();
        }
        // Without a report there are no rows and no header, but actions and pop-ups are still
        // printed.
        if (!reporting) continue;
        counter.AfterDay(city);
        // A monthly row is taken on the first day of the new month, so it includes that day's
        // events.
        lastPrinted = options.report == Report::Day || city.time.get("day") == 1;
        if (lastPrinted) printer.Print(counter.Take(city));
    }
    // Covers a period cut short: a monthly run that ends on day 12 still gets a row for days 2 to
    // 12. A run of 0 days prints only the opening row, because lastPrinted starts as true.
    if (reporting && !lastPrinted) printer.Print(counter.Take(city));
    if (!options.outPath.empty()) {
        // Stores the final city in the file given to StartManager, which is the same outPath.
        const Status written = manager.StoreSave();
        if (!written) return Refuse(err, written.message());
    }
    out << std::flush;
    return 0;
}

void AddSimulateCommand(CLI::App& app, int* exitCode) {
    auto options = std::make_shared<SimulateOptions>();
    auto fresh = std::make_shared<bool>(false);
    auto vagrants = std::make_shared<std::string>();
    auto report = std::make_shared<std::string>("month");
    auto format = std::make_shared<std::string>("table");
    CLI::App* cmd = app.add_subcommand(
        "simulate", "Run a city for some days through the game's own clock and report on it");
    CLI::Option* save = cmd->add_option("--save", options->savePath, "start from this city file");
    CLI::Option* brandNew = cmd->add_flag("--new", *fresh, "start from a new city");
    // The parser turns down both options together; the callback below handles the case where
    // neither is given.
    save->excludes(brandNew);
    AddContentOption(cmd, options->tablesPath);
    cmd->add_option("--seed", options->seed, "seed of the random source (default 0)");
    cmd->add_option("--days", options->days, "game days to run")
        ->required()
        ->check(CLI::NonNegativeNumber);
    cmd->add_flag("--autoplay", options->autoplay,
                  "play a simple steady strategy through the city's own rules (tutorial, food, "
                  "housing, storage, militia, a money reserve)");
    cmd->add_option("--vagrants", *vagrants,
                    "answer to vagrants asking to settle (default: refuse, or accept with "
                    "--autoplay)")
        ->check(CLI::IsMember({"accept", "refuse"}));
    cmd->add_option("--out", options->outPath,
                    "where every third day's save and the final city go (default: nowhere)");
    cmd->add_option("--report", *report, "a row per month, per day, or none")
        ->check(CLI::IsMember({"month", "day", "none"}));
    cmd->add_option("--format", *format, "table, csv or json (one object per line)")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    cmd->callback([=] {
        if (options->savePath.empty() && !*fresh) {
            // Callbacks run inside the parse call, so Run catches this like any other usage error.
            throw CLI::RequiredError("--save FILE or --new");
        }
        // An explicit answer wins over the default: --autoplay with --vagrants refuse still
        // refuses.
        options->acceptVagrants = vagrants->empty() ? options->autoplay : *vagrants == "accept";
        // The parser has already limited the words, so the last branch here and in the format
        // choice stands for the default, month or table.
        options->report = *report == "day"    ? Report::Day
                          : *report == "none" ? Report::None
                                              : Report::Month;
        options->format = *format == "csv"    ? OutputFormat::Csv
                          : *format == "json" ? OutputFormat::Json
                                              : OutputFormat::Table;
        *exitCode = RunSimulation(*options, std::cout, std::cerr);
    });
}

}  // namespace qm::tool
