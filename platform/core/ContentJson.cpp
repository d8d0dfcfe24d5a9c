#include "platform/core/ContentJson.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace zapper {

namespace {

constexpr std::size_t kNoPosition = std::size_t(-1);

// Builds the document with the library's own builder while keeping track of
// where in the content it is, so a failure can say which object it was in.
// Reads the text for the parser and keeps where it has got to, so a fault
// the parser does not see itself (a key given twice) can be placed too.
class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, const char** reached) : at_(at), reached_(reached) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        *reached_ = ++at_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

  private:
    const char* at_;
    const char** reached_;
};

class TrackingReader {
  public:
    TrackingReader(Json& result, std::string_view text, const char** reached)
        : dom_(result, true), text_(text), reached_(reached) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Value() && dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) {
        if (!Value()) return false;
        if (!frames_.empty() && !frames_.back().array) {
            Frame& top = frames_.back();
            if (top.key == "name") top.name = v;
            if (top.key == "type") top.type = v;
        }
        return dom_.string(v);
    }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) {
        if (!Value() || !Push(false)) return false;
        return dom_.start_object(n);
    }
    bool key(Json::string_t& k) {
        Frame& top = frames_.back();
        top.key = k;
        // The library keeps the last of two equal keys; content that says
        // a thing twice has a mistake in one of them.
        // The parser has just read the key's closing quote; the place given
        // is its opening one.
        size_t at = size_t(*reached_ - text_.data());
        if (at > 0) --at;
        while (at > 0 && !(text_[--at] == '"' && (at == 0 || text_[at - 1] != '\\'))) {
        }
        for (const auto& [seen, where] : top.keys)
            if (seen == k) {
                position_ = at;
                what_ = "the key \"" + k + "\" is given twice in one object (first on line " +
                        std::to_string(LineAt(where)) + ")";
                return false;
            }
        top.keys.emplace_back(k, at);
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        if (!Value() || !Push(true)) return false;
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        position_ = position;
        // The parser stops before it hands over the value it cannot read.
        pending_ = 1;
        if (e.id == 406)
            what_ = "number too large for a double: " + token;
        else
            what_ = "broken JSON: " + JsonLibraryMessage(e.what());
        return false;
    }

    // Fills the context from the frames open when reading stopped.
    void Describe(LoadContext& ctx) const;
    std::size_t position() const { return position_; }
    const std::string& what() const { return what_; }

  private:
    struct Frame {
        bool array = false;
        std::string via;   // the member of the enclosing object this is the value of
        long index = -1;   // arrays: the element being read
        std::string key;   // objects: the member being read
        std::string name;  // objects: their "name", once read
        std::string type;  // objects: their "type", once read
        std::vector<std::pair<std::string, size_t>> keys;  // objects: read so far, and where
    };

    size_t LineAt(size_t at) const {
        size_t line = 1;
        for (size_t i = 0; i < at && i < text_.size(); ++i) line += text_[i] == '\n';
        return line;
    }

    // A value starts in the innermost container.
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool Push(bool array) {
        if (int(frames_.size()) >= kMaxContentJsonDepth) {
            what_ = "nested more than " + std::to_string(kMaxContentJsonDepth) +
                    " levels deep; content never needs that many";
            return false;
        }
        Frame f;
        f.array = array;
        if (!frames_.empty() && !frames_.back().array) f.via = frames_.back().key;
        frames_.push_back(std::move(f));
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::string_view text_;
    const char** reached_;
    std::vector<Frame> frames_;
    std::size_t position_ = kNoPosition;  // the parser tells it only with its own errors
    std::string what_;
    long pending_ = 0;  // 1 when the failing value is the one after the last read
};

bool IsListKey(const std::string& key) {
    return key == "objects" || key == "children" || key == "components";
}

// "#3": an object or component without a name, by its place in its list.
std::string Unnamed(long index) {
    std::string text(1, '#');
    text += std::to_string(index);
    return text;
}

// Steps of a field path: "[2]" for an element, ".volume" for a member.
void AddIndex(std::string& field, long index) {
    field += '[';
    field += std::to_string(index);
    field += ']';
}
void AddMember(std::string& field, const std::string& key) {
    if (!field.empty()) field += '.';
    field += key;
}

void TrackingReader::Describe(LoadContext& ctx) const {
    // Scene objects are the elements of "objects" and "children" arrays (a
    // template's root is the document itself), components those of
    // "components" arrays. Below the innermost of those is the field, written
    // as a path ("position[1]", "sounds[2].volume").
    std::string field;
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        const Frame* list = i > 0 && frames_[i - 1].array ? &frames_[i - 1] : nullptr;
        if (i == 0) {
            ctx.objectPath = f.name;  // a template's root; empty for a scene
        } else if (!f.array && list && (list->via == "objects" || list->via == "children")) {
            std::string name = f.name.empty() ? Unnamed(list->index) : f.name;
            ctx.objectPath = ctx.objectPath.empty() ? name : ctx.objectPath + "/" + name;
            ctx.component.clear();
            field.clear();
        } else if (!f.array && list && list->via == "components") {
            ctx.component = f.type.empty() ? Unnamed(list->index) : f.type;
            field.clear();
        } else if (list) {
            AddIndex(field, list->index);
        } else if (!IsListKey(f.via)) {
            AddMember(field, f.via);
        }
        if (i + 1 < frames_.size()) continue;
        // The value being read when reading stopped.
        if (f.array && !IsListKey(f.via) && f.index + pending_ >= 0)
            AddIndex(field, f.index + pending_);
        else if (!f.array && !f.key.empty() && !IsListKey(f.key))
            AddMember(field, f.key);
    }
    ctx.field = field;
}

}  // namespace

std::string JsonLibraryMessage(const char* what) {
    std::string s = what;
    if (s.starts_with("[json.exception.")) {
        size_t close = s.find("] ");
        if (close != std::string::npos) s.erase(0, close + 2);
    }
    return s;
}

Json ParseContentJson(std::string_view text, const std::string& path) {
    Json result;
    const char* reached = text.data();
    TrackingReader reader(result, text, &reached);
    bool ok = false;
    try {
        ok = Json::sax_parse(CountingIterator(text.data(), &reached),
                             CountingIterator(text.data() + text.size(), &reached), &reader);
    } catch (const Json::exception& e) {
        // The builder's own checks; the reader catches the parser's.
        LoadContext ctx;
        ctx.file = path;
        ctx.Fail(std::string("broken JSON: ") + e.what());
    }
    if (ok) return result;
    LoadContext ctx;
    reader.Describe(ctx);
    if (reader.position() == kNoPosition) {
        ctx.file = path;
        ctx.Fail(reader.what());
    }
    size_t at = reader.position() < text.size() ? reader.position() : text.size();
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    ctx.file = path + ":" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
    ctx.Fail(reader.what());
}

}  // namespace zapper
