// The "Slip Circles" tab: the grid of slip circle results.
#pragma once

class FlexGrid;
class TabHost;

struct SlipCirclesTabControls {
    FlexGrid* ResultGrid = nullptr;
};
SlipCirclesTabControls& SlipCirclesTab();

// Makes the tab's controls on its page (once per window).
void BuildSlipCirclesTab(TabHost& host);
