/*
 * Keeps typed values in one process-wide map and mirrors them to a text file. The setters build an
 * entry and hand it to write(), which ignores unchanged values and then either marks the store
 * dirty (inside a batch) or calls persist() at once. persist() turns the whole map into text and
 * swaps it in for the old file. In the other direction, open() passes the file's text through
 * read(), which touches no shared state, and fills the map from the entries it returns. One mutex
 * guards the shared store, so persist() must be called with it held.
 */
#include "platform/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/log.h"
#include "platform/save_journal.h"
#include "platform/number_text.h"

namespace zentle {
namespace {

namespace fs = std::filesystem;

enum class Type { Int, Float, String };

// Only the member that matches type carries the value; the others stay at their defaults because
// each setter starts from a fresh Entry. write() relies on this when it compares all members.
struct Entry {
    Type type = Type::Int;
    int32_t i = 0;
    float f = 0;
    std::string s;
};

// The mutex is not recursive: a method that holds it must not call another one that locks, or it
// deadlocks. The formatters that serialize() reaches take no lock for this reason.
struct Store {
    std::mutex mutex;
    std::map<std::string, Entry> values;
    std::string dir;   // "" = memory only
    std::string file;
    bool writeFailed = false;  // log a failing disk once, not every frame
    int batchDepth = 0;        // > 0 while a frame runs: writes wait for its end
    bool dirty = false;        // values changed since the file was last written
    uint64_t diskWrites = 0;
};

// A function-local static is built on first use, so code that runs during static initialisation
// can already use the store.
Store& store() {
    static Store s;
    return s;
}

// read() compares the whole first line with this text, so changing it makes existing files fail at
// the header and their values are not loaded.
const char* kHeader = "zentle-prefs 1";

const char* typeName(Type t) {
    switch (t) {
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "string";
    }
    return "int";
}

// Raw tabs and line breaks are the file's separators, so they must not appear inside a key or
// value. The backslash is escaped as well; otherwise a text holding a backslash followed by the
// letter t would read back as a tab.
void escapeInto(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

// Reverses escapeInto(). On false, out holds only the part decoded before the bad escape.
bool unescape(std::string_view in, std::string& out) {
    out.clear();
    for (size_t k = 0; k < in.size(); ++k) {
        char c = in[k];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps to the character after the backslash; a backslash at the very end has none, so the
        // text is refused.
        if (++k == in.size()) return false;
        switch (in[k]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

// The whole text must be used up: "12x" stops at the x and fails, "2147483648" is out of range and
// fails, and a leading space or plus sign is not accepted.
bool parseInt(std::string_view t, int32_t& v) {
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

bool parseFloat(std::string_view t, float& v) { return readFloat(t, v); }

std::string valueText(const Entry& e) {
    switch (e.type) {
        case Type::Int: return Prefs::formatInt(e.i);
        case Type::Float: return Prefs::formatFloat(e.f);
        case Type::String: return e.s;
    }
    return {};
}

// The map iterates in key order, so equal stores give identical text. The closing count lets
// read() notice missing lines: a store with one int gives the header, one "i" line and "end", tab,
// 1.
std::string serialize(const std::map<std::string, Entry>& values) {
    std::string out = kHeader;
    out += '\n';
    for (auto& [key, e] : values) {
        out += e.type == Type::Int ? 'i' : e.type == Type::Float ? 'f' : 's';
        out += '\t';
        escapeInto(out, key);
        out += '\t';
        escapeInto(out, valueText(e));
        out += '\n';
    }
    out += "end\t" + std::to_string(values.size()) + "\n";
    return out;
}

// write() may accept fewer bytes than asked, so the loop goes on from the first unwritten byte. On
// false, errno still holds the reason for the caller.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the whole store next to the file and renames it into place. Caller holds the mutex.
void persist(Store& s) {
    // Cleared even for a memory-only store, so endBatch() and flush() do not come back here until
    // another value changes.
    s.dirty = false;
    if (s.file.empty()) return;
    const std::string tmp = s.file + ".tmp";
    const std::string data = serialize(s.values);
    // Receives the full text before any file is touched. The matching done() is called only after
    // the rename has succeeded, so a failed write leaves this begin() without its done().
    saveJournal::begin(s.dir, data);
    std::string failure;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = "cannot create " + tmp + ": " + std::strerror(errno);
    } else {
        // The data must reach the disk before the rename; otherwise a power loss could leave the
        // new name pointing at incomplete contents.
        bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
        // Saved now because close() may overwrite errno before the message is built.
        int err = errno;
        // close() can report a late write error. It counts only when everything before it worked,
        // so the message names the first failure.
        if (::close(fd) != 0 && ok) {
            ok = false;
            err = errno;
        }
        if (!ok) {
            failure = "cannot write " + tmp + ": " + std::strerror(err);
        } else if (::rename(tmp.c_str(), s.file.c_str()) != 0) {
            failure = "cannot replace " + s.file + ": " + std::strerror(errno);
        } else {
            // Make the rename itself durable.
            int dfd = ::open(s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            // A folder that cannot be opened does not turn this into a failed write, since the new
            // file is already in place.
            if (dfd >= 0) {
                ::fsync(dfd);
                ::close(dfd);
            }
        }
    }
    if (!failure.empty()) {
        if (!s.writeFailed) Log::line("Prefs: " + failure + " (values are kept in memory only)");
        s.writeFailed = true;
    } else {
        // Resetting the flag means that a disk which recovers and fails again is logged again.
        s.writeFailed = false;
        ++s.diskWrites;
        saveJournal::done(s.dir, data);
    }
}

// Builds a name from the UTC time. rename() silently replaces an existing target, so the name must
// be free: a second file within the same second gets "-2", the next "-3".
std::string asideName(const std::string& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = file + ".corrupt-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// The single path for all setters. The entry is replaced whole, so its type may change with it.
void write(const std::string& key, Entry next) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // The float is compared by its bytes, not with ==. A NaN never equals itself, so with ==
        // writing the same NaN every frame would count as a change each time. The cost is that 0
        // and -0 count as different.
        const Entry& e = it->second;
        // Skip the disk when nothing changed (the same value written every frame is common).
        bool same = e.type == next.type && e.i == next.i && e.s == next.s &&
                    std::memcmp(&e.f, &next.f, sizeof(float)) == 0;
        if (same) return;
        it->second = std::move(next);
    } else {
        s.values.emplace(key, std::move(next));
    }
    if (s.batchDepth > 0)
        s.dirty = true;
    else
        persist(s);
}

}  // namespace

// The longest result, "-2147483648", has 11 characters, so the buffer always suffices. to_chars
// adds no terminator, hence the string is built from the range.
std::string Prefs::formatInt(int32_t v) {
    char buf[16];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

std::string Prefs::formatFloat(float v) {
    // The namespace must be spelled out: inside this member the plain name would find
    // Prefs::formatFloat and recurse without end.
    return zentle::formatFloat(v);  // shortest form that reads back exactly
}

// Goes through the text once, line by line. A bad line adds a problem and is skipped; only a bad
// header or empty text gives up on the whole file. Entries replaced by a later duplicate are
// marked during the pass and removed at the end.
PrefsReading Prefs::read(const std::string& text) {
    PrefsReading r;
    auto drop = [&](size_t line, const std::string& why) { r.problems.push_back("line " + std::to_string(line) + ": " + why); };
    // entryLines counts entry lines that get dropped too, so the end line's check reports lost
    // lines, not unreadable ones. With three entries, one of them with a bad escape, "end 3" still
    // matches although two are kept.
    size_t pos = 0, lineNo = 0, entryLines = 0;
    bool sawEnd = false, sawCr = false, cutLast = false;
    // The stored indexes stay valid because entries are only appended until the loop is over.
    std::map<std::string, std::pair<size_t, size_t>> where;  // key -> (line, index in entries)
    std::vector<bool> superseded;
    if (text.empty()) {
        r.headerError = "line 1: the file is empty";
        return r;
    }
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        const bool cut = nl == std::string::npos;
        std::string_view line(text.data() + pos, (cut ? text.size() : nl) - pos);
        pos = cut ? text.size() : nl + 1;
        ++lineNo;
        // Line endings changed to CR LF by another tool: the CR is not part of the line (a CR in
        // a value is always written escaped).
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            sawCr = true;
        }
        if (lineNo == 1) {
            // Text such as "zentle-pr" with no line break is a prefix of the header and is
            // reported as cut short; any other mismatch is reported as a wrong header.
            if (line != kHeader) {
                r.headerError = cut && std::string_view(kHeader).substr(0, line.size()) == line
                                    ? "line 1: the file ends in the middle of the header"
                                    : std::string("line 1: expected the header \"") + kHeader + "\"";
                return r;
            }
            r.headerOk = true;
            if (cut) {
                drop(1, "the file ends after the header");
                cutLast = true;
            }
            continue;
        }
        if (cut) {
            // A last line without its line break may have lost characters: "40" cut to "4".
            drop(lineNo, "the file ends in the middle of a line (the line is not used)");
            cutLast = true;
            break;
        }
        if (sawEnd) {
            drop(lineNo, "text after the end line");
            continue;
        }
        if (line.empty()) {
            drop(lineNo, "an empty line");
            continue;
        }
        size_t t1 = line.find('\t');
        // Without a tab the whole line is the tag, so a bare "end" is still recognised and then
        // fails for its missing number.
        std::string_view tag = line.substr(0, t1 == std::string_view::npos ? line.size() : t1);
        std::string_view rest = t1 == std::string_view::npos ? std::string_view() : line.substr(t1 + 1);
        if (tag == "end") {
            size_t count = 0;
            auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
            // Set before the number is checked, so a malformed end line gives one problem and not
            // also a missing end line.
            sawEnd = true;
            if (ec != std::errc() || p != rest.data() + rest.size() || rest.empty())
                drop(lineNo, "expected the number of entries after \"end\"");
            else if (count != entryLines)
                drop(lineNo, "the end line counts " + std::to_string(count) + " entries but the file holds " +
                                 std::to_string(entryLines) + " (lines may be lost)");
            continue;
        }
        ++entryLines;
        if (t1 == std::string_view::npos) {
            drop(lineNo, "expected fields separated by tabs");
            continue;
        }
        if (tag != "i" && tag != "f" && tag != "s") {
            drop(lineNo, "unknown entry type \"" + std::string(tag) + "\" (expected i, f or s)");
            continue;
        }
        // The first tab ends the key; any later raw tab stays part of the value.
        size_t t2 = rest.find('\t');
        if (t2 == std::string_view::npos) {
            drop(lineNo, "expected a key and a value separated by a tab");
            continue;
        }
        PrefEntry e;
        std::string value;
        if (!unescape(rest.substr(0, t2), e.key)) {
            drop(lineNo, "bad escape in the key");
            continue;
        }
        if (!unescape(rest.substr(t2 + 1), value)) {
            drop(lineNo, "bad escape in the value of \"" + e.key + "\"");
            continue;
        }
        // The number is parsed only to check it, and the entry keeps its text. open() parses that
        // text again and relies on this check.
        if (tag == "i") {
            int32_t v;
            if (!parseInt(value, v)) {
                drop(lineNo, "\"" + value + "\" is not a 32-bit integer (key \"" + e.key + "\")");
                continue;
            }
            e.type = "int";
        } else if (tag == "f") {
            float v;
            if (!parseFloat(value, v)) {
                drop(lineNo, "\"" + value + "\" is not a number (key \"" + e.key + "\")");
                continue;
            }
            if (!std::isfinite(v)) {
                drop(lineNo, "\"" + value + "\" is not a finite number (key \"" + e.key + "\")");
                continue;
            }
            e.type = "float";
        } else {
            e.type = "string";
        }
        e.value = std::move(value);
        // The same key twice: the later line wins (a hand edit appends what it means to change).
        if (auto it = where.find(e.key); it != where.end()) {
            drop(it->second.first, "\"" + e.key + "\" appears twice; line " + std::to_string(lineNo) + " is used");
            superseded[it->second.second] = true;
        }
        where[e.key] = {lineNo, r.entries.size()};
        r.entries.push_back(std::move(e));
        // Must grow together with entries, as both are read by the same index.
        superseded.push_back(false);
    }
    // Names the line where the end line would have stood. A cut last line has already been
    // reported, so it is not reported twice.
    if (!sawEnd && !cutLast) drop(lineNo + 1, "the end line is missing (the file was cut short)");
    if (sawCr) r.problems.push_back("the lines end in CR LF (read as LF)");
    // Problems in file order (the duplicate notes name earlier lines).
    std::stable_sort(r.problems.begin(), r.problems.end(), [](const std::string& a, const std::string& b) {
        auto num = [](const std::string& p) { return p.rfind("line ", 0) == 0 ? std::strtoul(p.c_str() + 5, nullptr, 10) : ULONG_MAX; };
        return num(a) < num(b);
    });
    std::vector<PrefEntry> kept;
    kept.reserve(r.entries.size());
    for (size_t i = 0; i < r.entries.size(); ++i)
        if (!superseded[i]) kept.push_back(std::move(r.entries[i]));
    r.entries = std::move(kept);
    return r;
}

// Any problem refuses the text, even the CR LF note alone. On failure out is left empty, and error
// may be null.
bool Prefs::parse(const std::string& text, std::vector<PrefEntry>& out, std::string* error) {
    PrefsReading r = read(text);
    out.clear();
    if (!r.headerOk || !r.problems.empty()) {
        if (error) *error = r.headerOk ? r.problems.front() : r.headerError;
        return false;
    }
    out = std::move(r.entries);
    return true;
}

bool Prefs::open(const std::string& dataDir) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Must come before the paths change, so that pending values go to the file they belong to.
    if (s.dirty) persist(s);
    s.values.clear();
    s.writeFailed = false;
    s.dir = dataDir;
    s.file = (fs::path(dataDir) / "prefs.txt").string();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::exists(s.file, ec)) return true;  // a fresh install

    // An empty reason means the text was read and has a good header. A read error halfway sets it
    // too, so partial text is never parsed.
    std::string text, reason;
    {
        int fd = ::open(s.file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            reason = std::string("cannot be read: ") + std::strerror(errno);
        } else {
            char buf[8192];
            for (;;) {
                ssize_t n = ::read(fd, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    reason = std::string("cannot be read: ") + std::strerror(errno);
                    break;
                }
                if (n == 0) break;
                text.append(buf, static_cast<size_t>(n));
            }
            ::close(fd);
        }
    }
    PrefsReading reading;
    if (reason.empty()) {
        reading = read(text);
        if (!reading.headerOk) reason = "is corrupt, " + reading.headerError;
    }
    // Wider than an unusable file: a single dropped line or CR LF endings are enough to have the
    // file set aside and rewritten.
    const bool damaged = !reason.empty() || !reading.problems.empty();
    std::string moved;
    if (damaged) {
        // The rename has to happen before persist() below, which puts a new file under the same
        // name.
        std::string aside = asideName(s.file);
        moved = ::rename(s.file.c_str(), aside.c_str()) == 0 ? "moved aside to " + aside
                                                             : std::string("could not be moved aside: ") + std::strerror(errno);
    }
    // The store is empty here but its path is already set, so the next changed value creates a new
    // file.
    if (!reason.empty()) {
        Log::line("Prefs: " + s.file + " " + reason + "; " + moved + "; starting from defaults");
        return false;
    }
    for (auto& pe : reading.entries) {
        Entry e;
        if (pe.type == "int") {
            e.type = Type::Int;
            // The result can be ignored because read() has already accepted this same text with
            // the same parser.
            parseInt(pe.value, e.i);
        } else if (pe.type == "float") {
            e.type = Type::Float;
            parseFloat(pe.value, e.f);
        } else {
            e.type = Type::String;
            e.s = pe.value;
        }
        s.values[pe.key] = std::move(e);
    }
    if (!damaged) return true;
    for (const std::string& p : reading.problems) Log::line("Prefs: " + s.file + " " + p);
    Log::line("Prefs: " + s.file + " was damaged: kept " + std::to_string(reading.entries.size()) +
              " values, every line that could be read; the damaged file was " + moved);
    // A clean file again at once, so that the next start reads it without complaint.
    persist(s);
    return false;
}

// batchDepth and diskWrites are left as they are: a batch that is open now still needs its
// endBatch(), and the count covers the whole run.
void Prefs::close() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.dirty) persist(s);  // closing the game writes what the frame changed
    s.values.clear();
    s.dir.clear();
    s.file.clear();
    s.writeFailed = false;
}

