#include "model/keepaside.h"

#include <filesystem>
#include <system_error>

#include "model/binio.h"

bool KeepAside(const std::string& path, const std::string& bad, std::string& error) {
    constexpr int kKept = 3;
    std::error_code ec;
    auto numbered = [&bad](int n) { return n == 0 ? bad : bad + "." + std::to_string(n); };
    for (int n = kKept - 1; n >= 1; --n) {
        if (!std::filesystem::exists(std::filesystem::symlink_status(numbered(n - 1), ec))) continue;
        std::filesystem::rename(numbered(n - 1), numbered(n), ec);
    }
    std::filesystem::rename(path, bad, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

KeptWrite WriteKeepingUnread(const std::string& path, const std::string& unread,
                             const std::vector<std::uint8_t>& bytes) {
    KeptWrite out;
    // Whatever stands there now is kept: a folder, a pipe or a broken link
    // under the name is moved aside as a file would be, never passed over.
    if (!unread.empty() && EntryStandsAt(unread)) {
        const std::string bad = unread + ".bad";
        if (!KeepAside(unread, bad, out.keepError)) return out;
        out.kept = bad;
    }
    if (!WriteFileAtomic(path, bytes, out.writeError)) {
        if (!out.kept.empty()) {
            std::error_code ec;
            std::filesystem::rename(out.kept, unread, ec);
            out.kept.clear();
        }
        return out;
    }
    out.written = true;
    return out;
}
