#pragma once

#include <cstdint>
#include <vector>

// The game's music and effects, synthesised at start: no recorded audio ships with the game.
// Each function returns a whole WAV file (16-bit PCM, mono), the same bytes on every run.
namespace qm::clips {

inline constexpr int kSampleRate = 22050;
// Every clip is scaled so that its loudest sample reaches this fraction of full scale.
inline constexpr double kPeak = 0.9;

// A calm pentatonic tune on plucked strings and bells over a bass and a slow pad, about 27 s;
// its end runs on into its start, so it loops without a seam.
std::vector<std::uint8_t> CityTheme();
// A faster minor-pentatonic tune with drums and a driving bass, about 15 s; loops likewise.
std::vector<std::uint8_t> BattleTheme();
// A horn call over a drum and a gong, 1.5 s.
std::vector<std::uint8_t> FightStart();
// A falling bell chord, 2 s.
std::vector<std::uint8_t> FightEnd();
// A short metal clash, 0.4 s.
std::vector<std::uint8_t> FightFit();

}  // namespace qm::clips
