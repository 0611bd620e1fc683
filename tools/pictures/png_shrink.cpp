// Makes one shipped picture small: quantises a lossless PNG with pngquant, measures the result
// against the original and ships the quantised picture only when nobody can tell them apart;
// otherwise the original is shipped as it is. Every decision is written to a report file, one line:
//   quantised quality=60-80 undithered psnr=51.23 max=9 local=3.10 form=palette 8-bit pixels=<hash> bytes=40212->11873
//   kept (a neighbourhood off by 13.20, more than 12.00) quality=85-98 psnr=52.10 max=31 local=13.20 form=... bytes=...
//   kept (pixels read by the game) form=rgba pixels=<hash> bytes=...
//
// Whichever is shipped is then stored as small as its pixels allow without one of them changing
// (tools/pictures/png_pack.cpp: the smallest of palette, grey, grey and alpha, RGB and RGBA, the
// rows filtered and compressed in the way that packs best); "form=as encoded" when no repacking is
// smaller. The repacked file is decoded again and must give the very same pixels; "pixels=" is a
// hash (FNV-1a, 64 bits, over the width, the height and the RGBA bytes) of the pixels shipped, for
// the test that decodes every shipped picture as the game does.
//
// A quantised picture is accepted when, over its colours premultiplied by alpha and its alpha:
//   - the PSNR is at least kMinPsnr (45 dB);
//   - no channel of any pixel is off by more than kMaxDiff (64 of 255), and no channel of the mean
//     of any 3 x 3 neighbourhood by more than kMaxLocalDiff (12 of 255, under 5 %): pngquant's
//     dithering may move single pixels, a patch that changes shows.
// Pictures whose pixels the game reads (hit-test masks, paint layers, stamps, outlines) are
// passed --exact by the build and never quantised.
//
// usage: png_shrink PNGQUANT ORIGINAL OUTPUT REPORT [--exact]
//   --exact   the game reads this picture's pixels: ship the original untouched
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png_pack.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The measure and its thresholds (named in the README's Assets section).
constexpr double kMinPsnr = 45.0;  // dB, over premultiplied RGB and alpha of every pixel
constexpr int kMaxDiff = 64;        // of 255, the most any channel of any pixel may move
constexpr double kMaxLocalDiff = 12;  // of 255, the most the mean of any 3 x 3 neighbourhood may move
// pngquant: a floor of quality and a target, tried in turn: fewer colours without dithering first
// (flat art and smooth gradients compress far better undithered), and when that shows, the finer
// palette, dithered; its slower, better search.
struct Attempt {
    const char* quality;
    bool dither;
};
const Attempt kAttempts[] = {{"60-80", false}, {"85-98", false}, {"85-98", true}};
const char* const kPngquantSpeed = "3";

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

bool readPng(const std::string& file, Picture& p, std::string& err) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str())) {
        err = file + ": " + img.message;
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    p.w = int(img.width);
    p.h = int(img.height);
    p.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, p.rgba.data(), 0, nullptr)) {
        err = file + ": " + img.message;
        png_image_free(&img);
        return false;
    }
    return true;
}

struct Measure {
    double psnr = 0;
    int maxDiff = 0;
    double maxLocal = 0;  // the largest difference of any 3 x 3 neighbourhood's mean, per channel
};

