#include "model/projectfile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <sys/stat.h>

#include "model/appstate.h"
#include "model/binio.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/format.h"
#include "model/oldlayouts.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "model/records_io.h"
#include "model/viewstate.h"
#include "platform/platform.h"


// Version thresholds. Every one is the Single nearest to its decimal value
// and is compared with FileVersion in single precision.
namespace {
constexpr Single kV199 = 1.99f;
constexpr Single kV200 = 2.0f;
constexpr Single kV202 = 2.02f;
constexpr Single kV212 = 2.12f;
constexpr Single kV220 = 2.2f;
constexpr Single kV322 = 3.22f;
constexpr Single kV499 = 4.99f;
constexpr Single kV500 = 5.0f;
constexpr Single kV501 = 5.01f;
constexpr Single kV505 = 5.05f;
constexpr Single kV508 = 5.08f;
constexpr Single kV513 = 5.13f;
constexpr Single kV526 = 5.26f;
constexpr Single kV600 = 6.0f;
constexpr Single kV606 = 6.06f;

constexpr std::size_t kVersionBytes = 4;
constexpr std::size_t kCountsOffset = kVersionBytes + 175;  // StageCount, SoilCount, PropCount

const char kSaveFailed[] =
    "An unknown error occured while saving the data. The save was terminated. "
    "Please try again with a different file name";

void Message(const std::string& text) {
    platform::MsgBox(text, platform::Buttons::OK, platform::Icon::None);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Block 12 of the file version v: none up to 4.99, 198 bytes before 5.26
// (no AnchorPileName), 102 bytes in 5.26 exactly, else the whole 218.
std::size_t TiedWallBlockBytes(Single v) {
    if (v <= kV499) return 0;
    if (v < kV526) return 198;
    if (v == kV526) return 102;
    return kTiedWallInputBlockSize;
}

// ------------------------------------------------------------- catalogues
// First entries of the section catalogues; blank while a catalogue is empty.

FixedString<20> FirstSheetPileName() {
    return SheetPileCount >= 1 && SheetPiles.size() > 1 ? SheetPiles[1].Reference : FixedString<20>();
}
FixedString<20> FirstUBName() {
    return UBSectionCount >= 1 && UBSections.size() > 1 ? UBSections[1].Name : FixedString<20>();
}
FixedString<20> FirstUCName() {
    return UCSectionCount >= 1 && UCSections.size() > 1 ? UCSections[1].Name : FixedString<20>();
}
FixedString<20> FirstFrameUCName() {
    return FrameUCSectionCount >= 1 && FrameUCSections.size() > 1 ? FrameUCSections[1].Name : FixedString<20>();
}
FixedString<20> FirstTubeName() {
    return TubeSectionCount >= 1 && TubeSections.size() > 1 ? TubeSections[1].Name : FixedString<20>();
}

}  // namespace

// ------------------------------------------------------------- block readers
// Each reads its block from the reader's position, in layout order, then
// applies the version rules of its block. v is FileVersion.

static void ReadHeaderBlock(BinaryReader& in) {
    const Single v = FileVersion;
    ReadProjectHeaderBlock(in, ProjectHeader);
    ProjectHeaderRecord& h = ProjectHeader;
    if (h.CoefficientMethod == -1) h.CoefficientMethod = 2;  // manual
    if (v < kV501) {
        h.PrintSelStageDiagram = kTrue;
        // The codes were numbered differently before 5.01.
        const Single c = h.CodeOfPractice;
        Single code = 9;
        if (c == 0) code = 0;
        else if (c == 1) code = 2;
        else if (c == 2) code = 3;
        else if (c == 3) code = 5;
        else if (c == 4) code = 6;
        else if (c == 5) code = 7;
        else if (c == 10) code = 1;
        else if (c == 11) code = 2;
        else if (c == 12) code = 3;
        else if (c == 13) code = 5;
        else if (c == 14) code = 6;
        else if (c == 15) code = 7;
        h.CodeOfPractice = code;
        ApplyCodePresets();
    }
}

static void ReadGeometryBlock(BinaryReader& in) {
    ReadWallGeometryBlock(in, WallGeometry);
    LowestToeLevel = WallGeometry.PileToeLevel;
}

static void ReadOptionsBlock(BinaryReader& in) {
    const Single v = FileVersion;
    AnalysisOptionsRecord& o = AnalysisOptions;
    // The level spacings always keep the program's own values.
    const Single spare = o.SpareSpacing, level = o.LevelSpacing, fine = o.FineLevelSpacing;
    if (v < kV202) ReadOldOptionsBlock(in, o);
    else ReadAnalysisOptionsBlock(in, o);
    o.SpareSpacing = spare;
    o.LevelSpacing = level;
    o.FineLevelSpacing = fine;
    o.StageSelection[1] = kTrue;  // "Before inserting each prop" always on
    o.StageSelection[2] = kTrue;  // "Removal of prop" always on
    if (v < kV500) o.FactorUndrainedCohesion = o.FactorDrainedCohesion;
    for (Single* f : {&o.FactorTanPhi, &o.FactorDrainedCohesion, &o.FactorUndrainedCohesion, &o.FactorActiveSoil,
                      &o.FactorActiveWater, &o.FactorPassiveSoil, &o.FactorPassiveWater, &o.FactorSoilLoads,
                      &o.FactorWallLoads})
        if (*f == 0) *f = 1.0f;
    if (o.CantileverFactor == 0) o.CantileverFactor = 1.2f;
    if (o.AppliedPassiveFos == 0) o.AppliedPassiveFos = 2.0f;
    ApplyCodePresets();
}

static void ReadCofferdamBlock(BinaryReader& in) {
    if (FileVersion < kV202) ReadOldCofferdamBlock(in, CofferdamInput);
    else ReadCofferdamInputBlock(in, CofferdamInput);
}

static void ReadDesignBlock(BinaryReader& in, Diagnostics& diagnostics) {
    const Single v = FileVersion;
    DesignInputRecord& d = DesignInput;
    if (v < kV202) {
        ReadOldDesignBlock(in, d);
        d.SheetPileName = FirstSheetPileName();
        d.SheetPileIndex = 1;
        d.UBSectionName = FirstUBName();
        d.UBSectionIndex = 1;
        d.KingPileName = FirstUCName();
        d.KingPileIndex = 1;
        d.DesignReserved1 = 0.2f;
        d.BendingStressRatio = 1.55f;
        Give(diagnostics, "This data file was written using TARQ RYN Version " + FormatNumber(v, "#0.00") + '\r' +
                              "In version 2.00 changes were made to the steel section libraries." + '\r' +
                              "The steel sections in wall design and frame data will be incorrect." + '\r' +
                              "Please check and ammend the data as necessary.");
    } else {
        ReadDesignInputBlock(in, d);
        if (v < kV600) {
            d.DesignCode = 0;  // UK standards
            d.InfillBarDiameter = 16;
            d.InfillBarSpacing = 200;
            d.AutoWallForceFactor = kTrue;
            d.BendingStressRatio = 1.55f;
        }
    }
    if (d.TimberGrade == 0) d.TimberGrade = 4;
}

static void ReadStageRecords(BinaryReader& in) {
    const int n = ProjectHeader.StageCount;
    for (int i = 1; i <= n; ++i) {
        if (FileVersion < kV202) ReadOldStageRecord(in, Stages[i]);
        else ReadStageBlock(in, Stages[i]);
    }
}

static void ReadSoilRecords(BinaryReader& in) {
    const int m = ProjectHeader.SoilCount;
    auto readOne = [&](SoilRecord& s) {
        ReadSoilBlock(in, s);
        if (s.CiriaClass == 0) s.CiriaClass = 31;  // class C
    };
    for (int i = 1; i <= m; ++i) readOne(Soils[i]);
    readOne(Soils[kFillSoil]);
}

static void ReadPropRecords(BinaryReader& in) {
    const int k = ProjectHeader.PropCount;
    for (int i = 1; i <= k; ++i) {
        PropRecord& p = Props[i];
        if (FileVersion < kV202) {
            ReadOldPropRecord(in, p);
            p.WalingUBNumber = 1;
            p.WalingUBName = FirstUBName();
            p.WalingUCNumber = 1;
            p.WalingUCName = FirstFrameUCName();
            p.StrutTubeName = FirstTubeName();
            p.StrutTubeNumber = 1;
            p.StrutUBNumber = 1;
            p.StrutUBName = FirstUBName();
            p.StrutUCNumber = 1;
            p.StrutUCName = FirstFrameUCName();
        } else {
            ReadPropBlock(in, p);
        }
    }
}

static void ReadDeflectionBlock(BinaryReader& in) {
    const Single v = FileVersion;
    if (v <= kV199) return;
    if (v <= kV212) ReadShortDeflectionBlock(in, DeflectionData);
    else ReadDeflectionBlock(in, DeflectionData);
}

// Slip inputs as the Slip Circles tab would have let them be entered: a value
// outside its limits is taken to the nearer limit, one that is not a number
// (or a code outside its range) takes the default. A grid level of -1000 is
// the default's "not placed yet" and is kept: the tab places it on the ground.
static void ClampSlipInput(SlipInputRecord& s) {
    const SlipInputRecord defaults = [] {
        SlipInputRecord d;
        d.GridXMin = 0;
        d.GridXMax = 2;
        d.GridXStep = 2;
        d.GridYMin = d.GridYMax = -1000;
        d.GridYStep = 2;
        d.TanPhiFactor = d.CohesionFactor = 1;
        return d;
    }();
    auto clamp = [](Single& v, Single fallback, Single lo, Single hi) {
        if (!std::isfinite(v)) v = fallback;
        v = std::min(std::max(v, lo), hi);
    };
    clamp(s.GridXMin, defaults.GridXMin, -50, 50);
    clamp(s.GridXMax, defaults.GridXMax, -50, 50);
    clamp(s.GridXStep, defaults.GridXStep, 0.1f, 10);
    clamp(s.GridYStep, defaults.GridYStep, 0.1f, 10);
    const Single top = Soils[1].TopLevel;
    for (Single* level : {&s.GridYMin, &s.GridYMax}) {
        if (!std::isfinite(*level)) *level = defaults.GridYMin;
        if (*level != defaults.GridYMin && std::isfinite(top)) *level = std::min(std::max(*level, top), top + 50);
    }
    if (s.MinSlices != 0) s.MinSlices = std::min<Integer>(std::max<Integer>(s.MinSlices, 6), 51);
    if (s.Method != 0 && s.Method != 1) s.Method = 1;
    if (s.FactorSet < 0 || s.FactorSet > 3) s.FactorSet = 2;
    clamp(s.LoadFactor, 1, 1, 3);
    clamp(s.TanPhiFactor, defaults.TanPhiFactor, 1, 3);
    clamp(s.CohesionFactor, defaults.CohesionFactor, 1, 3);
}

static void ReadSlipBlock(BinaryReader& in) {
    if (FileVersion > kV220) ReadSlipInputBlock(in, SlipInput);
    SlipInputRecord& s = SlipInput;
    // Factors below 1 (or not a number) were never meant: conventional factors.
    if (!(s.LoadFactor >= 1)) {
        s.FactorSet = 2;
        s.LoadFactor = 1;
        s.TanPhiFactor = 1;
        s.CohesionFactor = 1;
    }
    // The limits of the slip boxes are applied with those of every other
    // field, once all blocks are read (ClampSlipInput, after them).
}

static void ReadWaterProfiles(BinaryReader& in) {
    if (FileVersion < kV322) return;
    for (int i = 1; i <= kWaterProfileCount; ++i) ReadWaterProfileBlock(in, WaterProfiles[i]);
}

static void ReadTiedWallBlock(BinaryReader& in) {
    const Single v = FileVersion;
    if (v <= kV499) return;
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = in.I16();
    t.TieLoadFactor = in.F32();
    t.MinimumTieLoad = in.F32();
    t.AnchorSurcharge = in.F32();
    t.AnchorDistance = in.F32();
    t.HorizontalTies = in.I16();
    t.AnchorTieLevel = in.F32();
    t.SpaceByModule = in.I16();
    t.TieSpacing = in.F32();
    t.ModulesPerTie = in.I16();
    t.FrontWalingSection = in.I16();
    t.WalingYield = in.F32();
    t.WalingYieldFactor = in.F32();
    t.TieBar = in.I16();
    t.TieDiameter = in.F32();
    t.ThreadDiameter = in.F32();
    t.TieYield = in.F32();
    t.TieBarFactor = in.F32();
    t.ThreadFactor = in.F32();
    t.ContinuousAnchor = in.I16();
    t.BlockLength = in.F32();
    t.TiesPerBlock = in.I16();
    t.BlockWidth = in.F32();
    t.BlockHeight = in.F32();
    t.AnchorPileSection = in.I16();
    if (v >= kV526) in.Text(t.AnchorPileName);
    else t.AnchorPileName = "";  // 20 blanks
    if (v == kV526) return;       // the block of 5.26 ends here
    t.AnchorPileYield = in.F32();
    t.AnchorPileYieldFactor = in.F32();
    t.AnchorWalingSection = in.I16();
    t.BeamWidth = in.F32();
    t.BeamHeight = in.F32();
    t.BearingPileSpacing = in.F32();
    t.BearingPileRake = in.F32();
    t.PrintTiedWall = in.I16();
    t.PrintInput = in.I16();
    t.PrintCalculations = in.I16();
    t.PrintSectionDrawing = in.I16();
    t.PrintPlanDrawing = in.I16();
    t.AnchorFriction = in.I16();
    if (v < kV508) t.AnchorFriction = kFalse;
    for (Integer& f : t.SpareFlags) f = in.I16();
    t.SoilFactorsOnly = in.I16();
    if (v < kV513) t.SoilFactorsOnly = 1;
    for (Integer& f : t.SpareOptions) f = in.I16();
    t.RequiredSoilFactor = in.F32();
    if (v < kV505) t.RequiredSoilFactor = 2;
    for (Single& f : t.SpareFactors) f = in.F32();
}

// ------------------------------------------------------------- after the blocks

// Young's modulus of a soil that has none, from its passive strength.
static Single DerivedYoungsModulus(const SoilRecord& s) {
    const double phi = s.PassivePhi;
    const double n = phi > 30 ? 2 * phi - 50 : phi / 3;
    const Single m = static_cast<Single>(0.4 * n);
    // Int: the largest whole number not above; worked on the Single M, so
    // 15 x M for a phi of 27 falls just short of 54.
    const double whole = std::floor(15.0 * static_cast<double>(m));
    return static_cast<Single>(whole * 100.0 + 200.0 * static_cast<double>(s.PassiveCohesion));
}

static void ApplyVersionRules(Diagnostics& diagnostics) {
    const Single v = FileVersion;
    ProjectHeaderRecord& h = ProjectHeader;
    if (v < kV200) {
        Give(diagnostics, "This data file was created with TARQ RYN version " + FormatNumber(v, "##.00") + '\r' +
                              "Version " + FormatNumber(ProgramVersion, "##.00") +
                              " requires additional data to allow" +
                              " the calculation of deflections. The required soils Young's Modulus will be created by" +
                              " the software together with default structural stiffness values. All of these parameters" +
                              " need to be checked and adjusted if necessary by the user" + '\r');
        for (int i = 1; i <= h.SoilCount; ++i) {
            SoilRecord& s = Soils[i];
            if (s.YoungsModulus == 0 && s.YoungsModulusIncrease == 0) s.YoungsModulus = DerivedYoungsModulus(s);
        }
        h.CodeOfPractice = 9;
    }
    if (v < kV202) {
        WallGeometry.DimensionL = 3;
        WallGeometry.DimensionLManual = kFalse;
    }
    if (v < kV600) {
        for (int i = 1; i <= kMaxStages; ++i) {
            Stages[i].Height = 0;
            Stages[i].Angle = 0;
        }
        // Two stage types (finite slope and berm) were added after type 10.
        for (int i = 1; i <= h.StageCount; ++i) {
            StageRecord& s = Stages[i];
            if (s.Type > 10) s.Type = static_cast<Integer>(s.Type + 2);
            if (s.Type == 13 || s.Type == 14) {  // slope changes keep their angle in Angle now
                s.Angle = s.Level;
                s.Level = 0;
            }
        }
        const Single c = h.CodeOfPractice;
        if ((c > 3 && c < 7) || c == 9) h.CodeOfPractice = 10;
        DesignInput.LaggingType = 0;
        DesignInput.InfillBarDiameter = 16;
        DesignInput.InfillBarSpacing = 200;
    }
    if (v < kV606) {
        Integer& g = DesignInput.TimberGrade;
        g = (g >= 3 && g <= 8) ? static_cast<Integer>(g - 2) : Integer(2);
    }
}

static void BringSectionNumbersIntoCatalogues(Diagnostics& diagnostics) {
    DesignInputRecord& d = DesignInput;
    // A section stored by number and name that has moved in the list (custom
    // sections added or deleted since) is found again by its name.
    const SheetPileMatch match = MatchSheetPile(d.SheetPileIndex, d.SheetPileName.str());
    if (match.Found && match.Moved) {
        Give(diagnostics, SheetPileMovedMessage(d.SheetPileName.str(), d.SheetPileIndex, match.Index));
        d.SheetPileIndex = static_cast<Integer>(match.Index);
    }
    if (d.SheetPileIndex > SheetPileCount || d.SheetPileIndex < 1) d.SheetPileIndex = 1;
    // A section stored by number alone is named now, as read: custom
    // sections added later are listed first and would otherwise move the
    // wall onto another section without a word.
    if (d.SheetPileName.trimmed().empty() && d.SheetPileIndex <= SheetPileCount &&
        std::size_t(d.SheetPileIndex) < SheetPiles.size())
        d.SheetPileName = SheetPiles[std::size_t(d.SheetPileIndex)].Reference;
    if (d.KingPileIndex > UCSectionCount || d.KingPileIndex < 1) d.KingPileIndex = 1;
}

// ------------------------------------------------------------- public

std::string FileNamePart(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProjectCaption(const std::string& title) { return "TARQ RYN (" + Lower(title) + ")"; }

std::size_t ProjectFileLength(Single v, int n, int m, int k) {
    const bool old = v < kV202;
    std::size_t bytes = kVersionBytes + kProjectHeaderBlockSize + kWallGeometryBlockSize;
    bytes += old ? kOldOptionsBlockSize : kAnalysisOptionsBlockSize;
    bytes += old ? kOldCofferdamBlockSize : kCofferdamInputBlockSize;
    bytes += old ? kOldDesignBlockSize : kDesignInputBlockSize;
    bytes += static_cast<std::size_t>(n) * (old ? kOldStageBlockSize : kStageBlockSize);
    bytes += static_cast<std::size_t>(m + 1) * kSoilBlockSize;
    bytes += static_cast<std::size_t>(k) * (old ? kOldPropBlockSize : kPropBlockSize);
    if (v > kV199) bytes += v <= kV212 ? kShortDeflectionBlockSize : kDeflectionBlockSize;
    if (v > kV220) bytes += kSlipInputBlockSize;
    if (v >= kV322) bytes += kWaterProfileCount * kWaterProfileBlockSize;
    bytes += TiedWallBlockBytes(v);
    return bytes;
}

static_assert(kLargestProjectFileBytes == kVersionBytes + kProjectHeaderBlockSize + kWallGeometryBlockSize +
                                            kAnalysisOptionsBlockSize + kCofferdamInputBlockSize +
                                            kDesignInputBlockSize + kMaxStages * kStageBlockSize +
                                            (kMaxSoils + 1) * kSoilBlockSize + kMaxProps * kPropBlockSize +
                                            kDeflectionBlockSize + kSlipInputBlockSize +
                                            kWaterProfileCount * kWaterProfileBlockSize + kTiedWallInputBlockSize);

std::string ProjectFileTooLargeReason() {
    return "The file is larger than a project file can be (" + std::to_string(kProjectFileSizeLimit) +
           " bytes). It is damaged or not a project file.";
}

bool CheckProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason) {
    if (size < kCountsOffset + 6) {
        reason = "The file is too short to be a project file.";
        return false;
    }
    BinaryReader head(data, size);
    const Single v = head.F32();
    if (!std::isfinite(v)) {
        reason = "The file does not start with a version number; it is not a project file.";
        return false;
    }
    head.Skip(kCountsOffset - kVersionBytes);
    const int n = head.I16(), m = head.I16(), k = head.I16();
    if (n < 0 || n > kMaxStages || m < 0 || m > kMaxSoils || k < 0 || k > kMaxProps) {
        reason = "The file holds " + std::to_string(n) + " stages, " + std::to_string(m) + " soils and " +
                 std::to_string(k) + " props; a project has at most " + std::to_string(kMaxStages) + " stages, " +
                 std::to_string(kMaxSoils) + " soils and " + std::to_string(kMaxProps) +
                 " props. It is damaged or not a project file.";
        return false;
    }
    const std::size_t need = ProjectFileLength(v, n, m, k);
    if (size < need) {
        reason = "The file is " + std::to_string(size) + " bytes long but its contents need " + std::to_string(need) +
                 ". It is damaged or incomplete.";
        return false;
    }
    // More bytes than the version and the counts call for means that one of
    // them is wrong (a count one too low, a version that is not the writer's)
    // and every later block would be read from the wrong place. Bytes that
    // are all zero may be padding a copy or a disk added; anything else is
    // refused as a short file is.
    if (size > need && std::any_of(data + need, data + size, [](std::uint8_t b) { return b != 0; })) {
        reason = "The file is " + std::to_string(size) + " bytes long but its contents need " + std::to_string(need) +
                 ". It is damaged or not a project file.";
        return false;
    }
    return true;
}

ProjectReadState SaveReadState() { return ProjectReadState{Project, View, DataModified, ProjectRevision(), AnalysisWarningLable}; }

void RestoreReadState(const ProjectReadState& state) {
    Project = state.Project;
    View = state.View;
    DataModified = state.DataModified;
    ProjectRestoredTo(state.AtRevision);
    AnalysisWarningLable = state.Warnings;
}

bool ReadProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason, Diagnostics& diagnostics,
                      ProjectAmendments& amended) {
    amended = ProjectAmendments{};
    if (!CheckProjectBytes(data, size, reason)) return false;
    const ProjectReadState before = SaveReadState();
    try {
        SetProjectDefaults();
        const ProjectRecordValues defaults = CurrentProjectRecords();
        BinaryReader in(data, size);
        FileVersion = in.F32();
        ReadHeaderBlock(in);
        ReadGeometryBlock(in);
        ReadOptionsBlock(in);
        ReadCofferdamBlock(in);
        ReadDesignBlock(in, diagnostics);
        ReadStageRecords(in);
        ReadSoilRecords(in);
        ReadPropRecords(in);
        ReadDeflectionBlock(in);
        ReadSlipBlock(in);
        ReadWaterProfiles(in);
        ReadTiedWallBlock(in);
        NormaliseProjectFlags();
        ApplyVersionRules(diagnostics);
        // Nothing that is not a number, nothing beyond what the input boxes
        // allow and no wall whose toe is not its top less its length goes on
        // to the coefficients or the analysis.
        amended = AmendProjectValues(defaults);
        // A code of practice brought into range brings the factors that go
        // with it, as reading that code would have.
        const std::vector<std::string>& fields = amended.outOfRange;
        if (std::find(fields.begin(), fields.end(), "Project header: CodeOfPractice") != fields.end())
            ApplyCodePresets();
        LowestToeLevel = WallGeometry.PileToeLevel;
        ClampSlipInput(SlipInput);
        BringSectionNumbersIntoCatalogues(diagnostics);
    } catch (const std::exception& e) {
        RestoreReadState(before);
        amended = ProjectAmendments{};
        reason = e.what();
        return false;
    }
    return true;
}

