// Cumulative deflections over the construction sequence. The beam model
// gives each stage's elastic deflection on rigid props and a rigid toe; here
// a rigid-body baseline is added for the movement of the soil below the
// dredge, the deflection locked in at each prop when it was fitted, its lack
// of fit, the shortening of the struts and the bending of the walings. A
// stage goes on from the previous analysed stage's printed shape, moved by
// the elastic change of its own actions, wherever that lies further forward
// than its fresh shape; above the wall's top there is no deflection.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysis/deflections.h"

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/stability.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/pi.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {


Single Lev(int i) { return CalcLevels.at(std::size_t(i)).Level; }
int Column() { return CurrentStageOrdinal; }
int PreviousColumn() { return CurrentStageOrdinal - 1; }  // the baseline column for the first stage
Single& Baseline(int i) { return WallDeflections(i, 0); }
void SetBaseline(int i, Single v) {
    WallDeflections(i, 0) = v;
    if (i >= 0 && std::size_t(i) < BaselineSet.size()) BaselineSet[std::size_t(i)] = true;
}
Single Previous(int i) { return WallDeflections(i, PreviousColumn()); }
Single& Defl(int i) { return WallDeflections(i, Column()); }
const LevelResultRecord& LevelAt(int i) { return LevelResults(i, Column()); }
bool Positive(double v) { return std::isfinite(v) && v > 0; }

template <class V>
auto& Entry(V& v, int i) {
    if (i < 0) throw std::out_of_range("prop index");
    if (std::size_t(i) >= v.size()) v.resize(std::size_t(i) + 1, 0);
    return v[std::size_t(i)];
}

int PropCountInUse() { return std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps); }

// The level of the wall top: the first at or below it. A later stage's load
// above the wall puts levels in the list that lie on no wall; the top of the
// wall, where the props' line ends and the cantilever's turn is measured,
// stays where it is whatever the list holds above it.
int WallTopIndex() {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (Lev(i) <= WallGeometry.PileTopLevel) return i;
    return 1;
}

// The deepest level whose level equals the stage toe, searched upwards from
// the last level but one; 0 when none does.
int DeepestLevelAtToe() {
    const Single toe = Stages.at(std::size_t(CurrentStage)).ToeLevel;
    for (int i = CalcLevelCount - 1; i >= 1; --i)
        if (Lev(i) == toe) return i;
    return 0;
}


// The calculation level of a prop: the first at or below its level, found on
// the list as it stands. Levels that later stages put in the list above it
// move it down; an index kept from the stage that fitted the prop would then
// read the deflection of the level above.
int PropLevelIndex(int prop) {
    const Single level = static_cast<Single>(Props[std::size_t(prop)].Level);
    int p = CalcLevelCount;
    for (int k = 1; k <= CalcLevelCount; ++k) {
        if (Lev(k) <= level) {
            p = k;
            break;
        }
    }
    Entry(PropLevelIndexes, prop) = static_cast<Integer>(p);
    return p;
}

// The force prop `prop` puts on the wall in `model` (kN/m).
Single OnWall(const SupportModel& model, int prop) {
    return prop >= 0 && std::size_t(prop) < model.onWall.size() ? static_cast<Single>(model.onWall[std::size_t(prop)]) : 0;
}

// The props of `model` that stand in a support below its highest one: the
// support holds the wall at its highest prop's joint alone.
std::vector<int> LowerPropsOfSupports(const SupportModel& model) {
    std::vector<int> lower;
    for (const std::vector<int>& support : model.supports)
        for (std::size_t j = 1; j < support.size(); ++j) lower.push_back(support[j]);
    return lower;
}

// The models of the supports that the stage in hand's deflections are
// worked on, the weightiest first: those its wall forces blend. Where props
// stand between one and two slices apart the forces take the pair as one
// support and as two and weigh the two models by the spacing; the
// deflections take the same models by the same weights, so that they run
// on as the forces do while a prop moves. A stage of one model reads the
// printed forces (a support's force on its highest prop, nought on its
// others: each of them prints the support's force, which acts once). Forces
// that came from elsewhere than the wall model (set by hand) make one
// model, in which props less than a slice apart are one support.
std::vector<SupportModel> SupportModelsHere() {
    const StageResultRecord& r = StageResults.at(std::size_t(Column()));
    std::vector<SupportModel> models = StageSupportModels(Column());
    // Models of other props than the stage's are none of its own.
    for (const SupportModel& m : models) {
        std::vector<int> held, active;
        for (const std::vector<int>& support : m.supports) held.insert(held.end(), support.begin(), support.end());
        for (int a = 1; a <= ActivePropCount; ++a) active.push_back(ActiveProps.at(std::size_t(a)).Prop);
        if (held != active) models.clear();
        if (models.empty()) break;
    }
    if (models.empty()) {
        SupportModel m;
        std::vector<Single> levels;
        for (int a = 1; a <= ActivePropCount; ++a) levels.push_back(ActiveProps.at(std::size_t(a)).Level);
        for (const std::vector<int>& group : PropSupportGroups(levels)) {
            m.supports.emplace_back();
            for (int i : group) m.supports.back().push_back(ActiveProps.at(std::size_t(i) + 1).Prop);
        }
        models.push_back(std::move(m));
    }
    if (models.size() == 1) {
        SupportModel& m = models.front();
        m.weight = 1;
        m.onWall.assign(r.PropForces.begin(), r.PropForces.end());
        for (int prop : LowerPropsOfSupports(m))
            if (prop >= 0 && std::size_t(prop) < m.onWall.size()) m.onWall[std::size_t(prop)] = 0;
    }
    return models;
}

// The force prop `prop` put on the wall in the analysed stage of result
// column `ord`: as SupportModelsHere reads it, the models' weighted sum
// where the stage blends them.
double ForceOnWallIn(int ord, int prop) {
    const StageResultRecord& r = StageResults.at(std::size_t(ord));
    const double printed = prop >= 0 && std::size_t(prop) < r.PropForces.size() ? r.PropForces[std::size_t(prop)] : 0.0f;
    const std::vector<SupportModel>& models = StageSupportModels(ord);
    if (models.size() <= 1) {
        if (models.empty()) return printed;
        const std::vector<int> lower = LowerPropsOfSupports(models.front());
        return std::find(lower.begin(), lower.end(), prop) != lower.end() ? 0.0 : printed;
    }
    double force = 0;
    for (const SupportModel& m : models) force += m.weight * OnWall(m, prop);
    return force;
}

// A cantilever stage that nothing disturbs: the stability check marks every
// level below the top so, and with no load on the wall the stage has no wall
// forces. Such a stage has no level of moment equilibrium of its own.
bool NothingDisturbsStage() {
    if (ActivePropCount > 0 || CalcLevelCount < 2 || StageHasWallLoad(Column())) return false;
    for (int m = 2; m <= CalcLevelCount; ++m)
        if (LevelAt(m).LevelFos != kNothingDisturbs) return false;
    return true;
}

// The level at which the stage's wall is in moment equilibrium. A stage that
// nothing disturbs never gets one: its stored level is no level to read
// (the marker of one not determined). Such a wall stands at the dredge.
Single EquilibriumLevel(int dredge) {
    if (NothingDisturbsStage()) return Lev(dredge);
    return StageResults.at(std::size_t(Column())).FosOneToeLevel;
}

// Young's modulus (kN/m2) of soil `soil` halfway down the slice of height h
// below level q; 0 for no soil.
double ModulusAtMidSlice(int soil, int q, double h, bool retained) {
    if (soil <= 0 || soil > kFillSoil) return 0;
    const SoilRecord& record = FactoredSoils[std::size_t(soil)];
    return record.YoungsModulus +
           (SoilModulusTopLevel(soil, retained) - Lev(q) + h / 2) * record.YoungsModulusIncrease;
}

// mm of movement per kN of one strut's force beyond its preload: the
// shortening L / EA of the strut and, with the waling, its bending
// 5 s^3 / 384 EI between struts s apart. Stiffness that is no number above 0
// is reported through StiffnessProblem.
double Flexibility(int prop) {
    const DeflectionRecord& d = DeflectionData;
    const std::size_t pi = std::size_t(prop);
    const double ea = static_cast<double>(d.PropE[pi]) * d.PropArea[pi];
    if (!Positive(ea) || !std::isfinite(static_cast<double>(d.PropLength[pi]))) {
        StiffnessProblem = true;
        StiffnessProblemText = "the strut stiffness of prop " + std::to_string(prop) + " is not greater than 0.";
        return 0;
    }
    double c = 1000.0 * d.PropLength[pi] / ea;
    if (d.WalingOption[pi] != 0) {
        const double ei = static_cast<double>(d.WalingE[pi]) * d.WalingI[pi];
        if (!Positive(ei)) {
            StiffnessProblem = true;
            StiffnessProblemText = "the waling stiffness of prop " + std::to_string(prop) + " is not greater than 0.";
            return 0;
        }
        const double s = d.PropSpacing[pi];
        c += 1000.0 * 5.0 / 384.0 * s * s * s / ei;
    }
    return c;
}

