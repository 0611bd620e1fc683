#include "platform/value.h"

#include <locale.h>
#include <nlohmann/json.hpp>

#include <clocale>
#include <cmath>
#include <iterator>
#include <sstream>

namespace zentle {

using nlohmann::json;

Value Value::array(Array a) {
    Value v;
    v.m_kind = Kind::Array;
    v.m_arr = std::move(a);
    return v;
}

Value Value::object(Map m) {
    Value v;
    v.m_kind = Kind::Object;
    v.m_obj = std::move(m);
    return v;
}

const char* Value::kindName(Kind k) {
    switch (k) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "a list";
        case Kind::Object: return "an object";
    }
    return "?";
}

// The result points into m_obj, so a later set() that appends a member can leave it dangling.
const Value* Value::find(const std::string& key) const {
    if (m_kind != Kind::Object) return nullptr;
    for (auto& [k, v] : m_obj)
        if (k == key) return &v;
    return nullptr;
}

void Value::set(const std::string& key, Value v) {
    // Setting a member on anything but a map discards what the value held and starts an empty map.
    if (m_kind != Kind::Object) { *this = object(); }
    for (auto& [k, old] : m_obj)
        if (k == key) { old = std::move(v); return; }
    // A new key goes to the end, while replacing an existing one above keeps its position.
    m_obj.emplace_back(key, std::move(v));
}

std::string Value::toText() const {
    switch (m_kind) {
        case Kind::Null: return "";
        case Kind::Bool: return m_num != 0 ? "true" : "false";
        case Kind::Number: {
            // Whole numbers print without a fraction or exponent: 3.0 gives "3". The 1e15 bound
            // keeps the cast within long long, and the isfinite test sends infinities and NaN to
            // the stream below.
            if (std::isfinite(m_num) && m_num == std::floor(m_num) && std::fabs(m_num) < 1e15) {
                return std::to_string(static_cast<long long>(m_num));
            }
            std::ostringstream os;
            // The classic locale keeps the decimal sign a point, whatever the program's global
            // locale is.
            os.imbue(std::locale::classic());
            os.precision(9);
            os << m_num;
            return os.str();
        }
        case Kind::String: return m_str;
        default: return toJson();
    }
}

static json toJsonValue(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Bool: return v.asBool();
        case Value::Kind::Number: {
            double d = v.asNumber();
            // Whole numbers are written as integers, so 3.0 becomes 3, not 3.0. NaN and infinities
            // fail this test and stay doubles, which nlohmann writes as null.
            if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<long long>(d);
            return d;
        }
        case Value::Kind::String: return v.asString();
        case Value::Kind::Array: {
            json a = json::array();
            for (auto& e : v.items()) a.push_back(toJsonValue(e));
            return a;
        }
        case Value::Kind::Object: {
            json o = json::object();
            // nlohmann::json keeps its objects sorted by key, so the output lists members in key
            // order rather than in the order of m_obj.
            for (auto& [k, e] : v.members()) o[k] = toJsonValue(e);
            return o;
        }
    }
    return nullptr;
}

namespace {

// Where the JSON library's lexer has read up to: the iterator it reads the text through tells us,
// so that a refusal can name its line and column as the library's own errors do.
class ReadingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    ReadingIterator(const char* p, const char** readTo) : m_p(p), m_readTo(readTo) {}
    reference operator*() const { return *m_p; }
    ReadingIterator& operator++() {
        *m_readTo = ++m_p;
        return *this;
    }
    ReadingIterator operator++(int) {
        ReadingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const ReadingIterator& o) const { return m_p == o.m_p; }
    bool operator!=(const ReadingIterator& o) const { return m_p != o.m_p; }

private:
    const char* m_p;
    const char** m_readTo;
};

