/*
 * Commands that read, print and write save and settings files. Decode and encode handle only the
 * stored text and need no tables, while showing or making a city first builds a TablesWorld, whose
 * services the city is constructed or read with. Each command stops at the first failed step and
 * turns it into a refusal. The registration functions at the end bind options to shared values
 * that the callbacks read after parsing.
 */
#include <iostream>
#include <memory>

#include "core/config/global_excel.h"
#include "core/data/save_data.h"
#include "core/io/files.h"
#include "core/io/nrbf_stream.h"
#include "core/io/save_text.h"
#include "core/util/random.h"
#include "core/util/utf8.h"
#include "managers/data_manager.h"
#include "tool.h"

namespace qm::tool {
namespace {

// Everything a city needs around it, owned in one place. The services are built from the other
// members and declared last, so they are destroyed first.
struct TablesWorld {
    GlobalExcel excel;
    Random random;
    ConsoleDialogs dialogs;
    QuietHost host;
    std::unique_ptr<CoreServices> services;
};

// The tables for cities made or read by a command.
Result<std::unique_ptr<TablesWorld>> LoadWorld(const std::string& tablesPath, std::uint64_t seed,
                                               bool debug) {
    Result<std::string> text = ReadFileBytes(tablesPath);
    if (!text) return text.error();
    auto world = std::make_unique<TablesWorld>();
    // Seeding comes before the tables are loaded because LoadTables is given this same source;
    // anything it draws then depends on the seed, as does what the city draws afterwards.
    world->random.Seed(seed);
    Result<GlobalExcel> excel = LoadTables(*text, world->random);
    if (!excel) return Error{tablesPath + ": " + excel.message()};
    world->excel = std::move(excel.value());
    // Built only once the loaded tables have been moved in, so the services are never set up from
    // the empty excel of a new world.
    world->services = std::make_unique<CoreServices>(
        CoreServices{world->excel, world->random, world->dialogs, world->host, debug});
    return world;
}

int Decode(const std::string& file) {
    Result<std::string> text = ReadStreamFile(file);
    if (!text) return Refuse(text.message());
    // No newline is added, so the output is exactly the stored text and can be redirected to a
    // file for encode.
    std::cout << *text << std::flush;
    return 0;
}

int Encode(const std::string& textFile, const std::string& out) {
    Result<std::string> text = ReadFileBytes(textFile);
    if (!text) return Refuse(text.message());
    // Checked before anything is written, so a refused text leaves the output file as it was.
    if (!IsValidUtf8(*text)) return Refuse(textFile + ": the text is not valid UTF-8");
    // It may be a settings text with an account token in it.
    Result<std::string> bytes = EncodeStringStream(*text);
    if (!bytes) return Refuse(textFile + ": " + bytes.message());
    // Owner-only access is used for every text, because the command does not look at whether it
    // holds a city or settings.
    Status written = WriteFileAtomic(out, *bytes, FileAccess::OwnerOnly);
    if (!written) return Refuse(written.message());
    return 0;
}

// Settings are printed without loading any tables. A city takes the longer path: build the world,
// read the file with its services, prepare the record for the current version, then print it.
// Neither path writes to the file.
int Show(const std::string& file, const std::string& tablesPath, bool settings) {
    if (settings) {
        Result<ConfigData> config = ReadSettingsFile(file);
        if (!config) return Refuse(config.message());
        if (!config->userToken.empty()) {
            // The token is a password in all but name; keep it off screens and logs.
            config->userToken = "(hidden)";
            // The notice goes to standard error, so standard output still holds only the settings
            // text.
            std::cerr << "quillmere-tool: the account token is shown as (hidden)\n";
        }
        std::cout << SettingsText(*config, true) << '\n';
        return 0;
    }
    Result<std::unique_ptr<TablesWorld>> world = LoadWorld(tablesPath, 0, false);
    if (!world) return Refuse(world.message());
    Result<SaveData> city = ReadCityFile(file, *(*world)->services);
    if (!city) {
        // The game keeps the city before the last save beside the city file.
        const std::filesystem::path previous = PreviousCityFile(file);
        // The previous city is only pointed out, never loaded in place of the broken one; the user
        // can pass its path to this command.
        if (!FileExists(previous)) return Refuse(city.message());
        return Refuse(city.message() + "; the previous city is kept in " + previous.string());
    }
    PrepareLoadedCity(*city, DataManager::nowVer);
    std::cout << CityText(*city, true) << '\n';
    return 0;
}

// With the same tables, seed and debug flag, the random source starts from the same state. The
// debug flag reaches the city only through the services, so it has to be given when the world is
// loaded.
int NewCity(const std::string& out, const std::string& tablesPath, std::uint64_t seed, bool debug) {
    Result<std::unique_ptr<TablesWorld>> world = LoadWorld(tablesPath, seed, debug);
    if (!world) return Refuse(world.message());
    SaveData city(*(*world)->services);
    // Stamps the current version before writing, the same version that Show passes when it
    // prepares a loaded city.
    city.ver = DataManager::nowVer;
    Status written = WriteCityFile(out, city, true);
    if (!written) return Refuse(written.message());
    return 0;
}

}  // namespace

void AddSaveCommands(CLI::App& app, int* exitCode) {
    CLI::App* save =
        app.add_subcommand("save", "Read and write the game's save and settings files");
    save->require_subcommand(1);

    // Each subcommand has its own shared values. Their callbacks capture the pointers by copy,
    // which keeps the strings alive for the parser after this function returns.
    auto file = std::make_shared<std::string>();
    CLI::App* decode =
        save->add_subcommand("decode", "Print the text held in a save or settings file, as stored");
    decode->add_option("FILE", *file, "save.data or config.data")->required();
    decode->callback([=] { *exitCode = Decode(*file); });

    auto text = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    CLI::App* encode = save->add_subcommand("encode", "Wrap a text file's bytes as a save file");
    encode->add_option("TEXTFILE", *text, "UTF-8 text (a city's or the settings' JSON)")
        ->required();
    encode->add_option("OUT", *out, "the file to write")->required();
    encode->callback([=] { *exitCode = Encode(*text, *out); });

    auto showFile = std::make_shared<std::string>();
    auto tables = std::make_shared<std::string>();
    auto settings = std::make_shared<bool>(false);
    CLI::App* show = save->add_subcommand(
        "show", "Load a file as the game does and print the loaded record, indented");
    show->add_option("FILE", *showFile,
                     "save.data or save.data.previous (config.data with --settings)")
        ->required();
    AddContentOption(show, *tables);
    show->add_flag("--settings", *settings, "the file is the settings, not a city");
    show->callback([=] { *exitCode = Show(*showFile, *tables, *settings); });
}

void AddNewCityCommand(CLI::App& app, int* exitCode) {
    auto out = std::make_shared<std::string>();
    auto tables = std::make_shared<std::string>();
    auto seed = std::make_shared<std::uint64_t>(0);
    auto debug = std::make_shared<bool>(false);
    CLI::App* cmd = app.add_subcommand("new-city", "Write a new city file, as a new game does");
    cmd->add_option("--out", *out, "the city file to write")->required();
    AddContentOption(cmd, *tables);
    cmd->add_option("--seed", *seed, "seed of the random source (default 0)");
    cmd->add_flag("--debug", *debug, "make the debug city (rich, crowded)");
    cmd->callback([=] { *exitCode = NewCity(*out, *tables, *seed, *debug); });
}

}  // namespace qm::tool
