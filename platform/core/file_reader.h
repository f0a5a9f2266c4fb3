#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace platform {

// Every loader reads its files whole through here, so that a device (/dev/zero), a folder or a
// vast file named by mistake is refused with a message instead of filling memory.
struct FileReader {
    // Scenes, templates, materials, settings and other text: none comes near this.
    static constexpr size_t kMaxTextBytes = size_t{16} << 20;
    // Models, images, sounds and fonts.
    static constexpr size_t kMaxAssetBytes = size_t{64} << 20;

    // The whole of a regular file of at most maxBytes. False otherwise, with the reason in
    // error, for the caller to put after the file's name: "is a folder, not a file",
    // "is 20.5 MB, over the 16 MB limit for such files", "cannot read the file (...)".
    static bool ReadBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                          size_t maxBytes = kMaxAssetBytes);
    // ReadBytes for text formats: a file holding bytes that no text has (NUL and other control
    // characters, broken UTF-8) is refused as "is not a text file", its bytes never echoed.
    static bool ReadText(const std::string& path, std::string& out, std::string& error,
                         size_t maxBytes = kMaxTextBytes);
    // ReadText parsed as JSON; a parse error gives "not valid JSON at byte N".
    static bool ReadJson(const std::string& path, nlohmann::json& out, std::string& error);
    // The checks ReadBytes makes before reading (the file exists, is a regular file and is
    // within maxBytes), for loaders whose library opens the file itself.
    static bool CheckReadable(const std::string& path, std::string& error,
                              size_t maxBytes = kMaxAssetBytes);
    // Whether the bytes are UTF-8 text with no control characters but tabs and line breaks.
    static bool IsText(const std::string& bytes);
};

}  // namespace platform
