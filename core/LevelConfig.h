#pragma once
// The level configuration, on the persistent game manager object: it knows
// which level scene the player is on, restores the saved level once at
// start-up, rewrites the level save every `autoSaveTime` seconds, and is the
// one place every level change goes through (GoToLevel).
//
// Scene names it knows: "Load" (the loader, where the restore happens),
// "Level " followed by a whole number (a level; the number is
// GameManager::levelIndex) and "Sample" (never recorded as the current level).
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace zapper {

class LevelConfig : public Component {
    ZAPPER_COMPONENT(LevelConfig, Component)
  public:
    // The latest level configuration created.
    static Ref<LevelConfig> intance;

    std::string goToLevel;    // when not empty, the scene opened at start-up instead of the save
    std::string sceneName;    // the current level scene, as last recorded or restored; saved
    bool isGameMute = false;  // restored from the level save and written back to it
    float autoSaveTime = 0;   // seconds between two automatic level saves

    // Once per run, from the game manager's start step. Only in "Load" does it
    // restore: goToLevel if set, else the saved scene, else "Level 1". In any
    // other scene it only brings up the start panel. A saved scene that does
    // not exist (a damaged or foreign save) is reported, "Level 1" is opened
    // in its place and the save is rewritten with it (keeping its mute flag).
    void LoadLevel();
    // Records the active scene in sceneName (unless it is "Sample" or "Load")
    // and writes the level save: it hands the file to the world's save
    // writer, so the frame does not wait for the disk.
    void SaveLevel();
    // Waits for the saves still on their way to the disk, asks for `name` to
    // replace the current scene at the end of this frame, then raises the
    // start-game event at once, on the hub of the scene still active. Uses
    // nothing of this object's state.
    void GoToLevel(std::string_view name) const;
    // GoToLevel on the level configuration when there is one; without one,
    // an information line "<who>: no level configuration; "<name>" is not
    // loaded", and nothing changes.
    static void GoToLevelIfAny(std::string_view name, std::string_view who);

    void Awake() override;
    // The automatic save, and a save on the first frame of every level
    // scene that was not the one last recorded.
    void Update() override;

  private:
    float timer = 0;            // seconds counted toward the next automatic save
    std::string recordedScene;  // the level scene this object last saved
    bool reportedBadInterval = false;
};

}  // namespace zapper
