#include "analysis/stages.h"

#include <string>

#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"

StagePreparation PreparedStages;

namespace {

// Stage type codes of the stage table.
enum : Integer {
    kEmptyRow = 0,
    kActiveSurcharge = 1,
    kActiveExcavation = 2,
    kPassiveExcavation = 3,
    kInsertProp = 4,
    kRemoveProp = 5,
    kActiveWaterLevel = 6,
    kPassiveWaterLevel = 7,
    kEqualizeWater = 8,
    kActiveFill = 9,
    kPassiveFill = 10,
    kActiveFiniteSlope = 11,
    kPassiveBerm = 12,
    kActiveSlopeChange = 13,
    kPassiveSlopeChange = 14,
    kPileToeLevel = 15,
    kLineLoad = 16,
    kMomentLoad = 22,
    kWaterProfile1 = 23,
    kWaterProfile6 = 28,
};

std::string StageText(int i) { return FormatNumber(i, "#0"); }

// A line the preprocessing gives while a correction applies: it is made
// afresh at every call, so it goes into the box once while the box holds it.
void CorrectionOnce(const std::string& line) {
    StagesCorrectedWarnings += line + '\r';
    if (AnalysisWarningLable.find(line + '\r') == std::string::npos) AppendWarning(line);
}

// A stage level below the toe in force is raised to it, with a line in the
// warning box; the raised level is the analysis's own, the table keeps the
// typed one.
void CheckToe(int i, const std::string& before, const std::string& after) {
    Single& level = ActingLevels[i];
    const Single toe = Stages[i].ToeLevel;
    if (level < toe) {
        CorrectionOnce(before + StageText(i) + after);
        level = toe;
    }
}

// A prop typed below the toe stands at the level it was raised to; the
// "Remove prop" row typed at its old level would match nothing and the prop
// would stay in without a word. That row acts at the prop's level, like the
// insert's own raised level: the first one after the insert at the typed
// level, unless a prop that stands at that level (the toe lowered by then) is
// inserted there first. Props raised alike take the removals in turn, as
// props inserted at one level do.
void MoveRemovalWithProp(int insert, Single typed) {
    const Single level = static_cast<Single>(Props[ProjectHeader.PropCount].Level);
    Single toe = Stages[insert].ToeLevel;
    for (int j = insert + 1; j <= kMaxStages; ++j) {
        const StageRecord& r = Stages[j];
        Single& acting = ActingLevels[j];
        if (r.Type == kPileToeLevel) toe = acting;
        if (acting != typed) continue;
        if (r.Type == kInsertProp && typed >= toe) return;
        if (r.Type != kRemoveProp) continue;
        acting = level;
        CorrectionOnce("Removal of prop in stage " + StageText(j) + " has been moved with the frame of stage " +
                       StageText(insert) + " to " + FormatNumber(level, "####0.00"));
        return;
    }
}

const std::string kBelowToe = " is below the pile toe and its level has been adjusted";

// A warning that the stage preprocessing can give on every redraw: given once
// while the box still holds it.
void AppendOnce(const std::string& line) {
    StagesLeftOutWarnings += line + '\r';
    if (AnalysisWarningLable.find(line + '\r') == std::string::npos) AppendWarning(line);
}

void Lower(Single& x, Single level) {
    if (x > level) x = level;
}

void ClearFiniteSlope(StageRecord& s) {
    s.FiniteSlopeHeight = 0;
    s.FiniteSlopeOffset = 0;
    s.FiniteSlopeAngle = 0;
}

void ClearBerm(StageRecord& s) {
    s.BermHeight = 0;
    s.BermOffset = 0;
    s.BermAngle = 0;
}

void AddLoad(int i, Integer loadType) {
    if (LoadCount >= kMaxLoads) {
        AppendOnce("Load in stage " + StageText(i) + " has been ignored as no more than " +
                   StageText(kMaxLoads) + " loads can be analysed.");
        return;
    }
    const StageRecord& s = Stages[i];
    LoadRecord& l = Loads[++LoadCount];
    l.LoadType = loadType;
    l.Stage = static_cast<Integer>(i);
    l.Level = ActingLevels[i];
    l.Load = s.Load;
    l.Offset = s.Offset;
    l.Length = loadType == 1 ? 0.0f : s.Length;
    l.Width = loadType == 1 ? 0.0f : s.Width;
}

void AddProp(int i) {
    Integer& count = ProjectHeader.PropCount;
    if (count >= kMaxProps) {
        AppendOnce("Frame in stage " + StageText(i) + " has been ignored as no more than " +
                   StageText(kMaxProps) + " props can be analysed.");
        return;
    }
    PropRecord& p = Props[++count];
    p.Level = ActingLevels[i];
    p.InstallStage = static_cast<Integer>(i);
    p.RemoveStage = kPropNotRemoved;
    // Props inserted at one level lie 0.01 m apart, the first at that level.
    for (int k = 1; k < count; ++k)
        if (Props[k].Level == p.Level) p.Level -= 0.01;
}

// A "Remove prop" stage removes the props still in place at its level. When
// none is, it removes the first prop still in place that was inserted at that
// level (one moved 0.01 m down beside an earlier prop at the same level), so
// that a prop removed and inserted again at one level keeps its own stages.
void RemoveProp(int i) {
    const Single level = ActingLevels[i];
    const Integer count = ProjectHeader.PropCount;
    bool removed = false;
    for (int k = 1; k <= count; ++k) {
        if (Props[k].RemoveStage == kPropNotRemoved && static_cast<Single>(Props[k].Level) == level) {
            Props[k].RemoveStage = static_cast<Integer>(i);
            removed = true;
        }
    }
    if (removed) return;
    for (int k = 1; k <= count; ++k) {
        const Integer installed = Props[k].InstallStage;
        if (Props[k].RemoveStage == kPropNotRemoved && installed >= 1 && installed <= kMaxStages &&
            ActingLevels[installed] == level) {
            Props[k].RemoveStage = static_cast<Integer>(i);
            return;
        }
    }
}

void CloseUpTable() {
    int last = 0;
    for (int i = kMaxStages; i >= 1; --i) {
        if (Stages[i].Type != kEmptyRow) {
            last = i;
            break;
        }
    }
    int used = 0;
    for (int i = 1; i <= last; ++i) {
        if (Stages[i].Type == kEmptyRow) continue;
        ++used;
        if (used != i) Stages[used] = Stages[i];
    }
    // Rows freed at the end become empty rows.
    for (int i = used + 1; i <= last; ++i) {
        StageRecord& s = Stages[i];
        s.Type = kEmptyRow;
        s.Level = s.Load = s.Offset = s.Width = s.Length = s.Height = s.Angle = 0;
        s.Analyse = kFalse;
    }
    ProjectHeader.StageCount = static_cast<Integer>(used);
}

void SetInitialState() {
    StageRecord& s = Stages[0];
    Single ground = WallGeometry.PileTopLevel;
    if (ProjectHeader.SoilCount > 0 && Soils[1].TopLevel < ground) ground = Soils[1].TopLevel;
    s.ActiveGroundLevel = s.PassiveGroundLevel = ground;
    s.ActiveSurfaceLevel = s.PassiveSurfaceLevel = ground;
    s.ActiveFillLevel = s.PassiveFillLevel = kNoFill;
    Single water = static_cast<Single>(WallGeometry.InitialWaterLevel);
    if (water > WallGeometry.PileTopLevel) water = WallGeometry.PileTopLevel;
    s.ActiveWaterLevel = s.PassiveWaterLevel = water;
    s.ActiveSurfaceSlope = s.PassiveSurfaceSlope = 0;
    s.ToeLevel = WallGeometry.PileToeLevel;
    s.WaterProfile = 0;
    ClearFiniteSlope(s);
    ClearBerm(s);
    s.ActiveEquivalentSlope = 0;
    SectionTopLevel = WallGeometry.PileTopLevel;
    SectionBottomLevel = LowestToeLevel = WallGeometry.PileToeLevel;
}

void CarryForward(StageRecord& s, const StageRecord& prev) {
    s.ActiveGroundLevel = prev.ActiveGroundLevel;
    s.PassiveGroundLevel = prev.PassiveGroundLevel;
    s.ActiveFillLevel = prev.ActiveFillLevel;
    s.PassiveFillLevel = prev.PassiveFillLevel;
    s.ActiveSurfaceSlope = prev.ActiveSurfaceSlope;
    s.PassiveSurfaceSlope = prev.PassiveSurfaceSlope;
    s.ActiveWaterLevel = prev.ActiveWaterLevel;
    s.PassiveWaterLevel = prev.PassiveWaterLevel;
    s.ToeLevel = prev.ToeLevel;
    s.WaterProfile = prev.WaterProfile;
    s.FiniteSlopeHeight = prev.FiniteSlopeHeight;
    s.FiniteSlopeOffset = prev.FiniteSlopeOffset;
    s.FiniteSlopeAngle = prev.FiniteSlopeAngle;
    s.BermHeight = prev.BermHeight;
    s.BermOffset = prev.BermOffset;
    s.BermAngle = prev.BermAngle;
    s.ActiveEquivalentSlope = prev.ActiveEquivalentSlope;
}

void ApplyStage(int i) {
    StageRecord& s = Stages[i];
    // The level the stage acts at; a toe check may raise it.
    const Single& level = ActingLevels[i];
    switch (s.Type) {
        case kActiveSurcharge:
            AddLoad(i, 1);
            break;
        case kActiveExcavation:
            CheckToe(i, "Excavation in stage ", kBelowToe + ".");
            Lower(s.ActiveGroundLevel, level);
            Lower(s.ActiveFillLevel, level);
            if (s.FiniteSlopeHeight > 0) {
                s.ActiveSurfaceSlope = 0;
                s.ActiveEquivalentSlope = 0;
                ClearFiniteSlope(s);
            }
            break;
        case kPassiveExcavation:
            CheckToe(i, "Excavation in stage ", kBelowToe);
            Lower(s.PassiveGroundLevel, level);
            Lower(s.PassiveFillLevel, level);
            if (s.BermHeight > 0) {
                s.PassiveSurfaceSlope = 0;
                ClearBerm(s);
            }
            break;
        case kInsertProp: {
            const Single typed = level;
            const Integer before = ProjectHeader.PropCount;
            CheckToe(i, "Frame in stage ", kBelowToe);
            AddProp(i);
            if (level != typed && ProjectHeader.PropCount > before) MoveRemovalWithProp(i, typed);
            break;
        }
        case kRemoveProp:
            RemoveProp(i);
            break;
        case kActiveWaterLevel:
            s.ActiveWaterLevel = level;
            break;
        case kPassiveWaterLevel:
            s.PassiveWaterLevel = level;
            break;
        case kEqualizeWater:
            // Seepage holds from the first such stage on; a later one renews
            // what is already in force and must not take it from the stages
            // before it.
            if (SeepageStage == kNoSeepageStage) SeepageStage = static_cast<Integer>(i);
            break;
        case kActiveFill:
            s.ActiveFillLevel = level;
            if (s.FiniteSlopeHeight > 0) {
                s.ActiveSurfaceSlope = 0;
                s.ActiveEquivalentSlope = 0;
                ClearFiniteSlope(s);
            }
            if (level > SectionTopLevel) SectionTopLevel = level;
            break;
        case kPassiveFill:
            s.PassiveFillLevel = level;
            if (s.BermHeight > 0) {
                s.PassiveSurfaceSlope = 0;
                ClearBerm(s);
            }
            break;
        case kActiveFiniteSlope: {
            CheckToe(i, "Excavation in stage ", kBelowToe + ".");
            Lower(s.ActiveGroundLevel, level);
            Lower(s.ActiveFillLevel, level);
            s.FiniteSlopeOffset = s.Offset;
            s.FiniteSlopeHeight = s.Height;
            s.FiniteSlopeAngle = s.Angle;
            s.ActiveSurfaceSlope = 0;
            s.ActiveEquivalentSlope = -1;
            const Single top = level + s.Height + 1;
            if (top > SectionTopLevel) SectionTopLevel = top;
            break;
        }
        case kPassiveBerm: {
            CheckToe(i, "Excavation in stage ", kBelowToe + ".");
            Lower(s.PassiveGroundLevel, level);
            Lower(s.PassiveFillLevel, level);
            s.BermOffset = s.Offset;
            s.BermHeight = s.Height;
            s.BermAngle = s.Angle;
            s.PassiveSurfaceSlope = 0;
            Lower(SectionBottomLevel, level - s.Height - 1);
            break;
        }
        case kActiveSlopeChange: {
            s.ActiveSurfaceSlope = s.ActiveEquivalentSlope = s.Angle;
            ClearFiniteSlope(s);
            const Single top = s.ActiveGroundLevel + 2;
            if (top > SectionTopLevel) SectionTopLevel = top;
            break;
        }
        case kPassiveSlopeChange:
            s.PassiveSurfaceSlope = s.Angle;
            ClearBerm(s);
            break;
        case kPileToeLevel:
            s.ToeLevel = level;
            Lower(LowestToeLevel, level);
            Lower(SectionBottomLevel, LowestToeLevel);
            break;
        default:
            if (s.Type >= kLineLoad && s.Type <= kMomentLoad) {
                AddLoad(i, static_cast<Integer>(s.Type - 14));
            } else if (s.Type >= kWaterProfile1 && s.Type <= kWaterProfile6) {
                s.WaterProfile = static_cast<Integer>(s.Type - 22);
            }
            // An empty row, or a code no stage table writes: no change.
            break;
    }
    s.ActiveSurfaceLevel = s.ActiveGroundLevel >= s.ActiveFillLevel ? s.ActiveGroundLevel : s.ActiveFillLevel;
    s.PassiveSurfaceLevel =
        s.PassiveGroundLevel >= s.PassiveFillLevel ? s.PassiveGroundLevel : s.PassiveFillLevel;
}

}  // namespace

void PrepareStages() {
    for (LoadRecord& l : Loads) l = LoadRecord{};
    LoadCount = 0;
    SeepageStage = kNoSeepageStage;
    StagesLeftOutWarnings.clear();
    StagesCorrectedWarnings.clear();
    CloseUpTable();
    ActingLevels[0] = 0;
    for (int i = 1; i <= kMaxStages; ++i) ActingLevels[i] = Stages[i].Level;
    ProjectHeader.PropCount = 0;
    SetInitialState();
    for (int i = 1; i <= kMaxStages; ++i) {
        CarryForward(Stages[i], Stages[i - 1]);
        ApplyStage(i);
    }
}
