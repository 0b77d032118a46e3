#include "engine/platform/BackendTransport.h"

#include <exception>

namespace lurk {

HttpResponse BackendSend(const HttpRequest& request) {
  try {
    return Http::Send(request);
  } catch (const std::exception& e) {
    HttpResponse response;
    response.error = HttpError::Transfer;
    response.errorText = e.what();
    return response;
  }
}

}  // namespace lurk
