/*
 * Checks a table file by loading it just as the commands that need a city do, then prints one line
 * of row counts. The first failure, in reading or in loading, becomes a refusal with a nonzero
 * exit code.
 */
#include <iostream>
#include <memory>

#include "core/config/global_excel.h"
#include "core/io/files.h"
#include "core/util/format.h"
#include "core/util/random.h"
#include "tool.h"

namespace qm::tool {
namespace {

int Check(const std::string& path) {
    Result<std::string> text = ReadFileBytes(path);
    if (!text) return Refuse(text.message());
    // LoadTables needs a random source; the fixed seed makes repeated checks of one file start
    // from the same state.
    Random random(0);
    Result<GlobalExcel> excel = LoadTables(*text, random);
    if (!excel) return Refuse(path + ": " + excel.message());
    const GlobalExcel& e = *excel;
    std::cout << Format(
                     "ok: {0} building types (tabs {1}/{2}/{3}/{4}), {5} troop types, {6} enemy "
                     "types, {7} expedition targets, {8} hero templates",
                     e.building.size(), e.building0.size(), e.building1.size(), e.building2.size(),
                     e.building3.size(), e.army.size(), e.enemy.size(), e.adventure.size(),
                     e.hero.size())
              << '\n';
    return 0;
}

}  // namespace

void AddContentCommands(CLI::App& app, int* exitCode) {
    CLI::App* content = app.add_subcommand("content", "Work with the table file");
    content->require_subcommand(1);
    auto path = std::make_shared<std::string>();
    CLI::App* check = content->add_subcommand(
        "check", "Load and derive a table file; print its row counts or its first error");
    // The file is positional here, unlike --content elsewhere, so only the folder option is
    // shared; it fills the path when TABLES is left out.
    check->add_option("TABLES", *path, "the table file (default: the shipped content)");
    AddContentDirOption(check, *path);
    check->callback([=] { *exitCode = Check(*path); });
}

}  // namespace qm::tool
