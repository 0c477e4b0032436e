#include "tiedwall/tiecatalogues.h"

#include "model/records.h"

namespace {

constexpr Single kPlainYield = 355;
constexpr Single kHighStrengthYield = 460;

constexpr std::array<TieBarRecord, kLastTieBar + 1> MakeTieBars() {
    std::array<TieBarRecord, kLastTieBar + 1> t{};
    // Plain bars: the thread is cut on the bar itself.
    constexpr Single plain[][2] = {{36, 32.3f},  {42, 37.8f},   {48, 43.3f},   {56, 50.8f},   {64, 58.4f},
                                   {72, 66.4f},  {85, 79.4f},   {90, 84.4f},   {100, 94.4f},  {105, 99.4f},
                                   {110, 104.4f}, {120, 114.4f}, {130, 124.4f}, {135, 129.4f}, {140, 134.4f},
                                   {145, 139.4f}, {150, 144.4f}};
    // Upset bars: the thread is cut on an enlarged end, larger than the bar.
    constexpr Single upset[][2] = {{30, 32.3f},  {35, 37.8f},   {40, 43.3f},   {47, 50.8f},   {54, 58.4f},
                                   {61, 66.4f},  {73, 79.4f},   {77, 84.4f},   {87, 94.4f},   {90, 99.4f},
                                   {95, 104.4f}, {105, 114.4f}, {115, 124.4f}, {120, 129.4f}, {123, 134.4f},
                                   {127, 139.4f}, {130, 144.4f}};
    // Bars with inch-size (W) threads.
    constexpr Single inch[][2] = {{38, 32.7f},   {45, 37.9f},   {38, 43.6f},   {45, 49.0f},   {50, 55.4f},
                                  {52, 60.6f},   {57, 66.9f},   {63, 72.5f},   {70, 78.9f},   {75, 84.4f},
                                  {80, 90.8f},   {82, 96.6f},   {90, 103.0f},  {95, 108.8f},  {100, 115.2f},
                                  {105, 121.0f}, {110, 127.3f}, {115, 133.3f}, {120, 139.4f}, {125, 145.6f},
                                  {130, 151.7f}};
    // High-strength bars.
    constexpr Single high[][2] = {{39, 37.1f}, {45, 42.6f}, {52, 50.0f}, {60, 57.5f}, {72, 69.5f},
                                  {82, 78.5f}, {87, 83.5f}, {97, 93.5f}, {102, 98.5f}};
    int row = kFirstTieBar;
    for (const auto& b : plain) t[row++] = {b[0], b[1], kPlainYield};
    for (const auto& b : upset) t[row++] = {b[0], b[1], kPlainYield};
    for (const auto& b : inch) t[row++] = {b[0], b[1], kPlainYield};
    for (const auto& b : high) t[row++] = {b[0], b[1], kHighStrengthYield};
    return t;
}

}  // namespace

const std::array<TieBarRecord, kLastTieBar + 1> TieBars = MakeTieBars();

// Parallel flange channels, then UPE channels: D, B, T, t, r, Z.
const std::array<WalingChannelRecord, kWalingChannelCount + 1> WalingChannels = {{
    {},
    {100, 50, 8.5f, 5.0f, 9, 41.5f},
    {125, 65, 9.5f, 5.5f, 12, 77.3f},
    {150, 75, 10.0f, 5.5f, 12, 115},
    {150, 90, 12.0f, 6.5f, 12, 155},
    {180, 75, 10.5f, 6.0f, 12, 152},
    {180, 90, 12.5f, 6.5f, 12, 202},
    {200, 75, 12.5f, 6.0f, 12, 196},
    {200, 90, 14.0f, 7.0f, 12, 252},
    {230, 75, 12.5f, 6.5f, 12, 239},
    {230, 90, 14.0f, 7.5f, 12, 306},
    {260, 75, 12.0f, 7.0f, 12, 278},
    {260, 90, 14.0f, 8.0f, 12, 364},
    {300, 90, 15.5f, 9.0f, 12, 481},
    {300, 100, 16.5f, 9.0f, 15, 549},
    {380, 100, 17.5f, 9.5f, 15, 791},
    {430, 100, 19.0f, 11.0f, 15, 1020},
    {80, 50, 7.0f, 4.0f, 10, 26.8f},
    {100, 55, 7.5f, 4.5f, 10, 41.4f},
    {120, 60, 8.0f, 5.0f, 12, 60.6f},
    {140, 65, 9.0f, 5.0f, 12, 85.6f},
    {160, 70, 9.5f, 5.5f, 12, 113.9f},
    {180, 75, 10.5f, 5.5f, 12, 150.4f},
    {200, 80, 11.0f, 6.0f, 13, 190.9f},
    {220, 85, 12.0f, 6.5f, 13, 243.9f},
    {240, 90, 12.5f, 7.0f, 15, 299.9f},
    {270, 95, 13.5f, 7.5f, 15, 389.2f},
    {300, 100, 15.0f, 9.5f, 15, 521.5f},
    {330, 105, 16.0f, 11.0f, 18, 667.1f},
    {360, 110, 17.0f, 12.0f, 18, 823.6f},
    {400, 115, 18.0f, 13.5f, 18, 1049},
}};


void LookUpTieBar() {
    TiedWallInputRecord& t = TiedWallInput;
    if (t.TieBar < kFirstTieBar || t.TieBar > kLastTieBar) return;
    const TieBarRecord& b = TieBars[static_cast<std::size_t>(t.TieBar)];
    t.TieDiameter = b.NominalDiameter;
    t.ThreadDiameter = b.ThreadMinorDiameter;
    t.TieYield = b.YieldStress;
}

void LookUpWalings() {
    const TiedWallInputRecord& t = TiedWallInput;
    if (t.FrontWalingSection >= 1 && t.FrontWalingSection <= kWalingChannelCount)
        FrontWaling = WalingChannels[static_cast<std::size_t>(t.FrontWalingSection)];
    if (t.AnchorWalingSection >= 1 && t.AnchorWalingSection <= kWalingChannelCount)
        AnchorWaling = WalingChannels[static_cast<std::size_t>(t.AnchorWalingSection)];
}
