// The sections of the report and the order they print in. The wall section
// is the driver's own; every other section is registered beside its pages by
// the feature that owns them, so that the driver runs the whole report
// without knowing which features there are.
#pragma once

#include <vector>

// Where each section stands in the report: sections print in rising order,
// whatever order they were registered in.
inline constexpr int kWallSectionOrder = 10;
inline constexpr int kSlipCircleSectionOrder = 20;
inline constexpr int kTiedWallSectionOrder = 30;
inline constexpr int kCofferdamSectionOrder = 40;

struct ReportSection {
    int order = 0;
    // The section's name, for the registration table's readers.
    const char* name = "";
    // Whether the project's print selection asks for the section.
    bool (*selected)() = nullptr;
    // The pages the section will print, for the progress display.
    int (*pageEstimate)() = nullptr;
    // Prints the section's pages from the results as they stand; returns
    // early once AbortPrinting is set.
    void (*print)() = nullptr;
    // Brings up to date the results the section's pages read (may be null:
    // the section reads nothing it computes). The print command runs it,
    // through PrepareReport, before any page is drawn.
    void (*prepare)() = nullptr;
};

// Records one section; returns true so that it can initialise a
// namespace-scope constant beside the section's pages. A section without a
// name or a print routine, or with the order of one already registered, is
// refused (false).
bool RegisterReportSection(const ReportSection& section);

// The registered sections in print order.
std::vector<ReportSection> ReportSections();
