/*
 * Filters log lines by level and passes them on. The three level functions share one internal
 * Write, which drops text below the minimum and gives the rest to the installed sink, or to the
 * spdlog one when none is installed. The shared variables and the spdlog sink take no locks, so
 * logging and reconfiguring belong on one thread.
 */
#include "core/util/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace qm::log {
namespace {

class SpdlogSink final : public Sink {
public:
    // The factory also registers the logger under this name, and spdlog throws on a name already
    // taken, so a second instance would fail.
    SpdlogSink() : logger_(spdlog::stderr_color_st("quillmere")) {
        logger_->set_pattern("[%H:%M:%S.%e] [%l] %v");
        logger_->set_level(spdlog::level::info);
    }
    void Write(Level level, std::string_view text) override {
        switch (level) {
            case Level::Info:
                logger_->info(text);
                break;
            case Level::Warning:
                logger_->warn(text);
                break;
            case Level::Error:
                logger_->error(text);
                break;
        }
    }

private:
    std::shared_ptr<spdlog::logger> logger_;
};

// Not owned: an installed sink must stay alive until it is replaced.
Sink* g_sink = nullptr;
Level g_minimum = Level::Info;

void Write(Level level, std::string_view text) {
    if (level < g_minimum) return;
    (g_sink ? *g_sink : DefaultSink()).Write(level, text);
}

}  // namespace

Sink& DefaultSink() {
    // Built on first use, so no spdlog logger is created while another sink takes the lines.
    static SpdlogSink sink;
    return sink;
}

void Info(std::string_view text) {
    Write(Level::Info, text);
}
void Warning(std::string_view text) {
    Write(Level::Warning, text);
}
void Error(std::string_view text) {
    Write(Level::Error, text);
}

bool IsEnabled(Level level) {
    return level >= g_minimum;
}

void SetMinimumLevel(Level level) {
    g_minimum = level;
}

Sink* SetSink(Sink* sink) {
    Sink* previous = g_sink;
    g_sink = sink;
    return previous;
}

const char* LevelName(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    // Reached only by a value cast from outside the three enumerators.
    return "?";
}

}  // namespace qm::log
