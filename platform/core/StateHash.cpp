#include "platform/core/StateHash.h"

#include <cstring>

#include "platform/core/World.h"

namespace zapper {

namespace {
// FNV-1a's loop and 64-bit prime, simple and stable across platforms and
// runs, but started from 1469598103934665603: a digit short of FNV's offset
// basis, 14695981039346656037. Any start spreads as well, and the hashes
// pinned in the tests and compared between the desktop and browser builds
// were made from this one, so it stays.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        Bytes("\0", 1);
    }
    void Float(float f) {
        if (f == 0) f = 0;  // -0 and +0 hash alike
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Vec(Vector3 v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
};
}  // namespace

uint64_t HashWorldState(const World& world) {
    Hasher h;
    for (GameObject* o : world.AllObjects()) {
        h.Text(o->name());
        h.Text(o->tag());
        int layer = o->layer();
        h.Bytes(&layer, sizeof layer);
        bool active = o->activeSelf();
        h.Bytes(&active, sizeof active);
        const Transform& t = o->transform();
        h.Vec(t.localPosition());
        Quaternion q = t.localRotation();
        h.Float(q.x);
        h.Float(q.y);
        h.Float(q.z);
        h.Float(q.w);
        h.Vec(t.localScale());
        for (auto& c : o->components()) {
            h.Text(c->Type().name);
            bool enabled = c->enabled();
            h.Bytes(&enabled, sizeof enabled);
            for (const FieldInfo* f : c->Type().AllFields()) {
                h.Text(f->name);
                h.Text(f->write(static_cast<const Component*>(c.get())).dump());
            }
        }
    }
    return h.h;
}

}  // namespace zapper