Measure measure(const Picture& a, const Picture& b) {
    Measure m;
    double sumSq = 0;
    const size_t n = a.rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* p = &a.rgba[i * 4];
        const unsigned char* q = &b.rgba[i * 4];
        for (int c = 0; c < 4; ++c) {
            // Colours as they show over anything: premultiplied by their alpha.
            const double x = c == 3 ? p[3] : p[c] * p[3] / 255.0;
            const double y = c == 3 ? q[3] : q[c] * q[3] / 255.0;
            const double d = x - y;
            sumSq += d * d;
            m.maxDiff = std::max(m.maxDiff, int(std::lround(std::fabs(d))));
        }
    }
    // What the eye takes in of one pixel is its neighbourhood: a dithered pixel a little off beside
    // one a little off the other way shows as neither, a patch of pixels off the same way shows.
    std::vector<double> diff(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* p = &a.rgba[i * 4];
        const unsigned char* q = &b.rgba[i * 4];
        for (int c = 0; c < 4; ++c)
            diff[i * 4 + size_t(c)] = c == 3 ? double(p[3]) - q[3] : (p[c] * p[3] - q[c] * q[3]) / 255.0;
    }
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= a.w || yy >= a.h) continue;
                        sum += diff[(size_t(yy) * size_t(a.w) + size_t(xx)) * 4 + size_t(c)];
                        ++count;
                    }
                m.maxLocal = std::max(m.maxLocal, std::fabs(sum / count));
            }
    const double mse = n ? sumSq / double(n * 4) : 0;
    m.psnr = mse <= 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
    return m;
}

// pngquant's exit status, or -1 when it could not be started.
int runPngquant(const std::string& exe, const Attempt& attempt, const std::string& in, const std::string& out) {
    std::vector<std::string> args = {exe, "--quality", attempt.quality, "--speed", kPngquantSpeed,
                                     "--skip-if-larger", "--strip", "--force", "--output", out};
    if (!attempt.dither) args.push_back("--nofs");
    args.push_back("--");
    args.push_back(in);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // One thread: the build runs many pictures at once, and pngquant's OpenMP threads would only
    // spin against one another (ten times the processor time for the same pictures).
    std::vector<std::string> env = {"OMP_NUM_THREADS=1"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "OMP_NUM_THREADS=", 16) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The pixels of PNG bytes in 8-bit RGBA (palette, tRNS and grey expanded; 8-bit samples pass
// through unchanged).
bool decodeRgba(const std::vector<uint8_t>& bytes, Picture& p) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
    img.format = PNG_FORMAT_RGBA;
    p.w = int(img.width);
    p.h = int(img.height);
    p.rgba.resize(PNG_IMAGE_SIZE(img));
    const bool ok = png_image_finish_read(&img, nullptr, p.rgba.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

// FNV-1a over the width, the height and the RGBA bytes: the report names the pixels shipped, so a
// test can decode the shipped file and compare.
uint64_t pixelHash(const Picture& p) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    for (int v : {p.w, p.h})
        for (int k = 0; k < 4; ++k) add(uint8_t(unsigned(v) >> (8 * k)));
    for (uint8_t b : p.rgba) add(b);
    return h;
}

std::string hex(uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Writes `file` anew, as the smallest lossless PNG of its own pixels when that is smaller than it
// is; " form=... pixels=..." for the report. Empty on an error (in err).
std::string packLossless(const std::string& file, std::string& err) {
    Picture p;
    if (!readPng(file, p, err)) return {};
    zentle::pictures::Rgba rgba{p.w, p.h, p.rgba};
    const zentle::pictures::Packed packed = zentle::pictures::packPng(rgba);
    std::error_code ec;
    const auto bytes = fs::file_size(file, ec);
    std::string form = "as encoded";
    if (!packed.bytes.empty() && packed.bytes.size() < bytes) {
        // Decoded again, it must give the very same pixels.
        Picture q;
        if (!decodeRgba(packed.bytes, q) || q.w != p.w || q.h != p.h || q.rgba != p.rgba) {
            err = file + ": the repacked picture does not decode to the same pixels";
            return {};
        }
        const std::string tmp = file + ".packed.tmp";
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed.bytes.data()), std::streamsize(packed.bytes.size()));
        out.close();
        if (!out) {
            err = "cannot write " + tmp;
            return {};
        }
        fs::rename(tmp, file, ec);
        if (ec) {
            err = "cannot write " + file + ": " + ec.message();
            return {};
        }
        form = zentle::pictures::formName(packed.form, packed.bits);
    }
    return " form=" + form + " pixels=" + hex(pixelHash(p));
}

bool copyFile(const std::string& from, const std::string& to, std::string& err) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) err = "cannot copy " + from + " to " + to + ": " + ec.message();
    return !ec;
}