std::vector<std::uint8_t> ProjectFileBytes() {
    const ProjectHeaderRecord& h = ProjectHeader;
    BinaryWriter w;
    w.F32(ProgramVersion);
    WriteProjectHeaderBlock(w, h);
    WriteWallGeometryBlock(w, WallGeometry);
    WriteAnalysisOptionsBlock(w, AnalysisOptions);
    WriteCofferdamInputBlock(w, CofferdamInput);
    WriteDesignInputBlock(w, DesignInput);
    // The counts go out as they stand; the records written never go past
    // the arrays (WriteProjectFile refuses counts outside them).
    const int stages = std::clamp<int>(h.StageCount, 0, kMaxStages);
    const int soils = std::clamp<int>(h.SoilCount, 0, kMaxSoils);
    const int props = std::clamp<int>(h.PropCount, 0, kMaxProps);
    for (int i = 1; i <= stages; ++i) WriteStageBlock(w, Stages[i]);
    for (int i = 1; i <= soils; ++i) WriteSoilBlock(w, Soils[i]);
    WriteSoilBlock(w, Soils[kFillSoil]);
    for (int i = 1; i <= props; ++i) WritePropBlock(w, Props[i]);
    WriteDeflectionBlock(w, DeflectionData);
    WriteSlipInputBlock(w, SlipInput);
    for (int i = 1; i <= kWaterProfileCount; ++i) WriteWaterProfileBlock(w, WaterProfiles[i]);
    WriteTiedWallInputBlock(w, TiedWallInput);
    return std::move(w.bytes());
}

