/*
 * Converts between JSON text and the Value tree. parseJson first scans the raw text for excessive
 * nesting, then lets nlohmann parse it, then copies the result into Values recursively. toJson
 * goes the other way through toJsonValue, and toText uses it for lists and maps. Failures in
 * parseJson come back as a null Value plus an optional message, so the message is what tells a
 * failed parse from a file that holds just null.
 */
#include "platform/value.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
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

struct Nest {
    bool isArray = false;
    size_t index = 0;       // lists: the element being read
    std::string key;        // maps: the member being read
    bool wantKey = true;    // maps: the next string is a key
};

std::string pathOf(const std::vector<Nest>& stack) {
    std::string out;
    // The outermost level is the file itself; every deeper level is named by its parent.
    for (size_t i = 0; i + 1 < stack.size(); ++i) {
        // The last level has only just opened and names nothing yet, so the loop stops before it.
        // For {"a": [{"b": [ the stack has four levels and the path grows from "a" to "a[0]" to
        // "a[0].b".
        const Nest& n = stack[i];
        if (n.isArray) {
            out += "[" + std::to_string(n.index) + "]";
        } else {
            if (!out.empty()) out += '.';
            out += n.key;
        }
    }
    return out.empty() ? "(the top level)" : out;
}

// Scans the text once, without recursion, for lists and maps nested deeper than the limit. The
// conversion below and every walk of loaded data recurse, so a file nested thousands deep must
// be refused before it is built. Syntax is the parser's business: this only counts brackets.
bool nestedTooDeep(const std::string& text, std::string* error) {
    std::vector<Nest> stack;
    int line = 1, col = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            col = 0;
            continue;
        }
        ++col;
        if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            // Comments must be skipped because the parser below accepts them, and brackets or
            // quotes inside them would upset the count.
            const bool lineComment = text[i + 1] == '/';
            size_t end = lineComment ? text.find('\n', i + 2) : text.find("*/", i + 2);
            // The comment runs to the end of the text, so no further bracket can count. If it is
            // an unclosed block comment, the parser reports it.
            if (end == std::string::npos) return false;
            for (size_t k = i; k < end; ++k)
                if (text[k] == '\n') ++line, col = 0;
            // For a line comment, i stops just before the newline so that the next pass counts the
            // line. For a block comment it stops on the closing slash.
            i = lineComment ? end - 1 : end + 1;
            continue;
        }
        if (c == '"') {
            std::string word;
            size_t k = i + 1;
            for (; k < text.size() && text[k] != '"'; ++k) {
                // Steps over the backslash so that an escaped quote doesn't end the string.
                if (text[k] == '\\' && k + 1 < text.size()) ++k;
                // The word serves only the error path, so a long string is cut at 64 bytes.
                if (word.size() < 64) word += text[k];
            }
            col += static_cast<int>(k - i);
            i = k;
            // In a map, the first string after the opening brace or a comma is the key. Strings
            // after that are values and must not overwrite it.
            if (!stack.empty() && !stack.back().isArray && stack.back().wantKey) {
                stack.back().key = word;
                stack.back().wantKey = false;
            }
            continue;
        }
        if (c == '[' || c == '{') {
            Nest n;
            n.isArray = c == '[';
            stack.push_back(std::move(n));
            // Checked right after the push, so exactly kMaxJsonDepth levels pass and the next one
            // is refused.
            if (stack.size() > static_cast<size_t>(kMaxJsonDepth)) {
                if (error)
                    *error = "line " + std::to_string(line) + ", column " + std::to_string(col) +
                             ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels, at " + pathOf(stack);
                return true;
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket is ignored here and left for the parser to reject.
            if (!stack.empty()) stack.pop_back();
        } else if (c == ',' && !stack.empty()) {
            if (stack.back().isArray)
                ++stack.back().index;
            else
                stack.back().wantKey = true;
        }
    }
    return false;
}

}  // namespace

Value Value::parseJson(const std::string& text, std::string* error) {
    // The scan has already filled *error with the position and path.
    if (nestedTooDeep(text, error)) return {};
    // nlohmann's ordered parse keeps keys sorted; we re-read with a callback-free parse and keep
    // file order through ordered_json.
    try {
        // The arguments mean no callback, exceptions on, comments allowed. ordered_json keeps
        // members in file order, which the walk carries over into Value::Map.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, true, /*ignore_comments=*/true);
        // Convert via a plain dump/parse-free walk.
        std::function<Value(const nlohmann::ordered_json&)> walk = [&](const nlohmann::ordered_json& e) -> Value {
            switch (e.type()) {
                case json::value_t::null: return {};
                case json::value_t::boolean: return Value(e.get<bool>());
                // All numbers become double, so integers beyond 2^53 may be rounded.
                case json::value_t::number_integer:
                case json::value_t::number_unsigned:
                case json::value_t::number_float: return Value(e.get<double>());
                case json::value_t::string: return Value(e.get<std::string>());
                case json::value_t::array: {
                    Value::Array a;
                    a.reserve(e.size());
                    for (auto& x : e) a.push_back(walk(x));
                    return Value::array(std::move(a));
                }
                case json::value_t::object: {
                    Value::Map m;
                    m.reserve(e.size());
                    for (auto it = e.begin(); it != e.end(); ++it) m.emplace_back(it.key(), walk(it.value()));
                    return Value::object(std::move(m));
                }
                default: return {};
            }
        };
        // Clears any message left from an earlier call, so an empty string means success.
        if (error) error->clear();
        return walk(j);
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so this handler has to come before the general
        // one.
        if (error) {
            // Work out line and column from the byte offset the parser reports.
            size_t off = e.byte > 0 ? e.byte - 1 : 0;
            int line = 1, col = 1;
            for (size_t i = 0; i < off && i < text.size(); ++i) {
                if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
            }
            // Cuts the library's bracketed exception tag from the front of the message.
            std::string what = e.what();
            auto p = what.find("parse error");
            if (p != std::string::npos) what = what.substr(p);
            *error = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what;
        }
        return {};
    } catch (const json::exception& e) {
        // Numbers out of range and similar: reported like a syntax error, never thrown on.
        if (error) *error = std::string("bad value: ") + e.what();
        return {};
    }
}

// A negative indent gives one compact line; zero or more breaks the text into lines.
std::string Value::toJson(int indent) const { return toJsonValue(*this).dump(indent); }

}  // namespace zentle