// Where the last analysed stage left the wall at each of its props and at
// its toe, before the top of the wall was eased back and the chord drawn
// below the props: the wall's own movement. A prop or toe that never moves
// back is held at that, less the elastic deflection the stage adds there
// itself, so that a stage analysed again just as it stood (a stage that
// changes nothing, put in before a prop) leaves the wall where it was.
struct WallLeft {
    int column = -1;  // the stage column it was taken from
    std::vector<double> atProp;  // by prop; NaN where the prop was not active
    Single toeLevel = 0;
    double atToe = 0;
};
WallLeft Left;

// The movement a prop's level has reached before this stage, on the scale
// of the baseline: what the last stage left there less the elastic
// deflection of this stage at that level. A prop the last stage did not
// hold reads the previous column as it stands.
double ReachedAtProp(int prop, int p) {
    if (Left.column == PreviousColumn() && PreviousColumn() >= 1 && prop >= 0 &&
        std::size_t(prop) < Left.atProp.size() && std::isfinite(Left.atProp[std::size_t(prop)]))
        return Left.atProp[std::size_t(prop)] - Defl(p);
    return Previous(p);
}

double ReachedAtToe(int t) {
    if (Left.column == PreviousColumn() && PreviousColumn() >= 1 && Left.toeLevel == Lev(t)) return Left.atToe - Defl(t);
    return Previous(t);
}

// The wall ends at its toe: below it there is no wall to deflect, and a
// stage leaves its rows there at 0. A level a later stage puts in below an
// earlier stage's toe (a bend of the later stage's pressures in the slice
// under the wall) got that stage's deflection on the straight line between
// the rows either side, the toe's and one below, which followed where the
// later stage's levels happened to fall: it too reads 0.
// The rows below a toe are found once for each toe the earlier stages have
// (most share one), not once for each stage: every stage clears them again,
// and a walk of the whole list for each would grow as the square of the
// stages.
void ClearEarlierStagesBelowToes() {
    const int last = std::min<int>({Column() - 1, WallDeflections.LastCol(), static_cast<int>(StageResults.size()) - 1});
    const int rows = std::min<int>(CalcLevelCount, WallDeflections.LastRow());
    struct RowsBelow {
        Single toe;
        std::vector<int> rows;
    };
    std::vector<RowsBelow> found;
    for (int k = 1; k <= last; ++k) {
        const int stage = StageResults[std::size_t(k)].StageNumber;
        if (stage < 1 || std::size_t(stage) >= Stages.size()) continue;
        const Single toe = Stages[std::size_t(stage)].ToeLevel;
        auto it = std::find_if(found.begin(), found.end(), [toe](const RowsBelow& b) { return b.toe == toe; });
        if (it == found.end()) {
            RowsBelow b{toe, {}};
            for (int i = 1; i <= rows; ++i)
                if (Lev(i) < toe) b.rows.push_back(i);
            it = found.insert(found.end(), std::move(b));
        }
        for (const int i : it->rows) WallDeflections(i, k) = 0;
    }
}

// mm: 1e12 mm is a million kilometres.
constexpr double kLargestDeflection = 1e12;
// The largest slope of the deflected wall (m per m) that the beam model of
// small deflections describes.
constexpr double kLargestSlope = 0.2;
constexpr double kSlopeBase = 1.0;  // m of wall over which the slope is read

// ------------------------------------------- what each stage carries forward
//
// Each stage's bending is worked afresh on the stage's own props, and only
// the props' and the toe's movements would carry forward from stage to
// stage. A wall that has moved does not start again from its props: a
// stage's deflection is the previous stage's printed shape moved by the
// elastic change this stage's actions make on the stage's own beam, or the
// fresh shape wherever that reaches further. The actions are what changes on
// the retained side (earth and water pressure, a surcharge) and on the wall
// (loads, couples, a prop's force taken off it by its removal). What is
// placed in front (fill, a berm, water, a surcharge there) or a prop put in
// acts as support: it holds the wall where it is rather than pushing it
// back. An action that loads the wall moves no level back, and one that
// unloads it moves no level forward; each only by what the beam makes of it.
// Nothing here asks what kind of step a stage was: a nudge of any input
// moves the result by what that nudge moves on the beam.

// What the stages since the previous analysed stage did.
struct Step {
    int from = 0;  // the previous analysed stage; 0 when this is the first
    std::vector<int> relieved;  // props taken out that carried compression in stage `from`
};

Step StepToThisStage() {
    Step step;
    const int ord = Column();
    if (ord < 2 || std::size_t(ord) >= StageResults.size()) return step;
    const StageResultRecord& before = StageResults[std::size_t(ord) - 1];
    if (before.StageNumber < 1 || before.StageNumber >= CurrentStage || CurrentStage > kMaxStages) return step;
    step.from = before.StageNumber;
    for (int i = step.from + 1; i <= CurrentStage; ++i)
        for (int k = 1; k <= PropCountInUse(); ++k)
            if (Props[std::size_t(k)].RemoveStage == i && before.PropForces[std::size_t(k)] > 0)
                step.relieved.push_back(k);
    return step;
}

// Where a stage's printed deflections go on from the previous stage's
// rather than from its own fresh shape, for the pages to say.
struct HeldDeflections {
    int column = 0;
    int from = 0;  // the previous analysed stage
    // The fresh shape of the stage by level, top down, before the previous
    // shape was carried into it.
    std::vector<std::pair<Single, Single>> fresh;
    struct Relieved {  // the level of a prop taken out, its force and where the wall stood there
        Single level = 0, force = 0, previous = 0;
    };
    std::vector<Relieved> relieved;
};
std::vector<HeldDeflections> Held;

bool ActiveInThisStage(int prop) {
    for (int a = 1; a <= ActivePropCount; ++a)
        if (ActiveProps.at(std::size_t(a)).Prop == prop) return true;
    return false;
}

// The baseline the stage's own points give level `p`: the straight line
// between the nearest points set above and below it (the top and the toe
// at the least).
double BaselineBetweenPoints(int p) {
    int above = p - 1;
    while (above > WallTopIndex() && !BaselineSet[std::size_t(above)]) --above;
    int below = p + 1;
    while (below < StageToeIndex && !BaselineSet[std::size_t(below)]) ++below;
    const double la = Lev(above), lb = Lev(below);
    if (!(la > lb)) return Baseline(above);
    return Baseline(above) + (static_cast<double>(Baseline(below)) - Baseline(above)) * (la - Lev(p)) / (la - lb);
}

// A prop taken out while it carried compression held the wall back: its
// level goes on from where the wall stood, the stage's own bending added
// (without the prop the stage's beam bends there freely), so that the
// baseline runs through that place and not below it. Above the highest such
// level, where no prop of the stage stands higher, the top lies on the line
// through it and the next point of the baseline below, when that places it
// further forward than the stage's own top. Where the stage's own baseline
// lies further forward already, it stands.
void HoldRelievedPropLevels(const Step& step, HeldDeflections& held) {
    const int top = WallTopIndex();
    int highest = 0;
    for (int prop : step.relieved) {
        if (ActiveInThisStage(prop)) continue;  // its own lock-in holds it
        const int p = PropLevelIndex(prop);
        if (p <= top || p >= StageToeIndex || BaselineSet[std::size_t(p)]) continue;
        SetBaseline(p, static_cast<Single>(std::max<double>(Previous(p), BaselineBetweenPoints(p))));
        const Single force = StageResults.at(std::size_t(Column()) - 1).PropForces[std::size_t(prop)];
        held.relieved.push_back({Lev(p), force, Previous(p)});
        if (highest == 0 || p < highest) highest = p;
    }
    if (highest == 0) return;
    for (int a = 1; a <= ActivePropCount; ++a) {
        const int prop = ActiveProps.at(std::size_t(a)).Prop;
        if (prop >= 1 && prop <= PropCountInUse() && IsSet(Entry(PropLocked, prop)) && PropLevelIndex(prop) <= highest)
            return;
    }
    int next = highest + 1;
    while (next < StageToeIndex && !BaselineSet[std::size_t(next)]) ++next;
    const double l1 = Lev(highest), l2 = Lev(next);
    if (!(l1 > l2)) return;
    const double rise = (static_cast<double>(Baseline(highest)) - Baseline(next)) / (l1 - l2);
    const double line = Baseline(highest) + rise * (WallGeometry.PileTopLevel - l1);
    if (line > Baseline(top)) SetBaseline(top, static_cast<Single>(line));
}

