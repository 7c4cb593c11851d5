#include <exception>
#include <iostream>

#include "core/util/log.h"
#include "tool.h"

namespace qm::tool {

void ConsoleDialogs::SetAlert(std::string_view titleText, std::string_view infoText,
                              std::function<void()> callback) {
    std::cerr << "alert\t" << titleText << '\t' << infoText << '\n';
    if (callback) callback();
}

void ConsoleDialogs::SetConfirm(std::string_view titleText, std::string_view infoText,
                                std::function<void()>, std::function<void()> cancelCallback,
                                std::string_view, std::string_view) {
    std::cerr << "confirm\t" << titleText << '\t' << infoText << '\n';
    // Nobody is there to agree.
    if (cancelCallback) cancelCallback();
}

void ConsoleDialogs::SetRemind(std::string_view infoText, float) {
    std::cerr << "remind\t\t" << infoText << '\n';
}

int Refuse(const std::string& message) {
    std::cerr << "quillmere-tool: " << message << '\n';
    return kBadInput;
}

}  // namespace qm::tool

int main(int argc, char** argv) {
    using namespace qm;
    CLI::App app{"quillmere-tool: the game's core on the command line, without a window."};
    app.require_subcommand(1);
    bool verbose = false;
    app.add_flag("-v,--verbose", verbose, "Show the developer log's information lines");
    int exitCode = 0;
    tool::AddSaveCommands(app, &exitCode);
    tool::AddNewCityCommand(app, &exitCode);
    tool::AddContentCommands(app, &exitCode);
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
        return tool::kUsage;
    } catch (const std::exception& e) {
        return tool::Refuse(e.what());
    }
    return exitCode;
}
