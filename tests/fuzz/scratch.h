// A folder of the fuzz target's own under the temporary folder, made afresh
// once per process: the files a target writes and reads back live there.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

inline const std::string& ScratchFolder(const std::string& name) {
    static const std::string dir = [&name] {
        const std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("tarq-fuzz-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d.string() + "/";
    }();
    return dir;
}