// The stage's own beam for the change of a step: the wall from its top to
// the stage toe, of the wall's stiffness, held at the stage's props and
// resting from the ground in front down on the soil's springs (the modulus
// of the soil there over the same length L as the toe's movement). Its
// joints stand every tenth of a metre down from the top, and at the props,
// the dredge and the toe: not at the calculation levels, so that a level
// another stage puts in the list (where nothing acts) moves nothing, and
// two levels a millimetre apart make no member a million times stiffer
// than the rest. Two freedoms a joint: the movement towards the excavation
// and its turn with height.
class StepBeam {
    static constexpr double kSpacing = 0.1;  // m
    static constexpr double kNear = 0.01;    // m: no joint nearer another

public:
    // `without`: props of the stage left out (one being fitted).
    bool Build(const std::vector<int>& without = {}) {
        const int topIndex = WallTopIndex();
        toe_ = std::min<int>(StageToeIndex, CalcLevelCount);
        if (toe_ <= topIndex) return false;
        top_ = topIndex;
        const double ei = static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI;
        if (!Positive(ei)) return false;
        const double high = Lev(top_), low = Lev(toe_);
        if (!(high - low > kNear)) return false;
        // The joints, top down.
        std::vector<double> fixed{high, low};
        std::vector<double> props;
        for (int a = 1; a <= ActivePropCount; ++a) {
            const int prop = ActiveProps.at(std::size_t(a)).Prop;
            if (prop < 1 || prop > PropCountInUse()) continue;
            if (std::find(without.begin(), without.end(), prop) != without.end()) continue;
            const double z = Lev(PropLevelIndex(prop));
            if (z <= high && z >= low) props.push_back(z);
        }
        const int dredge = std::clamp<int>(DredgeLevelIndex, 1, std::max<int>(CalcLevelCount, 1));
        dredge_ = Lev(dredge);
        for (double z : props) fixed.push_back(z);
        if (dredge_ < high && dredge_ > low) fixed.push_back(dredge_);
        std::vector<double> at = fixed;
        for (double z = high - kSpacing; z > low; z -= kSpacing) {
            bool near = false;
            for (double f : fixed) near = near || std::fabs(f - z) < kNear;
            if (!near) at.push_back(z);
        }
        std::sort(at.begin(), at.end(), std::greater<double>());
        z_.clear();
        for (double z : at)
            if (z_.empty() || z_.back() - z >= 1e-9) z_.push_back(z);
        const int joints = static_cast<int>(z_.size());
        n_ = 2 * joints;
        band_.assign(std::size_t(n_) * kWidth, 0.0);
        held_.assign(std::size_t(n_), false);
        // The soil's modulus (both sides) below the dredge, over L.
        const double e = dredge_ - low;
        const double length = IsSet(WallGeometry.DimensionLManual) ? static_cast<double>(WallGeometry.DimensionL) : e;
        const bool springs = e > 0 && Positive(length);
        for (int j = 0; j + 1 < joints; ++j) {
            const double h = z_[std::size_t(j)] - z_[std::size_t(j) + 1];
            // Freedoms of the lower joint first: the element runs upwards.
            const int d[4] = {2 * (j + 1), 2 * (j + 1) + 1, 2 * j, 2 * j + 1};
            const double c = ei / (h * h * h);
            const double k[4][4] = {{12, 6 * h, -12, 6 * h},
                                    {6 * h, 4 * h * h, -6 * h, 2 * h * h},
                                    {-12, -6 * h, 12, -6 * h},
                                    {6 * h, 2 * h * h, -6 * h, 4 * h * h}};
            const double mid = (z_[std::size_t(j)] + z_[std::size_t(j) + 1]) / 2;
            double soil = 0;
            // Below the dredge the wall barely moves: the soil behind it is
            // still between its limits and meets a movement as the soil in
            // front does.
            if (springs && mid < dredge_) soil = SoilModulusAt(mid) / length;
            const double m[4][4] = {{156, 22 * h, 54, -13 * h},
                                    {22 * h, 4 * h * h, 13 * h, -3 * h * h},
                                    {54, 13 * h, 156, -22 * h},
                                    {-13 * h, -3 * h * h, -22 * h, 4 * h * h}};
            for (int r = 0; r < 4; ++r)
                for (int s = 0; s < 4; ++s)
                    if (d[s] >= d[r]) At(d[r], d[s]) += c * k[r][s] + soil * h / 420 * m[r][s];
        }
        for (double z : props) held_[std::size_t(2 * JointAt(z))] = true;
        for (int r = 0; r < n_; ++r) {
            if (!held_[std::size_t(r)]) continue;
            for (int s = std::max(0, r - kHalf); s <= std::min(n_ - 1, r + kHalf); ++s)
                if (s != r) At(std::min(r, s), std::max(r, s)) = 0;
            At(r, r) = 1;
        }
        return Factorise();
    }

    int Top() const { return top_; }
    int Toe() const { return toe_; }
    std::vector<double> Zero() const { return std::vector<double>(std::size_t(n_), 0.0); }

    // A force f (kN/m) at level z and a couple c (kNm/m, adding to the
    // moment below it) there, onto the joints either side as the beam's
    // own shapes share them.
    void AddPoint(std::vector<double>& f, double z, double force, double couple) const {
        AddPointOn(f, ElementAt(z), z, force, couple);
    }

