#include "input/fillsoil.h"

#include <algorithm>
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "model/numbers.h"
#include "input/soilcelledit.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/format.h"
#include "model/records.h"
#include "model/records_io.h"
#include "platform/platform.h"

namespace {

SoilRecord& fill() { return Soils[kFillSoil]; }

Single* fieldOf(int box) {
    SoilRecord& s = fill();
    switch (box) {
        case fbBulkDensity: return &s.BulkDensity;
        case fbSaturatedDensity: return &s.SaturatedDensity;
        case fbYoungs: return &s.YoungsModulus;
        case fbYoungsIncrease: return &s.YoungsModulusIncrease;
        case fbActivePhi: return &s.ActivePhi;
        case fbActiveCohesion: return &s.ActiveCohesion;
        case fbActiveRatio: return &s.ActiveWallFriction;
        case fbPassivePhi: return &s.PassivePhi;
        case fbPassiveCohesion: return &s.PassiveCohesion;
        case fbPassiveRatio: return &s.PassiveWallFriction;
        default: return nullptr;
    }
}

bool isStrength(int box) { return box >= fbActivePhi && box <= fbPassiveRatio; }
bool isDensity(int box) { return box == fbBulkDensity || box == fbSaturatedDensity; }

// The limits the soils grid gives the strength values; false for a box
// without limits. Above phi = 90 degrees the coefficient formulas break.
bool limitsOf(int box, Single& lower, Single& upper) {
    switch (box) {
        case fbActivePhi:
        case fbPassivePhi: lower = 0, upper = 50; return true;
        case fbActiveRatio:
        case fbPassiveRatio: lower = 0, upper = 1; return true;
        case fbActiveCohesion:
        case fbPassiveCohesion: lower = 0, upper = 10000; return true;
        default: return false;
    }
}

Single readBox(int box, const std::string& text, bool& amended) {
    Single v = static_cast<Single>(ReadLeadingNumber(text));
    Single lo = 0, hi = 0;
    if (limitsOf(box, lo, hi)) {
        if (v < lo) v = lo, amended = true;
        if (v > hi) v = hi, amended = true;
    }
    return v;
}

void computeCoefficients() { CalcPressureCoefficients("O", kFillSoil, 0, 0); }

std::vector<std::uint8_t> bytesOf(const SoilRecord& s) {
    BinaryWriter w;
    WriteSoilBlock(w, s);
    return w.bytes();
}


void storeAll(const FillTexts& texts, bool& amended) {
    SoilRecord& s = fill();
    s.Description = Utf8Prefix(texts[fbDescription], 15);
    for (int b = fbBulkDensity; b < kFillBoxCount; ++b) *fieldOf(b) = readBox(b, texts[b], amended);
    s.ActiveCohesionIncrease = 0;
    s.PassiveCohesionIncrease = 0;
    computeCoefficients();
}

}  // namespace

FillTexts FillBoxTexts() {
    const SoilRecord& s = fill();
    FillTexts t;
    t[fbDescription] = s.Description.str();
    t[fbBulkDensity] = FormatNumber(s.BulkDensity, "####.0");
    t[fbSaturatedDensity] = FormatNumber(s.SaturatedDensity, "####.0");
    t[fbYoungs] = FormatNumber(s.YoungsModulus, "#####0");
    t[fbYoungsIncrease] = FormatNumber(s.YoungsModulusIncrease, "#####0");
    t[fbActivePhi] = NumberText(s.ActivePhi);
    t[fbActiveCohesion] = NumberText(s.ActiveCohesion);
    t[fbActiveRatio] = FormatNumber(s.ActiveWallFriction, "0.00");
    t[fbPassivePhi] = NumberText(s.PassivePhi);
    t[fbPassiveCohesion] = NumberText(s.PassiveCohesion);
    t[fbPassiveRatio] = FormatNumber(s.PassiveWallFriction, "0.00");
    return t;
}

void OpenFillSoil() {
    const FillTexts t = FillBoxTexts();
    // The strength boxes store back what they show.
    bool amended = false;
    for (int b = fbActivePhi; b <= fbPassiveRatio; ++b) *fieldOf(b) = readBox(b, t[b], amended);
    computeCoefficients();
    // Closing without typing stores the boxes as shown.
    const SoilRecord keep = fill();
    storeAll(t, amended);
    FillSoilUntouched = bytesOf(fill());
    fill() = keep;
}

void FillBoxChanged(int box, const std::string& text) {
    if (!isStrength(box) && !isDensity(box)) return;
    bool amended = false;
    *fieldOf(box) = readBox(box, text, amended);
    if (isStrength(box)) computeCoefficients();
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
}

std::array<std::string, 4> FillCoefficientTexts() {
    const SoilRecord& s = fill();
    return {FormatNumber(s.Ka, "##0.00"), FormatNumber(s.Kac, "##0.00"), FormatNumber(s.Kp, "##0.00"),
            FormatNumber(s.Kpc, "##0.00")};
}

void CloseFillSoil(FillTexts& texts) {
    bool amended = false;
    storeAll(texts, amended);
    if (amended) {
        platform::Beep();
        platform::MsgBox("Data outside valid limits and has been amended");
        for (int b = fbActivePhi; b <= fbPassiveRatio; ++b) {
            const Single v = *fieldOf(b);
            texts[b] = (b == fbActiveRatio || b == fbPassiveRatio) ? FormatNumber(v, "0.00") : NumberText(v);
        }
    }
    if (bytesOf(fill()) != FillSoilUntouched) {
        DataModified = kTrue;
        MarkProjectChanged();
        CallHook(Ui().RefreshCurrentTab);
    }
}
