#pragma once
// A finger scripted on the command line (--touch AFTER:PHASE:X,Y, read by
// CommandLine), so a run
// without a window replays what a person, or the browser test, did on the
// screen: once AFTER frames have run, finger 1 goes down, moves or comes up
// at X,Y, in whole pixels from the top-left corner, as a window or a page
// reports them. The input module applies it at the start of the next frame,
// exactly where a window's event pumped before that frame would land.
#include <cstddef>
#include <vector>

namespace zapper {

class World;

struct TouchStep {
    enum class Phase { Down, Move, Up };
    int afterFrames = 0;
    Phase phase = Phase::Down;
    int x = 0, y = 0;
};

class TouchScript {
  public:
    // Steps due after the same number of frames keep the order given.
    explicit TouchScript(std::vector<TouchStep> steps);

    // Queues in `world`'s input module the steps due once `framesRun`
    // frames have run (the module counts y from the screen's bottom).
    void QueueDue(int framesRun, World& world);

  private:
    std::vector<TouchStep> steps_;
    size_t next_ = 0;
};

}  // namespace zapper
