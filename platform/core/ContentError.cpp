#include "platform/core/ContentError.h"

namespace zapper {

std::string LoadContext::Where() const {
    std::string s = file.empty() ? std::string("<content>") : file;
    s += ":";
    if (!objectPath.empty()) s += " object '" + objectPath + "'";
    if (!component.empty())
        s += (objectPath.empty() ? " " : ", ") + std::string("component '") + component + "'";
    if (!field.empty()) s += ", field '" + field + "'";
    return s;
}

void LoadContext::Fail(std::string_view what) const {
    throw ContentError(Where() + ": " + std::string(what));
}

}  // namespace zapper
