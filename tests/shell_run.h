// Running the program's command-line drivers from a test, and taking their
// output apart.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace shelltest {

// Where a command's standard error goes.
enum class Stderr { Merge, Discard, Apart };

struct Output {
    int status = -1;   // exit status, -1 when the command did not end normally
    std::string text;  // standard output (and standard error with Merge)
    std::string err;   // standard error with Apart
};

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

inline std::string ReadAll(FILE* f) {
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    return out;
}

inline Output Shell(const std::string& command, Stderr e = Stderr::Merge) {
    Output out;
    std::string errFile;
    std::string cmd = command;
    if (e == Stderr::Merge) {
        cmd += " 2>&1";
    } else if (e == Stderr::Discard) {
        cmd += " 2>/dev/null";
    } else {
        char name[] = "/tmp/tarq-test-stderr-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) return out;
        ::close(fd);
        errFile = name;
        cmd += " 2>" + Quote(errFile);
    }
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    out.text = ReadAll(p);
    const int st = ::pclose(p);
    out.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    if (!errFile.empty()) {
        if (FILE* f = std::fopen(errFile.c_str(), "rb")) {
            out.err = ReadAll(f);
            std::fclose(f);
        }
        std::remove(errFile.c_str());
    }
    return out;
}

// The lines of a text (no empty last line for a final newline).
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Every field between separators, empty ones included (n separators give
// n + 1 fields).
inline std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// The words of a text, one blank between them: lines wrapped on a page read
// as the sentence they were.
inline std::string Words(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The cells of a tab-separated line of the analysis driver.
inline std::vector<std::string> Cells(const std::string& line) { return Split(line, '\t'); }

// The headless analysis driver (TARQ_ANALYSE overrides where it is).
inline std::string AnalyseTool() {
    const char* env = std::getenv("TARQ_ANALYSE");
    return env ? env : TARQ_BUILD_DIR "/tarq-analyse";
}

// Runs the analysis driver with `home` as its home and data folder, so that
// the settings and libraries it reads and writes are the test's own.
inline Output RunAnalyse(const std::filesystem::path& home, const std::string& args, Stderr e) {
    return Shell("XDG_DATA_HOME=" + Quote(home.string()) + " HOME=" + Quote(home.string()) + " " +
                     Quote(AnalyseTool()) + " " + args,
                 e);
}

// An empty folder of this process's own under the temporary folder, made
// afresh: what an earlier run left there is gone.
inline std::filesystem::path FreshFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace shelltest
