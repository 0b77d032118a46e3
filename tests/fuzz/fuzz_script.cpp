// The --script reader with the game's own commands: any text is parsed or refused with
// "FILE:LINE: what is wrong", never crashes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ScriptCommands.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lurk;
  static const bool quiet = [] {
    Log::SetConsole(false);
    return true;
  }();
  (void)quiet;
  InputScript script;
  AddGameScriptCommands(script);
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!script.Parse(text, "fuzz", error) && error.rfind("fuzz:", 0) != 0) std::abort();
  return 0;
}
