#pragma once
// Scene fields: how a member is read from and written to content JSON.
// FieldCodec<T> is specialised per value kind; engine modules add their own
// (asset handles, for instance) next to the types they define. Writing gives
// the same JSON that reading accepts, which the state hash relies on.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace zapper {

using Json = nlohmann::json;
class GameObject;
class Component;
class ComponentType;

template <class T, class Enable = void>
struct FieldCodec;  // static void Read(const Json&, T&, LoadContext&); static Json Write(const T&);

// Names of an enum's values 0..N-1, for enum fields:
//   template <> struct EnumNames<Status> { static constexpr std::array names{"Enemy", ...}; };
template <class E>
struct EnumNames;

// A plain record stored as a JSON object, such as a sound entry:
//   template <> struct RecordFields<Sound> { static void Describe(FieldList<Sound>&); };
template <class T>
struct RecordFields;

// Maps the ids of one set of objects to those of another: a pooled instance
// copied from its template's first build points its handles at itself.
struct IdRemap {
    const void* context = nullptr;
    ObjectId (*map)(const void* context, ObjectId id) = nullptr;
    ObjectId operator()(ObjectId id) const { return map(context, id); }
};

// A codec that can hold handles says how to point them elsewhere.
template <class T>
concept RemapsHandles = requires(T& v, const IdRemap& m) {
    FieldCodec<T>::Remap(v, m);
};

struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const Json&, LoadContext&)> read;
    std::function<Json(const void* owner)> write;
    // Set for fields that hold handles (to objects within the same file).
    std::function<void(void* owner, const IdRemap&)> remap = {};
};

// Logs a warning naming the place when a number of `j` lies outside [low, high].
void WarnIfOutside(const Json& j, double low, double high, const LoadContext& ctx);

// For Expect: no number is too large.
inline constexpr double kNoUpperBound = std::numeric_limits<double>::infinity();

template <class Owner>
class FieldList {
  public:
    template <class M>
    FieldList& Field(std::string name, M Owner::*member) {
        fields_.push_back(
            FieldInfo{std::move(name),
                      [member](void* o, const Json& j, LoadContext& ctx) {
                          FieldCodec<M>::Read(j, static_cast<Owner*>(o)->*member, ctx);
                      },
                      [member](const void* o) {
                          return FieldCodec<M>::Write(static_cast<const Owner*>(o)->*member);
                      }});
        if constexpr (RemapsHandles<M>)
            fields_.back().remap = [member](void* o, const IdRemap& m) {
                FieldCodec<M>::Remap(static_cast<Owner*>(o)->*member, m);
            };
        return *this;
    }
    // The field just added: a number (or every number of a list) outside
    // [low, high] still loads, with a warning naming the place, because no
    // content can mean it (a negative mass, a room before the first).
    FieldList& Expect(double low, double high) {
        FieldInfo& f = fields_.back();
        auto read = f.read;
        f.read = [read, low, high](void* o, const Json& j, LoadContext& ctx) {
            read(o, j, ctx);
            WarnIfOutside(j, low, high, ctx);
        };
        return *this;
    }
    std::vector<FieldInfo>& Fields() { return fields_; }

  private:
    std::vector<FieldInfo> fields_;
};

// Reads a JSON object into `owner` field by field; unknown names are errors.
void ReadRecord(const std::vector<FieldInfo>& fields, void* owner, const Json& j, LoadContext& ctx);
Json WriteRecord(const std::vector<FieldInfo>& fields, const void* owner);

// Handle plumbing for FieldCodec<Ref<T>>, defined with the world.
GameObject* ResolveObjectPath(LoadContext& ctx, const std::string& path);
Component* FindComponentOfType(GameObject* object, const ComponentType& type);
std::string ObjectPathOf(const GameObject* object);
GameObject* OwnerObjectOf(Object* object);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false, got " + j.dump());
        v = j.get<bool>();
    }
    static Json Write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected a whole number, got " + j.dump());
        // The library would cut an out-of-range number down to size silently.
        using Limits = std::numeric_limits<T>;
        bool fits;
        if (j.is_number_unsigned()) {
            fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
        } else {
            std::int64_t n = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>)
                fits = n >= static_cast<std::int64_t>(Limits::min()) &&
                       n <= static_cast<std::int64_t>(Limits::max());
            else
                fits = n >= 0 && static_cast<std::uint64_t>(n) <= Limits::max();
        }
        if (!fits)
            ctx.Fail("whole number out of range (" + std::to_string(Limits::min()) + " to " +
                     std::to_string(Limits::max()) + "), got " + j.dump());
        v = j.get<T>();
    }
    static Json Write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number, got " + j.dump());
        double d = j.get<double>();
        if (std::fabs(d) > double(std::numeric_limits<T>::max()))
            ctx.Fail("number too large for this field, got " + j.dump());
        v = T(d);
    }
    static Json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string, got " + j.dump());
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

