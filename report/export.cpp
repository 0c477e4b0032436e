#include "report/export.h"

#include <cctype>
#include <exception>
#include <string>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/results.h"
#include "platform/platform.h"
#include "report/drawingscale.h"
#include "report/dxf.h"
#include "report/report.h"


namespace {

const char* BaseName(Integer kind) {
    switch (kind) {
    case -2: return "PLAN";
    case -1: return "SECTION";
    default: return "FRAME";
    }
}

bool Refused() {
    const std::string problem = DrawingExportProblem();
    if (problem.empty()) return false;
    platform::MsgBox(problem, platform::Buttons::OK, platform::Icon::Exclamation);
    return true;
}

// A drawing without the frame it shows: said, and nothing is written.
bool Incomplete() {
    const std::string why = DrawingIncompleteReason(DrawingKind);
    if (why.empty()) return false;
    platform::MsgBox("The drawing cannot be exported: " + why, platform::Buttons::OK, platform::Icon::Exclamation);
    return true;
}

// The file dialog, the name kept and the question before replacing a file.
// False when the export ends here.
bool ChooseFile(const std::string& filter, const std::string& defaultName, const std::string& title,
                std::string& kept) {
    platform::FileDialogRequest request;
    request.save = true;
    request.title = title;
    request.filter = filter;
    request.initialPath = DocumentsFolder + defaultName;
    std::string chosen;
    if (!platform::FileDialog(request, chosen)) return false;
    // Kept as chosen: two names that differ in letter case are two files.
    kept = chosen;
    if (kept.empty()) return false;
    platform::YieldToEvents();
    if (FileExists(kept) &&
        platform::MsgBox("File " + kept + " already exists.\rDo you wish to overwrite this file",
                         platform::Buttons::YesNo, platform::Icon::Question) != platform::Answer::Yes)
        return false;
    return true;
}

void ReportFailure(const std::string& path, const std::string& error) {
    platform::MsgBox("Unable to write file " + path + (error.empty() ? "" : "\r" + error), platform::Buttons::OK,
                     platform::Icon::Exclamation);
}

}  // namespace

std::string DefaultBitmapName(Integer kind) { return std::string(BaseName(kind)) + ".BMP"; }
std::string DefaultDxfName(Integer kind) { return std::string(BaseName(kind)) + ".DXF"; }

std::string DrawingExportProblem() {
    // A failed analysis leaves its results out of date too; what stops the
    // drawing is the failure, which the user has to mend, not a rerun.
    if (IsSet(AnalysisFailed))
        return std::string("The drawing cannot be exported: ") + kWallAnalysisFailedReason + ".";
    if (IsOutOfDate(kWallResults))
        return "The wall analysis is not up to date, so the drawing cannot be exported.";
    return {};
}

std::string DrawingIncompleteReason(Integer kind) {
    if (kind == -1 || kind == 0) return {};
    const int frame = kind == -2 ? 1 : kind;
    if (kind == -2 && ProjectHeader.PropCount <= 0) return {};  // a plan of the wall alone
    if (std::string problem = FrameDesignProblem(frame); !problem.empty()) return problem;
    // A frame whose members run into each other cannot be built as drawn:
    // the plan carries no text to say so, so the file would pass for a
    // frame that can be built.
    const FrameDesignResult* design = CurrentFrameDesign(frame);
    if (!design || design->LayoutFaults.empty()) return {};
    std::string why = FrameLayoutFailsText(frame);
    for (std::string fault : design->LayoutFaults) {
        if (!fault.empty()) fault[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(fault[0])));
        why += "\rLayout fails: " + fault;
    }
    return why;
}

std::string FrameLayoutFailsText(int frame) {
    return "frame " + std::to_string(frame) + " cannot be built as laid out: its members run into each other";
}

bool SaveDrawingBitmap(const PictureWriter& write) {
    if (ReportRunInProgress() || Refused()) return false;
    if (!ChooseFile("TARQ RYN (*.bmp)|*.bmp| All files (*.*)|*.*)", DefaultBitmapName(DrawingKind),
                    "Bitmap (.BMP) Export Filename", BitmapFileName))
        return false;
    std::string error;
    bool written = false;
    {
        platform::BusyCursor busy;
        platform::YieldToEvents();
        // An event let through just now may have changed the project.
        if (Refused() || Incomplete()) return false;
        written = write && write(BitmapFileName, error);
    }
    if (!written) ReportFailure(BitmapFileName, error);
    return written;
}

bool ExportDrawingDxf() {
    if (ReportRunInProgress() || Refused()) return false;
    if (!ChooseFile("TARQ RYN (*.dxf)|*.dxf| All files (*.*)|*.*)", DefaultDxfName(DrawingKind),
                    "DXF Export Filename", DxfFileName))
        return false;
    platform::YieldToEvents();
    if (Refused()) return false;
    std::string error;
    bool written = false;
    try {
        PrepareDrawing();
        if (Incomplete()) return false;
        written = ExportDxf(DxfFileName, [] { PrintDrawing(); }, error);
    } catch (const std::exception& e) {
        // The file is written only after the whole drawing: nothing of it
        // reaches the disk.
        error = e.what();
    }
    if (!written) ReportFailure(DxfFileName, error);
    return written;
}
