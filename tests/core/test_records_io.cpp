// Packed blocks of the project file: sizes and field positions against the
// tables of the file format.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/records_io.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

template <class T>
T At(const Bytes& b, std::size_t offset) {
    T v{};
    EXPECT_LE(offset + sizeof(T), b.size());
    if (offset + sizeof(T) <= b.size()) std::memcpy(&v, b.data() + offset, sizeof(T));
    return v;
}

std::string TextAt(const Bytes& b, std::size_t offset, std::size_t n) {
    EXPECT_LE(offset + n, b.size());
    if (offset + n > b.size()) return {};
    return std::string(reinterpret_cast<const char*>(b.data() + offset), n);
}

template <class R, class W>
Bytes Packed(const R& r, W write) {
    BinaryWriter w;
    write(w, r);
    return w.bytes();
}

}  // namespace

TEST(RecordBlocks, EachRecordPacksToItsBlockSize) {
    EXPECT_EQ(Packed(ProjectHeaderRecord{}, WriteProjectHeaderBlock).size(), 193u);
    EXPECT_EQ(Packed(WallGeometryRecord{}, WriteWallGeometryBlock).size(), 54u);
    EXPECT_EQ(Packed(AnalysisOptionsRecord{}, WriteAnalysisOptionsBlock).size(), 152u);
    EXPECT_EQ(Packed(CofferdamInputRecord{}, WriteCofferdamInputBlock).size(), 38u);
    EXPECT_EQ(Packed(DesignInputRecord{}, WriteDesignInputBlock).size(), 236u);
    EXPECT_EQ(Packed(StageRecord{}, WriteStageBlock).size(), 134u);
    EXPECT_EQ(Packed(SoilRecord{}, WriteSoilBlock).size(), 99u);
    EXPECT_EQ(Packed(PropRecord{}, WritePropBlock).size(), 216u);
    EXPECT_EQ(Packed(DeflectionRecord{}, WriteDeflectionBlock).size(), 1016u);
    EXPECT_EQ(Packed(SlipInputRecord{}, WriteSlipInputBlock).size(), 102u);
    EXPECT_EQ(Packed(WaterProfileRecord{}, WriteWaterProfileBlock).size(), 176u);
    EXPECT_EQ(Packed(TiedWallInputRecord{}, WriteTiedWallInputBlock).size(), 218u);
}

TEST(RecordBlocks, ProjectHeaderOffsets) {
    ProjectHeaderRecord r;
    r.MainTitle = "Quay";
    r.EngineerRef = "JB";
    r.FirstPageNumber = 7;
    r.PrintSelWallGroup = -1;
    r.PrintSelFrameLayouts = -1;
    r.StageCount = 12;
    r.CodeOfPractice = 8;
    r.StandardReportScales = -1;
    r.CoefficientMethod = 2;
    const Bytes b = Packed(r, WriteProjectHeaderBlock);
    EXPECT_EQ(TextAt(b, 0, 50), "Quay" + std::string(46, ' '));
    EXPECT_EQ(TextAt(b, 130, 15), "JB" + std::string(13, ' '));
    EXPECT_EQ(At<std::int16_t>(b, 145), 7);
    EXPECT_EQ(At<std::int16_t>(b, 147), -1);
    EXPECT_EQ(At<std::int16_t>(b, 173), -1);
    EXPECT_EQ(At<std::int16_t>(b, 175), 12);
    EXPECT_EQ(At<float>(b, 181), 8.0f);
    EXPECT_EQ(At<std::int16_t>(b, 189), -1);
    EXPECT_EQ(At<std::int16_t>(b, 191), 2);
}

TEST(RecordBlocks, WallGeometryOffsets) {
    WallGeometryRecord r;
    r.PileToeLevel = -12.5f;
    r.InitialWaterLevel = -1.25;  // the only Double of the first three blocks
    r.GenMaxExcavation = 6.5f;
    r.GenBackfill = 1;
    r.DimensionL = 4.5f;
    r.DimensionLManual = -1;
    r.SpareFlag = 3;
    const Bytes b = Packed(r, WriteWallGeometryBlock);
    EXPECT_EQ(At<float>(b, 8), -12.5f);
    EXPECT_EQ(At<double>(b, 12), -1.25);
    EXPECT_EQ(At<float>(b, 20), 6.5f);
    EXPECT_EQ(At<std::int16_t>(b, 40), 1);
    EXPECT_EQ(At<float>(b, 42), 4.5f);
    EXPECT_EQ(At<std::int16_t>(b, 50), -1);
    EXPECT_EQ(At<std::int16_t>(b, 52), 3);
}