std::string lineAndColumn(const std::string& text, size_t offset) {
    int line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Builds Values straight from the parser's events, with a stack of open lists and maps instead
// of recursion. The parser itself counts the nesting here: a list or map that would open deeper
// than the limit stops the parse before anything deeper is built, whatever the text around it
// (comments, line ends) looks like.
class ValueBuilder {
public:
    using Json = nlohmann::json;

    ValueBuilder(const std::string& text, const char* const* readTo) : m_text(text), m_readTo(readTo) {}

    bool null() { return add(Value()); }
    bool boolean(bool b) { return add(Value(b)); }
    bool number_integer(Json::number_integer_t n) { return add(Value(static_cast<double>(n))); }
    bool number_unsigned(Json::number_unsigned_t n) { return add(Value(static_cast<double>(n))); }
    bool number_float(Json::number_float_t n, const std::string&) { return add(Value(static_cast<double>(n))); }
    bool string(std::string& s) { return add(Value(std::move(s))); }
    bool binary(Json::binary_t&) { return add(Value()); }  // JSON text has none
    bool start_object(std::size_t) { return open(false); }
    bool start_array(std::size_t) { return open(true); }
    bool key(std::string& k) {
        m_open.back().key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        if (dynamic_cast<const nlohmann::detail::parse_error*>(&e)) {
            auto p = what.find("parse error");
            if (p != std::string::npos) what = what.substr(p);
            m_error = lineAndColumn(m_text, position > 0 ? position - 1 : 0) + ": " + what;
        } else {
            // Numbers out of range and the like: reported like a syntax error, never thrown on.
            m_error = "bad value: " + what;
        }
        return false;
    }

    Value take() { return std::move(m_result); }
    const std::string& error() const { return m_error; }

private:
    struct Open {
        Value value;
        std::string key;  // maps: the member being read
    };

    // The path to the slot the next value goes into: a[2].children[0].
    std::string path() const {
        std::string out;
        for (const Open& o : m_open) {
            if (o.value.kind() == Value::Kind::Array) {
                out += "[" + std::to_string(o.value.items().size()) + "]";
            } else {
                if (!out.empty()) out += '.';
                out += o.key;
            }
        }
        return out.empty() ? "(the top level)" : out;
    }

    bool open(bool isArray) {
        if (m_open.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            const size_t readTo = static_cast<size_t>(*m_readTo - m_text.data());
            m_error = lineAndColumn(m_text, readTo > 0 ? readTo - 1 : 0) + ": nested deeper than " +
                      std::to_string(kMaxJsonDepth) + " levels, at " + path();
            return false;
        }
        m_open.push_back({isArray ? Value::array() : Value::object(), {}});
        return true;
    }

    bool close() {
        Value done = std::move(m_open.back().value);
        m_open.pop_back();
        return add(std::move(done));
    }

    bool add(Value v) {
        if (m_open.empty()) {
            m_result = std::move(v);
            return true;
        }
        Open& o = m_open.back();
        if (o.value.kind() == Value::Kind::Array) o.value.push(std::move(v));
        else o.value.set(o.key, std::move(v));  // a key given twice: the later value, in the first place
        return true;
    }

    const std::string& m_text;
    const char* const* m_readTo;
    std::vector<Open> m_open;
    Value m_result;
    std::string m_error;
};

// The JSON library reads numbers with strtod in the locale of the calling thread, and takes the
// decimal point from it once per parse. The process's locale is not ours to rely on: SDL sets it
// from the environment for a moment while it opens the input method, on the main thread, while the
// first scene is being read on another. For the parse, this thread reads in the C locale.
class CLocaleNumbers {
public:
    CLocaleNumbers() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (c) m_old = uselocale(c);
    }
    ~CLocaleNumbers() {
        if (m_old) uselocale(m_old);
    }
    CLocaleNumbers(const CLocaleNumbers&) = delete;
    CLocaleNumbers& operator=(const CLocaleNumbers&) = delete;

private:
    locale_t m_old = static_cast<locale_t>(nullptr);
};

}  // namespace

Value Value::parseJson(const std::string& text, std::string* error) {
    const CLocaleNumbers cNumbers;
    const char* readTo = text.data();
    ValueBuilder builder(text, &readTo);
    const bool ok = json::sax_parse(ReadingIterator(text.data(), &readTo), ReadingIterator(text.data() + text.size(), &readTo),
                                    &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                                    /*ignore_comments=*/true);
    if (!ok) {
        if (error) *error = builder.error().empty() ? std::string("cannot be read as JSON") : builder.error();
        return {};
    }
    if (error) error->clear();
    return builder.take();
}

// A negative indent gives one compact line; zero or more breaks the text into lines.
std::string Value::toJson(int indent) const { return toJsonValue(*this).dump(indent); }

}  // namespace zentle
