// Steel section catalogues: sheet piles (the user's custom sections from the
// custom section library, then the built-in catalogue), rolled UB and UC
// sections and circular hollow sections.
//
// Every table is numbered from 1; entry 0 is an empty record. Project files
// store these numbers, so the built-in rows never move. Sheet pile numbers
// count the custom sections first and shift when custom sections change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/binio.h"
#include "model/diagnostics.h"
#include "model/vbtypes.h"

// ---------------------------------------------------------------- sheet piles

// Properties of a sheet pile section; the bits say which values a section
// lacks (no published value, or an unusable value in a custom section).
enum SheetPileField : std::uint16_t {
    kSpDefaultYield = 1u << 0,
    kSpDepthOfPair = 1u << 1,
    kSpWidthOfSingle = 1u << 2,
    kSpFlangeThickness = 1u << 3,
    kSpWebThickness = 1u << 4,
    kSpFlatOfPan = 1u << 5,
    kSpWeight = 1u << 6,
    kSpElasticModulus = 1u << 7,
    kSpPlasticModulus = 1u << 8,
    kSpInertia = 1u << 9,
    kSpShapeType = 1u << 10,
    kSpRolling = 1u << 11,
    kSpAllFields = 0x0FFF,
};

// One steel sheet pile section; values per metre run of wall where the unit
// says so.
struct SheetPileSection {
    FixedString<20> Reference;  // name shown in lists and reports
    FixedString<1> ShapeType;   // "U" or "Z"
    FixedString<1> Rolling;     // "H" hot rolled, "C" cold formed
    Single DefaultYield = 0;    // N/mm2, copied to the design yield when chosen
    Single DepthOfPair = 0;     // mm, depth of the wall
    Single WidthOfSingle = 0;   // mm
    Single FlangeThickness = 0; // mm
    Single WebThickness = 0;    // mm
    Single FlatOfPan = 0;       // mm
    Single Weight = 0;          // kg/m2 of wall
    Single ElasticModulus = 0;  // cm3/m
    Single PlasticModulus = 0;  // cm3/m; 0 = none given, design works elastically
    Single Inertia = 0;         // cm4/m, always computed from depth and elastic modulus
    // Not part of the library file: SheetPileField bits of the properties this
    // section lacks. 0 for a section that every calculation can use.
    std::uint16_t MissingFields = 0;
};

// A custom section as stored in the library file: the fields of
// SheetPileSection in the same order, packed, 62 bytes, little-endian.
struct CustomSectionRecord {
    FixedString<20> Reference;
    FixedString<1> ShapeType;
    FixedString<1> Rolling;
    Single DefaultYield = 0;
    Single DepthOfPair = 0;
    Single WidthOfSingle = 0;
    Single FlangeThickness = 0;
    Single WebThickness = 0;
    Single FlatOfPan = 0;
    Single Weight = 0;
    Single ElasticModulus = 0;
    Single PlasticModulus = 0;
    Single Inertia = 0;  // written as held; replaced by the computed value on reading
};

// The properties a custom section is given by, in the order of the custom
// section editor's boxes 0..8, with the limits the editor holds them to. A
// section read from the library with a value outside them (or a flat of pan
// wider than its pile) cannot be used until it is corrected.
inline constexpr int kCustomBoxCount = 9;
struct CustomBoxRules {
    const char* label;
    const char* unit;
    double lower;
    double upper;        // box 5: no wider than the section's width of single
    int decimals;        // 0 or 1
    const char* format;  // "#######0" or "#######0.0"
    double newValue;     // a new section's value
    SheetPileField field;
};
const CustomBoxRules& CustomBoxInfo(int box);
// The field of `s` box `box` edits.
Single& CustomBoxField(SheetPileSection& s, int box);
Single CustomBoxValue(const SheetPileSection& s, int box);

