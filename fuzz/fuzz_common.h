// Shared by the fuzz targets: a quiet log and a private scratch folder per process.
#pragma once
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace zentle::fuzz {

/// Silences the log's echo once; clears what the last input logged.
inline void quietLog() {
    static bool quiet = (Log::setEcho(false), true);
    (void)quiet;
    Log::clear();
}

/// A folder in the temporary folder ($TMPDIR, else /tmp) made once for this process, removed when
/// it ends normally (a crash leaves it, with the input that broke the target).
struct ScratchDir {
    std::string path;
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline const std::string& scratchDir(const char* what) {
    static const ScratchDir dir{[what] {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/zentle-fuzz-" + what + "-XXXXXX";
        if (!mkdtemp(tmpl.data())) abort();
        return tmpl;
    }()};
    return dir.path;
}

inline void writeFile(const std::string& file, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) abort();
    if (size && std::fwrite(data, 1, size, f) != size) abort();
    std::fclose(f);
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace zentle::fuzz
