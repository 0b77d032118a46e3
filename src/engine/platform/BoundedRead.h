// Reads a whole file that the game expects to be small, checking what it is and how big it is
// before reading a byte: a FIFO, a device or a directory is refused instead of blocking or
// streaming forever, and an oversized file is refused without being loaded into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lurk {

enum class BoundedReadStatus : std::uint8_t { Ok, Missing, NotRegular, TooLarge, Unreadable };

// A short reason for log lines ("is not a regular file", "is larger than N bytes", ...).
std::string BoundedReadReason(BoundedReadStatus status, std::size_t maxBytes);

// Fills `out` with the file's bytes when it is a regular file of at most `maxBytes`.
BoundedReadStatus ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out);

}  // namespace lurk
