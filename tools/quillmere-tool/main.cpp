#include <exception>
#include <iostream>

#include "core/util/log.h"
#include "tool.h"

namespace {

int Run(int argc, char** argv) {
    using namespace qm;
    CLI::App app{"quillmere-tool: the game's core on the command line, without a window."};
    app.require_subcommand(1);
    bool verbose = false;
    app.add_flag("-v,--verbose", verbose, "Show the developer log's information lines");
    int exitCode = 0;
    tool::AddSaveCommands(app, &exitCode);
    tool::AddNewCityCommand(app, &exitCode);
    tool::AddContentCommands(app, &exitCode);
    tool::AddSimulateCommand(app, &exitCode);
    tool::AddBattleCommand(app, &exitCode);
    tool::AddRouteCommand(app, &exitCode);
    app.parse_complete_callback(
        [&] { log::SetMinimumLevel(verbose ? log::Level::Info : log::Level::Warning); });
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << "quillmere-tool: " << e.what() << "\nRun with --help for usage.\n";
        return qm::tool::kUsage;
    }
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return qm::tool::Refuse(e.what());
    }
}
