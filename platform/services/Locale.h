#pragma once
// The device's system language and current region, from the process's
// locale (LC_ALL, LC_MESSAGES, LANG, in that order; "en_US.UTF-8" gives
// "English" and "US"), and the app's package identifier.
#include <string>

namespace zapper::Locale {

std::string SystemLanguage();  // "Unknown" when the locale names none we know
std::string CurrentRegion();   // two letters, or "Unknown"
const char* ApplicationIdentifier();

}  // namespace zapper::Locale
