#include "game/data/DataHooks.h"

#include "engine/log/Log.h"
#include "game/ui/UIToast.h"

namespace lurk {

namespace {
// The toast logs and skips the message while no toast panel is on the scene.
void ErrorToast(const std::string& message) { UIToast::ShowError(message); }
void NoAdsFacade() { Log::Debug("[ADS] SetArea: no ad facade yet"); }
void LogUserProperty(const std::string& name, const std::string& value) {
  Log::Debugf("[Backend] SetUserProperty {} = {}", name, value);
}
}  // namespace

DataHooks::State::State()
    : showErrorToast(ErrorToast), adsSetArea(NoAdsFacade), setUserProperty(LogUserProperty) {}

void DataHooks::Reset() { WorldState<State>() = State(); }

}  // namespace lurk
