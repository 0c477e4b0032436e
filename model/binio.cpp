#include "model/binio.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <climits>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little,
              "the file code assumes a little-endian machine");

void BinaryWriter::Bytes(const void* data, std::size_t n) {
    auto p = static_cast<const std::uint8_t*>(data);
    buf_.insert(buf_.end(), p, p + n);
}
void BinaryWriter::I16(std::int16_t v) { Bytes(&v, 2); }
void BinaryWriter::I32(std::int32_t v) { Bytes(&v, 4); }
void BinaryWriter::F32(float v) { Bytes(&v, 4); }
void BinaryWriter::F64(double v) { Bytes(&v, 8); }
void BinaryWriter::Text(std::string_view s, std::size_t n) {
    std::size_t k = std::min(n, s.size());
    Bytes(s.data(), k);
    buf_.insert(buf_.end(), n - k, std::uint8_t(' '));
}

void BinaryReader::need(std::size_t n) const {
    if (n > size_ - pos_) throw BinaryReadError("the file ends before the data it describes");
}
std::int16_t BinaryReader::I16() {
    need(2);
    std::int16_t v;
    std::memcpy(&v, data_ + pos_, 2);
    pos_ += 2;
    return v;
}
std::int32_t BinaryReader::I32() {
    need(4);
    std::int32_t v;
    std::memcpy(&v, data_ + pos_, 4);
    pos_ += 4;
    return v;
}
float BinaryReader::F32() {
    need(4);
    float v;
    std::memcpy(&v, data_ + pos_, 4);
    pos_ += 4;
    return v;
}
double BinaryReader::F64() {
    need(8);
    double v;
    std::memcpy(&v, data_ + pos_, 8);
    pos_ += 8;
    return v;
}
std::string BinaryReader::Text(std::size_t n) {
    need(n);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
}
void BinaryReader::Skip(std::size_t n) {
    need(n);
    pos_ += n;
}

int OpenRegularFile(const std::string& path, std::string& error, std::uintmax_t* size) {
    // Opened without blocking: opening a named pipe for reading otherwise
    // waits for a writer that never comes, and a device may wait too. What
    // the path names is then judged on the open descriptor itself, so the
    // entry cannot be swapped between the check and the read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = kNotRegularFile;
        ::close(fd);
        return -1;
    }
    if (size) *size = static_cast<std::uintmax_t>(st.st_size);
    // A regular file reads the same either way; blocking reads keep the
    // callers' loops simple.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

// Reads at most `limit` bytes from the start of an open file.
bool ReadOpenFile(int fd, std::size_t limit, std::vector<std::uint8_t>& out, std::string& error) {
    std::uint8_t chunk[65536];
    while (out.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - out.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return true;
}

}  // namespace

bool ReadFileHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out, std::size_t& size,
                  std::string& error) {
    out.clear();
    size = 0;
    std::uintmax_t length = 0;
    const int fd = OpenRegularFile(path, error, &length);
    if (fd < 0) return false;
    size = static_cast<std::size_t>(length);
    const bool read = ReadOpenFile(fd, limit, out, error);
    ::close(fd);
    return read;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxBytes) {
    out.clear();
    // A file whose length is past the limit is refused before a byte of it
    // is read: the larger it is, the longer a read would take for nothing.
    std::uintmax_t length = 0;
    const int fd = OpenRegularFile(path, error, &length);
    if (fd < 0) return false;
    if (length > maxBytes) {
        ::close(fd);
        error = kFileTooLarge;
        return false;
    }
    // One byte past the limit is enough to tell a file that grew past it
    // while it was read.
    const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    const bool read = ReadOpenFile(fd, limit, out, error);
    ::close(fd);
    if (!read) {
        out.clear();
        return false;
    }
    if (out.size() > maxBytes) {
        out.clear();
        error = kFileTooLarge;
        return false;
    }
    return true;
}

namespace {

// The file a path names: a symbolic link is followed (link by link, at most
// 40 deep) so that saving through it updates the file it points to instead of
// replacing the link. A link that points nowhere yet names the file to create.
std::string ResolveLinks(const std::string& path) {
    std::string p = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::vector<char> buf(4096);
        const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0) return p;
        std::string target(buf.data(), static_cast<std::size_t>(n));
        if (target[0] != '/') {
            const std::size_t slash = p.find_last_of('/');
            target = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + target;
        }
        p = target;
    }
    return p;
}

}  // namespace