std::string ProjectSavePath(const std::string& path) {
    if (FileNamePart(path).find('.') != std::string::npos) return path;
    // A device, a pipe or a folder that the name already names is what the
    // user chose: it stays the target, and the writer refuses it, rather than
    // a new file being made beside it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return path;
    return path + ".ryn";
}

bool WriteProjectFile() {
    // A file name without an extension gets ".ryn"; dots in folder names do
    // not count.
    if (ProjectSavePath(ProjectPath) != ProjectPath) {
        ProjectPath += ".ryn";
        ProjectTitle += ".ryn";
        CallHook(Ui().CaptionChanged);
    }
    platform::YieldToEvents();

    const ProjectHeaderRecord& h = ProjectHeader;
    std::string error;
    bool ok = h.StageCount >= 0 && h.StageCount <= kMaxStages && h.SoilCount >= 0 && h.SoilCount <= kMaxSoils &&
              h.PropCount >= 0 && h.PropCount <= kMaxProps;
    if (!ok) error = "the project's stage, soil or prop count is outside its limits";
    ok = ok && WriteFileAtomic(ProjectPath, ProjectFileBytes(), error);
    if (!ok) {
        // Which file and why, after the usual words.
        Message(std::string(kSaveFailed) + '\r' + "The file " + ProjectPath + " was not written: " + error + ".");
        return false;
    }
    DataModified = kFalse;
    return true;
}