    // A pressure straight from pa at level za down to pb at zb (za > zb).
    void AddPressure(std::vector<double>& f, double za, double pa, double zb, double pb) const {
        // Three points of Gauss on each element's share: exact for the
        // cubic shapes times a straight pressure. Only the elements the
        // pressure overlaps are visited: a stage spreads hundreds of slices
        // over a beam of a hundred elements, every input change.
        static constexpr double kPoint[3] = {-0.7745966692414834, 0, 0.7745966692414834};
        static constexpr double kWeight[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
        for (int j = ElementAt(za); j + 1 < static_cast<int>(z_.size()) && z_[std::size_t(j)] > zb; ++j) {
            const double hi = std::min(za, z_[std::size_t(j)]), lo = std::max(zb, z_[std::size_t(j) + 1]);
            if (!(hi > lo)) continue;
            for (int g = 0; g < 3; ++g) {
                const double z = (hi + lo) / 2 + (hi - lo) / 2 * kPoint[g];
                const double p = pb + (pa - pb) * (z - zb) / (za - zb);
                // A point of Gauss lies inside its element.
                AddPointOn(f, j, z, p * (hi - lo) / 2 * kWeight[g], 0);
            }
        }
    }

    // The movement (m) at level z under the forces f.
    std::vector<double> Solve(std::vector<double> f) const {
        for (int r = 0; r < n_; ++r)
            if (held_[std::size_t(r)]) f[std::size_t(r)] = 0;
        for (int r = 0; r < n_; ++r)
            for (int s = std::max(0, r - kHalf); s < r; ++s)
                f[std::size_t(r)] -= Get(s, r) / pivot_[std::size_t(s)] * f[std::size_t(s)];
        for (int r = 0; r < n_; ++r) f[std::size_t(r)] /= pivot_[std::size_t(r)];
        for (int r = n_ - 1; r >= 0; --r)
            for (int s = r + 1; s <= std::min(n_ - 1, r + kHalf); ++s)
                f[std::size_t(r)] -= Get(r, s) / pivot_[std::size_t(r)] * f[std::size_t(s)];
        return f;
    }
    double MovementAt(const std::vector<double>& u, double z) const {
        const int j = ElementAt(z);
        const double h = z_[std::size_t(j)] - z_[std::size_t(j) + 1], x = (z - z_[std::size_t(j) + 1]) / h;
        return u[std::size_t(2 * (j + 1))] * (1 - 3 * x * x + 2 * x * x * x) +
               u[std::size_t(2 * (j + 1) + 1)] * h * (x - 2 * x * x + x * x * x) +
               u[std::size_t(2 * j)] * (3 * x * x - 2 * x * x * x) + u[std::size_t(2 * j + 1)] * h * (x * x * x - x * x);
    }

private:
    static constexpr int kHalf = 3;
    static constexpr int kWidth = kHalf + 1;
    double& At(int r, int s) { return band_[std::size_t(r) * kWidth + std::size_t(s - r)]; }
    double Get(int r, int s) const { return band_[std::size_t(r) * kWidth + std::size_t(s - r)]; }

    // AddPoint on the element j known to hold level z.
    void AddPointOn(std::vector<double>& f, int j, double z, double force, double couple) const {
        const double h = z_[std::size_t(j)] - z_[std::size_t(j) + 1], x = (z - z_[std::size_t(j) + 1]) / h;
        const double n[4] = {1 - 3 * x * x + 2 * x * x * x, h * (x - 2 * x * x + x * x * x), 3 * x * x - 2 * x * x * x,
                             h * (x * x * x - x * x)};
        const double dn[4] = {(-6 * x + 6 * x * x) / h, 1 - 4 * x + 3 * x * x, (6 * x - 6 * x * x) / h,
                              3 * x * x - 2 * x};
        const std::size_t d[4] = {std::size_t(2 * (j + 1)), std::size_t(2 * (j + 1) + 1), std::size_t(2 * j),
                                  std::size_t(2 * j + 1)};
        for (int r = 0; r < 4; ++r) f[d[r]] += force * n[r] + couple * dn[r];
    }

    int JointAt(double z) const {
        int best = 0;
        for (int j = 1; j < static_cast<int>(z_.size()); ++j)
            if (std::fabs(z_[std::size_t(j)] - z) < std::fabs(z_[std::size_t(best)] - z)) best = j;
        return best;
    }
    // The element (by its upper joint) holding level z.
    int ElementAt(double z) const {
        const int last = static_cast<int>(z_.size()) - 2;
        if (last <= 0) return 0;
        // The first element whose lower joint is not above z (the joints
        // run top down), else the lowest.
        const auto lower = std::partition_point(z_.begin() + 1, z_.begin() + last + 1, [z](double v) { return v > z; });
        return static_cast<int>(lower - z_.begin()) - 1;
    }
    // Young's modulus of the soil in front and of the soil behind at level
    // z, from the calculation level whose slice holds it.
    double SoilModulusAt(double z) const {
        int q = toe_ - 1;
        for (int i = top_; i < toe_; ++i)
            if (Lev(i + 1) < z) {
                q = i;
                break;
            }
        const double h = static_cast<double>(Lev(q)) - z;
        return ModulusAtMidSlice(LevelResults(q, Column()).PassiveSoil, q, 2 * h, false) +
               ModulusAtMidSlice(LevelResults(q, Column()).ActiveSoil, q, 2 * h, true);
    }

    // Symmetric elimination in the band (no pivoting: the matrix is
    // positive definite where the beam is held at all). A beam that is free
    // to move as a body (no prop, no soil) has no elastic change: false.
    bool Factorise() {
        pivot_.assign(std::size_t(n_), 0.0);
        std::vector<double> diagonal(static_cast<std::size_t>(n_));
        for (int r = 0; r < n_; ++r) diagonal[std::size_t(r)] = Get(r, r);
        for (int r = 0; r < n_; ++r) {
            const double p = Get(r, r);
            if (!(p > 1e-11 * diagonal[std::size_t(r)])) return false;
            pivot_[std::size_t(r)] = p;
            for (int s = r + 1; s <= std::min(n_ - 1, r + kHalf); ++s) {
                const double f = Get(r, s) / p;
                for (int c = s; c <= std::min(n_ - 1, r + kHalf); ++c) At(s, c) -= f * Get(r, c);
            }
        }
        return true;
    }

    int top_ = 0, toe_ = 0, n_ = 0;
    double dredge_ = 0;
    std::vector<double> z_;
    std::vector<double> band_, pivot_;
    std::vector<bool> held_;
};

// The elastic change (mm, by level) that the actions of the step from the
// previous analysed stage make on this stage's own beam: of what loads the
// wall towards the excavation the forward part, of what unloads it the
// backward part. Zero outside the wall and where the beam is free to move
// as a body.
std::vector<double> StepElasticChange(const Step& step, const SupportModel& model) {
    std::vector<double> change(std::size_t(std::max<int>(CalcLevelCount, 0)) + 1, 0.0);
    const int ord = Column(), was = PreviousColumn();
    if (step.from < 1 || was < 1 || std::size_t(was) >= StageResults.size()) return change;
    // A support holds the beam at its highest prop, as in the wall model.
    const std::vector<int> lower = LowerPropsOfSupports(model);
    StepBeam beam;
    if (!beam.Build(lower)) return change;
    std::vector<double> loading = beam.Zero(), unloading = beam.Zero();
    // The retained side's earth and water pressure, each side of its change
    // by level, straight between the levels.
    auto push = [&](int i) {
        const LevelResultRecord &now = LevelResults(i, ord), &then = LevelResults(i, was);
        return (static_cast<double>(now.ActivePressure) + now.ActiveWater) -
               (static_cast<double>(then.ActivePressure) + then.ActiveWater);
    };
    for (int i = beam.Top(); i < beam.Toe(); ++i) {
        const double za = Lev(i), zb = Lev(i + 1);
        if (!(za > zb)) continue;
        const double pa = push(i), pb = push(i + 1);
        beam.AddPressure(loading, za, std::max(0.0, pa), zb, std::max(0.0, pb));
        beam.AddPressure(unloading, za, std::min(0.0, pa), zb, std::min(0.0, pb));
    }
    // Loads and couples on the wall.
    for (int i = beam.Top(); i <= beam.Toe(); ++i) {
        const LevelResultRecord &now = LevelResults(i, ord), &then = LevelResults(i, was);
        const double force = static_cast<double>(now.HorizontalLoad) - then.HorizontalLoad;
        if (force != 0) beam.AddPoint(force > 0 ? loading : unloading, Lev(i), force, 0);
        // A couple that adds to the moment below it bends the wall as a
        // forward load above it does.
        const double couple = static_cast<double>(now.MomentLoad) - then.MomentLoad;
        if (couple != 0) beam.AddPoint(couple > 0 ? loading : unloading, Lev(i), 0, couple);
    }
    // A prop taken out gives the wall the force it carried.
    for (int k = 1; k <= PropCountInUse(); ++k) {
        const int removed = Props[std::size_t(k)].RemoveStage;
        if (removed <= step.from || removed > CurrentStage || ActiveInThisStage(k)) continue;
        const double force = ForceOnWallIn(was, k);
        if (force == 0) continue;
        const int p = PropLevelIndex(k);
        if (p >= beam.Top() && p <= beam.Toe()) beam.AddPoint(force > 0 ? loading : unloading, Lev(p), force, 0);
    }
    const std::vector<double> forward = beam.Solve(loading), back = beam.Solve(unloading);
    for (int i = beam.Top(); i <= beam.Toe(); ++i)
        change[std::size_t(i)] =
            1000.0 * (std::max(0.0, beam.MovementAt(forward, Lev(i))) + std::min(0.0, beam.MovementAt(back, Lev(i))));
    // A prop fitted with a preload pushes the wall back as it is fitted: its
    // preload per metre run on the beam without it.
    std::vector<int> preloaded;
    for (int a = 1; a <= ActivePropCount; ++a) {
        const int k = ActiveProps.at(std::size_t(a)).Prop;
        if (k < 1 || k > PropCountInUse()) continue;
        const int fitted = Props[std::size_t(k)].InstallStage;
        const double spacing = DeflectionData.PropSpacing[std::size_t(k)];
        if (fitted > step.from && fitted <= CurrentStage && DeflectionData.PropPreload[std::size_t(k)] > 0 &&
            spacing > 0)
            preloaded.push_back(k);
    }
    StepBeam free;
    std::vector<int> leftOut = preloaded;
    leftOut.insert(leftOut.end(), lower.begin(), lower.end());
    if (!preloaded.empty() && free.Build(leftOut)) {
        std::vector<double> push = free.Zero();
        for (int k : preloaded) {
            const int p = PropLevelIndex(k);
            if (p >= free.Top() && p <= free.Toe())
                free.AddPoint(push, Lev(p),
                              -DeflectionData.PropPreload[std::size_t(k)] / DeflectionData.PropSpacing[std::size_t(k)], 0);
        }
        const std::vector<double> moved = free.Solve(push);
        for (int i = free.Top(); i <= free.Toe(); ++i)
            change[std::size_t(i)] += 1000.0 * std::min(0.0, free.MovementAt(moved, Lev(i)));
    }
    // A beam all but free to move as a body gives no elastic change to
    // speak of: the fresh shape stands alone.
    for (const double v : change)
        if (!std::isfinite(v) || std::fabs(v) > kLargestDeflection) return std::vector<double>(change.size(), 0.0);
    return change;
}

// The previous stage's printed shape, moved by the step's elastic change,
// where it lies further forward than the stage's fresh shape. The change is
// the models' weighted sum, as the stage's forces are.
void CarryThePreviousShape(const Step& step, HeldDeflections& held, const std::vector<SupportModel>& models) {
    if (step.from < 1 || PreviousColumn() < 1) return;
    const int top = WallTopIndex(), last = std::min<int>(StageToeIndex, WallDeflections.LastRow());
    std::vector<double> change(std::size_t(std::max<int>(CalcLevelCount, 0)) + 1, 0.0);
    for (const SupportModel& model : models) {
        const std::vector<double> own = StepElasticChange(step, model);
        for (std::size_t i = 0; i < change.size() && i < own.size(); ++i) change[i] += model.weight * own[i];
    }
    for (int i = top; i <= last; ++i) {
        held.fresh.emplace_back(Lev(i), Defl(i));
        const double carried = static_cast<double>(Previous(i)) + change[std::size_t(i)];
        if (carried > Defl(i)) Defl(i) = static_cast<Single>(carried);
    }
}

}  // namespace

bool DeflectionsDetermined(int column) {
    const int n = AnalysedStageCount;
    if (IsSet(AnalysisFailed) || n <= 0 || column < 1 || column > n + 2) return false;
    if (column > n) return AllDeflectionsDetermined();
    if (std::size_t(column) >= StageResults.size()) return false;
    const StageResultRecord& r = StageResults[std::size_t(column)];
    return !IsSet(r.DeflectionsUndetermined) && !IsSet(r.ForcesUndetermined);
}

