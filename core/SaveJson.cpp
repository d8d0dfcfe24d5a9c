/*
 * Converts save records to JSON and back. Going out, SaveToJson picks the ToJson overload for the
 * record's type, and the overloads nest for skins, buttons and lists. Coming in, SaveFromJson
 * looks at the type member first, since it decides which members are allowed, then runs a
 * JsonReader over the record. The reader's checks return false at the first fault and are chained
 * so that nothing after it runs, which leaves that fault's message in the caller's error string.
 */
#include "core/SaveJson.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>

namespace zapper {
namespace {

using Json = nlohmann::ordered_json;

// Missing text becomes null and empty text stays an empty string, so the two remain distinct when
// read back.
Json TextToJson(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json ToJson(const PowerButton& b) {
    Json j = Json::object();
    j["id"] = b.id;
    j["skillName"] = TextToJson(b.skillName);
    j["isEnable"] = b.isEnable;
    return j;
}

Json ToJson(const Skin& s) {
    Json j = Json::object();
    j["skinName"] = TextToJson(s.skinName);
    j["isEnable"] = s.isEnable;
    j["textureIndex"] = s.textureIndex;
    return j;
}

// The PowerButton and Skin overloads of ToJson must stay above this template: they sit in an
// unnamed namespace, where argument-dependent lookup would not find them if they were declared
// later.
template <class T>
Json ListToJson(const std::optional<std::vector<T>>& items) {
    if (!items) return nullptr;
    Json list = Json::array();
    for (const T& item : *items) list.push_back(ToJson(item));
    return list;
}

Json ToJson(const LevelData& level) {
    Json j = Json::object();
    j["type"] = "LevelData";
    j["nameScene"] = TextToJson(level.nameScene);
    j["isGameMute"] = level.isGameMute;
    return j;
}

Json ToJson(const PlayerData& player) {
    Json j = Json::object();
    j["type"] = "PlayerData";
    j["skillsList"] = ListToJson(player.skillsList);
    j["skinList"] = ListToJson(player.skinList);
    j["currentSkin"] = ToJson(player.currentSkin);
    return j;
}

// Reads the strict form; the first fault found is kept, with its place.
class JsonReader {
  public:
    // Keeps a reference, so the string must outlive the reader; it is written only on failure.
    explicit JsonReader(std::string& error) : error_(error) {}

    // Returns false so that a check can report and give up in one return statement. An empty place
    // stands for the record itself.
    bool Fail(const std::string& place, const std::string& what) {
        error_ = (place.empty() ? std::string("top level") : place) + ": " + what;
        return false;
    }

    static std::string Member(const std::string& place, const char* name) {
        return place.empty() ? name : place + "." + name;
    }

    // An object with exactly these members.
    bool Shape(const Json& j, const std::string& place, std::initializer_list<const char*> names) {
        if (!j.is_object()) return Fail(place, "expected an object");
        // Once this loop passes, the at() calls that follow Shape in the callers cannot throw for
        // a missing member, so Shape has to come first in each chain.
        for (const char* name : names)
            if (!j.contains(name)) return Fail(Member(place, name), "missing");
        // Catches extra members: a LevelData with an added "mute" fails with "mute: not a member
        // of this record".
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* name : names) known = known || key == name;
            if (!known) return Fail(Member(place, key.c_str()), "not a member of this record");
        }
        return true;
    }

    bool Text(const Json& j, const std::string& place, std::optional<std::string>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return Fail(place, "expected a string or null");
        out = j.get<std::string>();
        return true;
    }

    bool Flag(const Json& j, const std::string& place, bool& out) {
        if (!j.is_boolean()) return Fail(place, "expected true or false");
        out = j.get<bool>();
        return true;
    }

    bool Int(const Json& j, const std::string& place, std::int32_t& out) {
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        // The number is tested at 64 bits before the narrowing cast: 3000000000 held as unsigned
        // is above hi, and -3000000000 is below lo. 1.0 is refused too, since it is stored as a
        // float.
        bool fits = j.is_number_integer() &&
                    (j.is_number_unsigned() ? j.get<std::uint64_t>() <= std::uint64_t{hi}
                                            : j.get<std::int64_t>() >= lo);
        if (!fits) return Fail(place, "expected a whole number from -2147483648 to 2147483647");
        out = static_cast<std::int32_t>(j.get<std::int64_t>());
        return true;
    }

    // A failure partway leaves out partly filled, so callers use it only when this returns true.
    bool Read(const Json& j, const std::string& place, PowerButton& out) {
        return Shape(j, place, {"id", "skillName", "isEnable"}) &&
               Int(j.at("id"), Member(place, "id"), out.id) &&
               Text(j.at("skillName"), Member(place, "skillName"), out.skillName) &&
               Flag(j.at("isEnable"), Member(place, "isEnable"), out.isEnable);
    }

    bool Read(const Json& j, const std::string& place, Skin& out) {
        return Shape(j, place, {"skinName", "isEnable", "textureIndex"}) &&
               Text(j.at("skinName"), Member(place, "skinName"), out.skinName) &&
               Flag(j.at("isEnable"), Member(place, "isEnable"), out.isEnable) &&
               Int(j.at("textureIndex"), Member(place, "textureIndex"), out.textureIndex);
    }

    // Elements go into a local vector, and out is replaced only once all of them pass. The index
    // becomes part of the place, so a bad id in the second button is reported at skillsList[1].id.
    template <class T>
    bool List(const Json& j, const std::string& place, std::optional<std::vector<T>>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_array()) return Fail(place, "expected an array or null");
        std::vector<T> items(j.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!Read(j[i], place + "[" + std::to_string(i) + "]", items[i])) return false;
        out = std::move(items);
        return true;
    }

  private:
    std::string& error_;
};

}  // namespace

nlohmann::ordered_json SaveToJson(const SaveRecord& record) {
    return std::visit([](const auto& r) { return ToJson(r); }, record);
}

std::optional<SaveRecord> SaveFromJson(const nlohmann::ordered_json& json, std::string& error) {
    JsonReader r(error);
    if (!json.is_object()) {
        r.Fail("", "expected an object");
        return std::nullopt;
    }
    auto type = json.find("type");
    if (type == json.end() || !type->is_string() ||
        (*type != "LevelData" && *type != "PlayerData")) {
        r.Fail("type", "expected \"LevelData\" or \"PlayerData\"");
        return std::nullopt;
    }
    if (*type == "LevelData") {
        LevelData level;
        // The type was checked above but is listed again here, because Shape refuses a member it
        // is not given.
        if (!r.Shape(json, "", {"type", "nameScene", "isGameMute"}) ||
            !r.Text(json.at("nameScene"), "nameScene", level.nameScene) ||
            !r.Flag(json.at("isGameMute"), "isGameMute", level.isGameMute))
            return std::nullopt;
        return level;
    }
    PlayerData player;
    if (!r.Shape(json, "", {"type", "skillsList", "skinList", "currentSkin"}) ||
        !r.List(json.at("skillsList"), "skillsList", player.skillsList) ||
        !r.List(json.at("skinList"), "skinList", player.skinList) ||
        !r.Read(json.at("currentSkin"), "currentSkin", player.currentSkin))
        return std::nullopt;
    return player;
}

}  // namespace zapper
