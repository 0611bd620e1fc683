#pragma once
// The headless script: one command per line, run in order between frames.
//
// Words are split at spaces and tabs. A word that begins with '#' starts a comment that runs to the
// end of the line ("Panel/#1" is a path, "# note" a comment); for `expect text` only a line that
// begins with '#' is a comment, since the rest of the line is the text.
//
// The whole script is checked before anything runs: an unknown verb or bad arguments is exit 2
// with file and line. Then lines run until one fails (exit 1, the message names the line, what was
// expected and what was found) or the game quits (the rest is skipped, exit 0).
//
// Built-in verbs, and what each does to the clock:
//   wait SECONDS            frames until the game clock has advanced SECONDS (at most 3600); fails
//                           after ten times the frames that would take at 60 Hz (time scale 0
//                           never ends)
//   frames N                N frames (at most 216000, an hour at 60 Hz)
//   press X Y / move X Y / release    finger 0, then one frame (release: where it last was)
//   tap X Y                 press, one frame, release, one frame
//   drag X1 Y1 X2 Y2 [S]    press, a frame; a move per frame over S seconds (0.3; 0 to 3600);
//                           release, a frame
//   tapobj PATH / dragobj PATH TO_PATH [S]   the same at the objects' on-screen centres
//   key back                the back key, then one frame
//   load SCENE              as a control of the game would; one frame (the load happens in it)
//   screenshot FILE         a PNG of the frame (relative FILE: the current folder)
//   expect scene NAME | expect pref KEY VALUE | expect active PATH | expect inactive PATH
//   expect text PATH TEXT   (the rest of the line is the text)
//   print scene | print prefs | print tree [PATH]
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/script_verbs.h"

namespace zentle {

struct ScriptLine {
    int number = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string rest;  // after the verb, trimmed, comments left in only for `expect text`
    std::vector<size_t> wordEnds;  // where each word ends in rest
};

/// Splits and checks a whole script. False and *error ("FILE:LINE: reason") at the first bad line.
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptLine>& out, std::string* error);

/// Runs a script file; returns the exit status (0 ran to the end, 1 a failed expect, 2 a bad
/// script). Messages go to err, what the script prints to host.out().
int runScriptFile(const std::string& file, ScriptHost& host, std::ostream& err);
/// Reads and checks a script file without running it (before the game starts): 0 when it is
/// good, else 2 with the reason (a folder, an unreadable file, a bad line) written to err.
int checkScriptFile(const std::string& file, std::ostream& err);
int runScriptText(const std::string& text, const std::string& file, ScriptHost& host, std::ostream& err);

/// A checked script run a line at a time, for a loop that must hand control back between lines
/// (the browser's). A bad script is done at once with status 2 (the reason written to err).
class ScriptRun {
public:
    ScriptRun(const std::string& text, std::string file, ScriptHost& host, std::ostream& err);
    /// Reads the script file first: an unreadable file or a folder is done at once with status 2.
    static std::unique_ptr<ScriptRun> openFile(const std::string& file, ScriptHost& host, std::ostream& err);
    /// Runs the next line; false once there is none left to run (the end, a failure or a quit).
    bool step();
    bool done() const { return m_next >= m_lines.size(); }
    /// The exit status so far: 0, 1 for a failed expect, 2 for a bad script or line.
    int status() const { return m_status; }

private:
    std::vector<ScriptLine> m_lines;
    size_t m_next = 0;
    int m_status = 0;
    std::string m_file;
    ScriptHost& m_host;
    std::ostream& m_err;
};

/// Adds the built-in verbs to ScriptVerbs (again is harmless; game verbs of the same name stay).
void addBuiltinScriptVerbs();

/// What `print tree` prints for one object and its subtree.
std::string formatTree(const class Object& o, int depth = 0);
/// What `print prefs` prints.
std::string formatPrefs();

}  // namespace zentle
