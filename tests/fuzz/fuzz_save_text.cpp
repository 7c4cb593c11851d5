// Any text read as a city, as a load or a cloud restore would: never a crash, and what
// loads writes a text that loads to the same text.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/config/global_excel.h"
#include "core/io/save_text.h"
#include "core/util/log.h"
#include "core/util/random.h"

namespace {

// Fills both interfaces the services need with calls that do nothing, so reading a city opens no
// dialog and stores no file through them. StoreSave still reports success.
class Silent final : public qm::Dialogs, public qm::GameHost {
public:
    void SetAlert(std::string_view, std::string_view, std::function<void()>) override {}
    // Shown to nobody, so never answered.
    bool SetConfirm(std::string_view, std::string_view, std::function<void()>,
                    std::function<void()>, std::string_view, std::string_view) override {
        return true;
    }
    void SetRemind(std::string_view, float) override {}
    void RaiseDayEvent() override {}
    void RaiseMonthEvent() override {}
    qm::Status StoreSave() override { return qm::Status::Ok(); }
    void SetPause(bool) override {}
};

// Members are constructed in the order declared, before the constructor body runs, so random is
// ready when the tables are loaded with it. Without tables no input could be tried properly, so a
// failed load aborts at once.
struct World {
    World() {
        qm::log::SetMinimumLevel(qm::log::Level::Error);
        std::ifstream in(std::string(QM_FIXTURES_DIR) + "/tables_min.json");
        std::stringstream text;
        text << in.rdbuf();
        qm::Result<qm::GlobalExcel> tables = qm::LoadTables(text.str(), random);
        if (!tables) std::abort();
        excel = std::move(tables.value());
    }
    qm::Random random{1};
    qm::GlobalExcel excel;
    Silent silent;
    qm::CoreServices services{excel, random, silent, silent, false};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and kept for later ones, so the tables are parsed once per process.
    static World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qm::Result<qm::SaveData> city = qm::ReadCityText(text, world.services);
    if (city) {
        // The comparison starts from the written text, not the input, which may spell the same
        // data differently.
        const std::string written = qm::CityText(*city, false);
        qm::Result<qm::SaveData> again = qm::ReadCityText(written, world.services);
        if (!again || qm::CityText(*again, false) != written) __builtin_trap();
    }
    // The same bytes are also tried as settings, whether or not they loaded as a city.
    qm::Result<qm::ConfigData> config = qm::ReadSettingsText(text);
    if (config) {
        const std::string written = qm::SettingsText(*config, true);
        qm::Result<qm::ConfigData> again = qm::ReadSettingsText(written);
        if (!again || qm::SettingsText(*again, true) != written) __builtin_trap();
    }
    return 0;
}
