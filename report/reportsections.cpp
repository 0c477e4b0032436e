#include "report/reportsections.h"

#include <algorithm>

namespace {

// Filled while the program's static objects are built, before main runs;
// a function's own static so that it exists before the first registration.
std::vector<ReportSection>& Registered() {
    static std::vector<ReportSection> sections;
    return sections;
}

}  // namespace

bool RegisterReportSection(const ReportSection& section) {
    if (section.name == nullptr || *section.name == '\0' || section.print == nullptr) return false;
    std::vector<ReportSection>& all = Registered();
    if (std::any_of(all.begin(), all.end(), [&](const ReportSection& s) { return s.order == section.order; }))
        return false;
    all.push_back(section);
    return true;
}

std::vector<ReportSection> ReportSections() {
    std::vector<ReportSection> sorted = Registered();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ReportSection& a, const ReportSection& b) { return a.order < b.order; });
    return sorted;
}
