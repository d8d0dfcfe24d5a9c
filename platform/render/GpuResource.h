#pragma once
// What a render backend made for an asset: a vertex buffer, a texture. The
// asset keeps it in its GpuSlot, so the GPU copy goes when the asset goes;
// a backend whose context has already ended frees nothing (see
// GlRenderBackend). A copied asset starts without one.
#include <cstdint>
#include <memory>

namespace zapper {

class GpuResource {
  public:
    virtual ~GpuResource() = default;
};

class GpuSlot {
  public:
    GpuSlot() = default;
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&) {
        resource.reset();
        return *this;
    }
    GpuSlot(GpuSlot&&) noexcept = default;
    GpuSlot& operator=(GpuSlot&&) noexcept = default;

    std::unique_ptr<GpuResource> resource;
    uint64_t uploadedVersion = 0;  // the asset's version the resource holds
};

}  // namespace zapper
