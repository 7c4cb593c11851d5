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

// The keys of a map, in its order.
template <class M>
std::vector<std::string> Keys(const M& map) {
    std::vector<std::string> out;
    for (const auto& [k, v] : map)
        out.push_back(k);
    return out;
}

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
    bool SetConfirm(std::string_view titleText, std::string_view infoText,
                    std::function<void()> sureCallback, std::function<void()> cancelCallback,
                    std::string_view cancelText, std::string_view sureText) override {
        if (refuseQuestions) return false;
        popups.push_back({"confirm", std::string(titleText), std::string(infoText), 0,
                          std::move(sureCallback), std::move(cancelCallback),
                          std::string(cancelText), std::string(sureText)});
        return true;
    }
    void SetRemind(std::string_view infoText, float rate) override {
        popups.push_back({"remind", {}, std::string(infoText), rate, {}, {}, {}, {}});
    }

    std::vector<Popup> popups;
    // Acts as an interface with nowhere to show a question: SetConfirm records nothing and
    // answers false.
    bool refuseQuestions = false;
};

class RecordingHost final : public GameHost {
public:
    void RaiseDayEvent() override { ++dayEvents; }
    void RaiseMonthEvent() override { ++monthEvents; }
    Status StoreSave() override {
        ++saves;
        return Status::Ok();
    }
    void SetPause(bool value) override { pause = value; }
    int dayEvents = 0;
    int monthEvents = 0;
    int saves = 0;
    bool pause = false;
};

// A random source whose next draws a test chooses; each scripted value is returned as it is,
// whatever range the rule asks for, and every range asked is recorded. Once the script runs
// out it draws as usual, or gives the low end when drawWhenEmpty is off.
class ScriptedRandom : public Random {
public:
    using Random::Random;
    int Int(int lo, int hi) override {
        intRanges.emplace_back(lo, hi);
        if (ints.empty()) return drawWhenEmpty ? Random::Int(lo, hi) : lo;
        return Take(ints);
    }
    float Float(float lo, float hi) override {
        floatRanges.emplace_back(lo, hi);
        if (floats.empty()) return drawWhenEmpty ? Random::Float(lo, hi) : lo;
        return Take(floats);
    }
    void Forget() {
        intRanges.clear();
        floatRanges.clear();
    }

    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::pair<int, int>> intRanges;
    std::vector<std::pair<float, float>> floatRanges;
    bool drawWhenEmpty = true;

private:
    template <class T>
    static T Take(std::vector<T>& next) {
        const T v = next.front();
        next.erase(next.begin());
        return v;
    }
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

// A world for cities in tests: fixture tables, a seeded (and scriptable) random source,
// recorders.
struct TestWorld {
    explicit TestWorld(std::uint64_t seed = 7, bool debug = false)
        : excel(SharedFixtureTables()),
          random(seed),
          services{excel, random, dialogs, host, debug} {}
    GlobalExcel excel;
    ScriptedRandom random;
    RecordingDialogs dialogs;
    RecordingHost host;
    CoreServices services;
};

}  // namespace qm::test
