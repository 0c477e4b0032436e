// Start-up services of the program that need no window: the version text
// and the Help menu commands (the window icon,
// the start-up window and the About box are in ui/startup.h).
#pragma once

#include <string>

#include "model/appstate.h"  // HelpFile

// This build's version: 6.08, revision 2017.
inline constexpr int kVersionMajor = 6;
inline constexpr int kVersionMinor = 8;
inline constexpr int kVersionRevision = 2017;

// "Version 6.08": the major number as it is, the minor one with two digits.
std::string VersionText(int major = kVersionMajor, int minor = kVersionMinor);

// The help file the Help menu opens is HelpFile (set by StartProgram,
// model/appstate.h). The manual's file name and the address of the demonstrations web page.
inline const std::string ManualFileName = "TARQ RYN.pdf";
// The demonstrations page on the maker's web server. The host is a placeholder
// to be set for a release; the path and query are the ones the server expects.
inline constexpr const char* kDemonstrationsAddress =
    "https://www.example.com/Redirect.aspx?page=ProductDemos";
inline const std::string DemonstrationsAddress = kDemonstrationsAddress;

// The Help menu commands. When nothing on the desktop can show the help
// file, the program's own help window shows it. When a document is missing
// or nothing can show it, a message says which one could not be opened.
void HelpContentsClick();
void HelpManualsClick();
void HelpDemonstrationsClick();

// The help text the program carries, written out when no help file stands
// beside the program.
const char* BuiltInHelpText();
