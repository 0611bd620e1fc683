#pragma once
// The share sheet: a file, a subject and a text handed to the platform. Every implementation
// remembers the last request (lastShare()); the desktop one only logs where the file is and
// records it with the Launcher (kind "share"); it never starts a program.
#include <memory>
#include <optional>
#include <string>

namespace zentle {

struct ShareRequest {
    std::string filePath;
    std::string subject;
    std::string text;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    static ShareSheet& get();
    /// Installs an implementation (tests); null restores the desktop one.
    static void set(std::unique_ptr<ShareSheet> s);

    void share(const std::string& filePath, const std::string& subject, const std::string& text);
    const std::optional<ShareRequest>& lastShare() const { return m_last; }
    int shareCount() const { return m_count; }

protected:
    virtual void present(const ShareRequest& r);

private:
    std::optional<ShareRequest> m_last;
    int m_count = 0;
};

}  // namespace zentle
