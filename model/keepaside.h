// A data file the program could not read is never lost to the file written in
// its place: it is first moved aside under a name of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Moves a file that could not be read aside as `bad`, keeping the copies moved
// aside before: the newest is `bad`, the two before it `bad`.1 and `bad`.2; an
// older one is dropped. A second unreadable file never overwrites the first.
// False, with the system's reason in `error`, when the file could not be
// moved; it is then where it was.
bool KeepAside(const std::string& path, const std::string& bad, std::string& error);

// What became of a write that had first to keep an unread file aside.
struct KeptWrite {
    bool written = false;
    std::string kept;        // where the unread file now is (empty when none was kept)
    std::string keepError;   // why the unread file could not be kept; nothing was written
    std::string writeError;  // why the write failed; the unread file is back in its place
};

// Writes `bytes` over `path` through the one writer. When `unread` names a
// file that could not be read whole (it holds what is not in memory), it is
// first kept aside as `unread`.bad, whatever stands there (a folder, a pipe
// or a link that points nowhere is moved aside as a file is); when it cannot
// be kept nothing is written, and when the write then fails it is put back
// where it was.
KeptWrite WriteKeepingUnread(const std::string& path, const std::string& unread,
                             const std::vector<std::uint8_t>& bytes);
