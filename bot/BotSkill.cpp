/*
 * Loads the bot's skills from a JSON file and turns down a file with a mistake in it.
 * LoadBotSkills walks the named skills and fills one BotSkill for each, with Number and Range
 * checking single fields and Fail building the message from the file, the dotted place and the
 * complaint. The first fault ends the whole load, so SkillNamed, which loads every skill before it
 * picks one, also throws when a skill it was not asked for is broken.
 */
#include "bot/BotSkill.h"

#include <fstream>
#include <sstream>

#include "platform/core/ContentError.h"
#include "platform/core/Fields.h"

namespace zapper {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw ContentError(file + ": " + where + ": " + what);
}

double Number(const Json& j, const char* key, const std::string& file, const std::string& where,
              double min, double max) {
    auto it = j.find(key);
    if (it == j.end()) Fail(file, where, std::string("\"") + key + "\" is missing");
    if (!it->is_number()) Fail(file, where + "." + key, "must be a number");
    const double v = it->get<double>();
    // Both ends are allowed. The test is negated so that a NaN, which compares false with
    // everything, would fail it too.
    if (!(v >= min && v <= max))
        Fail(file, where + "." + key,
             "must lie between " + Json(min).dump() + " and " + Json(max).dump());
    return v;
}

// Equal ends are fine, so [80, 80] gives a fixed delay, while [210, 60] is refused.
void Range(const Json& j, const char* key, const std::string& file, const std::string& where,
           int (&out)[2]) {
    auto it = j.find(key);
    const std::string at = where + "." + key;
    if (it == j.end()) Fail(file, where, std::string("\"") + key + "\" is missing");
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
        !(*it)[1].is_number_integer())
        Fail(file, at, "must be a pair of whole milliseconds [shortest, longest]");
    out[0] = (*it)[0].get<int>();
    out[1] = (*it)[1].get<int>();
    if (out[0] < 0 || out[1] < out[0] || out[1] > 10000)
        Fail(file, at, "must run from 0 up to at most 10000, the shortest first");
}

}  // namespace

std::vector<BotSkill> LoadBotSkills(const std::string& path) {
    // Binary mode keeps line ends as they are, so the byte named in a parse error matches the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": file not found");
    std::stringstream text;
    text << in.rdbuf();
    Json doc;
    try {
        doc = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw ContentError(path + ": broken JSON at byte " + std::to_string(e.byte));
    }
    auto skills = doc.is_object() ? doc.find("skills") : doc.end();
    // The order of these tests matters: `skills` is dereferenced only once it is known not to be
    // the end iterator.
    if (!doc.is_object() || skills == doc.end() || !skills->is_object() || skills->empty())
        Fail(path, "top level", "\"skills\" must be an object of named skills");
    std::vector<BotSkill> out;
    for (auto it = skills->begin(); it != skills->end(); ++it) {
        const std::string at = "skills." + it.key();
        const Json& j = it.value();
        if (!j.is_object()) Fail(path, at, "must be an object");
        BotSkill s;
        s.name = it.key();
        Range(j, "reactionMs", path, at, s.reactionMs);
        s.aimNoise = Number(j, "aimNoise", path, at, 0, 0.5);
        s.overshoot = Number(j, "overshoot", path, at, 0, 0.5);
        s.dragSpeed = Number(j, "dragSpeed", path, at, 0.1, 100);
        Range(j, "tapGapMs", path, at, s.tapGapMs);
        s.bossChannel = int(Number(j, "bossChannel", path, at, 1, 100));
        // The cast above has already cut off a fraction (2.5 became 2), so the check looks at the
        // JSON value itself. Number has proved that the key exists, so at() finds it.
        if (!j.at("bossChannel").is_number_integer())
            Fail(path, at + ".bossChannel", "must be a whole number");
        s.missesToGiveUp = int(Number(j, "missesToGiveUp", path, at, 1, 10));
        if (!j.at("missesToGiveUp").is_number_integer())
            Fail(path, at + ".missesToGiveUp", "must be a whole number");
        auto powers = j.find("powers");
        if (powers == j.end() || !powers->is_object())
            Fail(path, at, "\"powers\" must be an object of weights by power");
        int sum = 0;
        // Each power must be listed, even one the skill does not care for: that one gets a 0, and
        // a missing name is an error.
        for (int p = 0; p < kPowerCount; ++p) {
            const char* name = PowerColumnName(Power(p));
            s.powerWeights[p] = int(Number(*powers, name, path, at + ".powers", 0, 1000));
            if (powers->at(name).is_number_integer() == false)
                Fail(path, at + ".powers." + name, "must be a whole number");
            sum += s.powerWeights[p];
        }
        // The known names are all present by now, so this catches extra entries, such as a second,
        // misspelt one that would otherwise be ignored.
        for (auto w = powers->begin(); w != powers->end(); ++w) {
            bool known = false;
            for (int p = 0; p < kPowerCount; ++p) known |= w.key() == PowerColumnName(Power(p));
            if (!known) Fail(path, at + ".powers." + w.key(), "is not a power's name");
        }
        // Weights cannot be negative, so a sum of 0 means that all of them are 0.
        if (sum == 0) Fail(path, at + ".powers", "at least one power needs a weight above 0");
        out.push_back(std::move(s));
    }
    return out;
}

BotSkill SkillNamed(const std::string& contentRoot, const std::string& name) {
    const std::string path = contentRoot + "/bot/skills.json";
    std::string known;
    for (BotSkill& s : LoadBotSkills(path)) {
        if (s.name == name) return s;
        // Collects the names passed over, so that a failed search can list what the file offers,
        // as in "expert, novice".
        known += (known.empty() ? "" : ", ") + s.name;
    }
    throw ContentError(path + ": no skill named \"" + name + "\" (there are " + known + ")");
}

}  // namespace zapper
