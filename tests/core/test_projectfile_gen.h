// A small generator of project files of every version, written from the
// block layouts alone (field names, widths and order), independent of the
// program's own reader and writer. Each layout is a list of "Name:kind"
// entries: i a 16-bit Integer, s a Single, d a Double, tN a text of N
// characters; "Name:s*8" an array of 8 (its elements are Name[0] .. Name[7]);
// "_" a field that is not used. A field's value is looked up by its key
// (record prefix + name, e.g. "S2.Level"); keys with no value get a pattern
// value made from the key, never 0 and never -1.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ryngen {

// ------------------------------------------------------------- layouts

inline const char* kHeader =
    "MainTitle:t50 SubTitle:t50 ProjectRef:t15 AnalysisRef:t15 EngineerRef:t15 FirstPageNumber:i "
    "PrintSelWallGroup:i PrintSelWallInput:i PrintSelStageTable:i PrintSelStageGraphs:i PrintSelEnvelope:i "
    "PrintSelWallDesign:i PrintSelCofferdamGroup:i PrintSelCofferdamInput:i PrintSelFrameGraphs:i "
    "PrintSelFrameChecks:i PrintSelStageDiagram:i PrintSelCofferdamPlan:i PrintSelCofferdamSection:i "
    "PrintSelFrameLayouts:i StageCount:i SoilCount:i PropCount:i CodeOfPractice:s ReportLevelMode:s "
    "StandardReportScales:i CoefficientMethod:i";

inline const char* kGeometry =
    "PileTopLevel:s PileLength:s PileToeLevel:s InitialWaterLevel:d GenMaxExcavation:s GenFirstFrameDepth:s "
    "GenFrameSpacing:s GenOverdig:s GenMaxCantilever:s GenBackfill:i DimensionL:s SpareValue:s "
    "DimensionLManual:i SpareFlag:i";

inline const char* kOptions =
    "StageSelection:i*11 StabilityMethod:i RequiredFos:s EmbedmentFos:s CantileverFactor:s FactorTanPhi:s "
    "FactorDrainedCohesion:s PinnedFrames:i TensionCrackDepth:s WaterUnitWeight:s MinFluidDensity:s "
    "NominalLoadPhi:s PassiveSofteningDepth:s SpareSpacing:s LevelSpacing:s FineLevelSpacing:s "
    "InitialActiveSlope:s SpareReal:s TriggerFos:s AppliedPassiveFos:s FactorUndrainedCohesion:s "
    "FactorActiveSoil:s FactorActiveWater:s FactorPassiveSoil:s FactorPassiveWater:s FactorSoilLoads:s "
    "FactorWallLoads:s SpareValues:s*2 AutoTensionCrack:i PassiveTrigger:i PassiveApplied:i "
    "EffectiveStressOnly:i CiriaPressures:i LowPropMethod:i SpareFlags:i*5";

inline const char* kOptionsBefore202 =
    "StageSelection:i*11 RequiredFos:s EmbedmentFos:s FactorTanPhi:s StabilityMethod:i PinnedFrames:i "
    "TensionCrackDepth:s WaterUnitWeight:s MinFluidDensity:s NominalLoadPhi:s PassiveSofteningDepth:s "
    "SpareSpacing:s LevelSpacing:s FineLevelSpacing:s CantileverFactor:s FactorDrainedCohesion:s "
    "InitialActiveSlope:s _:i";

inline const char* kCofferdam =
    "CornerPins:i PropPins:i Spare1:i Spare2:i WalingLengthOption:i BracketSpacing:i StrutAccidentalLoad:s "
    "WalingAccessLoad:s Spare3:i Spare4:i Spare5:i Spare6:s Spare7:s Spare8:s";

inline const char* kCofferdamBefore202 =
    "CornerPins:i PropPins:i Spare1:i WalingLengthOption:i BracketSpacing:i StrutAccidentalLoad:s "
    "WalingAccessLoad:s Spare3:i Spare4:i Spare5:i Spare6:s Spare7:s Spare8:s";

