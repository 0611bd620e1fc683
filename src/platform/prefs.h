#pragma once
// The player's preference store: int, float and text values under text keys, read with a default.
//
// Rules:
// - Every value keeps the type it was last written with. Reading a key with another type returns
//   the default (getInt on a float key gives the default), hasKey() is true for any type. A float
//   that is not finite (NaN, infinity) reads as absent: getFloat gives the default.
// - A write of another type replaces the key's type. Nothing deletes keys.
// - The whole store is written to "<dataDir>/prefs.txt.tmp", fsync'ed, renamed over "prefs.txt"
//   and the folder fsync'ed, so a crash or a kill at any moment leaves either the old or the new
//   file. When that happens:
//   - during a frame (Engine::step holds a batch, beginBatch() / endBatch()): once, at the end of
//     a frame that changed values, so a kill loses at most that frame's changes;
//   - outside a frame: before the write call returns;
//   - close(), open() and flush() write pending changes at once.
// - A damaged file keeps what can be read: every line that parses is kept, each line that does
//   not is dropped with one log line naming its number and why, the damaged file is moved aside
//   ("prefs.txt.corrupt-<timestamp>") and a clean file is written in its place. Of a key that
//   appears twice the later line wins. CR LF line endings are read as LF. A file whose header
//   cannot be read is moved aside whole and the store starts empty (every read gives its default).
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

/// What a file's text holds, read leniently.
struct PrefsReading {
    bool headerOk = false;
    std::string headerError;            // "line 1: reason" when !headerOk
    std::vector<PrefEntry> entries;     // every entry that could be read, in file order
    std::vector<std::string> problems;  // "line N: reason", in file order; empty for a clean file
};

class Prefs {
public:
    /// Loads "<dataDir>/prefs.txt" (creating the folder when missing) and writes there from now on.
    /// Returns false when the file was damaged or unreadable (it was set aside and logged; what
    /// could be read is kept).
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
    /// Holds writes until the matching endBatch(), which writes the file once if anything
    /// changed. Nests. Engine::step holds one for each frame.
    static void beginBatch();
    static void endBatch();
    /// Writes pending changes now.
    static void flush();
    /// How many times the file has been written since the program started.
    static uint64_t diskWrites();
    /// Empties the store (and its file, when open). Tests only.
    static void clearForTests();

    // The file format, exposed for tests and tools.
    /// Reads a whole file's text, keeping every entry that parses.
    static PrefsReading read(const std::string& text);
    /// Parses a whole file's text strictly; on any problem returns false and sets *error to
    /// "line N: reason" (the first).
    static bool parse(const std::string& text, std::vector<PrefEntry>& out, std::string* error);
    static std::string formatFloat(float v);
    static std::string formatInt(int32_t v);
};

}  // namespace zentle
