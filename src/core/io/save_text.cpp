/*
 * Moves city saves and settings between records, JSON text and stream files. Reading takes the
 * file's bytes, unwraps the text, parses it and merges it into a new record; a city must then also
 * pass a check of the numbers used as table positions. Writing runs the other way and encodes
 * everything in memory before a file is touched. The reading functions do not call
 * PrepareLoadedCity, so that step is left to whoever loads a city.
 */
#include "core/io/save_text.h"

#include "core/data/city_ranges.h"
#include "core/io/files.h"
#include "core/io/json_value.h"
#include "core/io/nrbf_stream.h"
#include "core/io/record_json.h"
#include "core/util/format.h"

namespace qm {
namespace {

// What the rest of the game indexes by a saved number must exist; shorter team boards
// (older or hand-edited saves) are filled up with empty cells.
Status CheckLoadedCity(SaveData& city) {
    if (Status ranges = CheckCityRanges(city); !ranges) return ranges;
    const GlobalExcel& excel = city.services().excel;
    for (auto& [name, team] : city.armyTeam) {
        // A longer list is refused, since cutting it would lose cells; a shorter one is filled up
        // below.
        if (team.list.size() > static_cast<std::size_t>(kTeamBoardCells)) {
            return Error{Format("armyTeam.{0}.list holds {1} cells; a board has {2}", name,
                                team.list.size(), kTeamBoardCells)};
        }
        for (std::size_t i = 0; i < team.list.size(); ++i) {
            const TroopItem& cell = team.list[i];
            // Index and position must agree, because the filling below numbers new cells from the
            // list's size on: a list of 3 gets cells 3, 4 and so on.
            if (cell.index != static_cast<int>(i)) {
                return Error{
                    Format("armyTeam.{0}.list[{1}].index is {2}; cells are numbered "
                           "0 to 24 in order",
                           name, i, cell.index)};
            }
            // -1 is the one value outside the table that passes. Any other id must be a position
            // in excel.army: with 40 entries, 0 to 39.
            if (cell.id != -1 &&
                (cell.id < 0 || static_cast<std::size_t>(cell.id) >= excel.army.size())) {
                return Error{
                    Format("armyTeam.{0}.list[{1}].id: troop type {2} is not in the "
                           "tables",
                           name, i, cell.id)};
            }
        }
        // Starts at the current size, so a full board gets nothing and an empty one gets every
        // cell.
        for (auto cell = static_cast<int>(team.list.size()); cell < kTeamBoardCells; ++cell) {
            team.list.emplace_back(cell);
        }
    }
    for (const auto& [slot, hero] : city.Hero.heroes) {
        // Unlike a cell's id, a hero's id has no exception for -1.
        if (hero.id < 0 || static_cast<std::size_t>(hero.id) >= excel.hero.size()) {
            return Error{Format("Hero.heroes.{0}.id: hero template {1} is not in the tables", slot,
                                hero.id)};
        }
    }
    const int target = city.adventure.adventureID;
    if (target != -1 &&
        (target < 0 || static_cast<std::size_t>(target) >= excel.adventure.size())) {
        return Error{
            Format("adventure.adventureID: expedition target {0} is not in the tables", target)};
    }
    return Status::Ok();
}

// The object test gives a text such as [] or 3 a message about the text as a whole. A failed merge
// can leave the record partly filled, so both callers drop it and return only the error.
template <class T>
Status Merge(std::string_view text, T& record) {
    Result<JsonValue> json = ParseJson(text);
    if (!json) return json.error();
    if (!json->IsObject()) return Error{"the text is not a JSON object"};
    return FillFromJson(*json, record);
}

// Encoding comes first, so a text that is too long leaves the existing file as it was.
Status WriteStreamFile(const std::filesystem::path& path, std::string_view text,
                       FileAccess access) {
    Result<std::string> bytes = EncodeStringStream(text);
    if (!bytes) return Error{"cannot write " + path.string() + ": " + bytes.message()};
    return WriteFileAtomic(path, *bytes, access);
}

}  // namespace

std::string CityText(const SaveData& city, bool indented) {
    return ToJsonText(city, indented, &city.services());
}

std::string SettingsText(const ConfigData& config, bool indented) {
    return ToJsonText(config, indented);
}

// The check also completes the team boards, so it has to follow the merge, and a city returned
// from here has full ones. Errors carry no file name, since the text may come from anywhere;
// ReadCityFile adds it.
Result<SaveData> ReadCityText(std::string_view text, CoreServices& services) {
    SaveData city(services);
    if (Status merged = Merge(text, city); !merged) return merged.error();
    if (Status checked = CheckLoadedCity(city); !checked) return checked.error();
    return city;
}

void PrepareLoadedCity(SaveData& city, int version) {
    city.ver = version;
    city.Hero.RefreshHeroJob(city);
}

Result<ConfigData> ReadSettingsText(std::string_view text) {
    ConfigData config;
    if (Status merged = Merge(text, config); !merged) return merged.error();
    return config;
}

Result<std::string> ReadStreamFile(const std::filesystem::path& path) {
    Result<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return bytes.error();
    Result<std::string> text = DecodeStringStream(*bytes);
    // The decoder knows only bytes, so the path is added here.
    if (!text) return Error{path.string() + ": " + text.message()};
    return text;
}

Result<SaveData> ReadCityFile(const std::filesystem::path& path, CoreServices& services) {
    Result<std::string> text = ReadStreamFile(path);
    // Passed on as it is, because ReadStreamFile has already put the path before a decoding error.
    if (!text) return text.error();
    Result<SaveData> city = ReadCityText(*text, services);
    if (!city) return Error{path.string() + ": " + city.message()};
    return city;
}

Result<ConfigData> ReadSettingsFile(const std::filesystem::path& path) {
    Result<std::string> text = ReadStreamFile(path);
    if (!text) return text.error();
    Result<ConfigData> config = ReadSettingsText(*text);
    if (!config) return Error{path.string() + ": " + config.message()};
    return config;
}

Status WriteCityFile(const std::filesystem::path& path, const SaveData& city, bool indented) {
    // The temporary text lives until the whole call returns, so the view WriteStreamFile takes
    // stays valid.
    return WriteStreamFile(path, CityText(city, indented), FileAccess::Shared);
}

Status WriteCityFileKeepingPrevious(const std::filesystem::path& path,
                                    const std::filesystem::path& previous, const SaveData& city,
                                    bool indented) {
    // Encoding comes before any file work, so a refused text leaves both path and previous alone.
    Result<std::string> bytes = EncodeStringStream(CityText(city, indented));
    if (!bytes) return Error{"cannot write " + path.string() + ": " + bytes.message()};
    return WriteFileKeepingPrevious(path, previous, *bytes, FileAccess::Shared);
}

std::filesystem::path PreviousCityFile(const std::filesystem::path& cityFile) {
    std::filesystem::path previous = cityFile;
    // Appends to the full name. Replacing the extension would turn save.data into save.previous.
    previous += ".previous";
    return previous;
}

Status WriteSettingsFile(const std::filesystem::path& path, const ConfigData& config,
                         bool indented) {
    return WriteStreamFile(path, SettingsText(config, indented), FileAccess::OwnerOnly);
}

}  // namespace qm