inline const char* kDesign =
    "CofferdamLength:s CofferdamWidth:s WallType:i SheetPileName:t20 SheetPileIndex:i PileDiameter:s "
    "InfillPileDiameter:s PileSpacing:s PileBarDiameter:s PileBarCount:s PileLinkDiameter:s PileLinkPitch:s "
    "UBSectionName:t20 UBSectionIndex:i PanelThickness:s PanelBarDiameter:s PanelBarSpacing:s "
    "PanelLinkDiameter:s PanelLinkVertSpacing:s PanelLinkHorzSpacing:s KingPileName:t20 KingPileIndex:i "
    "KingPileSpacing:s InfillThickness:s SteelYield:s BendingStressRatio:s ConcreteStrength:s ConcreteCover:s "
    "MainBarGrade:s LinkBarGrade:s WallForceFactor:s DesignReserved1:s FitCofferdamToPiles:i PreboreDiameter:s "
    "InfillBarDiameter:s InfillBarSpacing:s DesignReservedReals:s*8 TimberGrade:i DesignCode:i "
    "AutoWallForceFactor:i LaggingType:i DesignReservedInts:i*7";

inline const char* kDesignBefore202 =
    "CofferdamLength:s CofferdamWidth:s WallType:i _:i PileDiameter:s InfillPileDiameter:s PileSpacing:s "
    "PileBarDiameter:s PileBarCount:s PileLinkDiameter:s PileLinkPitch:s PanelThickness:s PanelBarDiameter:s "
    "PanelBarSpacing:s PanelLinkDiameter:s PanelLinkVertSpacing:s PanelLinkHorzSpacing:s _:s KingPileSpacing:s "
    "InfillThickness:s SteelYield:s BendingStressRatio:s ConcreteStrength:s ConcreteCover:s MainBarGrade:s "
    "LinkBarGrade:s WallForceFactor:s _:s*2 _:i FitCofferdamToPiles:i";

inline const char* kStage =
    "Type:i Level:s Load:s Offset:s Width:s Length:s ActiveGroundLevel:s PassiveGroundLevel:s "
    "ActiveFillLevel:s PassiveFillLevel:s ActiveWaterLevel:s PassiveWaterLevel:s ActiveSurfaceSlope:s "
    "PassiveSurfaceSlope:s ActiveSurfaceLevel:s PassiveSurfaceLevel:s ToeLevel:s Analyse:i WaterProfile:i "
    "SpareFlags:i*10 Height:s Angle:s FiniteSlopeHeight:s BermHeight:s FiniteSlopeOffset:s BermOffset:s "
    "FiniteSlopeAngle:s BermAngle:s ActiveEquivalentSlope:s SpareValues:s*2";

inline const char* kStageBefore202 =
    "Type:i Level:s Load:s ActiveGroundLevel:s PassiveGroundLevel:s ActiveFillLevel:s PassiveFillLevel:s "
    "ActiveWaterLevel:s PassiveWaterLevel:s _:s*26 Analyse:i ActiveSurfaceLevel:s PassiveSurfaceLevel:s "
    "ToeLevel:s";

inline const char* kSoil =
    "TopLevel:s Description:t15 BulkDensity:s SaturatedDensity:s ActiveDrained:i ActiveSpare:s "
    "ActiveCohesion:s ActiveCohesionIncrease:s ActivePhi:s ActiveWallFriction:s PassiveDrained:i "
    "PassiveSpare:s PassiveCohesion:s PassiveCohesionIncrease:s PassivePhi:s PassiveWallFriction:s Ka:s Kac:s "
    "Kp:s Kpc:s YoungsModulus:s YoungsModulusIncrease:s CiriaClass:i Spare:i";

inline const char* kProp =
    "InstallStage:i RemoveStage:i Level:d BasicLoad:d LoadFactor:d MinimumLoad:d DesignLoad:d StrutSpacing:d "
    "Brace:i BraceOffset:d WalingType:i WalingUBName:t20 WalingUBNumber:i WalingUCName:t20 WalingUCNumber:i "
    "SpareWaling:i*7 StrutType:i StrutTubeNumber:i StrutTubeName:t20 StrutUBNumber:i StrutUBName:t20 "
    "StrutUCNumber:i StrutUCName:t20 WalingGrade:i StrutGrade:i SpareGrades:i*4 PrintFrame:i SpareValues:s*2 "
    "SpareFlags:i*2";

