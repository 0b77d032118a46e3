/*
 * Writes sessions of different lengths through the static Log into a scratch folder and checks how
 * the file rotates. The size limit is set before the file is opened, and the file is closed before
 * its size and contents are read.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ScratchFolder.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogFile, TheFileRotatesBySizeKeepingTheNewestLinesAndOneOlderFile) {
  struct Case {
    const char* what;
    std::size_t existingBytes;  // lurk.log before the launch
    int lines;                  // lines of 100 characters written
    bool rotated;               // lurk.1.log exists afterwards
  };
  const Case cases[] = {
      {"a short session", 0, 5, false},
      {"one session past the size", 0, 30, true},
      {"many times the size", 0, 500, true},
      {"a long log left by an older version", 50'000, 1, true},
  };
  constexpr std::size_t kRotate = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchFolder folder;
    const std::string path = folder.File("lurk.log");
    if (c.existingBytes > 0) std::ofstream(path) << std::string(c.existingBytes, 'x');
    Log::SetFileRotateBytes(kRotate);
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetConsole(false);
    for (int i = 0; i < c.lines; ++i) Log::Info(fmt::format("line {:04} {}", i, std::string(90, '.')));
    Log::CloseFile();
    Log::SetConsole(true);
    // Log's settings are static and outlast this case, so the console and the size are set back
    // for whatever runs next.
    Log::SetFileRotateBytes(0);
    const std::string rotated = Log::RotatedFilePath(path);
    EXPECT_EQ(rotated, folder.File("lurk.1.log"));
    EXPECT_EQ(fs::exists(rotated), c.rotated);
    EXPECT_LT(fs::file_size(path), kRotate + 200) << "the current file stays near the size";
    // An older version's long log is moved aside whole once and replaced at the next rotation.
    if (c.rotated && c.existingBytes == 0) {
      EXPECT_LT(fs::file_size(rotated), kRotate + 200);
    }
    const std::string newest = fmt::format("line {:04}", c.lines - 1);
    // The last line may sit in either file, depending on when the rotation fell, so both are
    // searched.
    EXPECT_NE((Read(path) + Read(c.rotated ? rotated : path)).find(newest), std::string::npos)
        << "the last line is kept";
  }
}

}  // namespace
}  // namespace lurk
