#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace qm::tool {

struct SimulateOptions {
    std::string savePath;  // a city file to start from; empty for a new city
    std::string tablesPath;
    std::uint64_t seed = 0;
    std::int64_t days = 0;
    bool acceptVagrants = false;
    bool autoplay = false;  // a simple player takes a turn after every day
    std::string outPath;    // every third day's save and the final city; empty: nowhere
    enum class Report { Month, Day, None } report = Report::Month;
    enum class Format { Table, Csv, Json } format = Format::Table;
};

// Runs the days through the game manager's own clock, printing the report rows and every
// pop-up to out. Returns the exit code; refusals go to err.
int RunSimulation(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace qm::tool
