// Shared set-up of the data tests: a scratch data folder per test, a pinned wall clock, and a
// world of its own, so the data layer's state (kept by the world) starts fresh.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lurk {
class World;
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

// Every test gets an empty data folder, a clock pinned to 23 December 2026 noon and a fresh
// world: no leftover profile, catalogues, listeners or hooks.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string File(const std::string& name) const { return (folder / name).string(); }
  std::filesystem::path folder;
  std::shared_ptr<World> world;  // shared: this header does not see the world's definition
};

}  // namespace datatest
}  // namespace lurk