bool DeflectionRowOnWall(int level) {
    if (level < 1 || level > CalcLevelCount || std::size_t(level) >= CalcLevels.size()) return false;
    return CalcLevels[std::size_t(level)].Level <= WallGeometry.PileTopLevel;
}

namespace {

// A deflection as the tables print it.
std::string Printed(double v) { return FormatNumber(std::fabs(v) < 0.0005 ? 0.0 : v, "0.000"); }

// The runs of printed rows (top and bottom level of each) at which the
// printed deflection of column `column` is not its fresh shape's: where the
// previous stage's shape was carried into it. A row the carried shape
// leaves at its fresh value, to the last printed digit, ends a run.
// A row off the wall, or below the stage's toe, is no row of a run.
std::vector<std::pair<Single, Single>> KeptRuns(const HeldDeflections& h) {
    std::vector<std::pair<Single, Single>> runs;
    const int count = std::min<int>(OutputLevelCount, static_cast<int>(OutputLevels.size()) - 1);
    bool open = false;
    for (int j = 1; j <= count; ++j) {
        const int i = OutputLevels[std::size_t(j)];
        if (i < 1 || i > CalcLevelCount || i > WallDeflections.LastRow() || !DeflectionRowOnWall(i)) continue;
        const Single level = Lev(i);
        // A doubled level's copies stand in the same order in both lists.
        int copy = 0;
        for (int m = i - 1; m >= 1 && Lev(m) == level; --m) ++copy;
        bool kept = false, found = false;
        for (const auto& [at, fresh] : h.fresh) {
            if (at != level || copy-- > 0) continue;
            kept = Printed(fresh) != Printed(WallDeflections(i, h.column));
            found = true;
            break;
        }
        // A row a later stage put in the list reads its neighbours: it
        // neither starts nor ends a run.
        if (!found) continue;
        if (kept && open) runs.back().second = level;
        if (kept && !open) runs.emplace_back(level, level);
        open = kept;
    }
    return runs;
}

// "from 0.00 to -3.00 and at -5.00".
std::string KeptLevels(const std::vector<std::pair<Single, Single>>& runs) {
    std::string where;
    for (std::size_t m = 0; m < runs.size(); ++m) {
        const auto& [upper, lower] = runs[m];
        where += m == 0 ? "" : m + 1 == runs.size() ? " and " : ", ";
        // Rows a few millimetres apart print as one level.
        const std::string a = FormatNumber(upper, "####0.00"), b = FormatNumber(lower, "####0.00");
        where += a == b ? "at " + a : "from " + a + " to " + b;
    }
    return where;
}

const HeldDeflections* HeldFor(int column) {
    if (!DeflectionsDetermined(column) || column > AnalysedStageCount) return nullptr;
    for (const HeldDeflections& h : Held)
        if (h.column == column) return &h;
    return nullptr;
}

}  // namespace

std::vector<std::string> DeflectionNotes(int column) {
    std::vector<std::string> notes;
    const HeldDeflections* h = HeldFor(column);
    if (!h) return notes;
    const std::string stage = std::to_string(StageResults[std::size_t(column)].StageNumber);
    const std::string from = std::to_string(h->from);
    const std::vector<std::pair<Single, Single>> runs = KeptRuns(*h);
    if (!runs.empty()) {
        const bool one = runs.size() == 1 && FormatNumber(runs.front().first, "####0.00") ==
                                                 FormatNumber(runs.front().second, "####0.00");
        std::string where = KeptLevels(runs);
        where[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(where[0])));
        notes.push_back(where + (one ? " the deflection of stage " : " the deflections of stage ") + from +
                        (one ? " stands" : " stand") + ", moved by the elastic change of stage " + stage +
                        "'s actions: the wall does not move back where stage " + stage +
                        "'s own shape lies behind " + (one ? "it." : "them."));
    }
    for (const HeldDeflections::Relieved& r : h->relieved)
        notes.push_back("At " + FormatNumber(r.level, "####0.00") + ", where the prop taken out carried " +
                        FormatNumber(r.force, "####0.0") + " kN/m in stage " + from + ", the wall moves on from the " +
                        FormatNumber(r.previous, "####0.00") + " mm where stage " + from + " left it.");
    return notes;
}

std::string DeflectionHeldLine(int column) {
    const HeldDeflections* h = HeldFor(column);
    if (!h) return {};
    const std::vector<std::pair<Single, Single>> runs = KeptRuns(*h);
    if (runs.empty()) return {};
    return "Held where stage " + std::to_string(h->from) + " left the wall " + KeptLevels(runs);
}

std::vector<std::pair<Single, Single>> FreshDeflections(int column) {
    std::vector<std::pair<Single, Single>> fresh;
    if (!DeflectionsDetermined(column) || column > AnalysedStageCount) return fresh;
    if (const HeldDeflections* h = HeldFor(column); h && !h->fresh.empty()) return h->fresh;
    for (int i = 1; i <= CalcLevelCount && i <= WallDeflections.LastRow(); ++i)
        if (DeflectionRowOnWall(i)) fresh.emplace_back(Lev(i), WallDeflections(i, column));
    return fresh;
}

bool AllDeflectionsDetermined() {
    const int n = AnalysedStageCount;
    if (n <= 0) return false;
    for (int k = 1; k <= n; ++k)
        if (!DeflectionsDetermined(k)) return false;
    return true;
}

namespace {

// Why the stage in hand has no deflections, among the analysis's warnings;
// not said where deflections are never shown (an analysis with partial
// factors), which the warnings say once for every stage.
void SayNotDetermined(const std::string& why) {
    if (!IsSet(DeflectionsValid)) return;
    AppendWarning("In the analysis of stage number " + std::to_string(CurrentStage) +
                  " the deflections are not determined: " + why);
}

// The steps of AccumulateDeflections. On one model of the stage's
// supports: where the toe and the supports would move; then, on the models'
// weighted sum, that no prop or toe moves back and the line of the props to
// the top.
void ToeMovementOn(const SupportModel& model);
void HoldToeWhereItWas();
void LockInProps();
bool PropSupportsOn(const SupportModel& model);
std::vector<std::vector<int>> PropsActingAsOne();
void SayPropsActingAsOne(const std::vector<std::vector<int>>& groups);
void HoldPropsWhereTheyWere(const std::vector<std::vector<int>>& groups);
double TopOnThePropsLine(const SupportModel& model);

}  // namespace

