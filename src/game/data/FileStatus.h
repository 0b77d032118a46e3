// Outcome code of every file and download operation of FileExtend.
#pragma once

namespace lurk {

enum class FileStatus : int {
  Fail = -1,       // request error, unsupported kind, or a write error other than I/O
  Download = 0,    // still downloading
  Success = 1,     // done; the payload is valid
  TimeOut = 2,     // the download stalled for too long
  NoInternet = 3,  // no network connection
  NotFound = 4,    // the resource does not exist, or writing bytes failed with an I/O error
  Exception = 5,   // an unexpected error while handling the result
};

const char* FileStatusName(FileStatus status);

}  // namespace lurk
