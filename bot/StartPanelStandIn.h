#pragma once
// STAND-IN for the start panel, until level scenes carry the canvas with its
// Play button: what the panel does when it opens (the robots stand still
// 0.3 s later) and what pressing Play does (room 1 wakes, the remote's
// buttons become tappable with their unlock states, the player save is
// written, the vibration setting reaches the buttons, the boss is switched
// on). The bot calls Play() where it will tap the Play button; nothing else
// in the bot reaches into the game.
namespace zapper {

class StartPanelStandIn {
  public:
    // Once per frame while a level scene is up, before the frame runs.
    void Step();
    void Play();
    bool played() const { return played_; }
    bool canPlay() const { return frozen_; }

  private:
    int frames_ = 0;
    bool frozen_ = false;
    bool played_ = false;
};

}  // namespace zapper
