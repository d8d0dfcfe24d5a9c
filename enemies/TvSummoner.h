#pragma once
// The summoner robot: while it may (`canSummon`: hostile, and its room is the
// player's, as last recomputed) it calls up a copy of one of its templates
// into its room every `timeBwtSummor` seconds.
#include <vector>

#include "enemies/TvNormal.h"
#include "platform/core/TemplateRef.h"

namespace zapper {

class TvSummoner : public TvNormal {
    ZAPPER_COMPONENT(TvSummoner, TvNormal)
  public:
    std::vector<TemplateRef> robotList;  // robots it can call up; every one can be drawn
    float timeBwtSummor = 0;             // seconds between two summons
    float size = 1;                      // uniform scale of each copy
    bool canSummon = false;              // the scene value holds until first recomputed

    void Dead() override;  // TvNormal::Dead, then canSummon false
    // The mood table, then, while the player is in this robot's room,
    // canSummon ← hostile (Enemy or Crazy); in another room it keeps its value.
    void AllStatus() override;

    // One copy of a random template at this robot's position, scaled by
    // `size`, belonging to this robot's room.
    void SummorRobot();
    float GetTimer() const { return timer; }

    void Start() override;
    void Update() override;

  private:
    float timer = 0;  // seconds since the last summon; counts on while canSummon is false
};

}  // namespace zapper