inline constexpr int kSheetPileCatalogueRows = 188;
inline constexpr std::size_t kCustomSectionRecordBytes = 62;
inline constexpr const char* kCustomLibraryName = "CustomSSP.LIB";       // looked for, any case
inline constexpr const char* kCustomLibraryWriteName = "CustomSSP.lib";  // written when none exists

// Everything in the data folder under the library's name in any letter case,
// of any kind (a folder, a pipe, a link that points nowhere), the library
// first: "CustomSSP.LIB", then "CustomSSP.lib", then the other spellings in
// the byte order of their names. Only the first is read and written; a
// folder, a pipe or a broken link there is the library that cannot be read,
// never passed over for another file.
std::vector<std::string> CustomLibraryEntries();


// Loads the custom sections from the library in DataFolder into SheetPiles
// entries 1..CustomSheetPileCount and drops every later entry. Untrusted file:
// only whole records are taken, a negative count means none; a file that
// cannot be opened or read (a folder, a pipe or a broken link under its name
// included) leaves the custom sections as they were.
//
// A library that cannot be read whole (unreadable, empty, cut short, a count
// that does not match its records) is said so in one diagnostic and noted in
// Catalogues.CustomLibrary, so that the next write keeps it first. Other
// spellings of its name beside it are said in one more.
//
// Sections whose values no calculation can use, or that lie outside the
// editor's limits, stay in the list (so that the numbers of the others and
// the editor's copy are kept) with those properties marked missing, and one
// diagnostic names them; the reader shows nothing itself.
Diagnostics ReadCustomSectionFile();
// Appends the catalogue behind the custom sections, sets SheetPileCount and
// computes Inertia of every entry.
void LoadSheetPileCatalogue();

// Second moment of area per metre from the wall depth (mm) and elastic
// modulus (cm3/m): depth/10 x modulus/2, taken as a Single and rounded to the
// nearest whole number, halves to even.
Single SheetPileInertia(Single depthOfPair, Single elasticModulus);

// Library record conversions and its field-by-field encoding.
CustomSectionRecord ToCustomSectionRecord(const SheetPileSection& s);
SheetPileSection FromCustomSectionRecord(const CustomSectionRecord& r);
void WriteCustomSectionRecord(BinaryWriter& w, const CustomSectionRecord& r);
CustomSectionRecord ReadCustomSectionRecord(BinaryReader& r);  // throws BinaryReadError when short
// The whole library: the Integer count, then the records in list order.
std::vector<std::uint8_t> EncodeCustomSectionLibrary(const std::vector<SheetPileSection>& sections);

// Writes the custom section library for the custom section editor: the count
// and every section of `sections` in list order. Written through a temporary
// file renamed over the old library (an existing library keeps its name, of
// whatever letter case; otherwise "CustomSSP.lib"), so a failed write leaves
// the old library whole and no second library is made beside it. A library
// the last read could not take whole is first kept as a numbered ".bad" copy
// (its path in `keptAs`), and the list is written as "CustomSSP.lib" (under
// the kept one's name when another spelling holds that one); when it cannot
// be kept nothing is written. False with a reason naming the file when it
// cannot be written or the list is longer than a library can count.
bool WriteCustomSectionFile(const std::vector<SheetPileSection>& sections, std::string& error,
                            std::string* keptAs = nullptr);

// The custom section library as the last ReadCustomSectionFile found it.
struct CustomLibraryRead {
    std::string Path;          // the file read; empty when there was none
    std::string NotWhole;      // why it could not be read whole; empty when it was
    bool Unreadable = false;   // not read at all: the sections held before stay
    std::vector<std::string> Others;  // other spellings of its name beside it, not read
};
// What the program says of a library that could not be read whole: the file,
// why, what was taken from it and what becomes of it. Empty when the last
// read took the library whole (or found none).
std::string CustomLibraryNotWholeMessage();
// What the program says of other spellings of the library's name beside the
// one read: which is read and saved, and that the others are not. Empty when
// the last read found none.
std::string CustomLibraryOthersMessage();
// Where a library that could not be read whole is kept: its path + ".bad"
// (earlier copies move on to ".bad.1" and ".bad.2").
std::string CustomLibraryBadPath(const std::string& path);

