// Helpers of DataTestSupport.h (no tests of their own).
#include "DataTestSupport.h"

#include <fstream>
#include <iterator>
#include <random>

#include "engine/app/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/time/DateTime.h"
#include "game/data/DateTimeConverter.h"

namespace lurk {
namespace datatest {

namespace {
// Holds the pinned clock, the byte-level file helpers and the fixture that gives a test its own
// folder and world. The pinned time is one static value shared by PinClock and AdvanceClock; the
// clock source reads it on each call, so moving it takes effect at once.
DateTime& Pinned() {
  static DateTime pinned;
  return pinned;
}
}  // namespace

void PinClock(int year, int month, int day, int hour, int minute, int second) {
  Pinned() = DateTime::Make(year, month, day, hour, minute, second);
  LocalClock::SetSource([] { return Pinned(); });
}
// Needs an earlier PinClock, which installs the source that reads this value.
void AdvanceClock(double seconds) { Pinned() = Pinned().AddSeconds(seconds); }
void UnpinClock() { LocalClock::Reset(); }
std::int64_t NowTicks() { return DateTime::Now().Ticks(); }
std::string NowText(double seconds) { return DateTimeConverter::ToText(DateTime::Now().AddSeconds(seconds)); }

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  // A file that cannot be opened yields an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void DataTest::SetUp() {
  static std::mt19937_64 names(std::random_device{}());
  folder = std::filesystem::temp_directory_path() / ("lurk-data-test-" + std::to_string(names()));
  std::filesystem::create_directories(folder);
  DataFolder::SetPathForTests(folder.string());
  Settings::OpenMain(folder.string());
  PinClock(2026, 12, 23);
  // Created last, when folder, settings and clock are already in place.
  world = std::make_shared<World>();
}

void DataTest::TearDown() {
  // Goes first, while its folder and clock still exist.
  world.reset();
  UnpinClock();
  Settings::OpenMain("");
  // With an error code, a failed removal does not throw.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace datatest
}  // namespace lurk
