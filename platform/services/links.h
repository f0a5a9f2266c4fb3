#pragma once
#include <string>

namespace platform {

// Whether a link may be handed to the system: only web pages (http, https) and store pages
// (market). Links come from settings and remote data, and anything else (file:, intent:,
// javascript:, a program's own scheme) could make the system open or run something else.
bool IsOpenableLink(const std::string& url);
// Opens an openable link in the browser or store through SDL; false, with a log line, when it
// is refused or the system cannot open it.
bool OpenLink(const std::string& url);

}  // namespace platform
