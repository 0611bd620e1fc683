#pragma once
// The player's preference store: int, float and text values under text keys, read with a default.
//
// Rules:
// - Every value keeps the type it was last written with. Reading a key with another type returns
//   the default (getInt on a float key gives the default), hasKey() is true for any type.
// - A write of another type replaces the key's type. Nothing deletes keys.
// - Every write that changes a value is on disk before the call returns: the whole store is
//   written to "<dataDir>/prefs.txt.tmp", flushed, fsync'ed and renamed over "prefs.txt", so a
//   crash or a kill at any moment leaves either the old or the new file.
// - A file that cannot be parsed is moved aside ("prefs.txt.corrupt-<timestamp>"), the store
//   starts empty (every read gives its default) and one log line names the file and the reason.
// - Numbers are written and read independently of the C locale; floats round-trip exactly.
// - Before open() (and after close() or inMemory()) the store lives in memory only.
//
// File format (one entry a line, fields split by a tab; '\\', tab, CR and LF escaped as \\ \t \r \n):
//   zentle-prefs 1
//   i<TAB>Coins<TAB>25
//   f<TAB>ScrollPosition<TAB>0.75
//   s<TAB>name<TAB>text
//   end<TAB><number of entries>
#include <cstdint>
#include <string>
#include <vector>

namespace zentle {

struct PrefEntry {
    std::string key;
    std::string type;   // "int", "float" or "string"
    std::string value;  // as text (numbers in the file's form)
    bool operator==(const PrefEntry&) const = default;
};

class Prefs {
public:
    /// Loads "<dataDir>/prefs.txt" (creating the folder when missing) and writes there from now on.
    /// Returns false when the file was corrupt or unreadable (it was set aside and logged).
    static bool open(const std::string& dataDir);
    /// Forgets the file and every value; the store is in memory again.
    static void close();
    /// An empty store in memory only (tests with no folder).
    static void inMemory();
    /// The file written to, "" when in memory.
    static std::string path();

    static int32_t getInt(const std::string& key, int32_t def = 0);
    static void setInt(const std::string& key, int32_t value);
    static float getFloat(const std::string& key, float def = 0);
    static void setFloat(const std::string& key, float value);
    static std::string getString(const std::string& key, const std::string& def = "");
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    /// Every key, sorted by key.
    static std::vector<PrefEntry> allKeys();
    /// Empties the store (and its file, when open). Tests only.
    static void clearForTests();

    // The file format, exposed for tests and tools.
    /// Parses a whole file's text into entries; on failure returns false and sets *error to
    /// "line N: reason".
    static bool parse(const std::string& text, std::vector<PrefEntry>& out, std::string* error);
    static std::string formatFloat(float v);
    static std::string formatInt(int32_t v);
};

}  // namespace zentle
