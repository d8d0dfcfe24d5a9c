#include "app/CsvField.h"

namespace zapper {

std::string CsvField(const std::string& field) {
    // A lone '\r' counts too: spreadsheets end a row on it.
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace zapper
