// A data file the program could not read is never lost to the file written in
// its place: it is first moved aside under a name of its own.
#pragma once

#include <string>

// Moves a file that could not be read aside as `bad`, keeping the copies moved
// aside before: the newest is `bad`, the two before it `bad`.1 and `bad`.2; an
// older one is dropped. A second unreadable file never overwrites the first.
// False, with the system's reason in `error`, when the file could not be
// moved; it is then where it was.
bool KeepAside(const std::string& path, const std::string& bad, std::string& error);