inline const char* kPropBefore202 =
    "InstallStage:i RemoveStage:i Level:d BasicLoad:d LoadFactor:d MinimumLoad:d DesignLoad:d StrutSpacing:d "
    "Brace:i BraceOffset:d WalingType:i _:i*2 SpareWaling:i*7 StrutType:i _:i*3 WalingGrade:i StrutGrade:i "
    "SpareGrades:i*4 SpareValues:s*2 PrintFrame:i SpareFlags[1]:i";

inline const char* kDeflection =
    "WallStiffnessOption:i WallI:s WallArea:s WallE:s PropStiffnessSource:i*26 PropArea:s*26 PropE:s*26 "
    "PropLength:s*26 PropSpacing:s*26 WalingOption:i*26 WalingI:s*26 WalingE:s*26 PropPreload:s*26 "
    "PropLackOfFit:s*26 SpareFlags:i*11 SpareValues:s*11";

inline const char* kDeflectionShort =
    "WallStiffnessOption:i WallI:s WallArea:s WallE:s PropStiffnessSource[1]:i PropArea[1]:s PropE[1]:s "
    "PropLength[1]:s PropSpacing[1]:s WalingOption[1]:i WalingI[1]:s WalingE[1]:s PropPreload[1]:s "
    "PropLackOfFit[1]:s SpareFlags[1]:i SpareValues[1]:s _:i*2 _:s*2";

inline const char* kSlip =
    "Stage:i GridXMin:s GridXMax:s GridXStep:s GridYMin:s GridYMax:s GridYStep:s AutoExtendGrid:i MinSlices:i "
    "Method:i ApplyTensionCrack:i ApplyPropLoads:i PrintGrid:i PrintStageData:i PrintCrossSection:i "
    "PrintResults:i PrintSlices:i PrintSlipCircles:i FactorSet:i SpareWords:i*4 LoadFactor:s TanPhiFactor:s "
    "CohesionFactor:s SpareValues:s*8";

inline const char* kWaterProfile = "ActiveLevels:s*11 ActiveWaterLevels:s*11 PassiveLevels:s*11 PassiveWaterLevels:s*11";

// Tied wall block: the fields up to the anchor pile section, the name, the rest.
inline const char* kTiedFront =
    "AnchorType:i TieLoadFactor:s MinimumTieLoad:s AnchorSurcharge:s AnchorDistance:s HorizontalTies:i "
    "AnchorTieLevel:s SpaceByModule:i TieSpacing:s ModulesPerTie:i FrontWalingSection:i WalingYield:s "
    "WalingYieldFactor:s TieBar:i TieDiameter:s ThreadDiameter:s TieYield:s TieBarFactor:s ThreadFactor:s "
    "ContinuousAnchor:i BlockLength:s TiesPerBlock:i BlockWidth:s BlockHeight:s AnchorPileSection:i";
inline const char* kTiedName = "AnchorPileName:t20";
inline const char* kTiedRest =
    "AnchorPileYield:s AnchorPileYieldFactor:s AnchorWalingSection:i BeamWidth:s BeamHeight:s "
    "BearingPileSpacing:s BearingPileRake:s PrintTiedWall:i PrintInput:i PrintCalculations:i "
    "PrintSectionDrawing:i PrintPlanDrawing:i AnchorFriction:i SpareFlags:i*9 SoilFactorsOnly:i "
    "SpareOptions:i*9 RequiredSoilFactor:s SpareFactors:s*9";

// ------------------------------------------------------------- fields

struct Field {
    std::string name;  // as written in the layout ("_" not used)
    char kind;         // 'i', 's', 'd', 't'
    int width;         // bytes of one element
    int count;         // 1, or the array length
};

