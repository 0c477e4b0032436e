// Command-line driver: opens a project file through the program's own reader
// and reports on it. Messages that would be boxes go to standard error.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarq-analyse PROJECT.ryn [--save OUT.ryn] [--forces FILE.csv]\n");
        return 2;
    }
    std::fprintf(stderr, "tarq-analyse: project files are not read yet\n");
    return 1;
}