// Whether section `index` (1..SheetPileCount) has every property in `needed`.
bool SheetPileHasProperties(int index, std::uint16_t needed = kSpAllFields);
// The properties of `needed` that section `index` lacks (all of them for a
// number outside the table).
std::uint16_t SheetPileMissing(int index, std::uint16_t needed = kSpAllFields);
// Names of the properties in a mask, e.g. "depth of pair, elastic modulus".
std::string SheetPileFieldNames(std::uint16_t fields);
// The message every use of an incomplete section gives, naming the section
// and its missing properties; empty when section `index` has all of `needed`.
std::string SheetPileMissingMessage(int index, std::uint16_t needed = kSpAllFields);
// A custom section read with values outside the limits of the custom section
// editor is left out of the design until they are corrected there, whichever
// of its values a check would read: the reason, naming the section and those
// values; empty for every other section.
std::string SheetPileLeftOutMessage(int index);

// The web of a sheet pile as its dimensions give it: a straight plate from
// one flange to the next, rising h - tf (between the flange centres) over a
// run of b - p (the width of a single pile less the flat of pan). The data
// hold no web angle, and shoulders, interlocks and corner radii only shorten
// that run, so the angle taken this way is never steeper than the true one
// and the web never shorter. That holds only while the dimensions can be
// true of a section: the flanges and webs alone must not need more steel
// than the section's weight gives.
struct SheetPileWeb {
    bool HasRun = false;       // the flat of pan is narrower than the pile
    double Rise = 0;           // mm, h - tf
    double Run = 0;            // mm, b - p
    double Length = 0;         // mm, the web's slant height
    double SinAngle = 0;
    double AngleDegrees = 0;
    bool AreaKnown = false;    // the dimensions and weight needed for the test are all there
    double AreaNeeded = 0;     // cm2/m, flanges and webs alone: (p tf + tw x length) / b
    double AreaHeld = 0;       // cm2/m, weight / 0.785 (steel at 7850 kg/m3)
    // Whether the angle may be used: a run, and no more steel than is there.
    bool Usable() const { return HasRun && AreaKnown && AreaNeeded <= AreaHeld; }
};
SheetPileWeb SheetPileWebOf(const SheetPileSection& s);
// Why the web angle of `s` cannot be taken from its dimensions, as a clause
// ("the flat of pan is not less than ..."); empty when it can.
std::string SheetPileWebProblem(const SheetPileSection& s);

// A stored sheet pile number checked against the stored section name. When
// the numbered entry carries the name, it stands. Otherwise the first entry of
// that name is taken and Moved is set (custom sections were added, deleted or
// reordered since the project was saved). Found is false when no entry has
// the name (or the name is blank); Index is then the stored number unchanged.
struct SheetPileMatch {
    int Index = 0;
    bool Moved = false;
    bool Found = false;
};
SheetPileMatch MatchSheetPile(int storedIndex, std::string_view storedName);
// "Sheet pile section "X" is now number N in the section list (it was number M)."
std::string SheetPileMovedMessage(std::string_view name, int oldIndex, int newIndex);

// ------------------------------------------------------ rolled steel sections

// One rolled I or H section.
struct SteelSection {
    FixedString<20> Name;
    Single Depth = 0;            // mm, h
    Single Width = 0;            // mm, flange width b
    Single FlangeThickness = 0;  // mm, T
    Single WebThickness = 0;     // mm, t
    Single RootRadius = 0;       // mm, r
    Single Area = 0;             // cm2
    Single Mass = 0;             // kg/m
    Single Ixx = 0;              // cm4, major axis (parallel to the flanges)
    Single Zxx = 0;              // cm3
    Single Sxx = 0;              // cm3
    Single Iyy = 0;              // cm4, minor axis (along the web)
    Single Zyy = 0;              // cm3
    Single Syy = 0;              // cm3
};


