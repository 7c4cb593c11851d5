/*
 * Shared groundwork for the tool's commands: dialogs that report to standard error, refusals that
 * print one message and yield an exit code, a started DataManager, and the options that locate the
 * table file. A command binds a path string to those options; parsing fills it in before the
 * command's callback passes it to a loader.
 */
#include <iostream>
#include <memory>

#include "core/io/content_dir.h"
#include "core/io/files.h"
#include "tool.h"

namespace qm::tool {

// The callback runs inside this call, so the caller's follow-up has already happened when it
// returns.
void ConsoleDialogs::SetAlert(std::string_view titleText, std::string_view infoText,
                              std::function<void()> callback) {
    std::cerr << "alert\t" << titleText << '\t' << infoText << '\n';
    if (callback) callback();
}

bool ConsoleDialogs::SetConfirm(std::string_view titleText, std::string_view infoText,
                                std::function<void()>, std::function<void()> cancelCallback,
                                std::string_view, std::string_view) {
    std::cerr << "confirm\t" << titleText << '\t' << infoText << '\n';
    // Nobody is there to agree.
    if (cancelCallback) cancelCallback();
    return true;
}

// The doubled tab leaves the title field empty, which keeps the text in the third column as in the
// other dialogs.
void ConsoleDialogs::SetRemind(std::string_view infoText, float) {
    std::cerr << "remind\t\t" << infoText << '\n';
}

int Refuse(const std::string& message) {
    return Refuse(std::cerr, message);
}

// Hands back kBadInput so that a command can print its message and leave in one return statement.
int Refuse(std::ostream& err, const std::string& message) {
    err << "quillmere-tool: " << message << '\n';
    return kBadInput;
}

Result<std::unique_ptr<DataManager>> StartManager(const std::string& tablesPath, std::uint64_t seed,
                                                  const std::string& cityFile, Dialogs& dialogs,
                                                  AppControl& app) {
    Result<std::string> tables = ReadFileBytes(tablesPath);
    if (!tables) return tables.error();
    DataManager::Options options;
    options.cityFile = cityFile;
    options.tablesText = std::move(tables.value());
    options.seed = seed;
    Result<std::unique_ptr<DataManager>> created =
        DataManager::Create(std::move(options), dialogs, app);
    if (!created) return Error{tablesPath + ": " + created.message()};
    return created;
}

// The callback keeps a reference to path, so the caller's string must live until parsing is over;
// the commands hold theirs in shared pointers captured by their own callbacks.
void AddContentDirOption(CLI::App* cmd, std::string& path) {
    auto dir = std::make_shared<std::string>();
    cmd->add_option("--content-dir", *dir, "the content folder (default: the installed one)");
    // After parsing, so that --content-dir is known; a table file named outright wins.
    cmd->parse_complete_callback([&path, dir] {
        if (!path.empty()) return;
        Result<std::filesystem::path> found =
            FindContentDir(ProgramContentLookup(*dir, QM_CONTENT_DIR));
        // A ValidationError is a ParseError, so Run reports it as a usage error and returns
        // kUsage.
        if (!found) throw CLI::ValidationError("--content-dir", found.message());
        path = (*found / "tables.json").string();
    });
}

void AddContentOption(CLI::App* cmd, std::string& path) {
    cmd->add_option("--content", path, "the table file (default: the shipped content)");
    AddContentDirOption(cmd, path);
}

std::string OneLine(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace qm::tool
