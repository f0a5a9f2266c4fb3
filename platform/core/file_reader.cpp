#include "platform/core/file_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/json_depth.h"

namespace platform {

namespace {

std::string Megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / (1 << 20));
    return text;
}

// bytes 0: the size is not known beforehand (a file that grew, or one that reports none).
std::string TooLarge(double bytes, size_t maxBytes) {
    return "is " + (bytes > 0 ? Megabytes(bytes) + ", " : "") + "over the " +
           std::to_string(maxBytes >> 20) + " MB limit for such files";
}

// The size of a regular file of at most maxBytes (0 when it reports none); nothing otherwise.
std::optional<std::uintmax_t> CheckedSize(const std::string& path, std::string& error,
                                          size_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error =
            "cannot read the file (" + (ec ? ec.message() : std::string("it does not exist")) + ")";
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        error = "is a folder, not a file";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = "is not a regular file (a device, a pipe or a socket)";
        return std::nullopt;
    }
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return 0;
    if (size > maxBytes) {
        error = TooLarge(static_cast<double>(size), maxBytes);
        return std::nullopt;
    }
    return size;
}

// The bytes of a regular file, reading at most one byte past the limit so that a file that
// grew after the size check is still caught.
template <class Bytes>
bool ReadWhole(const std::string& path, Bytes& out, std::string& error, size_t maxBytes) {
    std::optional<std::uintmax_t> size = CheckedSize(path, error, maxBytes);
    if (!size) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = std::string("cannot read the file (") + std::strerror(errno) + ")";
        return false;
    }
    out.resize(static_cast<size_t>(*size) + 1);
    size_t got = 0;
    while (true) {
        if (got == out.size()) out.resize(std::min(out.size() * 2 + 4096, maxBytes + 1));
        size_t n = std::fread(out.data() + got, 1, out.size() - got, file.get());
        got += n;
        if (n == 0 || got > maxBytes) break;
    }
    if (std::ferror(file.get())) {
        error = std::string("cannot read the file (") + std::strerror(errno) + ")";
        return false;
    }
    if (got > maxBytes) {
        error = TooLarge(0, maxBytes);
        return false;
    }
    out.resize(got);
    return true;
}

}  // namespace

bool FileReader::ReadBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                           size_t maxBytes) {
    return ReadWhole(path, out, error, maxBytes);
}

bool FileReader::ReadText(const std::string& path, std::string& out, std::string& error,
                          size_t maxBytes) {
    if (!ReadWhole(path, out, error, maxBytes)) return false;
    if (IsText(out)) return true;
    out.clear();
    error = "is not a text file";
    return false;
}

bool FileReader::ReadJson(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return false;
    if (error = JsonDepth::Check(text); !error.empty()) return false;
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "not valid JSON at byte " + std::to_string(e.byte);
        return false;
    } catch (const nlohmann::json::exception&) {
        // A number past the double range is read as out of range rather than as a syntax fault.
        error = "not valid JSON: a number is too large";
        return false;
    }
    return true;
}

bool FileReader::CheckReadable(const std::string& path, std::string& error, size_t maxBytes) {
    return CheckedSize(path, error, maxBytes).has_value();
}

bool FileReader::IsText(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            if (c == 0x7F) return false;
            ++i;
            continue;
        }
        // A UTF-8 lead byte and its continuation bytes; overlong forms are left to the parser.
        int more = c > 0xF4 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
        if (more < 0 || bytes.size() - i <= static_cast<size_t>(more)) return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

}  // namespace platform