TEST(RecordBlocks, AnalysisOptionsOffsets) {
    AnalysisOptionsRecord r;
    r.StageSelection[0] = -1;
    r.StageSelection[10] = 9;
    r.StabilityMethod = 2;
    r.PinnedFrames = -1;
    r.TensionCrackDepth = 1.75f;  // straight after the Integer, no gap
    r.FactorWallLoads = 1.5f;
    r.SpareValues[1] = 0.5f;
    r.AutoTensionCrack = -1;
    r.CiriaPressures = -1;
    r.SpareFlags[4] = 11;
    const Bytes b = Packed(r, WriteAnalysisOptionsBlock);
    EXPECT_EQ(At<std::int16_t>(b, 0), -1);
    EXPECT_EQ(At<std::int16_t>(b, 20), 9);
    EXPECT_EQ(At<std::int16_t>(b, 22), 2);
    EXPECT_EQ(At<std::int16_t>(b, 44), -1);
    EXPECT_EQ(At<float>(b, 46), 1.75f);
    EXPECT_EQ(At<float>(b, 118), 1.5f);
    EXPECT_EQ(At<float>(b, 126), 0.5f);
    EXPECT_EQ(At<std::int16_t>(b, 130), -1);
    EXPECT_EQ(At<std::int16_t>(b, 138), -1);
    EXPECT_EQ(At<std::int16_t>(b, 150), 11);
}

TEST(RecordBlocks, CofferdamAndDesignInputOffsets) {
    CofferdamInputRecord c;
    c.BracketSpacing = 4;
    c.StrutAccidentalLoad = 25;
    c.Spare8 = 2.5f;
    const Bytes cb = Packed(c, WriteCofferdamInputBlock);
    EXPECT_EQ(At<std::int16_t>(cb, 10), 4);
    EXPECT_EQ(At<float>(cb, 12), 25.0f);
    EXPECT_EQ(At<float>(cb, 34), 2.5f);

    DesignInputRecord d;
    d.SheetPileName = "AZ 18";
    d.SheetPileIndex = 14;
    d.UBSectionIndex = 50;
    d.KingPileName = "356x368x129 UC";
    d.KingPileIndex = 51;
    d.WallForceFactor = 1.4f;
    d.FitCofferdamToPiles = -1;
    d.PreboreDiameter = 450;
    d.DesignReservedReals[7] = 8;
    d.TimberGrade = 2;
    d.LaggingType = 1;
    d.DesignReservedInts[6] = 6;
    const Bytes b = Packed(d, WriteDesignInputBlock);
    EXPECT_EQ(TextAt(b, 10, 20), "AZ 18" + std::string(15, ' '));
    EXPECT_EQ(At<std::int16_t>(b, 30), 14);
    EXPECT_EQ(At<std::int16_t>(b, 80), 50);
    EXPECT_EQ(TextAt(b, 106, 20), "356x368x129 UC      ");
    EXPECT_EQ(At<std::int16_t>(b, 126), 51);
    EXPECT_EQ(At<float>(b, 160), 1.4f);
    EXPECT_EQ(At<std::int16_t>(b, 168), -1);
    EXPECT_EQ(At<float>(b, 170), 450.0f);
    EXPECT_EQ(At<float>(b, 210), 8.0f);
    EXPECT_EQ(At<std::int16_t>(b, 214), 2);
    EXPECT_EQ(At<std::int16_t>(b, 220), 1);
    EXPECT_EQ(At<std::int16_t>(b, 234), 6);
}

TEST(RecordBlocks, StageOffsets) {
    StageRecord s;
    s.Type = 19;
    s.Length = 3;
    s.ToeLevel = -14;
    s.Analyse = -1;
    s.WaterProfile = 4;
    s.SpareFlags[9] = 5;
    s.Height = 2.5f;
    s.ActiveEquivalentSlope = -1;
    s.SpareValues[1] = 0.75f;
    const Bytes b = Packed(s, WriteStageBlock);
    EXPECT_EQ(At<std::int16_t>(b, 0), 19);
    EXPECT_EQ(At<float>(b, 18), 3.0f);
    EXPECT_EQ(At<float>(b, 62), -14.0f);
    EXPECT_EQ(At<std::int16_t>(b, 66), -1);
    EXPECT_EQ(At<std::int16_t>(b, 68), 4);
    EXPECT_EQ(At<std::int16_t>(b, 88), 5);
    EXPECT_EQ(At<float>(b, 90), 2.5f);
    EXPECT_EQ(At<float>(b, 122), -1.0f);
    EXPECT_EQ(At<float>(b, 130), 0.75f);
}

