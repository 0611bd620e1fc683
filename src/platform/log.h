#pragma once
// The engine's log: plain lines. Kept in memory (for tests), printed to stderr, and appended to the
// profile's log file once a data folder is known.
#include <string>
#include <vector>

namespace zentle {

class Log {
public:
    static void line(const std::string& text);
    /// Every line logged since the last clear (tests read this).
    static const std::vector<std::string>& lines();
    static void clear();
    static bool contains(const std::string& fragment);
    /// Print to stderr as well (on by default; tests may quiet it).
    static void setEcho(bool on);
    /// Append every later line to this file ("" stops).
    static void setFile(const std::string& path);
};

}  // namespace zentle
