#pragma once

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "core/data/services.h"
#include "managers/data_manager.h"

namespace qm::tool {

// Exit codes: the input was refused, or the command line was wrong.
inline constexpr int kBadInput = 1;
inline constexpr int kUsage = 2;

// The tool has no screen: pop-ups go to standard error, one line each.
class ConsoleDialogs final : public Dialogs {
public:
    void SetAlert(std::string_view titleText, std::string_view infoText,
                  std::function<void()> callback) override;
    bool SetConfirm(std::string_view titleText, std::string_view infoText,
                    std::function<void()> sureCallback, std::function<void()> cancelCallback,
                    std::string_view cancelText, std::string_view sureText) override;
    void SetRemind(std::string_view infoText, float rate) override;
};

class QuietHost final : public GameHost {
public:
    void RaiseDayEvent() override {}
    void RaiseMonthEvent() override {}
    Status StoreSave() override { return Status::Ok(); }
    void SetPause(bool) override {}
};

// Prints "quillmere-tool: <message>" on standard error (or err) and returns kBadInput.
int Refuse(const std::string& message);
int Refuse(std::ostream& err, const std::string& message);

// The application around a command's game manager: no window, scenes by name only.
class HeadlessApp final : public AppControl {
public:
    std::string_view ActiveScene() const override { return scene; }
    void LoadScene(std::string_view name) override { scene = name; }
    void Quit() override {}
    std::string scene = "Main";
};

// A game manager on the table file at tablesPath, seeded, writing the city to cityFile (or
// nowhere when it is empty) and keeping its settings in memory.
Result<std::unique_ptr<DataManager>> StartManager(const std::string& tablesPath, std::uint64_t seed,
                                                  const std::string& cityFile, Dialogs& dialogs,
                                                  AppControl& app);

// Adds "--content-dir DIR" to cmd: once cmd is parsed, an empty *path becomes the table file of
// that folder, else of the shipped content (installed, or the build tree's).
void AddContentDirOption(CLI::App* cmd, std::string& path);

// Adds "--content TABLES" and "--content-dir DIR" to cmd.
void AddContentOption(CLI::App* cmd, std::string& path);

// Keeps a pop-up's text on one line.
std::string OneLine(std::string_view text);

// Each adds its subcommands; the callback stores the command's exit code in *exitCode.
void AddSaveCommands(CLI::App& app, int* exitCode);
void AddNewCityCommand(CLI::App& app, int* exitCode);
void AddContentCommands(CLI::App& app, int* exitCode);
void AddSimulateCommand(CLI::App& app, int* exitCode);
void AddRouteCommand(CLI::App& app, int* exitCode);
void AddBattleCommand(CLI::App& app, int* exitCode);

}  // namespace qm::tool
