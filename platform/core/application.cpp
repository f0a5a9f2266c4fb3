/*
 * Logs each requested link, then hands it to urlOpener if one is set.
 */
#include "platform/core/application.h"

#include "platform/core/debug.h"

namespace platform {

void Application::OpenURL(const std::string& url) {
    Debug::Log("Open link " + url);
    if (urlOpener) urlOpener(url);
}

}  // namespace platform
