#pragma once
// One field of a CSV file (RFC 4180): as it stands, or in double quotes (with
// its own quotes doubled) when it holds a comma, a quote or a line break.
#include <string>

namespace zapper {

std::string CsvField(const std::string& field);

}  // namespace zapper