void AccumulateDeflections() {
    const int ord = Column();
    if (ord <= 1) Left = WallLeft{};
    // What is said of this stage and the later ones is said again.
    Held.erase(std::remove_if(Held.begin(), Held.end(),
                              [ord](const HeldDeflections& h) { return ord <= 1 || h.column >= ord; }),
               Held.end());
    ClearEarlierStagesBelowToes();
    StageResultRecord& r = StageResults.at(std::size_t(ord));
    const bool earlierUnknown = ord > 1 && IsSet(StageResults.at(std::size_t(ord) - 1).DeflectionsUndetermined);
    if (IsSet(r.ForcesUndetermined) || earlierUnknown || IsSet(WallStiffnessUnknown)) {
        // Deflections accumulate over the stages: without this stage's forces,
        // or an earlier stage's deflections, there is nothing to build on;
        // without the wall's stiffness there are none at all.
        r.DeflectionsUndetermined = kTrue;
        for (int i = 1; i <= WallDeflections.LastRow(); ++i) Defl(i) = 0;
        // Forces and a wall stiffness that are not known are said where
        // they are found; a stage left without deflections by an earlier
        // one says which.
        if (earlierUnknown && !IsSet(r.ForcesUndetermined) && !IsSet(WallStiffnessUnknown))
            SayNotDetermined("they build on those of stage number " +
                             std::to_string(StageResults.at(std::size_t(ord) - 1).StageNumber) +
                             ", which are not determined");
        return;
    }
    r.DeflectionsUndetermined = kFalse;
    const Single toe = Stages.at(std::size_t(CurrentStage)).ToeLevel;

    // 1. The level that stands for the stage toe.
    StageToeIndex = 1;
    for (int i = CalcLevelCount - 1; i >= 1; --i) {
        if (Lev(i) >= toe) {
            StageToeIndex = static_cast<Integer>(i);
            break;
        }
    }

    const Step step = StepToThisStage();
    HeldDeflections held;
    held.column = ord;
    held.from = step.from;

    // 2. A fresh baseline.
    auto clear = [] {
        for (int i = 0; i <= WallDeflections.LastRow(); ++i) WallDeflections(i, 0) = 0;
        BaselineSet.assign(std::size_t(std::max<int>(CalcLevelCount, 0)) + 1, false);
    };
    clear();

    // 3. Movement at the toe (and top), then at the props: where each model
    // of the stage's supports would move them, the models' weighted sum (the
    // stage's forces are the same sum), and then, on that sum, no prop or
    // toe moving back (on each model apart, a stage analysed again just as
    // it stood would move the wall on by the models' differences) and the
    // line of the props to the top, the models' weighted sum again.
    StiffnessProblem = false;
    LockInProps();
    const std::vector<SupportModel> models = SupportModelsHere();
    std::vector<double> points(std::size_t(std::max<int>(WallDeflections.LastRow(), 0)) + 1, 0.0);
    std::vector<bool> set(BaselineSet.size(), false);
    for (const SupportModel& model : models) {
        clear();
        ToeMovementOn(model);
        if (!PropSupportsOn(model)) break;
        for (std::size_t i = 0; i < points.size(); ++i) points[i] += model.weight * Baseline(static_cast<int>(i));
        for (std::size_t i = 0; i < set.size(); ++i) set[i] = set[i] || BaselineSet[i];
    }
    if (StiffnessProblem) {
        r.DeflectionsUndetermined = kTrue;
        for (int i = 1; i <= WallDeflections.LastRow(); ++i) Defl(i) = 0;
        SayNotDetermined(StiffnessProblemText);
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) Baseline(static_cast<int>(i)) = static_cast<Single>(points[i]);
    BaselineSet = set;
    HoldToeWhereItWas();
    const std::vector<std::vector<int>> groups = PropsActingAsOne();
    SayPropsActingAsOne(groups);
    HoldPropsWhereTheyWere(groups);
    if (ActivePropCount > 0) {
        double top = 0;
        for (const SupportModel& model : models) top += model.weight * TopOnThePropsLine(model);
        SetBaseline(WallTopIndex(), static_cast<Single>(top));
    }
    HoldRelievedPropLevels(step, held);

    // 4. Straight lines between the levels the steps set, from the wall top;
    // levels above the wall (a later stage's load there) on the first line.
    const int last = StageToeIndex;
    const int top = WallTopIndex();
    int b = top;
    while (b < last) {
        int k = b + 1;
        while (k < last && !BaselineSet[std::size_t(k)]) ++k;
        const Single lb = Lev(b), lk = Lev(k);
        const Single vb = Baseline(b), vk = Baseline(k);
        const int from = b == top ? 1 : b + 1;
        for (int j = from; j < k; ++j) {
            if (j == b) continue;
            Baseline(j) = (lb != lk) ? vb + (vk - vb) * (lb - Lev(j)) / (lb - lk) : vb;
        }
        b = k;
    }

    // 5. The baseline moves the stage's elastic deflections.
    for (int i = 1; i <= last; ++i) Defl(i) += Baseline(i);

    // What the next stage builds on, before the top is eased back.
    Left.column = ord;
    Left.atProp.assign(std::size_t(PropCountInUse()) + 1, std::numeric_limits<double>::quiet_NaN());
    for (int a = 1; a <= ActivePropCount; ++a) {
        const int prop = ActiveProps.at(std::size_t(a)).Prop;
        if (prop < 1 || prop > PropCountInUse() || !IsSet(Entry(PropLocked, prop))) continue;
        const int p = PropLevelIndex(prop);
        if (p >= 1 && p <= CalcLevelCount) Left.atProp[std::size_t(prop)] = Defl(p);
    }
    Left.toeLevel = Lev(StageToeIndex);
    Left.atToe = Defl(StageToeIndex);

    // 6.
    ReduceTopDeflection();
    CorrectDeflectionBelowProp();

    // Above the wall's top there is no wall to deflect (the levels a later
    // stage's fill or load puts there).
    const int wallTop = WallTopIndex();
    for (int i = 1; i < wallTop; ++i) Defl(i) = 0;

    // A movement beyond a million kilometres (or none that is a number) is no
    // deflection of a wall: the stiffness entered cannot carry the stage's
    // loads. Nor is one that turns the wall by more than a fifth of a radian
    // anywhere along it: the beam model is one of small deflections, which
    // holds where the wall's slope is small beside 1 (at a fifth its
    // curvature is already 6 % off), and a wall bent that far
    // (a wall of a sheet pile's stiffness carrying thousands of kNm/m, whose
    // top moves metres) has long left it. Such a stage's deflections are not
    // determined, nor those of the stages that build on them.
    // The slope is read over a metre of wall at least: the wall turns over
    // its length, while the millimetres between a prop's level and its joint,
    // or the wall just below a prop, may hold a small step or kink of the
    // baseline, which is no turn of the wall.
    bool beyondBeam = false;
    const int toeRow = std::min<int>(StageToeIndex, WallDeflections.LastRow());
    for (int i = wallTop, j = wallTop; i < toeRow; ++i) {
        j = std::max(j, i + 1);
        while (j < toeRow && static_cast<double>(Lev(i)) - Lev(j) < kSlopeBase) ++j;
        const double dz = static_cast<double>(Lev(i)) - Lev(j);
        if (!(dz >= kSlopeBase)) break;  // less than that left down to the toe
        const double slope = (static_cast<double>(Defl(i)) - Defl(j)) / 1000.0 / dz;
        if (std::fabs(slope) > kLargestSlope) beyondBeam = true;
    }
    for (int i = 1; i <= WallDeflections.LastRow(); ++i) {
        const double v = Defl(i);
        if (!beyondBeam && std::isfinite(v) && std::fabs(v) <= kLargestDeflection) continue;
        r.DeflectionsUndetermined = kTrue;
        for (int k = 1; k <= WallDeflections.LastRow(); ++k) Defl(k) = 0;
        SayNotDetermined("the wall or its props are far too flexible for the loads");
        return;
    }

    // The previous stage's shape goes on into this one wherever it lies
    // further forward (what the stage works out on its own is what the
    // check above judges). The next stage's own shape starts from this
    // stage's own movements at its props and toe: the carried shape goes on
    // through the printed values, and counted in both it would be carried
    // twice (a stage that changes nothing would move the wall on).
    CarryThePreviousShape(step, held, models);
    if (!held.fresh.empty() || !held.relieved.empty()) Held.push_back(std::move(held));
}

void CalcToeMovement() {
    ToeMovementOn(SupportModelsHere().front());
    HoldToeWhereItWas();
}

void AddPropDeflections() {
    const SupportModel model = SupportModelsHere().front();
    LockInProps();
    if (!PropSupportsOn(model)) return;
    const std::vector<std::vector<int>> groups = PropsActingAsOne();
    SayPropsActingAsOne(groups);
    HoldPropsWhereTheyWere(groups);
    if (ActivePropCount == 0) return;
    const double top = TopOnThePropsLine(model);
    SetBaseline(WallTopIndex(), static_cast<Single>(top));
}

