/*
 * Turns a status code into its name for display; a number outside the enum, such as 9, matches no
 * case and gives "Unknown".
 */
#include "game/data/FileStatus.h"

namespace lurk {

const char* FileStatusName(FileStatus status) {
  switch (status) {
    case FileStatus::Fail: return "Fail";
    case FileStatus::Download: return "Download";
    case FileStatus::Success: return "Success";
    case FileStatus::TimeOut: return "TimeOut";
    case FileStatus::NoInternet: return "NoInternet";
    case FileStatus::NotFound: return "NotFound";
    case FileStatus::Exception: return "Exception";
  }
  return "Unknown";
}

}  // namespace lurk
