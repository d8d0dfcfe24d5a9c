#pragma once
// A scene field read and written through a getter and a setter, for values
// the component keeps in range (fill amounts, alphas).
#include <string>

#include "platform/core/Fields.h"

namespace zapper::detail {

template <class T, class V>
void AccessorField(FieldList<T>& f, std::string name, V (T::*get)() const, void (T::*set)(V)) {
    // A handle is resolved once the whole file is read, into the member it
    // was read for, and a pooled instance points its handles at itself
    // through the member too (FieldInfo::remap): neither can go through a
    // setter. Handles are declared with FieldList::Field.
    static_assert(!RemapsHandles<V>, "a handle field needs a member, not a getter and a setter");
    f.Fields().push_back(FieldInfo{
        std::move(name),
        [set](void* o, const Json& j, LoadContext& ctx) {
            V v{};
            FieldCodec<V>::Read(j, v, ctx);
            (static_cast<T*>(o)->*set)(v);
        },
        [get](const void* o) { return FieldCodec<V>::Write((static_cast<const T*>(o)->*get)()); }});
}

}  // namespace zapper::detail