namespace {

void ToeMovementOn(const SupportModel& model) {
    const StageRecord& stage = Stages.at(std::size_t(CurrentStage));
    const bool props = ActivePropCount > 0;
    const int t = StageToeIndex;
    const int dredge = std::clamp<int>(DredgeLevelIndex, 1, std::max<int>(CalcLevelCount, 1));
    const Single e = Lev(dredge) - Lev(t);

    // 1. Soil modulus over the embedded length, at mid-slice (weighted by the
    // height above the toe for a cantilever, which rotates about it).
    double sum = 0;
    for (int q = dredge; q <= t - 1; ++q) {
        const LevelResultRecord& lr = LevelAt(q);
        const int s = std::clamp<int>(lr.PassiveSoil, 0, kFillSoil);
        const SoilRecord& soil = FactoredSoils[std::size_t(s)];
        const double h = lr.SliceHeight;
        const double ec =
            soil.YoungsModulus + (SoilModulusTopLevel(s) - Lev(q) + h / 2) * soil.YoungsModulusIncrease;
        const double w = props ? 1.0 : (Lev(q) - h / 2 - Lev(t));
        sum += ec * h * w;
    }

    // 2. Average modulus.
    double em;
    if (e <= 0) {
        em = 1000;
    } else if (sum == 0) {
        platform::Beep();
        em = 100;
    } else {
        em = props ? sum / e : sum / e / (e / 2);
    }

    // 3. Force on the soil: the disturbing force down to the toe of moment
    // equilibrium, less what the props carry. A wall that nothing disturbs
    // puts no force on the soil: no moment, no curvature, no movement.
    // The force stops at that level, not at the level below it: a slice
    // running on below it holds pressure that acts below the toe, and how
    // much depends only on where the next level happens to fall. Of a slice
    // cut there, the part above it counts (the pressure runs linearly over
    // the slice: of its rectangle the share z / h, of its triangle (z / h)^2).
    const Single equilibrium = EquilibriumLevel(dredge);
    const bool undisturbed = NothingDisturbsStage();
    // A propped wall's level of equilibrium is found in steps counted from
    // the level the search starts at: the force is cut where the factor is 1
    // itself, which no level put in above moves.
    const Single root = StageResults.at(std::size_t(Column())).FosOneRoot;
    const double cut = std::max<double>(props && root != kNotDetermined && !undisturbed ? root : equilibrium, LowestToeLevel);
    double force = 0;
    for (int i = 1; i <= CalcLevelCount && !undisturbed; ++i) {
        if (!(Lev(i) >= cut)) break;
        const LevelResultRecord& lr = LevelAt(i);
        double share = 1;
        if (i < CalcLevelCount && Lev(i + 1) < cut) {
            const double h = static_cast<double>(Lev(i)) - Lev(i + 1);
            share = h > 0 ? (Lev(i) - cut) / h : 0;
        }
        force += static_cast<double>(lr.DisturbingForceRect) * share + lr.DisturbingForceTri * share * share;
    }
    for (int j = 1; j <= PropCountInUse(); ++j) force -= OnWall(model, j);

    // 4. Only the share of the passive reserve that is mobilised.
    double reserve = 0;
    for (int q = dredge; q <= t - 1; ++q)
        reserve -= static_cast<double>(LevelAt(q).NetForceRect) + LevelAt(q).NetForceTri;
    if (reserve > 0 && reserve > force) {
        double ratio = force / reserve;
        if (ratio < 0) ratio = 1;
        if (!props && ratio < 0.5) ratio = 0.5;
        force *= ratio;
    }

    // 5. Movement of the soil block, mm.
    const double area = e > 0 ? static_cast<double>(e) : 0.001;
    const double length = IsSet(WallGeometry.DimensionLManual) ? static_cast<double>(WallGeometry.DimensionL) : area;
    const Single u = static_cast<Single>(1000.0 * force * length / (em * area));

    if (props) {
        // 6. The top is placed by the props; the toe never moves back
        // (HoldToeWhereItWas), and a wall cantilevering below its lowest
        // frame stays where it was there.
        SetBaseline(WallTopIndex(), 0);
        SetBaseline(t, IsSet(CantileverBelowFrame) ? static_cast<Single>(ReachedAtToe(t)) : u);
    } else {
        // 7. A cantilever rotates about a point in its embedment.
        double x = e - (Lev(dredge) - equilibrium) / 2.0;
        if (x < 1) x = 1;
        SetBaseline(WallTopIndex(), static_cast<Single>((WallGeometry.PileTopLevel - stage.ToeLevel) * u / x));
        SetBaseline(t, static_cast<Single>(ReachedAtToe(t)));
    }
}

// Where the props of one support (`group`, prop numbers highest first, each
// locked and on the levels) would hold the wall under the support's force on
// the wall (kN/m), before the rule that a prop never moves back: false where
// a strut's stiffness is no number above 0 (StiffnessProblem says which).
bool SupportDeflection(const std::vector<int>& group, Single force) {
    const DeflectionRecord& d = DeflectionData;
    // Per member: flexibility c (mm per kN of one strut beyond its
    // preload) and spacing s. A strut of force F s - P moves c (F s - P);
    // side by side at one movement u, each carries F = (u / c + P) / s,
    // so u = (sum F - sum P / s) / sum 1 / (c s).
    const double total = force;
    double preloads = 0, softness = 0;
    bool rigid = false;
    Single locked = -std::numeric_limits<Single>::infinity();
    std::vector<int> levels;
    for (int prop : group) {
        const std::size_t pi = std::size_t(prop);
        levels.push_back(PropLevelIndex(prop));
        locked = std::max(locked, Entry(LockedDeflections, prop));
        const double spacing = d.PropSpacing[pi];
        if (spacing > 0) preloads += d.PropPreload[pi] / spacing;
    }
    Single v = locked;
    if (group.size() == 1) {
        const int prop = group[0];
        const std::size_t pi = std::size_t(prop);
        const double spacing = d.PropSpacing[pi];
        const double strutForce = static_cast<double>(force) * spacing;
        if (strutForce > d.PropPreload[pi]) {
            const double beyond = strutForce - d.PropPreload[pi];
            Flexibility(prop);  // only to refuse stiffness that is no number above 0
            if (StiffnessProblem) return false;
            const double ea = static_cast<double>(d.PropE[pi]) * d.PropArea[pi];
            v += static_cast<Single>(1000.0 * beyond * d.PropLength[pi] / ea);
            if (d.WalingOption[pi] != 0) {
                const double ei = static_cast<double>(d.WalingE[pi]) * d.WalingI[pi];
                v += static_cast<Single>(1000.0 * 5.0 / 384.0 * beyond * spacing * spacing * spacing / ei);
            }
        }
    } else if (total > preloads) {
        for (int prop : group) {
            const double c = Flexibility(prop);
            if (StiffnessProblem) return false;
            const double spacing = d.PropSpacing[std::size_t(prop)];
            if (c * spacing > 0)
                softness += 1 / (c * spacing);
            else
                rigid = true;  // no spacing or no length: a strut that does not shorten
        }
        if (!rigid && softness > 0) v = static_cast<Single>(locked + (total - preloads) / softness);
    }
    for (int p : levels) SetBaseline(p, v);
    return true;
}

// The level of active prop `prop` (as the stage lists it).
Single ActiveLevel(int prop) {
    for (int a = 1; a <= ActivePropCount; ++a)
        if (ActiveProps.at(std::size_t(a)).Prop == prop) return ActiveProps.at(std::size_t(a)).Level;
    return 0;
}

bool UsableProp(int prop) {
    if (!(prop >= 1 && prop <= kMaxProps && IsSet(Entry(PropLocked, prop)))) return false;
    const int p = PropLevelIndex(prop);
    return p >= 1 && p <= CalcLevelCount;
}

// The stage's props less than a slice apart, in groups (each the usable
// props of one group of PropSupportGroups, highest first): in every model
// of the stage such a group is one support.
std::vector<std::vector<int>> PropsActingAsOne() {
    std::vector<Single> levels;
    for (int a = 1; a <= ActivePropCount; ++a) levels.push_back(ActiveProps.at(std::size_t(a)).Level);
    std::vector<std::vector<int>> groups;
    for (const std::vector<int>& group : PropSupportGroups(levels)) {
        groups.emplace_back();
        for (int i : group)
            if (const int prop = ActiveProps.at(std::size_t(i) + 1).Prop; UsableProp(prop)) groups.back().push_back(prop);
    }
    return groups;
}

void HoldToeWhereItWas() {
    if (ActivePropCount == 0 || IsSet(CantileverBelowFrame)) return;
    const int t = StageToeIndex;
    SetBaseline(t, std::max(Baseline(t), static_cast<Single>(ReachedAtToe(t))));
}

// 1. A prop locks in the wall's deflection at its level (plus its lack of
// fit) in the first analysed stage in which it exists.
void LockInProps() {
    const DeflectionRecord& d = DeflectionData;
    for (int i = 1; i <= PropCountInUse(); ++i) {
        if (IsSet(Entry(PropLocked, i)) || Props[std::size_t(i)].InstallStage > CurrentStage) continue;
        const int p = PropLevelIndex(i);
        Entry(LockedDeflections, i) = d.PropLackOfFit[std::size_t(i)] + Previous(p);
        Entry(PropLocked, i) = kTrue;
    }
}

// 2. Each support: where it was locked, plus its shortening and the
// bending of its waling under the force beyond the preload. The preload
// is a force per strut, so it is set against the force of one strut.
//
// Props less than a slice apart (two frames a centimetre apart) are one
// support: the rigid supports of the beam model split the load between
// them by their few millimetres of wall, one pushing and one pulling,
// and a movement each would tear the wall between them. They move as
// one, under their combined force shared as springs side by side; so do
// a pair between one and two slices apart in the model of the blend
// that takes them as one support.
bool PropSupportsOn(const SupportModel& model) {
    for (const std::vector<int>& support : model.supports) {
        std::vector<int> group;
        Single force = 0;
        for (int prop : support) {
            force += OnWall(model, prop);
            if (UsableProp(prop)) group.push_back(prop);
        }
        if (!group.empty() && !SupportDeflection(group, force)) return false;
    }
    return true;
}

void SayPropsActingAsOne(const std::vector<std::vector<int>>& groups) {
    if (!IsSet(DeflectionsValid)) return;
    const StageResultRecord& r = StageResults.at(std::size_t(Column()));
    const Single slice = AnalysisOptions.FineLevelSpacing > 0 ? AnalysisOptions.FineLevelSpacing : 0.25f;
    for (const std::vector<int>& props : groups) {
        if (props.size() < 2) continue;
        std::string names;
        for (std::size_t m = 0; m < props.size(); ++m)
            names += (m == 0 ? "" : m + 1 == props.size() ? " and " : ", ") +
                     FormatNumber(Props[std::size_t(props[m])].Level, "####0.00");
        AppendWarning("In the analysis of stage number " + std::to_string(CurrentStage) + " the props at " + names +
                      " are less than " + NumberText(slice) +
                      " m apart: they deflect as one support carrying their combined force of " +
                      FormatNumber(r.PropForces[std::size_t(props.front())], "####0.0") + " kN/m.");
    }
}

// A prop level never moves back: each is raised to where the wall had
// reached there, the props acting as one to the furthest any of them had.
void HoldPropsWhereTheyWere(const std::vector<std::vector<int>>& groups) {
    for (const std::vector<int>& props : groups) {
        if (props.empty()) continue;
        Single previous = -std::numeric_limits<Single>::infinity();
        for (int prop : props) {
            const int p = PropLevelIndex(prop);
            previous = std::max(previous, static_cast<Single>(ReachedAtProp(prop, p)));
        }
        for (int prop : props) {
            const int p = PropLevelIndex(prop);
            SetBaseline(p, std::max(Baseline(p), previous));
        }
    }
}

// 3. The top of the wall on the line through the props of `model` (one
// support: the line from the toe through it); where no line can be drawn,
// the top as it stands.
double TopOnThePropsLine(const SupportModel& model) {
    const double stands = Baseline(WallTopIndex());
    if (ActivePropCount == 0 || model.supports.empty() || model.supports.front().empty()) return stands;
    const Single top = WallGeometry.PileTopLevel;
    const Single toe = Stages.at(std::size_t(CurrentStage)).ToeLevel;
    // The second point of the line is the highest prop of the next support
    // down. Props of one support (two frames a centimetre apart act as one)
    // differ in deflection only by how the model splits the load between
    // them, and a line through two points a centimetre apart turns a tenth
    // of a millimetre between them into metres at the top of the wall.
    // Without a second support the props stand as one, the highest, for the
    // line.
    const int prop1 = model.supports.front().front();
    const int prop2 = model.supports.size() > 1 && !model.supports[1].empty() ? model.supports[1].front() : 0;
    if (prop2 == 0) {
        const int p = (prop1 >= 1 && prop1 <= kMaxProps && IsSet(Entry(PropLocked, prop1))) ? PropLevelIndex(prop1) : 0;
        if (p < 1) return stands;
        // The toe level itself; when the toe is not a level, the level found
        // for it at the start stands.
        if (const int k = DeepestLevelAtToe(); k >= 1) StageToeIndex = static_cast<Integer>(k);
        const Single lp = ActiveLevel(prop1);
        if (lp == toe) return stands;
        return Baseline(p) + (Baseline(p) - Baseline(StageToeIndex)) * (top - lp) / (lp - toe);
    }
    if (prop1 < 1 || prop1 > kMaxProps || prop2 < 1 || prop2 > kMaxProps) return stands;
    if (!IsSet(Entry(PropLocked, prop1)) || !IsSet(Entry(PropLocked, prop2))) return stands;
    const int p1 = PropLevelIndex(prop1), p2 = PropLevelIndex(prop2);
    if (p1 < 1 || p2 < 1) return stands;
    const Single l1 = ActiveLevel(prop1), l2 = ActiveLevel(prop2);
    return Baseline(p1) + (Baseline(p1) - Baseline(p2)) * (top - l1) / (l1 - l2);
}

}  // namespace

