// Packed little-endian reading and writing, field by field, and whole-file
// helpers that never leave a half-written file behind.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/vbtypes.h"

// Thrown when a file ends before the field being read.
class BinaryReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryWriter {
public:
    void I16(std::int16_t v);
    void I32(std::int32_t v);
    void F32(float v);
    void F64(double v);
    void Bytes(const void* data, std::size_t n);
    void Text(std::string_view s, std::size_t n);  // blank-padded or cut to n bytes
    template <std::size_t N>
    void Text(const FixedString<N>& s) { Bytes(s.data(), N); }
    const std::vector<std::uint8_t>& bytes() const { return buf_; }
    std::vector<std::uint8_t>& bytes() { return buf_; }
    std::size_t size() const { return buf_.size(); }

private:
    std::vector<std::uint8_t> buf_;
};

class BinaryReader {
public:
    BinaryReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit BinaryReader(const std::vector<std::uint8_t>& v) : data_(v.data()), size_(v.size()) {}
    std::int16_t I16();
    std::int32_t I32();
    float F32();
    double F64();
    std::string Text(std::size_t n);
    template <std::size_t N>
    void Text(FixedString<N>& s) {
        need(N);
        s.assign(std::string_view(reinterpret_cast<const char*>(data_ + pos_), N));
        pos_ += N;
    }
    void Skip(std::size_t n);
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }

private:
    void need(std::size_t n) const;
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// What a reader says of a path that names a folder, a pipe, a device or
// anything else that is not a regular file.
inline constexpr const char* kNotRegularFile = "not a regular file";

// Opens a regular file for reading, the way every reader of the program
// opens its file: never waiting on what the path names (a named pipe or a
// device) and refusing anything but a regular file (kNotRegularFile). The
// descriptor (close-on-exec, blocking reads), or -1 with the reason; with
// `size`, the file's length as it stands when opened.
int OpenRegularFile(const std::string& path, std::string& error, std::uintmax_t* size = nullptr);

// Reads at most `limit` bytes from the start of a regular file opened as
// OpenRegularFile opens it; `size` is the whole file's length. False with
// the reason when it cannot be opened or read.
bool ReadFileHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out, std::size_t& size,
                  std::string& error);

// What ReadWholeFile says of a file larger than its limit.
inline constexpr const char* kFileTooLarge = "the file is too large";

// Reads a whole file; false (with a reason) when it cannot be opened or read,
// is not a regular file, or is larger than maxBytes (kFileTooLarge: a file
// whose length is past the limit is refused before anything is read). Never
// creates the file and never waits on a named pipe or a device.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxBytes = 64u << 20);

// Writes a whole file through a temporary file in the same folder that is then
// renamed over the target, so a failed write leaves the old file as it was.
// A symbolic link is followed to the file it names. A target that exists and
// is not a regular file, or is read-only, is refused. The new file keeps the
// old one's permissions (the usual ones for a new file) unless `mode` is
// given: a file of the program's own, replaced whatever its permissions. False with the reason in `error` on any failure.
bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size, std::string& error,
                     int mode = -1);
// The checks WriteFileAtomic makes before it writes anything, for a writer
// that wants to refuse a target before forming a long document for it: the
// target (links followed) is a regular file that may be written, or does not
// exist yet, in a folder that takes new files. False with the reason.
bool CheckWriteTarget(const std::string& path, std::string& error, int mode = -1);
inline bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                            std::string& error, int mode = -1) {
    return WriteFileAtomic(path, bytes.data(), bytes.size(), error, mode);
}
inline bool WriteFileAtomic(const std::string& path, const std::string& text, std::string& error,
                            int mode = -1) {
    return WriteFileAtomic(path, text.data(), text.size(), error, mode);
}

// The mkstemp template of the temporary file WriteFileAtomic writes before
// it renames it over `target`: in the target's folder, the target's name with
// ".tmpXXXXXX" after it, the name's end cut off (between characters) where
// the whole would pass the longest name a folder holds (NAME_MAX bytes).
std::string TemporaryNameTemplate(const std::string& target);

// A write past the file size limit then fails with "File too large", and the
// writer cleans up and says so, instead of the whole program being killed
// with a temporary file left behind. Called once at the start of every
// program.
void IgnoreFileSizeSignal();

// A command-line program started with standard input, output or error closed
// gets /dev/null in its place (output and error opened for reading only, so
// that every write to them fails as it would on the closed stream): no file
// the program opens afterwards takes the stream's number and receives what
// is meant for the stream. Called once at the start of such a program.
void KeepStandardStreamsOpen();

// Flushes standard output. False once any write to it has failed (now or
// before), with the reason of the first failure seen: a command-line program
// calls it wherever it flushes and once more at its end, and does not report
// success when its output was not written.
bool FlushStandardOutput(std::string& reason);

bool FileExists(const std::string& path);
// Finds a file in a folder whatever the letter case of its name; the exact
// name first. Returns the path found, or an empty string.
std::string FindFileNoCase(const std::string& folder, const std::string& name);
// As FindFileNoCase, but an entry of any kind (a folder, a pipe, a device;
// a link is followed, and one that points nowhere is not found): for a
// reader that must tell a file that is missing from one that is there and
// cannot be read.
std::string FindEntryNoCase(const std::string& folder, const std::string& name);
// Whether anything stands at a path, a link that points nowhere included.
bool EntryStandsAt(const std::string& path);
// Every entry of a folder whose name matches whatever its letter case, of
// any kind and with links not followed (so a link that points nowhere is
// listed): the exact name first, then the others in the byte order of their
// names.
std::vector<std::string> EntriesNoCase(const std::string& folder, const std::string& name);
// Joins a folder and a name with one separator.
std::string JoinPath(const std::string& folder, const std::string& name);
