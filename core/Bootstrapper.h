#pragma once
// The start-up hook: the engine calls Execute once per run, after the first
// scene's objects exist and before any of them wakes. It makes sure one game
// manager object exists.
namespace zapper {

class Bootstrapper {
  public:
    static void Execute();
};

}  // namespace zapper
