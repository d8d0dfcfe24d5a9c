/*
 * Turns the place being read into the text of a content error. Fail builds its message through
 * Where, and Here copies the place so that deferred work can still report it after loading has
 * moved on.
 */
#include "platform/core/ContentError.h"

namespace zapper {

namespace {
// A path hundreds of levels deep says no more than its two ends.
std::string Shortened(const std::string& path) {
    // Paths of up to 160 bytes pass unchanged; a longer one always becomes 163, the dots included.
    constexpr size_t kHead = 60, kTail = 100;
    if (path.size() <= kHead + kTail) return path;
    return path.substr(0, kHead) + "..." + path.substr(path.size() - kTail);
}
}  // namespace

std::string LoadContext::Where() const {
    std::string s = file.empty() ? std::string("<content>") : file;
    if (objectPath.empty() && component.empty() && field.empty()) return s;
    s += ":";
    if (!objectPath.empty()) s += " object '" + Shortened(objectPath) + "'";
    // A comma is needed only after an earlier part, giving for example "a.json: component 'C',
    // field 'd'" when there is no object path.
    if (!component.empty())
        s += (objectPath.empty() ? " " : ", ") + std::string("component '") + component + "'";
    if (!field.empty())
        s += (objectPath.empty() && component.empty() ? " " : ", ") + std::string("field '") +
             field + "'";
    return s;
}

LoadContext LoadContext::Here() const {
    LoadContext here;
    here.file = file;
    here.objectPath = objectPath;
    here.component = component;
    here.field = field;
    here.findByPath = findByPath;
    here.templateUses = templateUses;
    return here;
}

void LoadContext::Fail(std::string_view what) const {
    throw ContentError(Where() + ": " + std::string(what));
}

}  // namespace zapper
