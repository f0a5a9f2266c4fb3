#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace app {

// With --fps-report FILE: one line per frame with its wall time in milliseconds, split into
// update (input, simulation, behaviours) and render (drawing and presenting), then a summary,
// so that a frame budget can be checked against what the game itself measured. The frame's
// total leaves out the time the loop held it back to 60 a second (none with --uncapped).
class FrameReport {
public:
    FrameReport() = default;
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;
    ~FrameReport() { Close(); }

    // False when the file cannot be written.
    bool Open(const std::string& path);
    bool open() const { return file_ != nullptr; }
    // Around each frame the loop runs; held and render are the seconds of the frame that went
    // to the 60 fps hold and to the render system.
    void BeginFrame();
    void EndFrame(double heldSeconds, double renderSeconds);
    // Writes the summary and closes the file; safe to repeat.
    void Close();

    struct Summary {
        int frames = 0;
        double fps = 0;  // frames over the sum of their totals
        double totalMedian = 0, totalP95 = 0, totalMax = 0;
        double updateMedian = 0, renderMedian = 0;
    };
    static Summary Summarise(const std::vector<double>& totals, const std::vector<double>& updates,
                             const std::vector<double>& renders);

private:
    std::FILE* file_ = nullptr;
    double start_ = 0;
    std::vector<double> totals_, updates_, renders_;  // milliseconds
};

}  // namespace app
