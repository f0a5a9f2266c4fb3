/*
 * Times each frame and writes its line, while keeping the numbers in memory for the closing
 * summary. The order is Open, then BeginFrame and EndFrame around each frame, then Close; with no
 * file open the frame calls do nothing. A BeginFrame left without its EndFrame, as in a paused
 * round of the loop, is replaced by the next one.
 */
#include "app/frame_report.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace app {

namespace {
double NowSeconds() {
    // The steady clock does not jump when the system time is changed, so differences stay true.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The value below which the given share of the values lie (nearest rank).
double Quantile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    // For the median of 4 values the rank is 0.5 * 3 + 0.5 = 2, the third smallest; for a share of
    // 0.95 of 10 values it is 9.05, cut to 9, the largest.
    size_t rank = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    // This reorders the values, which is why they are taken by copy.
    std::nth_element(values.begin(), values.begin() + static_cast<long>(rank), values.end());
    return values[rank];
}
}  // namespace

bool FrameReport::Open(const std::string& path) {
    // A report still open gets its summary first, and the emptied lists make frame numbers start
    // at 1 again.
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    std::fputs("frame total_ms update_ms render_ms\n", file_);
    return true;
}

void FrameReport::BeginFrame() {
    if (file_) start_ = NowSeconds();
}

void FrameReport::EndFrame(double heldSeconds, double renderSeconds) {
    if (!file_) return;
    double total = std::max(0.0, (NowSeconds() - start_ - heldSeconds) * 1000.0);
    // The render time is measured elsewhere, so it is capped to keep the update share from going
    // below zero: a total of 5 ms with 6 ms of render is written as 0 and 5.
    double render = std::min(total, renderSeconds * 1000.0);
    totals_.push_back(total);
    updates_.push_back(total - render);
    renders_.push_back(render);
    std::fprintf(file_, "%zu %.3f %.3f %.3f\n", totals_.size(), total, total - render, render);
}

FrameReport::Summary FrameReport::Summarise(const std::vector<double>& totals,
                                            const std::vector<double>& updates,
                                            const std::vector<double>& renders) {
    Summary s;
    s.frames = static_cast<int>(totals.size());
    if (totals.empty()) return s;
    double sum = std::accumulate(totals.begin(), totals.end(), 0.0);
    // Frames of 10 and 30 ms give 1000 * 2 / 40 = 50, so long frames weigh by their length.
    s.fps = sum > 0 ? 1000.0 * static_cast<double>(totals.size()) / sum : 0;
    s.totalMedian = Quantile(totals, 0.5);
    s.totalP95 = Quantile(totals, 0.95);
    s.totalMax = *std::max_element(totals.begin(), totals.end());
    s.updateMedian = Quantile(updates, 0.5);
    s.renderMedian = Quantile(renders, 0.5);
    return s;
}

void FrameReport::Close() {
    if (!file_) return;
    Summary s = Summarise(totals_, updates_, renders_);
    std::fprintf(file_,
                 "summary frames %d fps %.2f total_median_ms %.3f total_p95_ms %.3f "
                 "total_max_ms %.3f update_median_ms %.3f render_median_ms %.3f\n",
                 s.frames, s.fps, s.totalMedian, s.totalP95, s.totalMax, s.updateMedian,
                 s.renderMedian);
    std::fclose(file_);
    file_ = nullptr;
    totals_.clear();
    updates_.clear();
    renders_.clear();
}

}  // namespace app
