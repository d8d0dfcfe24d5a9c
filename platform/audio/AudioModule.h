#pragma once
// Advances every audio source by the frame's unscaled time in the audio
// phase (EndFrame), and owns the backend that makes the sound: the silent,
// recording one unless another is given.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineModule.h"

namespace zapper {

class Component;

class AudioModule final : public EngineModule {
  public:
    AudioModule();
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);

    AudioBackend& backend() { return *backend_; }
    // Replaces the backend; voices the old one played are not carried over,
    // so do it before anything plays.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    void EndFrame(World& world) override;

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Component*> sources_;  // this frame's find, kept to reuse its storage
};

}  // namespace zapper