// Fixed-size float arrays: vectors [x, y(, z)] and colours [r, g, b(, a)].
void ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx);

template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& v, LoadContext& ctx) {
        ReadFloats(j, &v.x, 2, 2, ctx);
    }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& v, LoadContext& ctx) {
        ReadFloats(j, &v.x, 3, 3, ctx);
    }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& v, LoadContext& ctx) {
        Vector3 e;
        ReadFloats(j, &e.x, 3, 3, ctx);
        v = Quaternion::Euler(e);
    }
    static Json Write(const Quaternion& v) {
        Vector3 e = v.EulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, LoadContext& ctx) {
        v.a = 1;
        ReadFloats(j, &v.r, 3, 4, ctx);
    }
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (j.is_string()) {
            auto s = j.get<std::string>();
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == s) {
                    v = E(i);
                    return;
                }
            ctx.Fail("unknown value \"" + s + "\"");
        }
        if (j.is_number_integer() && j.get<long long>() >= 0 &&
            size_t(j.get<long long>()) < names.size()) {
            v = E(j.get<int>());
            return;
        }
        ctx.Fail("expected one of the value names, got " + j.dump());
    }
    static Json Write(const E& v) {
        const auto& names = EnumNames<E>::names;
        size_t i = size_t(v);
        return i < names.size() ? Json(std::string(names[i])) : Json(int(v));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array, got " + j.dump());
        // Sized first: deferred handle fixups keep pointers into the vector.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], ctx);
    }
    static void Remap(std::vector<T>& v, const IdRemap& m) requires RemapsHandles<T> {
        for (auto& e : v) FieldCodec<T>::Remap(e, m);
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::Write(e));
        return out;
    }
};

template <class T>
concept DescribedRecord = requires(FieldList<T>& f) {
    RecordFields<T>::Describe(f);
};

template <DescribedRecord T>
struct FieldCodec<T> {
    static const std::vector<FieldInfo>& Fields() {
        static const std::vector<FieldInfo> fields = [] {
            FieldList<T> list;
            RecordFields<T>::Describe(list);
            return list.Fields();
        }();
        return fields;
    }
    static void Read(const Json& j, T& v, LoadContext& ctx) { ReadRecord(Fields(), &v, j, ctx); }
    static void Remap(T& v, const IdRemap& m) {
        for (const FieldInfo& f : Fields())
            if (f.remap) f.remap(&v, m);
    }
    static Json Write(const T& v) { return WriteRecord(Fields(), &v); }
};

// A handle is written as the path of its object within the file ("Root/Child"),
// or null. A component handle takes the first component of its type there.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        v = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected an object path or null, got " + j.dump());
        // The fixup runs after the context has moved on: it keeps this place.
        ctx.Defer([&v, path = j.get<std::string>(), where = ctx.Here()]() mutable {
            GameObject* object = ResolveObjectPath(where, path);
            if constexpr (std::is_same_v<T, GameObject>) {
                v = object;
            } else {
                Component* c = FindComponentOfType(object, T::StaticType());
                if (!c) where.Fail("object '" + path + "' has no " + T::StaticType().name);
                v = static_cast<T*>(c);
            }
        });
    }
    static void Remap(Ref<T>& v, const IdRemap& m) { v = Ref<T>::FromId(m(v.Id())); }
    static Json Write(const Ref<T>& v) {
        T* p = v.Get();
        if (!p) return nullptr;
        return ObjectPathOf(OwnerObjectOf(p));
    }
};

}  // namespace zapper
