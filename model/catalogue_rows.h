// The catalogue rows that the section numbers stored in a project stand for.
#pragma once

// Catalogue row numbers as stored in the project, brought into the rows the
// catalogue has (1..count); 0 when the catalogue is empty. A stored number
// can fall outside after an old or damaged project file is read.
int UsableUBNumber(int stored);
int UsableFrameUCNumber(int stored);
int UsableUCNumber(int stored);
int UsableTubeNumber(int stored);
// The wall's sheet pile: the entry that carries the stored name when custom
// sections have moved it, else the stored number brought into range.
int UsableSheetPileIndex();
