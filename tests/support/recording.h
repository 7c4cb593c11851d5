#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/global_excel.h"
#include "core/data/services.h"
#include "core/util/log.h"
#include "core/util/random.h"

namespace qm::test {

// A pop-up as the core asked for it.
struct Popup {
    std::string kind;  // "alert", "confirm", "remind"
    std::string title;
    std::string text;
    float rate = 0;
    std::function<void()> sure;
    std::function<void()> cancel;
    std::string cancelText;
    std::string sureText;
};

class RecordingDialogs final : public Dialogs {
public:
    void SetAlert(std::string_view titleText, std::string_view infoText,
                  std::function<void()> callback) override {
        popups.push_back({"alert",
                          std::string(titleText),
                          std::string(infoText),
                          0,
                          std::move(callback),
                          {},
                          {},
                          {}});
    }
    void SetConfirm(std::string_view titleText, std::string_view infoText,
                    std::function<void()> sureCallback, std::function<void()> cancelCallback,
                    std::string_view cancelText, std::string_view sureText) override {
        popups.push_back({"confirm", std::string(titleText), std::string(infoText), 0,
                          std::move(sureCallback), std::move(cancelCallback),
                          std::string(cancelText), std::string(sureText)});
    }
    void SetRemind(std::string_view infoText, float rate) override {
        popups.push_back({"remind", {}, std::string(infoText), rate, {}, {}, {}, {}});
    }

    std::vector<Popup> popups;
};

class RecordingHost final : public GameHost {
public:
    void RaiseDayEvent() override { ++dayEvents; }
    int dayEvents = 0;
};

// Collects log lines while alive.
class LogCapture final : public log::Sink {
public:
    LogCapture() : previous_(log::SetSink(this)) {}
    ~LogCapture() override { log::SetSink(previous_); }
    void Write(log::Level level, std::string_view text) override {
        lines.push_back({level, std::string(text)});
    }
    bool Contains(log::Level level, std::string_view text) const {
        for (const auto& [l, t] : lines) {
            if (l == level && t.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::pair<log::Level, std::string>> lines;

private:
    log::Sink* previous_;
};

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(QM_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The small fixture tables, loaded and derived.
inline GlobalExcel FixtureTables(std::uint64_t seed = 1) {
    Random random(seed);
    Result<GlobalExcel> tables = LoadTables(ReadFixture("tables_min.json"), random);
    if (!tables) throw std::runtime_error(tables.message());
    return std::move(tables.value());
}

// The fixture tables, derived once per test run.
inline const GlobalExcel& SharedFixtureTables() {
    static const GlobalExcel tables = FixtureTables();
    return tables;
}

// A world for cities in tests: fixture tables, a seeded random source, recorders.
struct TestWorld {
    explicit TestWorld(std::uint64_t seed = 7, bool debug = false)
        : excel(SharedFixtureTables()),
          random(seed),
          services{excel, random, dialogs, host, debug} {}
    GlobalExcel excel;
    Random random;
    RecordingDialogs dialogs;
    RecordingHost host;
    CoreServices services;
};

}  // namespace qm::test