TEST(RecordBlocks, SoilOffsets) {
    SoilRecord s;
    s.Description = "Clay";  // four characters, then eleven blanks
    s.BulkDensity = 19;
    s.ActiveDrained = -1;
    s.ActiveSpare = -1;
    s.PassiveDrained = 0;
    s.Kpc = 3.5f;
    s.YoungsModulusIncrease = 5000;
    s.CiriaClass = 22;
    s.Spare = 7;
    const Bytes b = Packed(s, WriteSoilBlock);
    EXPECT_EQ(TextAt(b, 4, 15), "Clay           ");
    EXPECT_EQ(At<float>(b, 19), 19.0f);
    EXPECT_EQ(At<std::int16_t>(b, 27), -1);
    EXPECT_EQ(At<float>(b, 29), -1.0f);
    EXPECT_EQ(At<std::int16_t>(b, 49), 0);
    EXPECT_EQ(At<float>(b, 83), 3.5f);
    EXPECT_EQ(At<float>(b, 91), 5000.0f);
    EXPECT_EQ(At<std::int16_t>(b, 95), 22);
    EXPECT_EQ(At<std::int16_t>(b, 97), 7);
}

TEST(RecordBlocks, PropOffsets) {
    PropRecord p;
    p.RemoveStage = 100;
    p.Level = -2.5;
    p.DesignLoad = 310.5;
    p.Brace = -1;
    p.BraceOffset = 2.25;  // a Double straight after the Integer flag
    p.WalingType = 3;
    p.WalingUBName = "610x229x125 UB";
    p.SpareWaling[6] = 300;
    p.StrutType = 4;
    p.StrutUCName = "305x305x97 UC";
    p.WalingGrade = 43;
    p.SpareGrades[3] = 9;
    p.PrintFrame = -1;
    p.SpareFlags[1] = 8;
    const Bytes b = Packed(p, WritePropBlock);
    EXPECT_EQ(At<std::int16_t>(b, 2), 100);
    EXPECT_EQ(At<double>(b, 4), -2.5);
    EXPECT_EQ(At<double>(b, 36), 310.5);
    EXPECT_EQ(At<std::int16_t>(b, 52), -1);
    EXPECT_EQ(At<double>(b, 54), 2.25);
    EXPECT_EQ(At<std::int16_t>(b, 62), 3);
    EXPECT_EQ(TextAt(b, 64, 20), "610x229x125 UB      ");
    EXPECT_EQ(At<std::int16_t>(b, 120), 300);
    EXPECT_EQ(At<std::int16_t>(b, 122), 4);
    EXPECT_EQ(TextAt(b, 170, 20), "305x305x97 UC       ");
    EXPECT_EQ(At<std::int16_t>(b, 190), 43);
    EXPECT_EQ(At<std::int16_t>(b, 200), 9);
    EXPECT_EQ(At<std::int16_t>(b, 202), -1);
    EXPECT_EQ(At<std::int16_t>(b, 214), 8);
}

TEST(RecordBlocks, DeflectionOffsets) {
    DeflectionRecord d;
    d.WallE = 2.1e8f;
    d.PropStiffnessSource[25] = 1;
    d.PropArea[0] = 0.5f;  // entry 0 is part of the block
    d.PropArea[1] = 0.02f;
    d.WalingOption[3] = 2;
    d.PropLackOfFit[25] = 4;
    d.SpareFlags[10] = 6;
    d.SpareValues[10] = 1.5f;
    const Bytes b = Packed(d, WriteDeflectionBlock);
    EXPECT_EQ(At<float>(b, 10), 2.1e8f);
    EXPECT_EQ(At<std::int16_t>(b, 14 + 25 * 2), 1);
    EXPECT_EQ(At<float>(b, 66), 0.5f);  // 14 + 26 x 2
    EXPECT_EQ(At<float>(b, 70), 0.02f);
    EXPECT_EQ(At<std::int16_t>(b, 482 + 3 * 2), 2);
    EXPECT_EQ(At<float>(b, 846 + 25 * 4), 4.0f);
    EXPECT_EQ(At<std::int16_t>(b, 950 + 10 * 2), 6);
    EXPECT_EQ(At<float>(b, 972 + 10 * 4), 1.5f);
}