inline std::vector<Field> Parse(const char* layout) {
    std::vector<Field> out;
    const char* p = layout;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ' ') ++p;
        std::string tok(start, p);
        std::size_t colon = tok.find(':');
        Field f;
        f.name = tok.substr(0, colon);
        std::string kind = tok.substr(colon + 1);
        f.count = 1;
        std::size_t star = kind.find('*');
        if (star != std::string::npos) {
            f.count = std::stoi(kind.substr(star + 1));
            kind = kind.substr(0, star);
        }
        f.kind = kind[0];
        f.width = f.kind == 'i' ? 2 : f.kind == 's' ? 4 : f.kind == 'd' ? 8 : std::stoi(kind.substr(1));
        out.push_back(f);
    }
    return out;
}

inline std::size_t Size(const char* layout) {
    std::size_t n = 0;
    for (const Field& f : Parse(layout)) n += static_cast<std::size_t>(f.width) * f.count;
    return n;
}

// Keys of the elements of a field: "Name" or "Name[0]".."Name[n-1]".
inline std::vector<std::string> Keys(const Field& f, const std::string& prefix) {
    std::vector<std::string> k;
    if (f.count == 1) k.push_back(prefix + f.name);
    else
        for (int i = 0; i < f.count; ++i) k.push_back(prefix + f.name + "[" + std::to_string(i) + "]");
    return k;
}

