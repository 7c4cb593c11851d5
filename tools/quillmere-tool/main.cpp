#include <exception>
#include <iostream>
#include <string_view>

#include "core/util/log.h"
#include "tool.h"

namespace {

// Without -v the developer log stays out of the output: a refusal is the tool's one message,
// and the core's own error line for the same fault would only repeat it.
class DroppedLog final : public qm::log::Sink {
public:
    void Write(qm::log::Level, std::string_view) override {}
};

int Run(int argc, char** argv) {
    using namespace qm;
    CLI::App app{"quillmere-tool: the game's core on the command line, without a window."};
    app.require_subcommand(1);
    bool verbose = false;
    app.add_flag("-v,--verbose", verbose, "Also show the developer log");
    int exitCode = 0;
    tool::AddSaveCommands(app, &exitCode);
    tool::AddNewCityCommand(app, &exitCode);
    tool::AddContentCommands(app, &exitCode);
    tool::AddSimulateCommand(app, &exitCode);
    tool::AddBattleCommand(app, &exitCode);
    tool::AddRouteCommand(app, &exitCode);
    static DroppedLog dropped;
    app.parse_complete_callback([&] {
        // Information and warnings are not even composed when nobody reads them.
        log::SetMinimumLevel(verbose ? log::Level::Info : log::Level::Error);
        log::SetSink(verbose ? nullptr : &dropped);
    });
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