std::string TemporaryNameTemplate(const std::string& target) {
    // The temporary file sits beside the target (so the rename stays within
    // one file system) and its name must fit where the target's did: a long
    // name loses the end of its stem, cut between characters, not the suffix.
    static constexpr char kSuffix[] = ".tmpXXXXXX";
    constexpr std::size_t kSuffixBytes = sizeof kSuffix - 1;
    constexpr std::size_t kNameMax = NAME_MAX;
    const std::size_t slash = target.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t keep = target.size() - nameStart;
    if (keep + kSuffixBytes > kNameMax) {
        keep = kNameMax - kSuffixBytes;
        // Back off to the start of a UTF-8 character.
        while (keep > 0 && (static_cast<unsigned char>(target[nameStart + keep]) & 0xC0) == 0x80) --keep;
    }
    return target.substr(0, nameStart + keep) + kSuffix;
}

bool CheckWriteTarget(const std::string& path, std::string& error, int mode) {
    const std::string target = ResolveLinks(path);
    // Only a regular file is ever replaced: a device, a pipe or a folder of
    // that name is left alone, and so is a file nobody may write.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            error = "it is not a regular file";
            return false;
        }
        // A file of the program's own (given its mode) is replaced whatever
        // its permissions became.
        if (mode < 0 && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
            error = "the file is read-only";
            return false;
        }
    }
    // The folder must take a new file (the temporary one) beside it.
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size, std::string& error, int mode) {
    if (!CheckWriteTarget(path, error, mode)) return false;
    const std::string target = ResolveLinks(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    std::string tmpl = TemporaryNameTemplate(target);
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Keep the permissions of the file being replaced, else the usual ones.
    mode_t keep = 0644;
    if (mode >= 0) keep = static_cast<mode_t>(mode);
    else if (exists) keep = st.st_mode & 07777;
    ::fchmod(fd, keep);
    auto p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            ::unlink(name.data());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = std::strerror(errno);
        ::unlink(name.data());
        return false;
    }
    if (::rename(name.data(), target.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(name.data());
        return false;
    }
    return true;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {
// Why standard output could not be written, from the first failure seen.
std::string gStandardOutputProblem;
}  // namespace

void KeepStandardStreamsOpen() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number: the stream's own.
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened != fd) {
            if (opened >= 0) ::close(opened);
            continue;
        }
        if (fd == 1) gStandardOutputProblem = "standard output is closed";
    }
}

bool FlushStandardOutput(std::string& reason) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    if (gStandardOutputProblem.empty()) gStandardOutputProblem = errno != 0 ? std::strerror(errno) : "a write failed";
    reason = gStandardOutputProblem;
    return false;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

namespace {

// Something is there (a link followed to what it names).
bool EntryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The first entry of a folder whose name matches whatever its letter case
// and that `accept` takes; the exact name first.
template <typename Accept>
std::string FindNoCase(const std::string& folder, const std::string& name, Accept accept) {
    std::string exact = JoinPath(folder, name);
    if (accept(exact)) return exact;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            std::string candidate = JoinPath(folder, e->d_name);
            if (accept(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
    return FindNoCase(folder, name, FileExists);
}

std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
    return FindNoCase(folder, name, EntryExists);
}

bool EntryStandsAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> EntriesNoCase(const std::string& folder, const std::string& name) {
    std::vector<std::string> names;
    // The exact name needs no listing of the folder (which takes a file
    // handle, and may be refused where the name itself is not).
    if (EntryStandsAt(JoinPath(folder, name))) names.push_back(name);
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name != name && ::strcasecmp(e->d_name, name.c_str()) == 0) names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    // The exact name first, the others in the byte order of their names:
    // the same order whatever order the folder lists them in.
    std::sort(names.begin() + (names.empty() || names.front() != name ? 0 : 1), names.end());
    std::vector<std::string> out;
    for (const std::string& n : names) {
        std::string p = JoinPath(folder, n);
        if (EntryStandsAt(p)) out.push_back(std::move(p));
    }
    return out;
}
