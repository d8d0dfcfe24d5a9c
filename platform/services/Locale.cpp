/*
 * Answers language and region from the environment, read afresh on each call, by cutting the
 * locale name at its separators; a name that doesn't fit gives "Unknown".
 */
#include "platform/services/Locale.h"

#include <cstdlib>
#include <cstring>

namespace zapper::Locale {

namespace {
std::string LocaleName() {
    // An empty variable counts as unset, and the next one is tried.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && v[0]) return v;
    return {};
}
}  // namespace

std::string SystemLanguage() {
    static const struct {
        const char* code;
        const char* name;
    } kLanguages[] = {{"en", "English"}, {"fr", "French"},     {"de", "German"},
                      {"es", "Spanish"}, {"it", "Italian"},    {"pt", "Portuguese"},
                      {"ru", "Russian"}, {"ja", "Japanese"},   {"ko", "Korean"},
                      {"zh", "Chinese"}, {"vi", "Vietnamese"}, {"nl", "Dutch"},
                      {"pl", "Polish"},  {"tr", "Turkish"},    {"ar", "Arabic"}};
    std::string name = LocaleName();
    // "pt_BR.UTF-8" gives "pt"; without a separator the whole name is kept, so "C" ends as
    // "Unknown".
    std::string code = name.substr(0, name.find_first_of("_.@"));
    for (const auto& l : kLanguages)
        if (code == l.code) return l.name;
    return "Unknown";
}

std::string CurrentRegion() {
    std::string name = LocaleName();
    size_t at = name.find('_');
    // "en_U" has 4 characters, fewer than 2 + 3, so it gives "Unknown".
    if (at == std::string::npos || at + 3 > name.size()) return "Unknown";
    return name.substr(at + 1, 2);
}

const char* ApplicationIdentifier() {
    return "com.zapper.game";
}

}  // namespace zapper::Locale
