// The save file of the data folder as readable JSON, for support and for checking a run from
// outside: every record with its type name ("$type") and its fields in stored order.
#pragma once

#include <string>

namespace lurk {

class SaveDump {
 public:
  // True with the JSON text in `text`; false with a one-line reason in `error` when the save
  // file is missing, unreadable, corrupt or of another type. Reads only; never changes the file.
  static bool Dump(std::string& text, std::string& error);
};

}  // namespace lurk