void ReduceTopDeflection() {
    // 1. Only a wall top that moves back towards the retained side.
    const int top = WallTopIndex();
    if (CalcLevelCount < 1 || !(Defl(top) < 0)) return;

    // 2. From the top of the retained soil to the last level before the wall
    // first moves forward.
    int j = 0;
    for (int i = top; i <= CalcLevelCount; ++i) {
        if (LevelAt(i).ActiveSoil != 0) {
            j = i;
            break;
        }
    }
    if (j == 0) return;
    int k = CalcLevelCount;
    for (int i = top; i <= CalcLevelCount; ++i) {
        if (Defl(i) > 0) {
            k = i - 1;
            break;
        }
    }
    if (k < 1) return;
    // The reduction fades out where the wall crosses over to forward
    // movement: between level k and the next, on the straight line between
    // them. Taken at level k itself, the fade would hang on where the levels
    // happen to fall: with no level between the top of the soil and the
    // crossing it would vanish, and the top lose its halving.
    double zero = Lev(k);
    if (k < CalcLevelCount) {
        const double dk = Defl(k), dn = Defl(k + 1);
        if (dn > dk) zero = Lev(k) + (static_cast<double>(Lev(k + 1)) - Lev(k)) * (-dk) / (dn - dk);
    }
    const double span = Lev(j) - zero;
    if (!(span > 0)) return;

    // 3. Above the soil the backward movement is halved ...
    for (int i = 1; i < j; ++i) Defl(i) = Defl(i) / 2;
    // 4. ... and below its top the reduction fades out by the sixth root.
    for (int i = j; i <= k; ++i) {
        const double ratio = std::max(0.0, (Lev(i) - zero) / span);
        Defl(i) = static_cast<Single>(Defl(i) * (1 - 0.5 * std::pow(ratio, 1.0 / 6.0)));
    }
}

void CorrectDeflectionBelowProp() {
    if (ActivePropCount == 0) return;
    const int t = StageToeIndex;
    if (t < 2 || t > CalcLevelCount) return;
    const Single toe = Stages.at(std::size_t(CurrentStage)).ToeLevel;
    const int dredge = std::clamp<int>(DredgeLevelIndex, 1, std::max<int>(CalcLevelCount, 1));
    const Single fosOneToe = EquilibriumLevel(dredge);
    const Single d = Defl(t);

    // 1. Up from the toe to the first level where the wall bends back inside
    // the chord from the toe.
    constexpr double kDigits = 8 * std::numeric_limits<Single>::epsilon();
    // Levels a few millimetres apart, a prop's, a load's or a doubled
    // level's two copies (whose lower joint stands up to a millimetre below
    // its level), give no slope to read: over 2 mm that millimetre is half
    // the span, and the slope read between them is out by as much. The
    // slope at a level is read down to the next level a centimetre or more
    // below it (or the toe), so that a level another stage puts in a
    // millimetre or two from one of this stage's does not stop the walk.
    constexpr double kApart = 0.01;
    const int wallTop = WallTopIndex();
    int stop = wallTop;
    bool bends = false;
    for (int i = t - 1; i >= wallTop; --i) {
        if (Lev(i) == Lev(i + 1)) continue;
        if (Lev(i) <= fosOneToe) continue;
        if (Lev(i) == toe) continue;
        int next = i + 1;
        while (next < t && Lev(i) - Lev(next) < kApart) ++next;
        const double local = (static_cast<double>(Defl(i)) - Defl(next)) / (Lev(i) - Lev(next));
        const double chord = (static_cast<double>(Defl(i)) - d) / (Lev(i) - toe);
        // Where the wall runs straight to the toe (below the level where its
        // moments end, or a wall with no bending at all) it runs along the
        // chord: the two slopes are one, and which of them reads the smaller
        // is left to the last digits of the deflections, Singles that differ
        // from one datum to another. A slope equal to the chord's is no bend,
        // and the walk goes on over it; only a slope below the chord's by
        // more than those digits is the wall bending back.
        const double slack = kDigits * ((std::fabs(Defl(i)) + std::fabs(Defl(next))) / (Lev(i) - Lev(next)) +
                                        (std::fabs(Defl(i)) + std::fabs(d)) / (Lev(i) - toe));
        if (local < chord - slack) {
            stop = i;
            bends = true;
            break;
        }
    }

    // The chord touches the wall between the levels either side of that
    // level: on the parabola through the three, where the line from the
    // toe meets it as a tangent. Ended at the level itself, the chord would
    // hang on where the levels happen to fall.
    double end = Lev(stop), atEnd = Defl(stop);
    // (Levels a few millimetres apart give no curvature to read either:
    // the neighbours stand a centimetre or more away. The walk above stops
    // one level late where the tangent falls just below a level, so the
    // touch may lie down to the next one.)
    int above = stop - 1, below = stop + 1;
    while (above >= wallTop && Lev(above) - Lev(stop) < kApart) --above;
    while (below <= t && Lev(stop) - Lev(below) < kApart) ++below;
    int further = below + 1;
    while (further <= t && Lev(below) - Lev(further) < kApart) ++further;
    if (bends && above >= wallTop && below <= t && Lev(below) > toe) {
        // With x the height above the toe and f the deflection less the
        // toe's, f = A x^2 + B x + C; the line f = f'(x) x from the toe
        // touches it where A x^2 = C.
        const double xa = static_cast<double>(Lev(above)) - toe, x0 = static_cast<double>(Lev(stop)) - toe,
                     xb = static_cast<double>(Lev(below)) - toe;
        const double fa = static_cast<double>(Defl(above)) - d, f0 = static_cast<double>(Defl(stop)) - d,
                     fb = static_cast<double>(Defl(below)) - d;
        const double lower = (f0 - fb) / (x0 - xb), upper = (fa - f0) / (xa - x0);
        const double a = (upper - lower) / (xa - xb);
        const double b = lower - a * (x0 + xb);
        const double c = fb - a * xb * xb - b * xb;
        if (a != 0 && c / a > 0) {
            const double x = std::sqrt(c / a);
            const double least = further <= t ? static_cast<double>(Lev(further)) - toe : xb;
            if (x >= least && x <= xa) {
                end = toe + x;
                atEnd = d + a * x * x + b * x + c;
            }
        }
    }

    // 2. The chord replaces the deflection from there down to the toe.
    if (end == toe) return;
    for (int i = stop; i <= t; ++i) {
        if (Lev(i) > end) continue;
        Defl(i) = static_cast<Single>(d + (atEnd - d) * (Lev(i) - toe) / (end - toe));
    }
}
