#pragma once
// How large the 3D scene is drawn, as a share of the screen's width and
// height (1: every pixel; 0.5: a quarter of the pixels, scaled up). The
// interface always draws at full resolution over it.
//
// Fixed, or chosen from frame times: the caller measures each frame as the
// player sees it (the time from one frame's start to the next, vsync waits
// and pacing included) and hands it to Measure.
// - Over budget (the median of a window of frames above the budget by a
//   margin): the scale drops at once, by as much as the pixel count
//   suggests (the raster cost goes with the scale squared).
// - Within budget for `upAfter` seconds: it tries one step up. A try that
//   brings the frame over budget again is undone, and that scale is not
//   tried again for twice as long as the last time (up to `longestWait`),
//   so a scale that does not fit is not retried every few frames; once it
//   holds, it is forgotten.
// Frames after a stall (a level load, a window in the background) longer
// than `stall` are not counted: they say nothing about drawing.
//
// Plain data and arithmetic: no clock of its own, so tests feed it times.
namespace zapper {

// Pixels along an edge of `full` pixels drawn at `scale`: at least one.
int ScaledPixels(int full, float scale);

class RenderScale {
  public:
    struct Limits {
        float min = 0.5f;            // the smallest share drawn
        float max = 1.0f;            // the largest
        double budget = 1.0 / 60.0;  // seconds a frame may take
        double stall = 0.25;         // frames longer than this are not counted
        int window = 12;             // frames in a median
        double upAfter = 2.0;        // seconds within budget before a step up
        double longestWait = 32.0;   // the wait before a retry grows to this
    };

    // Automatic within the default limits, starting at full scale.
    RenderScale() = default;

    // A fixed scale (clamped to 0.25..1); the frame times are then ignored.
    void SetFixed(float scale);
    // Chosen from frame times within `limits`, starting from the current value.
    void SetAutomatic(const Limits& limits);

    bool automatic() const { return automatic_; }
    float value() const { return value_; }
    const Limits& limits() const { return limits_; }

    // One frame as the player saw it, in seconds.
    void Measure(double frameSeconds);

    static constexpr float kSmallest = 0.25f;
    static constexpr int kLargestWindow = 60;

  private:
    void Change(float to);
    double WindowMedian() const;

    bool automatic_ = true;
    Limits limits_;
    float value_ = 1.0f;
    double times_[kLargestWindow] = {};
    int count_ = 0;           // frames in times_ since the last change
    double withinFor_ = 0;    // seconds within budget since the last change
    float failed_ = 2;        // the last scale a step up found over budget
    double wait_ = -1;        // seconds within budget before trying failed_ again
    bool steppedUp_ = false;  // the last change was a try upwards
    float held_ = 1;          // the scale before that try
};

}  // namespace zapper