// Takes no lock itself, since close() does.
void Prefs::inMemory() { close(); }

std::string Prefs::path() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.file;
}

int32_t Prefs::getInt(const std::string& key, int32_t def) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    return it != s.values.end() && it->second.type == Type::Int ? it->second.i : def;
}

float Prefs::getFloat(const std::string& key, float def) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    // A value that is not finite is never a usable setting: read as absent.
    return it != s.values.end() && it->second.type == Type::Float && std::isfinite(it->second.f) ? it->second.f : def;
}

// Returns a copy, because another thread may change the entry as soon as the lock is released.
std::string Prefs::getString(const std::string& key, const std::string& def) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    return it != s.values.end() && it->second.type == Type::String ? it->second.s : def;
}

bool Prefs::hasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.values.count(key) != 0;
}

void Prefs::setInt(const std::string& key, int32_t value) {
    Entry e;
    e.type = Type::Int;
    e.i = value;
    write(key, std::move(e));
}

void Prefs::setFloat(const std::string& key, float value) {
    Entry e;
    e.type = Type::Float;
    e.f = value;
    write(key, std::move(e));
}

void Prefs::setString(const std::string& key, const std::string& value) {
    Entry e;
    e.type = Type::String;
    e.s = value;
    write(key, std::move(e));
}

// The map's order provides the sorting. Floats that are not finite are listed too, although
// getFloat() treats them as absent.
std::vector<PrefEntry> Prefs::allKeys() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::vector<PrefEntry> out;
    out.reserve(s.values.size());
    for (auto& [key, e] : s.values) out.push_back({key, typeName(e.type), valueText(e)});
    return out;
}

void Prefs::beginBatch() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    ++s.batchDepth;
}

// With two nested batches the first call takes the depth from 2 to 1 and writes nothing; the
// second reaches 0 and writes once.
void Prefs::endBatch() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // An extra call leaves the depth at 0; a negative depth would make the next beginBatch() fail
    // to hold writes back.
    if (s.batchDepth > 0) --s.batchDepth;
    if (s.batchDepth == 0 && s.dirty) persist(s);
}

// Writes even inside a batch and leaves its depth alone, so later changes still wait for
// endBatch().
void Prefs::flush() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.dirty) persist(s);
}

// Counts completed replacements only; failed writes and memory-only stores do not add to it.
uint64_t Prefs::diskWrites() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.diskWrites;
}

// Writes at once, even inside a batch. With a file open this leaves just the header and an end
// line counting 0.
void Prefs::clearForTests() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    persist(s);
}

}  // namespace zentle
