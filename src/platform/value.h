#pragma once
// A small tree of plain data (null, bool, number, text, list, map). Scene files, template files,
// operation arguments and tween callbacks all speak it, so game code never sees the JSON library.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentle {

/// How deep lists and maps may nest in a file; our deepest asset uses about 20.
inline constexpr int kMaxJsonDepth = 256;

class Value {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<Value>;
    using Map = std::vector<std::pair<std::string, Value>>;  // keeps file order

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_kind(Kind::Bool), m_num(b ? 1 : 0) {}
    Value(int v) : m_kind(Kind::Number), m_num(v) {}
    Value(int64_t v) : m_kind(Kind::Number), m_num(static_cast<double>(v)) {}
    Value(float v) : m_kind(Kind::Number), m_num(v) {}
    Value(double v) : m_kind(Kind::Number), m_num(v) {}
    Value(const char* s) : m_kind(Kind::String), m_str(s) {}
    Value(std::string s) : m_kind(Kind::String), m_str(std::move(s)) {}
    static Value array(Array a = {});
    static Value object(Map m = {});

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isBool() const { return m_kind == Kind::Bool; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isString() const { return m_kind == Kind::String; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }
    static const char* kindName(Kind k);

    bool asBool() const { return m_num != 0; }
    double asNumber() const { return m_num; }
    int asInt() const { return static_cast<int>(m_num); }
    float asFloat() const { return static_cast<float>(m_num); }
    const std::string& asString() const { return m_str; }
    const Array& items() const { return m_arr; }
    Array& items() { return m_arr; }
    const Map& members() const { return m_obj; }
    Map& members() { return m_obj; }
    size_t size() const { return m_kind == Kind::Array ? m_arr.size() : m_obj.size(); }
    const Value& operator[](size_t i) const { return m_arr[i]; }

    /// Member lookup; null when absent or when this is not a map.
    const Value* find(const std::string& key) const;
    bool has(const std::string& key) const { return find(key) != nullptr; }
    void set(const std::string& key, Value v);
    void push(Value v) { m_arr.push_back(std::move(v)); }

    /// Text form of a scalar, as a script or log line would show it.
    std::string toText() const;

    /// Parses JSON text. On failure returns null and fills *error with line, column and reason.
    /// Lists and maps nested deeper than kMaxJsonDepth are refused by the parse itself, before
    /// anything deeper is built (the error names the line, the column and the path to the level
    /// that went too deep). Building the Value does not recurse.
    static Value parseJson(const std::string& text, std::string* error);
    std::string toJson(int indent = -1) const;

private:
    Kind m_kind = Kind::Null;
    double m_num = 0;
    std::string m_str;
    Array m_arr;
    Map m_obj;
};

}  // namespace zentle
