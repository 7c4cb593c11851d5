#pragma once

#include <string>
#include <string_view>

// The developer log: three levels, never shown to the player. Secrets are never
// passed to it.
namespace qm::log {

enum class Level { Info, Warning, Error };

// Where log lines go. The default sink writes through spdlog to standard error.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void Write(Level level, std::string_view text) = 0;
};

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

// Whether a line of this level would be written; lets hot paths skip building the text.
bool IsEnabled(Level level);

// Lines below this level are dropped (the tool keeps its output quiet this way).
void SetMinimumLevel(Level level);

// The sink that writes through spdlog.
Sink& DefaultSink();

// Replaces the sink; nullptr restores the default. Returns the previous one.
Sink* SetSink(Sink* sink);

const char* LevelName(Level level);

}  // namespace qm::log
