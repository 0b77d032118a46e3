#include "game/data/DataHooks.h"

#include "engine/log/Log.h"

namespace lurk {

namespace {
void LogToast(const std::string& message) { Log::Warningf("[UIToast] ShowError: {}", message); }
void NoAdsFacade() { Log::Debug("[ADS] SetArea: no ad facade yet"); }
void LogUserProperty(const std::string& name, const std::string& value) {
  Log::Debugf("[Backend] SetUserProperty {} = {}", name, value);
}
}  // namespace

std::function<void(const std::string&)> DataHooks::showErrorToast = LogToast;
std::function<void()> DataHooks::adsSetArea = NoAdsFacade;
std::function<void(const std::string&, const std::string&)> DataHooks::setUserProperty = LogUserProperty;

void DataHooks::Reset() {
  showErrorToast = LogToast;
  adsSetArea = NoAdsFacade;
  setUserProperty = LogUserProperty;
}

}  // namespace lurk
