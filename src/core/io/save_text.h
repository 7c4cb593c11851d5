#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/data/config_data.h"
#include "core/data/save_data.h"
#include "core/util/result.h"

namespace qm {

// The save text: the JSON of a record's saved fields in declaration order, compact or
// indented (two spaces per level).
std::string CityText(const SaveData& city, bool indented);
std::string SettingsText(const ConfigData& config, bool indented);

// Builds a new city and merges the text into it: members set their fields, maps are merged
// key by key, unknown members are ignored. Refuses a text the game could not run safely
// (a team cell or hero naming a type the tables lack, a target that does not exist).
Result<SaveData> ReadCityText(std::string_view text, CoreServices& services);
// What every load does after reading: the city takes this build's version, and the roster
// recounts the expedition team.
void PrepareLoadedCity(SaveData& city, int version);
// Default settings with the text merged in.
Result<ConfigData> ReadSettingsText(std::string_view text);

// The files hold the text inside the one-string stream.
Result<SaveData> ReadCityFile(const std::filesystem::path& path, CoreServices& services);
Result<ConfigData> ReadSettingsFile(const std::filesystem::path& path);
Status WriteCityFile(const std::filesystem::path& path, const SaveData& city, bool indented);
// As WriteCityFile, keeping the file it replaces as `previous` (see WriteFileKeepingPrevious).
Status WriteCityFileKeepingPrevious(const std::filesystem::path& path,
                                    const std::filesystem::path& previous, const SaveData& city,
                                    bool indented);
// Where the city before the last save is kept: beside the city file, named
// `save.data.previous` for `save.data`.
std::filesystem::path PreviousCityFile(const std::filesystem::path& cityFile);
// Readable by its owner only: it holds the account's token.
Status WriteSettingsFile(const std::filesystem::path& path, const ConfigData& config,
                         bool indented);
// The text held in a save or settings file, as stored.
Result<std::string> ReadStreamFile(const std::filesystem::path& path);

}  // namespace qm
