/*
 * Answers questions about a component class by walking its chain of bases, and keeps the
 * process-wide table from class name to type that scene loading searches.
 */
#include "platform/core/ComponentType.h"

#include <map>

#include "platform/core/Log.h"

namespace zapper {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    // The nearest class wins, so a subclass field hides a base field of the same name.
    for (const ComponentType* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> ComponentType::AllFields() const {
    std::vector<const ComponentType*> chain;
    for (const ComponentType* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

namespace ComponentRegistry {
namespace {
// A local static, since Add runs from static initialisers in several source files, whose order is
// not fixed; the map is built on first use.
std::map<std::string, const ComponentType*, std::less<>>& Types() {
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}
}  // namespace

bool Add(const ComponentType& type) {
    // Stores the address, so the type must stay alive; an existing entry is not replaced.
    auto [it, inserted] = Types().emplace(type.name, &type);
    assert((inserted || it->second == &type) && "two component classes share a name");
    (void)it;
    return inserted;
}

const ComponentType* Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}
}  // namespace ComponentRegistry

}  // namespace zapper