TEST(RecordBlocks, SlipAndWaterProfileOffsets) {
    SlipInputRecord s;
    s.GridYMin = -1000;
    s.AutoExtendGrid = -1;
    s.MinSlices = 10;
    s.PrintSlipCircles = -1;
    s.FactorSet = 3;
    s.SpareWords[3] = 4;
    s.LoadFactor = 1.3f;
    s.CohesionFactor = 1.4f;
    s.SpareValues[7] = 2;
    const Bytes sb = Packed(s, WriteSlipInputBlock);
    EXPECT_EQ(At<float>(sb, 14), -1000.0f);
    EXPECT_EQ(At<std::int16_t>(sb, 26), -1);
    EXPECT_EQ(At<std::int16_t>(sb, 28), 10);
    EXPECT_EQ(At<std::int16_t>(sb, 46), -1);
    EXPECT_EQ(At<std::int16_t>(sb, 48), 3);
    EXPECT_EQ(At<std::int16_t>(sb, 56), 4);
    EXPECT_EQ(At<float>(sb, 58), 1.3f);
    EXPECT_EQ(At<float>(sb, 66), 1.4f);
    EXPECT_EQ(At<float>(sb, 98), 2.0f);

    WaterProfileRecord w;
    w.ActiveLevels[1] = -2;
    w.ActiveWaterLevels[0] = 7;
    w.PassiveLevels[10] = -100000;
    w.PassiveWaterLevels[10] = -3;
    const Bytes wb = Packed(w, WriteWaterProfileBlock);
    EXPECT_EQ(At<float>(wb, 4), -2.0f);
    EXPECT_EQ(At<float>(wb, 44), 7.0f);
    EXPECT_EQ(At<float>(wb, 88 + 40), -100000.0f);
    EXPECT_EQ(At<float>(wb, 132 + 40), -3.0f);
}

TEST(RecordBlocks, TiedWallInputOffsets) {
    TiedWallInputRecord t;
    t.TieLoadFactor = 1.15f;
    t.HorizontalTies = -1;
    t.TieSpacing = 2.4f;
    t.FrontWalingSection = 12;
    t.ContinuousAnchor = -1;
    t.BlockLength = 7;
    t.AnchorPileSection = 3;
    t.AnchorPileName = "LX 16";
    t.AnchorPileYield = 355;
    t.BearingPileRake = 4;
    t.AnchorFriction = -1;
    t.SpareFlags[8] = 5;
    t.SoilFactorsOnly = 1;
    t.RequiredSoilFactor = 2;
    t.SpareFactors[8] = 9;
    const Bytes b = Packed(t, WriteTiedWallInputBlock);
    EXPECT_EQ(At<float>(b, 2), 1.15f);
    EXPECT_EQ(At<std::int16_t>(b, 18), -1);
    EXPECT_EQ(At<float>(b, 26), 2.4f);
    EXPECT_EQ(At<std::int16_t>(b, 32), 12);
    EXPECT_EQ(At<std::int16_t>(b, 64), -1);
    EXPECT_EQ(At<float>(b, 66), 7.0f);
    EXPECT_EQ(At<std::int16_t>(b, 80), 3);
    EXPECT_EQ(TextAt(b, 82, 20), "LX 16" + std::string(15, ' '));
    EXPECT_EQ(At<float>(b, 102), 355.0f);
    EXPECT_EQ(At<float>(b, 124), 4.0f);
    EXPECT_EQ(At<std::int16_t>(b, 138), -1);
    EXPECT_EQ(At<std::int16_t>(b, 156), 5);
    EXPECT_EQ(At<std::int16_t>(b, 158), 1);
    EXPECT_EQ(At<float>(b, 178), 2.0f);
    EXPECT_EQ(At<float>(b, 214), 9.0f);
}

TEST(RecordBlocks, ReadTakesTheFieldsBackFromTheirOffsets) {
    // Hand-built bytes, not the writer's output: the reader must find each
    // field where the table puts it.
    Bytes b(134, 0);
    const std::int16_t type = 11, analyse = -1;
    const float level = -3.5f, angle = 27.5f;
    std::memcpy(&b[0], &type, 2);
    std::memcpy(&b[2], &level, 4);
    std::memcpy(&b[66], &analyse, 2);
    std::memcpy(&b[94], &angle, 4);
    BinaryReader in(b);
    StageRecord s;
    ReadStageBlock(in, s);
    EXPECT_EQ(in.position(), 134u);
    EXPECT_EQ(s.Type, 11);
    EXPECT_EQ(s.Level, -3.5f);
    EXPECT_EQ(s.Analyse, -1);
    EXPECT_EQ(s.Angle, 27.5f);
}

TEST(RecordBlocks, ShortDataThrowsInsteadOfReadingPastTheEnd) {
    Bytes b(98, ' ');  // one byte short of a soil
    BinaryReader in(b);
    SoilRecord s;
    EXPECT_THROW(ReadSoilBlock(in, s), BinaryReadError);
}
