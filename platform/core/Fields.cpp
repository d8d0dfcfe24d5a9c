/*
 * Turns described members into JSON and back through the read and write functions in their
 * FieldInfo entries, and holds the number and object-path helpers that the codecs call. While a
 * record is read, the shared LoadContext carries the dotted name of the current field, so a
 * failure deep inside names its place. The code after each Fail call relies on that call not
 * returning.
 */
#include "platform/core/Fields.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace zapper {

void ReadRecord(const std::vector<FieldInfo>& fields, void* owner, const Json& j,
                LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object, got " + j.dump());
    std::string outer = ctx.field;
    // Keys drive the loop, so a member the JSON leaves out keeps the value it had.
    for (auto& [key, value] : j.items()) {
        const FieldInfo* field = nullptr;
        for (auto& f : fields)
            if (f.name == key) field = &f;
        // Nested records extend the name: inside "sound", key "volume" becomes "sound.volume".
        ctx.field = outer.empty() ? key : outer + "." + key;
        if (!field) ctx.Fail("unknown field");
        field->read(owner, value, ctx);
    }
    // Put back so that the caller's next error doesn't name the last key read here.
    ctx.field = outer;
}

Json WriteRecord(const std::vector<FieldInfo>& fields, const void* owner) {
    Json out = Json::object();
    for (auto& f : fields) out[f.name] = f.write(owner);
    return out;
}

// `out` needs room for maxCount floats in a row. A shorter array leaves the rest untouched, which
// is how a colour without alpha keeps the 1 set beforehand.
void ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Fail("expected an array of " + std::to_string(minCount) +
                 (maxCount > minCount ? " to " + std::to_string(maxCount) : std::string()) +
                 " numbers, got " + j.dump());
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail("expected numbers, got " + j.dump());
        double d = j[i].get<double>();
        // Checked while still a double, since converting a value beyond float's range is
        // undefined.
        if (std::fabs(d) > double(std::numeric_limits<float>::max()))
            ctx.Fail("number too large, got " + j.dump());
        out[i] = float(d);
    }
}

void WarnIfOutside(const Json& j, double low, double high, const LoadContext& ctx) {
    bool outside = false;
    if (j.is_number()) {
        outside = !(j.get<double>() >= low && j.get<double>() <= high);
    } else if (j.is_array()) {
        for (const Json& e : j)
            if (e.is_number() && !(e.get<double>() >= low && e.get<double>() <= high))
                outside = true;
    }
    if (!outside) return;
    auto number = [](double d) {
        std::string s = std::to_string(d);
        // Stripping zeros stops at the point, so "10.000000" becomes "10." and then "10", while
        // "0.500000" becomes "0.5".
        s.erase(s.find_last_not_of('0') + 1);
        if (s.ends_with('.')) s.pop_back();
        return s;
    };
    std::string range = high == std::numeric_limits<double>::infinity()
                            ? "at least " + number(low)
                            : "within " + number(low) + " to " + number(high);
    Log::Warning(ctx.Where() + ": " + j.dump() + " cannot be meant (expected " + range +
                 "); play goes on with it");
}

GameObject* ResolveObjectPath(LoadContext& ctx, const std::string& path) {
    GameObject* o = ctx.findByPath ? ctx.findByPath(path) : nullptr;
    if (!o) ctx.Fail("refers to a missing object '" + path + "'");
    return o;
}

Component* FindComponentOfType(GameObject* object, const ComponentType& type) {
    return object ? object->GetComponent(type) : nullptr;
}

std::string ObjectPathOf(const GameObject* object) {
    if (!object) return {};
    // Built from the leaf upwards: "Child" first, then "Root/Child".
    std::string path = object->name();
    for (const Transform* t = object->transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

GameObject* OwnerObjectOf(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) return go;
    if (auto* c = dynamic_cast<Component*>(object)) return &c->gameObject();
    return nullptr;
}

}  // namespace zapper