std::string fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 6 || (argc == 6 && std::strcmp(argv[5], "--exact") != 0)) {
        std::fprintf(stderr, "usage: png_shrink PNGQUANT ORIGINAL OUTPUT REPORT [--exact]\n");
        return 2;
    }
    const std::string pngquant = argv[1], original = argv[2], output = argv[3], reportFile = argv[4];
    const bool exact = argc == 6;
    const std::string tmp = output + ".quantised.tmp";
    std::string err, report;
    std::error_code ec;
    const auto origBytes = fs::file_size(original, ec);
    if (ec) {
        std::fprintf(stderr, "png_shrink: %s: %s\n", original.c_str(), ec.message().c_str());
        return 1;
    }
    auto keep = [&](const std::string& why, const std::string& figures) {
        if (!copyFile(original, output, err)) return false;
        const std::string packed = packLossless(output, err);
        if (packed.empty()) return false;
        report = "kept (" + why + ")" + figures + packed + " bytes=" + std::to_string(origBytes) + "->" +
                 std::to_string(fs::file_size(output, ec));
        return true;
    };
    bool ok = true;
    if (exact) {
        ok = keep("pixels read by the game", "");
    } else {
        Picture a;
        if (!readPng(original, a, err)) {
            std::fprintf(stderr, "png_shrink: %s\n", err.c_str());
            return 1;
        }
        std::string why, figures;
        bool shipped = false;
        for (const Attempt& attempt : kAttempts) {
            fs::remove(tmp, ec);
            const int rc = runPngquant(pngquant, attempt, original, tmp);
            if (rc == 98 || rc == 99) {
                // 98: no smaller than the original; 99: below the quality floor.
                why = rc == 98 ? "pngquant: not smaller" : "pngquant: below its quality floor";
                figures.clear();
                continue;
            }
            if (rc != 0) {
                std::fprintf(stderr, "png_shrink: %s failed on %s (status %d)\n", pngquant.c_str(), original.c_str(), rc);
                return 1;
            }
            Picture b;
            if (!readPng(tmp, b, err)) {
                std::fprintf(stderr, "png_shrink: %s\n", err.c_str());
                return 1;
            }
            if (a.w != b.w || a.h != b.h) {
                std::fprintf(stderr, "png_shrink: %s: pngquant changed the size\n", original.c_str());
                return 1;
            }
            const Measure m = measure(a, b);
            figures = " quality=" + std::string(attempt.quality) + (attempt.dither ? "" : " undithered") + " psnr=" + fixed(m.psnr) + " max=" + std::to_string(m.maxDiff) +
                      " local=" + fixed(m.maxLocal);
            if (m.psnr < kMinPsnr) {
                why = "psnr " + fixed(m.psnr) + " below " + fixed(kMinPsnr);
            } else if (m.maxDiff > kMaxDiff) {
                why = "a pixel off by " + std::to_string(m.maxDiff) + ", more than " + std::to_string(kMaxDiff);
            } else if (m.maxLocal > kMaxLocalDiff) {
                why = "a neighbourhood off by " + fixed(m.maxLocal) + ", more than " + fixed(kMaxLocalDiff);
            } else {
                fs::rename(tmp, output, ec);
                if (ec) {
                    std::fprintf(stderr, "png_shrink: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
                    return 1;
                }
                const std::string packed = packLossless(output, err);
                if (packed.empty()) {
                    std::fprintf(stderr, "png_shrink: %s\n", err.c_str());
                    return 1;
                }
                report = "quantised" + figures + packed + " bytes=" + std::to_string(origBytes) + "->" +
                         std::to_string(fs::file_size(output, ec));
                shipped = true;
                break;
            }
        }
        if (!shipped) ok = keep(why, figures);
        fs::remove(tmp, ec);
    }
    if (!ok) {
        std::fprintf(stderr, "png_shrink: %s\n", err.c_str());
        return 1;
    }
    std::ofstream out(reportFile, std::ios::trunc);
    out << report << "\n";
    if (!out) {
        std::fprintf(stderr, "png_shrink: cannot write %s\n", reportFile.c_str());
        return 1;
    }
    return 0;
}
