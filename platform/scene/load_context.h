#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class GameObject;

// Raised by LoadContext::Error and caught by the loader, which turns it into the one message it
// returns; it never leaves the loading API.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a file being read knows: its name, where in it the reader is, and its objects by file id.
class LoadContext {
public:
    enum class PartKind { Object, Component, Field, Index, Note };

    // outer: the place of the template instance this file is read for ("" for a top file).
    explicit LoadContext(std::string file, std::string outer = {})
        : file_(std::move(file)), outer_(std::move(outer)) {}

    const std::string& file() const { return file_; }
    // Stops the load with a message naming the file and the current place.
    [[noreturn]] void Error(const std::string& what) const;
    std::string Where() const;
    // The file and place, for the message of a template read from here.
    std::string Location() const;

    // Marks a place for messages until the guard goes.
    class Place {
    public:
        Place(LoadContext& ctx, PartKind kind, std::string text) : ctx_(ctx) {
            ctx_.parts_.push_back({kind, std::move(text)});
        }
        ~Place() { ctx_.parts_.pop_back(); }
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

    private:
        LoadContext& ctx_;
    };
    struct Part {
        PartKind kind;
        std::string text;
    };
    const std::vector<Part>& parts() const { return parts_; }
    void set_parts(std::vector<Part> parts) { parts_ = std::move(parts); }

    // The object with that file id, optionally a descendant of it by "a/b" path.
    GameObject* Find(int64_t id, const std::string& path = {}) const;
    std::unordered_map<int64_t, GameObject*> ids;

private:
    std::string file_;
    std::string outer_;
    std::vector<Part> parts_;
};

}  // namespace platform
