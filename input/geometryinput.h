// The wall geometry and ground water boxes of the "Geometry, Soils and
// Water" tab: pile top level, pile length, pile toe level, water level and
// water density. The three geometry values keep toe = top - length: the box
// edited is stored and the third is derived from the other two.
#pragma once

#include <functional>
#include <string>

// Box numbers (the members of the tab's box array).
enum GeometryBox {
    gbPileTop = 5,
    gbPileLength = 6,
    gbPileToe = 7,
    gbWaterLevel = 8,
    gbWaterDensity = 10,
};

// The text box `box` shows when the tab is loaded: the levels and the length
// rounded to 2 decimals, each in general number form.
std::string GeometryBoxText(int box);

// The Change of a box: marks a box edited unless the program is filling it.
void GeometryBoxChange();

// The LostFocus of a box; nothing unless a box was edited. Text that is not
// a number is refused (TypedNumber, model/boxentry.h): the box shows its
// value again through `show` and nothing else changes. Otherwise reads the
// value rounded to 2 decimals, sets a value outside the box's limits to the
// nearer limit (beep, "Data outside valid limits and has been amended"),
// stores it, derives the third geometry value, shows the values it wrote
// through `show` (box number, text), marks the project modified and the
// results stale, redraws the section and re-runs the analysis. A toe typed
// that would make the pile shorter than 1 m (or longer than 100 m) gives the
// length limit, with the same message, and the toe that goes with it.
void GeometryBoxLostFocus(int box, const std::string& text,
                          const std::function<void(int, const std::string&)>& show = {});
