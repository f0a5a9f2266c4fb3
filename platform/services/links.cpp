/*
 * Checks links against a short list of schemes before SDL passes them to the system; OpenLink
 * relies on IsOpenableLink for each link it gets.
 */
#include "platform/services/links.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/debug.h"

namespace platform {

bool IsOpenableLink(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string rest = url.substr(colon + 1);
    bool controlFree = std::none_of(
        url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; });
    if (!controlFree) return false;
    if (scheme == "http" || scheme == "https") return rest.starts_with("//") && rest.size() > 2;
    return scheme == "market" && rest.size() > 2;
}

bool OpenLink(const std::string& url) {
    if (!IsOpenableLink(url)) {
        Debug::LogError("Refused to open the link \"" + url +
                        "\": only http, https and market links are opened");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogError("Cannot open the link " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
