#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The lines of a text file (an events or analytics file), in order.
inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The event lines whose "event" is `name`.
inline std::vector<std::string> EventsNamed(const std::vector<std::string>& lines,
                                            const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.find("{\"event\":\"" + name + "\"") == 0) out.push_back(l);
    return out;
}
