// Shared set-up of the data tests: a scratch data folder per test, a pinned wall clock, and the
// data layer's class-level state cleared before and after. The clock helpers live in their own
// file because the date-time header and the world header cannot meet in one file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lurk {
namespace datatest {

// Pins "now" to the given local time / moves the pinned time on / back to the system clock.
void PinClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
void AdvanceClock(double seconds);
void UnpinClock();
// The pinned "now" as a tick count.
std::int64_t NowTicks();
// The general date-time text of the pinned now plus `seconds`.
std::string NowText(double seconds = 0);

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Every test gets an empty data folder, a clock pinned to 23 December 2026 noon and no
// leftover profile, catalogues, listeners or hooks.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string File(const std::string& name) const { return (folder / name).string(); }
  std::filesystem::path folder;
};

}  // namespace datatest
}  // namespace lurk
