// Any text read as the table file: a clear error or usable tables, never a crash.
#include <cstdint>
#include <string>

#include "core/config/global_excel.h"
#include "core/util/random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qm::Random random(1);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qm::Result<qm::GlobalExcel> excel = qm::LoadTables(text, random);
    if (excel) {
        // The derivation's promises hold.
        for (std::size_t i = 0; i < excel->building.size(); ++i) {
            if (excel->building[i].index != static_cast<int>(i)) __builtin_trap();
        }
    } else if (excel.message().empty()) {
        __builtin_trap();
    }
    return 0;
}