// The yield strength of a rolled section's steel. Under EN 10025-2 the
// yield strength of S275 and S355 falls with the thickness of the product,
// which for a rolled H or I section is that of its thickest element, the
// flange: a grade of 275 or 355 N/mm2 gives the value of its thickness band
// (16, 40, 63, 80, 100, 150, 200, 250 mm). Any other value is the user's own
// yield strength and is taken as given.
Single RolledSteelYield(Single grade, Single thickness);
// The same for section `s`, by the thicker of its flange and web.
Single RolledSteelYield(Single grade, const SteelSection& s);
// The thickness RolledSteelYield takes for `s`.
Single RolledSteelThickness(const SteelSection& s);

void LoadUCCatalogue();
void LoadUBCatalogue();      // rows 1..150, then LoadUBCatalogueRest
void LoadUBCatalogueRest();  // rows 151..215

// ---------------------------------------------------- circular hollow sections

// One circular hollow section; diameter and thickness are stored, the rest
// computed. The section is symmetric: the X-X values serve both axes.
struct TubeSection {
    FixedString<20> Name;  // "CHS " + D + " x " + t
    Single Diameter = 0;   // mm
    Single Thickness = 0;  // mm
    Single Area = 0;       // cm2
    Single Mass = 0;       // kg/m
    Single Zxx = 0;        // cm3
    Single Sxx = 0;        // cm3
    Single Ixx = 0;        // cm4
};

// The section catalogues: built at start-up from the built-in tables and the
// custom section library, and kept for the whole run (a new project keeps them).
struct CatalogueState {
    // SheetPiles[1..CustomSheetPileCount] custom sections in library order, then
    // the catalogue: catalogue row r is entry CustomSheetPileCount + r.
    std::vector<SheetPileSection> SheetPiles = std::vector<SheetPileSection>(1);
    Integer CustomSheetPileCount = 0;
    Integer SheetPileCount = 0;  // always CustomSheetPileCount + 188
    // Rows 1..count; entry 0 is empty.
    std::vector<SteelSection> UCSections = std::vector<SteelSection>(1);  // UC, UBP, HD, HP: king piles
    std::vector<SteelSection> FrameUCSections = std::vector<SteelSection>(1);  // the same rows, for cofferdam frames
    std::vector<SteelSection> UBSections = std::vector<SteelSection>(1);  // UB, IPE, HE, HL, HLZ: cofferdam frames
    Integer UCSectionCount = 0;  // 132
    Integer FrameUCSectionCount = 0;  // 132
    Integer UBSectionCount = 0;  // 215
    std::vector<TubeSection> TubeSections = std::vector<TubeSection>(1);  // rows 1..151; entry 0 is empty
    Integer TubeSectionCount = 0;  // 151
    CustomLibraryRead CustomLibrary;  // the custom section library as last read
};

extern CatalogueState Catalogues;

inline std::vector<SheetPileSection>& SheetPiles = Catalogues.SheetPiles;
inline Integer& CustomSheetPileCount = Catalogues.CustomSheetPileCount;
inline Integer& SheetPileCount = Catalogues.SheetPileCount;
inline std::vector<SteelSection>& UCSections = Catalogues.UCSections;
inline std::vector<SteelSection>& FrameUCSections = Catalogues.FrameUCSections;
inline std::vector<SteelSection>& UBSections = Catalogues.UBSections;
inline Integer& UCSectionCount = Catalogues.UCSectionCount;
inline Integer& FrameUCSectionCount = Catalogues.FrameUCSectionCount;
inline Integer& UBSectionCount = Catalogues.UBSectionCount;
inline std::vector<TubeSection>& TubeSections = Catalogues.TubeSections;
inline Integer& TubeSectionCount = Catalogues.TubeSectionCount;

void LoadTubeCatalogue();

// All catalogues in start-up order: the custom library and sheet piles, UC,
// UB, tubes. Needs DataFolder set.
void LoadSectionCatalogues();