inline std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Values are kept as text: an Integer as its digits, a Single with 9 and a
// Double with 17 significant digits, a text as its characters.
inline std::string SingleText(float v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
    return b;
}
inline std::string DoubleText(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// The limits a program reading a file keeps a number within, for the fields
// whose limits are narrower than the pattern values: the limits of the input
// boxes (factors of safety and partial factors from 1, stage offsets and
// sizes 0..50 m, strut areas 1 cm2 to 100 m2, strut and waling E from
// 0.1 kN/mm2, waling I 1 cm4 to 0.02 m4 ...) and the
// physical ones (angles within 89.9 degrees, unit weights to 100 kN/m3,
// earth pressure coefficients to 1000), and the lists of the whole numbers
// and choices. Keyed by the record's letter and
// the field's name. The water unit weight and the soil densities keep to a
// narrower band, so that no soil is lighter than water.
struct Range {
    double lo, hi;
};
inline const std::map<std::string, Range>& Limits() {
    static const std::map<std::string, Range> limits = {
        {"G.DimensionL", {0, 100}},
        {"O.RequiredFos", {1, 10}}, {"O.EmbedmentFos", {1, 10}}, {"O.CantileverFactor", {1, 5}},
        {"O.FactorTanPhi", {1, 10}}, {"O.FactorDrainedCohesion", {1, 10}}, {"O.TensionCrackDepth", {0, 20}},
        {"O.WaterUnitWeight", {5, 10}}, {"O.MinFluidDensity", {0, 10}}, {"O.NominalLoadPhi", {0, 45}},
        {"O.PassiveSofteningDepth", {0, 10}}, {"O.InitialActiveSlope", {-89.9, 89.9}}, {"O.TriggerFos", {0, 10}},
        {"O.AppliedPassiveFos", {1, 10}}, {"O.FactorUndrainedCohesion", {1, 10}}, {"O.FactorActiveSoil", {1, 2}},
        {"O.FactorActiveWater", {1, 2}}, {"O.FactorPassiveSoil", {1, 2}}, {"O.FactorPassiveWater", {1, 2}},
        {"O.FactorSoilLoads", {1, 2}}, {"O.FactorWallLoads", {1, 2}},
        {"S.Offset", {0, 50}}, {"S.Width", {0, 50}}, {"S.Length", {0, 50}}, {"S.Height", {0, 50}},
        {"S.Angle", {-89.9, 89.9}}, {"S.ActiveSurfaceSlope", {-89.9, 89.9}}, {"S.PassiveSurfaceSlope", {-89.9, 89.9}},
        {"S.FiniteSlopeAngle", {-89.9, 89.9}}, {"S.BermAngle", {-89.9, 89.9}},
        {"S.ActiveEquivalentSlope", {-89.9, 89.9}},
        {"M.BulkDensity", {11, 28}}, {"M.SaturatedDensity", {11, 28}}, {"M.ActivePhi", {0, 50}},
        {"M.PassivePhi", {0, 50}}, {"M.ActiveWallFriction", {0, 1}}, {"M.PassiveWallFriction", {0, 1}},
        {"M.ActiveCohesionIncrease", {0, 100}}, {"M.PassiveCohesionIncrease", {0, 100}},
        {"M.Ka", {0, 100}}, {"M.Kac", {0, 100}}, {"M.Kp", {0, 100}}, {"M.Kpc", {0, 100}},
        {"G.PileLength", {1, 100}},
        {"C.StrutAccidentalLoad", {0, 500}}, {"C.WalingAccessLoad", {0, 50}},
        {"D.CofferdamLength", {2, 200}}, {"D.CofferdamWidth", {2, 200}},
        // The pile spacing lies within 1 to 3 diameters and the infill pile within the spacing.
        {"D.PileDiameter", {150, 300}}, {"D.PileSpacing", {300, 450}}, {"D.InfillPileDiameter", {0, 300}},
        {"D.PileBarDiameter", {12, 100}}, {"D.PileBarCount", {4, 100}}, {"D.PileLinkDiameter", {6, 32}},
        {"D.PileLinkPitch", {50, 1000}}, {"D.PanelThickness", {450, 2000}}, {"D.PanelBarDiameter", {12, 100}},
        {"D.PanelBarSpacing", {50, 500}}, {"D.PanelLinkDiameter", {6, 32}}, {"D.PanelLinkVertSpacing", {50, 1000}},
        {"D.PanelLinkHorzSpacing", {50, 1000}}, {"D.KingPileSpacing", {500, 5000}}, {"D.InfillThickness", {18, 500}},
        {"D.SteelYield", {200, 1000}}, {"D.BendingStressRatio", {1, 5}}, {"D.ConcreteStrength", {25, 60}}, {"D.ConcreteCover", {25, 150}},
        {"D.MainBarGrade", {250, 1000}}, {"D.LinkBarGrade", {250, 1000}}, {"D.WallForceFactor", {0.5, 3}},
        {"D.PreboreDiameter", {0, 5000}}, {"D.InfillBarDiameter", {6, 50}}, {"D.InfillBarSpacing", {50, 500}},
        {"P.LoadFactor", {0.5, 3}}, {"P.MinimumLoad", {0, 10000}}, {"P.StrutSpacing", {0.5, 20}},
        {"P.BraceOffset", {0.7, 10}},
        {"T.TieLoadFactor", {0.8, 2}}, {"T.MinimumTieLoad", {0, 5000}}, {"T.AnchorSurcharge", {0, 100}},
        {"T.AnchorDistance", {2, 100}}, {"T.TieSpacing", {0.3, 10}}, {"T.WalingYield", {200, 1200}},
        {"T.WalingYieldFactor", {1, 5}}, {"T.TieDiameter", {10, 300}}, {"T.ThreadDiameter", {10, 300}},
        {"T.TieYield", {200, 1200}}, {"T.TieBarFactor", {1, 5}}, {"T.ThreadFactor", {1, 5}},
        {"T.BlockLength", {0, 100}}, {"T.BlockWidth", {0.2, 5}}, {"T.BlockHeight", {0.5, 10}},
        {"T.AnchorPileYield", {200, 1200}}, {"T.AnchorPileYieldFactor", {1, 5}}, {"T.BeamWidth", {0.3, 5}},
        {"T.BeamHeight", {0.3, 5}}, {"T.BearingPileSpacing", {0.3, 10}}, {"T.BearingPileRake", {1, 10}},
        {"T.RequiredSoilFactor", {1, 9.99}},
        // Whole numbers and choices within their lists. Stage types stay
        // within 1..26 so that the renumbering of older files keeps them in
        // the list.
        {"H.FirstPageNumber", {1, 900}}, {"H.CoefficientMethod", {0, 2}}, {"G.GenBackfill", {0, 1}},
        {"O.StabilityMethod", {0, 3}}, {"O.PassiveTrigger", {0, 2}}, {"O.PassiveApplied", {0, 3}},
        {"C.WalingLengthOption", {0, 3}}, {"C.BracketSpacing", {0, 100}},
        {"D.WallType", {0, 3}}, {"D.TimberGrade", {1, 6}}, {"D.DesignCode", {0, 1}}, {"D.LaggingType", {0, 1}},
        {"S.Type", {1, 26}}, {"S.WaterProfile", {0, 6}},
        {"P.WalingType", {1, 3}}, {"P.StrutType", {1, 4}},
        {"F.WallStiffnessOption", {0, 1}}, {"F.PropStiffnessSource", {0, 1}}, {"F.WalingOption", {0, 2}},
        {"T.AnchorType", {0, 2}}, {"T.ModulesPerTie", {1, 4}}, {"T.TiesPerBlock", {1, 10}},
        {"T.SoilFactorsOnly", {0, 1}},
        {"F.PropArea", {1e-4, 100}}, {"F.PropLength", {0, 200}}, {"F.PropSpacing", {0, 200}},
        {"F.WalingI", {1e-8, 0.02}}, {"F.PropLackOfFit", {0, 100}},
        {"F.PropE", {1e5, 1e9}}, {"F.WalingE", {1e5, 1e9}},
        {"L.GridXMin", {-50, 50}}, {"L.GridXMax", {-50, 50}}, {"L.GridXStep", {0.1, 10}},
        {"L.GridYStep", {0.1, 10}}, {"L.LoadFactor", {1, 3}}, {"L.TanPhiFactor", {1, 3}},
        {"L.CohesionFactor", {1, 3}},
    };
    return limits;
}
inline const Range* LimitsOf(const Field& f, const std::string& key) {
    if (key.empty()) return nullptr;
    auto it = Limits().find(std::string(1, key[0]) + "." + f.name.substr(0, f.name.find('[')));
    return it == Limits().end() ? nullptr : &it->second;
}

// The 16-bit fields that are flags: a reader keeps only "set" (-1) or "clear"
// (0) of them, so a value that is to come back as written is -1.
inline bool IsFlag(const Field& f, const std::string& key) {
    static const char* const names[] = {
        "PrintSelWallGroup", "PrintSelWallInput", "PrintSelStageTable", "PrintSelStageGraphs", "PrintSelEnvelope",
        "PrintSelWallDesign", "PrintSelCofferdamGroup", "PrintSelCofferdamInput", "PrintSelFrameGraphs",
        "PrintSelFrameChecks", "PrintSelStageDiagram", "PrintSelCofferdamPlan", "PrintSelCofferdamSection",
        "PrintSelFrameLayouts", "StandardReportScales", "DimensionLManual", "PinnedFrames", "AutoTensionCrack",
        "EffectiveStressOnly", "CiriaPressures", "LowPropMethod", "ActiveDrained", "PassiveDrained", "Analyse",
        "Brace", "PrintFrame", "CornerPins", "PropPins", "FitCofferdamToPiles", "AutoWallForceFactor",
        "AutoExtendGrid", "ApplyTensionCrack", "ApplyPropLoads", "PrintGrid", "PrintStageData",
        "PrintCrossSection", "PrintResults", "PrintSlices", "PrintSlipCircles", "HorizontalTies", "SpaceByModule",
        "ContinuousAnchor", "PrintTiedWall", "PrintInput", "PrintCalculations", "PrintSectionDrawing",
        "PrintPlanDrawing", "AnchorFriction"};
    if (f.kind != 'i') return false;
    for (const char* n : names)
        if (f.name == n) return true;
    // The manual choice and the six check boxes of the stage selection.
    if (f.name == "StageSelection") {
        const std::size_t open = key.find('[');
        return open != std::string::npos && std::stoi(key.substr(open + 1)) <= 6;
    }
    return false;
}

// A value for a key that has none: -1 for a flag; otherwise never 0 or -1, within the field's limits
// where it has narrow ones (then a Single, strictly inside them), otherwise
// exact in binary.
inline std::string Pattern(const Field& f, const std::string& key) {
    std::uint32_t h = Hash(key);
    if (IsFlag(f, key)) return "-1";
    if (f.kind == 's' || f.kind == 'd')
        if (const Range* r = LimitsOf(f, key)) {
            const double t = static_cast<double>(1 + h % 1022) / 1024.0;
            const float x = static_cast<float>(r->lo + t * (r->hi - r->lo));
            return f.kind == 's' ? SingleText(x) : DoubleText(static_cast<double>(x));
        }
    if (f.kind == 'i')
        if (const Range* r = LimitsOf(f, key)) {
            const int lo = static_cast<int>(r->lo), hi = static_cast<int>(r->hi);
            return std::to_string(lo + static_cast<int>(h % static_cast<std::uint32_t>(hi - lo + 1)));
        }
    switch (f.kind) {
        case 'i': return std::to_string(1 + static_cast<int>(h % 900));
        case 's': return SingleText(static_cast<float>(h % 10000) / 8.0f + 1.5f);
        case 'd': return DoubleText(static_cast<double>(h % 100000) / 16.0 + 1.25);
        default: {
            std::string t = key.substr(key.find('.') == std::string::npos ? 0 : key.find('.') + 1);
            t.resize(static_cast<std::size_t>(f.width), ' ');
            return t;
        }
    }
}

struct Values {
    std::map<std::string, std::string> set;
    bool pattern = true;  // false: unset numbers are 0 and texts blank
    std::string Get(const Field& f, const std::string& key) const {
        auto it = set.find(key);
        if (it != set.end()) return it->second;
        // A wall's toe is its top less its length, as the geometry boxes keep
        // it (a reader makes a toe that is not agree): the pattern toe agrees
        // with the top and the length.
        if (pattern && key == "G.PileToeLevel") {
            const float top = std::stof(Get(Field{"PileTopLevel", 's', 4, 1}, "G.PileTopLevel"));
            const float length = std::stof(Get(Field{"PileLength", 's', 4, 1}, "G.PileLength"));
            return SingleText(top - length);
        }
        if (pattern && f.name != "_") return Pattern(f, key);
        return f.kind == 't' ? std::string(static_cast<std::size_t>(f.width), ' ') : "0";
    }
    void Num(const std::string& key, double v) { set[key] = DoubleText(v); }
    void Text(const std::string& key, const std::string& v) { set[key] = v; }
};

inline void Put(std::vector<std::uint8_t>& out, const void* p, std::size_t n) {
    auto b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

// Appends one record of a layout.
inline void Emit(std::vector<std::uint8_t>& out, const char* layout, const Values& v, const std::string& prefix) {
    for (const Field& f : Parse(layout)) {
        for (const std::string& key : Keys(f, prefix)) {
            std::string s = v.Get(f, key);
            switch (f.kind) {
                case 'i': {
                    auto x = static_cast<std::int16_t>(std::stol(s));
                    Put(out, &x, 2);
                    break;
                }
                case 's': {
                    auto x = static_cast<float>(std::stod(s));
                    Put(out, &x, 4);
                    break;
                }
                case 'd': {
                    double x = std::stod(s);
                    Put(out, &x, 8);
                    break;
                }
                default: {
                    s.resize(static_cast<std::size_t>(f.width), ' ');
                    Put(out, s.data(), s.size());
                }
            }
        }
    }
}

// Reads one record of a layout at `pos` into key -> value text.
inline void Decode(const std::vector<std::uint8_t>& in, std::size_t& pos, const char* layout,
                   const std::string& prefix, std::map<std::string, std::string>& out) {
    for (const Field& f : Parse(layout)) {
        for (const std::string& key : Keys(f, prefix)) {
            const std::uint8_t* p = in.data() + pos;
            std::string s;
            switch (f.kind) {
                case 'i': {
                    std::int16_t x;
                    std::memcpy(&x, p, 2);
                    s = std::to_string(x);
                    break;
                }
                case 's': {
                    float x;
                    std::memcpy(&x, p, 4);
                    s = SingleText(x);
                    break;
                }
                case 'd': {
                    double x;
                    std::memcpy(&x, p, 8);
                    s = DoubleText(x);
                    break;
                }
                default: s.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(f.width));
            }
            pos += static_cast<std::size_t>(f.width);
            if (f.name != "_") out[key] = s;
        }
    }
}

// ------------------------------------------------------------- files
// Record prefixes: "H." header, "G." geometry, "O." options, "C." cofferdam,
// "D." design, "S<n>." stage n, "M<n>." soil n (M26. the fill soil),
// "P<n>." prop n, "F." deflection, "L." slip, "W<n>." water profile n,
// "T." tied wall.

// The layouts a file of version v holds, in file order, with their prefixes.
// The thresholds are Singles compared in single precision.
struct Block {
    const char* layout;
    std::string prefix;
};

inline std::vector<Block> Blocks(float v, int stages, int soils, int props) {
    const bool old = v < 2.02f;
    std::vector<Block> b;
    b.push_back({kHeader, "H."});
    b.push_back({kGeometry, "G."});
    b.push_back({old ? kOptionsBefore202 : kOptions, "O."});
    b.push_back({old ? kCofferdamBefore202 : kCofferdam, "C."});
    b.push_back({old ? kDesignBefore202 : kDesign, "D."});
    for (int i = 1; i <= stages; ++i) b.push_back({old ? kStageBefore202 : kStage, "S" + std::to_string(i) + "."});
    for (int i = 1; i <= soils; ++i) b.push_back({kSoil, "M" + std::to_string(i) + "."});
    b.push_back({kSoil, "M26."});
    for (int i = 1; i <= props; ++i) b.push_back({old ? kPropBefore202 : kProp, "P" + std::to_string(i) + "."});
    if (v > 1.99f) b.push_back({v <= 2.12f ? kDeflectionShort : kDeflection, "F."});
    if (v > 2.2f) b.push_back({kSlip, "L."});
    if (v >= 3.22f)
        for (int i = 1; i <= 6; ++i) b.push_back({kWaterProfile, "W" + std::to_string(i) + "."});
    if (v > 4.99f) {
        b.push_back({kTiedFront, "T."});
        if (v >= 5.26f) b.push_back({kTiedName, "T."});
        if (v != 5.26f) b.push_back({kTiedRest, "T."});
    }
    return b;
}

// A whole file of version v: the version, then every block. The counts are
// taken from the values (H.StageCount, H.SoilCount, H.PropCount).
inline std::vector<std::uint8_t> Build(float v, Values values, int stages, int soils, int props) {
    values.Num("H.StageCount", stages);
    values.Num("H.SoilCount", soils);
    values.Num("H.PropCount", props);
    std::vector<std::uint8_t> out;
    Put(out, &v, 4);
    for (const Block& b : Blocks(v, stages, soils, props)) Emit(out, b.layout, values, b.prefix);
    return out;
}

// Every field of a file of version v: key -> value text ("version" the version).
inline std::map<std::string, std::string> DecodeFile(const std::vector<std::uint8_t>& bytes) {
    std::map<std::string, std::string> out;
    float v;
    std::memcpy(&v, bytes.data(), 4);
    out["version"] = SingleText(v);
    std::size_t pos = 4;
    std::map<std::string, std::string> head;
    std::size_t hp = 4;
    Decode(bytes, hp, kHeader, "H.", head);
    int n = std::stoi(head["H.StageCount"]), m = std::stoi(head["H.SoilCount"]), k = std::stoi(head["H.PropCount"]);
    for (const Block& b : Blocks(v, n, m, k)) Decode(bytes, pos, b.layout, b.prefix, out);
    return out;
}

// Every key a file of version v with these counts holds, with the value the
// generator gives it.
inline std::map<std::string, std::string> Expected(float v, const Values& values, int stages, int soils,
                                                   int props) {
    std::map<std::string, std::string> out;
    Values vv = values;
    vv.Num("H.StageCount", stages);
    vv.Num("H.SoilCount", soils);
    vv.Num("H.PropCount", props);
    for (const Block& b : Blocks(v, stages, soils, props))
        for (const Field& f : Parse(b.layout)) {
            if (f.name == "_") continue;
            for (const std::string& key : Keys(f, b.prefix)) {
                std::string s = vv.Get(f, key);
                // Normalise the way Decode writes numbers.
                if (f.kind == 'i') s = std::to_string(static_cast<std::int16_t>(std::stol(s)));
                else if (f.kind == 's') s = SingleText(static_cast<float>(std::stod(s)));
                else if (f.kind == 'd') s = DoubleText(std::stod(s));
                else s.resize(static_cast<std::size_t>(f.width), ' ');
                out[key] = s;
            }
        }
    return out;
}

}  // namespace ryngen
