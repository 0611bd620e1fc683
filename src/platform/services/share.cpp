/*
 * Stores and counts a share request, then hands the stored copy to present(), which
 * implementations override; the one here records the path with the Launcher and logs it.
 */
#include "platform/services/share.h"

#include <filesystem>

#include "platform/log.h"
#include "platform/services/launcher.h"

namespace zentle {
namespace {

std::unique_ptr<ShareSheet>& slot() {
    static std::unique_ptr<ShareSheet> s;
    return s;
}

}  // namespace

ShareSheet& ShareSheet::get() {
    if (!slot()) slot() = std::make_unique<ShareSheet>();
    return *slot();
}

void ShareSheet::set(std::unique_ptr<ShareSheet> s) { slot() = std::move(s); }

void ShareSheet::share(const std::string& filePath, const std::string& subject, const std::string& text) {
    m_last = ShareRequest{filePath, subject, text};
    ++m_count;
    present(*m_last);
}

void ShareSheet::present(const ShareRequest& r) {
    std::error_code ec;
    // The error code overload keeps exists() from throwing. An empty path is logged as (none), a
    // path that cannot be found gets (missing) behind it.
    bool exists = !r.filePath.empty() && std::filesystem::exists(r.filePath, ec);
    Launcher::record("share", r.filePath);
    Log::line("Share: \"" + r.subject + "\" with the picture " + (r.filePath.empty() ? "(none)" : r.filePath) +
              (exists || r.filePath.empty() ? "" : " (missing)"));
}

}  // namespace zentle
