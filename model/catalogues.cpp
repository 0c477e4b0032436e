/*
 * Fills the section tables the design picks from and reads and writes the custom sheet pile
 * library. The tables are numbered from 1 with a blank row 0; in SheetPiles the custom sections
 * come first and the built-in rows follow. ReadCustomSectionFile therefore runs before
 * LoadSheetPileCatalogue, which adds the built-in rows and computes the inertias. What a read
 * found stays in Catalogues.CustomLibrary, where the messages and the next save look it up. The
 * MissingFields bits of a section say which of its values cannot be used.
 */
#include "model/catalogues.h"
#include "model/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "model/appstate.h"
#include "model/catalogues_tables.h"
#include "model/keepaside.h"
#include "model/pi.h"
#include "platform/platform.h"

// CustomLibrary in here outlives the read: WriteCustomSectionFile decides from it whether the file
// on disk must be kept aside first.
CatalogueState Catalogues;

namespace {

// What a link that points nowhere names; false when `path` is no such link.
bool BrokenLinkTarget(const std::string& path, std::string& target) {
    namespace fs = std::filesystem;
    // The error_code overloads report a failure through ec instead of throwing, so a path that
    // cannot be examined simply counts as no broken link.
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return false;
    // status() follows the link where symlink_status() does not, so "is a link" together with "not
    // found" means that the target is what is missing.
    const fs::file_status followed = fs::status(path, ec);
    if (followed.type() != fs::file_type::not_found) return false;
    const fs::path named = fs::read_symlink(path, ec);
    if (ec) return false;
    target = named.string();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- sheet piles

Single SheetPileInertia(Single depthOfPair, Single elasticModulus) {
    // Dividing by 10 turns the depth from mm to cm, and half the depth times the modulus in cm3/m
    // gives cm4/m: 450 mm and 3000 cm3/m give 45 * 3000 / 2 = 67500. The product is narrowed to
    // Single before it is rounded, so rounding works on the stored precision.
    const Single product = static_cast<Single>(double(depthOfPair) / 10.0 * double(elasticModulus) / 2.0);
    // nearbyint in the default rounding mode takes halves to the even neighbour
    return std::nearbyint(product);
}

// MissingFields has no place in the record and is left behind here; FromCustomSectionRecord works
// it out again from the values.
CustomSectionRecord ToCustomSectionRecord(const SheetPileSection& s) {
    CustomSectionRecord r;
    r.Reference = s.Reference;
    r.ShapeType = s.ShapeType;
    r.Rolling = s.Rolling;
    r.DefaultYield = s.DefaultYield;
    r.DepthOfPair = s.DepthOfPair;
    r.WidthOfSingle = s.WidthOfSingle;
    r.FlangeThickness = s.FlangeThickness;
    r.WebThickness = s.WebThickness;
    r.FlatOfPan = s.FlatOfPan;
    r.Weight = s.Weight;
    r.ElasticModulus = s.ElasticModulus;
    r.PlasticModulus = s.PlasticModulus;
    r.Inertia = s.Inertia;
    return r;
}

namespace {

// The order of the rows must match the case numbers in CustomBoxField, and row 5 must stay the
// flat of pan, which UnusableCustomFields singles out. A row moved on its own would test one
// dimension against the limits of another.
constexpr CustomBoxRules kBoxes[kCustomBoxCount] = {
    {"Default Yield", "N/mm2", 100, 1000, 0, "#######0", 270, kSpDefaultYield},
    {"Depth of pair", "mm", 10, 2000, 0, "#######0", 450, kSpDepthOfPair},
    {"Width of single", "mm", 100, 2000, 0, "#######0", 600, kSpWidthOfSingle},
    {"Flange thickness", "mm", 1, 100, 1, "#######0.0", 20, kSpFlangeThickness},
    {"Web thickness", "mm", 1, 100, 1, "#######0.0", 10, kSpWebThickness},
    {"Flat of pan length", "mm", 50, 2000, 0, "#######0", 300, kSpFlatOfPan},
    {"Weight (per m2)", "Kg/m2", 1, 1000, 1, "#######0.0", 75, kSpWeight},
    {"Elastic Modulus", "cm3/m", 1, 100000, 0, "#######0", 3000, kSpElasticModulus},
    {"Plastic Modulus", "cm3/m", 0, 100000, 0, "#######0", 0, kSpPlasticModulus},
};

// What a custom section read from the library cannot be used for: values
// outside the limits the custom section editor keeps (not a number, infinite,
// absurdly large or small, a flat of pan wider than the pile) and shapes or
// rollings the design does not know.
std::uint16_t UnusableCustomFields(const SheetPileSection& s) {
    std::uint16_t m = 0;
    for (int b = 0; b < kCustomBoxCount; ++b) {
        const CustomBoxRules& r = kBoxes[b];
        const double v = CustomBoxValue(s, b);
        double upper = r.upper;
        // The flat of pan may not exceed the pile's own width: with a width of 400 the upper limit
        // falls from 2000 to 400. A width that is not finite is ignored here, as its own box
        // already flags it.
        if (b == 5 && std::isfinite(s.WidthOfSingle) && s.WidthOfSingle < upper) upper = s.WidthOfSingle;
        // The finite test is needed for NaN, which is neither below the lower limit nor above the
        // upper one. Values equal to a limit are accepted.
        if (!std::isfinite(v) || v < r.lower || v > upper) m |= r.field;
    }
    // Only the first character counts and the case matters, so a lower-case "u" is flagged as an
    // unknown shape.
    const char shape = s.ShapeType.data()[0];
    const char rolling = s.Rolling.data()[0];
    if (shape != 'U' && shape != 'Z') m |= kSpShapeType;
    if (rolling != 'H' && rolling != 'C') m |= kSpRolling;
    return m;
}

}  // namespace

// A box number out of range falls back to row 0, the default yield, just as the default case of
// CustomBoxField does, so the rules and the field still belong together.
const CustomBoxRules& CustomBoxInfo(int box) { return kBoxes[box < 0 || box >= kCustomBoxCount ? 0 : box]; }

Single& CustomBoxField(SheetPileSection& s, int box) {
    switch (box) {
        case 1: return s.DepthOfPair;
        case 2: return s.WidthOfSingle;
        case 3: return s.FlangeThickness;
        case 4: return s.WebThickness;
        case 5: return s.FlatOfPan;
        case 6: return s.Weight;
        case 7: return s.ElasticModulus;
        case 8: return s.PlasticModulus;
        default: return s.DefaultYield;
    }
}

Single CustomBoxValue(const SheetPileSection& s, int box) {
    // The cast only lets the const and non-const forms share one switch; the value is read and
    // returned as a copy, and the section is not changed.
    return CustomBoxField(const_cast<SheetPileSection&>(s), box);
}

SheetPileSection FromCustomSectionRecord(const CustomSectionRecord& r) {
    SheetPileSection s;
    s.Reference = r.Reference;
    s.ShapeType = r.ShapeType;
    s.Rolling = r.Rolling;
    s.DefaultYield = r.DefaultYield;
    s.DepthOfPair = r.DepthOfPair;
    s.WidthOfSingle = r.WidthOfSingle;
    s.FlangeThickness = r.FlangeThickness;
    s.WebThickness = r.WebThickness;
    s.FlatOfPan = r.FlatOfPan;
    s.Weight = r.Weight;
    s.ElasticModulus = r.ElasticModulus;
    s.PlasticModulus = r.PlasticModulus;
    s.Inertia = r.Inertia;
    // Usability is judged afresh from the values each time a record is converted, so a section
    // corrected in the library loses its flags at the next read. The inertia bit is added later,
    // by LoadSheetPileCatalogue.
    s.MissingFields = UnusableCustomFields(s);
    return s;
}

// The order of these calls is the file format: nothing in a record names its fields.
// ReadCustomSectionRecord must take them in the same order, and kCustomSectionRecordBytes must
// equal the bytes written here, because the reader divides the file length by it.
void WriteCustomSectionRecord(BinaryWriter& w, const CustomSectionRecord& r) {
    w.Text(r.Reference);
    w.Text(r.ShapeType);
    w.Text(r.Rolling);
    w.F32(r.DefaultYield);
    w.F32(r.DepthOfPair);
    w.F32(r.WidthOfSingle);
    w.F32(r.FlangeThickness);
    w.F32(r.WebThickness);
    w.F32(r.FlatOfPan);
    w.F32(r.Weight);
    w.F32(r.ElasticModulus);
    w.F32(r.PlasticModulus);
    w.F32(r.Inertia);
}

// ReadCustomSectionFile limits its count to the whole records present before it calls this, so a
// short file yields fewer sections rather than a BinaryReadError.
CustomSectionRecord ReadCustomSectionRecord(BinaryReader& rd) {
    CustomSectionRecord r;
    rd.Text(r.Reference);
    rd.Text(r.ShapeType);
    rd.Text(r.Rolling);
    r.DefaultYield = rd.F32();
    r.DepthOfPair = rd.F32();
    r.WidthOfSingle = rd.F32();
    r.FlangeThickness = rd.F32();
    r.WebThickness = rd.F32();
    r.FlatOfPan = rd.F32();
    r.Weight = rd.F32();
    r.ElasticModulus = rd.F32();
    r.PlasticModulus = rd.F32();
    r.Inertia = rd.F32();
    return r;
}

std::vector<std::uint8_t> EncodeCustomSectionLibrary(const std::vector<SheetPileSection>& sections) {
    BinaryWriter w;
    // Each element passed in is written and counted, so the list must not include the blank row 0
    // of SheetPiles. The count is narrowed to 16 bits; WriteCustomSectionFile refuses a longer
    // list before it gets here.
    w.I16(static_cast<std::int16_t>(sections.size()));
    for (const auto& s : sections) WriteCustomSectionRecord(w, ToCustomSectionRecord(s));
    // Moves the buffer out of the local writer instead of copying it.
    return std::move(w.bytes());
}

std::string CustomLibraryBadPath(const std::string& path) { return path + ".bad"; }

bool WriteCustomSectionFile(const std::vector<SheetPileSection>& sections, std::string& error,
                            std::string* keptAs) {
    // Cleared before any early return, so a name in it afterwards means that an old library was
    // kept aside by this call.
    if (keptAs) keptAs->clear();
    // The count is an Integer and the table must still hold the catalogue behind it.
    if (sections.size() > std::size_t(std::numeric_limits<Integer>::max() - kSheetPileCatalogueRows)) {
        error = "too many custom sections";
        return false;
    }
    if (DataFolder.empty()) {
        error = "no data folder";
        return false;
    }
    // A library that was not read whole holds sections the editor never saw:
    // it is kept before anything is written in its place, and nothing is
    // written when it cannot be kept. Whatever stands under the library's
    // name (a folder, a pipe, a broken link included) is written over or
    // kept aside, never passed over for a second library beside it, and a
    // library is written under the name it already has.
    CustomLibraryRead& last = Catalogues.CustomLibrary;
    // Empty when the last read took the whole file; otherwise the path of the file whose contents
    // must not be lost. NotWhole is set for an unreadable file as well as for a damaged one.
    const std::string unread = last.NotWhole.empty() ? std::string() : last.Path;
    // The folder is listed again rather than relying on the last read, since files may have come
    // or gone in between.
    const std::vector<std::string> entries = CustomLibraryEntries();
    const std::string own = JoinPath(DataFolder, kCustomLibraryWriteName);
    std::string path = entries.empty() ? own : entries.front();
    // A library kept aside leaves its name free for the program's own,
    // unless another spelling holds that one: its sections were never read,
    // so the list then goes under the kept library's name.
    if (path == unread && (own == unread || !EntryStandsAt(own))) path = own;
    // The outcome is checked in order: a library that could not be kept comes first, because
    // nothing was written then, and a failed write comes next.
    const KeptWrite w = WriteKeepingUnread(path, unread, EncodeCustomSectionLibrary(sections));
    if (!w.keepError.empty()) {
        error = "the library " + last.Path + ", which could not be read whole, could not be kept as " +
                CustomLibraryBadPath(last.Path) + " (" + w.keepError + "), so it has not been written over";
        return false;
    }
    if (!w.written) {
        error = path + " could not be written: " + w.writeError;
        return false;
    }
    if (!w.kept.empty()) {
        // Others is moved out first because resetting the record would wipe it. With NotWhole
        // empty after the reset, the next save sees an ordinary library and does not try to keep
        // the new file aside as well.
        std::vector<std::string> others = std::move(last.Others);
        last = CustomLibraryRead{};
        last.Path = path;
        last.Others = std::move(others);
        if (keptAs) *keptAs = w.kept;
    }
    return true;
}

std::vector<std::string> CustomLibraryEntries() {
    if (DataFolder.empty()) return {};  // never a library from the working folder
    // EntriesNoCase already puts the exact name first and the rest in byte order; the steps below
    // only move the editor's own spelling forward.
    std::vector<std::string> entries = EntriesNoCase(DataFolder, kCustomLibraryName);
    // The editor's own spelling comes next after the exact name (looked at
    // by name too, should the folder not list).
    const std::string own = JoinPath(DataFolder, kCustomLibraryWriteName);
    auto it = std::find(entries.begin(), entries.end(), own);
    if (it == entries.end() && EntryStandsAt(own)) it = entries.insert(entries.end(), own);
    if (it != entries.end()) {
        // The place wanted is 1 when the exact name leads the list and 0 when it is absent.
        // Calling front() is allowed here because an entry was found, so the list is not empty.
        const auto to = entries.begin() + (entries.front() == JoinPath(DataFolder, kCustomLibraryName) ? 1 : 0);
        // Rotating moves that one entry and keeps the others in order: exact, A, B, own becomes
        // exact, own, A, B. When the own spelling already stands at or before its place, nothing
        // moves.
        if (it > to) std::rotate(to, it, it + 1);
    }
    return entries;
}

std::string CustomLibraryOthersMessage() {
    const CustomLibraryRead& last = Catalogues.CustomLibrary;
    if (last.Others.empty()) return std::string();
    std::string names;
    // Commas separate the names except before the last, which gets "and": three names read "a, b
    // and c".
    for (std::size_t i = 0; i < last.Others.size(); ++i)
        names += (i == 0 ? "" : i + 1 == last.Others.size() ? " and " : ", ") + last.Others[i];
    const bool one = last.Others.size() == 1;
    return "The data folder holds " + names + " beside the custom sheet pile library " + last.Path + ", under " +
           (one ? "a name that differs" : "names that differ") + " from it only in letter case.\r" +
           "Only " + last.Path + " is read, and the custom section editor saves to it; " +
           (one ? "the other is" : "the others are") + " left as " + (one ? "it is" : "they are") + ".";
}

std::string CustomLibraryNotWholeMessage() {
    const CustomLibraryRead& last = Catalogues.CustomLibrary;
    if (last.NotWhole.empty()) return std::string();
    // The number comes from the live count, not from the record of the read, so the message must
    // be formed after CustomSheetPileCount is settled. ReadCustomSectionFile calls it only once
    // that is done.
    const int held = std::max<int>(0, CustomSheetPileCount);
    std::string text = "The custom sheet pile library " + last.Path;
    if (last.Unreadable) {
        text += " could not be read (" + last.NotWhole + ").\r" +
                (held == 0 ? std::string("None of its sections are in the section lists.")
                           : "The " + std::to_string(held) + " custom sections read before are kept.");
    } else {
        text += " could not be read whole: " + last.NotWhole + ".\r" +
                (held == 0   ? std::string("No section was taken from it.")
                 : held == 1 ? std::string("Only its first section was taken.")
                             : "Only its first " + std::to_string(held) + " sections were taken.");
    }
    return text + "\rThe file is kept as it is until the custom sections are next saved; it is then kept as " +
           CustomLibraryBadPath(last.Path) + ".";
}

Diagnostics ReadCustomSectionFile() {
    Diagnostics diagnostics;
    CustomLibraryRead& last = Catalogues.CustomLibrary;
    // The record is reset first so that nothing from an earlier read shows up in this one's
    // messages. `last` refers to the shared state, and the message functions called below read
    // their facts from there.
    last = CustomLibraryRead{};
    // Keep the table consistent with the count whatever happened before.
    if (CustomSheetPileCount < 0) CustomSheetPileCount = 0;
    if (std::size_t(CustomSheetPileCount) + 1 > SheetPiles.size())
        CustomSheetPileCount = static_cast<Integer>(SheetPiles.size() - 1);

    // Without a data folder there is no library (never one from the working folder).
    const std::vector<std::string> entries = CustomLibraryEntries();
    if (entries.empty()) {
        // No library at all means no custom sections, unlike an unreadable one, which leaves those
        // already held. The table shrinks to its blank row, so LoadSheetPileCatalogue has to run
        // afterwards to put the built-in rows back.
        CustomSheetPileCount = 0;
        SheetPiles.assign(1, SheetPileSection{});
        return diagnostics;
    }
    const std::string path = entries.front();
    last.Path = path;
    last.Others.assign(entries.begin() + 1, entries.end());
    // Used on both the unreadable and the normal way out, last each time, so the news about the
    // library itself comes before the note on its neighbours.
    auto sayOthers = [&diagnostics] {
        const std::string others = CustomLibraryOthersMessage();
        if (!others.empty()) Give(diagnostics, others, platform::Buttons::OK, platform::Icon::Exclamation);
    };
    // A library never holds more than a full count of records.
    const std::size_t largest = 2 + kCustomSectionRecordBytes * std::size_t(std::numeric_limits<Integer>::max());
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A file longer than `largest` fails here too and is handled like one that cannot be opened:
    // the sections already held stay.
    if (!ReadWholeFile(path, bytes, error, largest)) {
        // Unreadable (a folder, a pipe, a broken link): the custom sections
        // stay as they were.
        std::string target;
        if (BrokenLinkTarget(path, target)) error = "it is a link to " + target + ", which does not exist";
        // Cuts off the built-in rows and keeps the blank row and the custom ones, the same layout
        // a successful read leaves for LoadSheetPileCatalogue.
        SheetPiles.resize(std::size_t(CustomSheetPileCount) + 1);
        last.NotWhole = error;
        last.Unreadable = true;
        Give(diagnostics, CustomLibraryNotWholeMessage(), platform::Buttons::OK, platform::Icon::Exclamation);
        sayOthers();
        return diagnostics;
    }
    BinaryReader rd(bytes);
    // Starts with the blank row 0, so the first section read becomes number 1. The list is built
    // apart from SheetPiles and replaces it only when complete.
    std::vector<SheetPileSection> custom(1);
    if (bytes.empty()) {
        last.NotWhole = "the file is empty";
    } else if (bytes.size() < 2) {
        last.NotWhole = "the file is too short to hold its count of sections";
    } else {
        // The count is a signed 16-bit value, so a damaged file can give a negative one; it is
        // taken as 0 sections but still quoted as stored in the message.
        const int stored = rd.I16();
        int count = stored < 0 ? 0 : stored;
        // Only whole records count; a short file gives the ones it holds.
        const std::size_t whole = (bytes.size() - 2) / kCustomSectionRecordBytes;
        // Bytes left over after the last whole record mark the file as not whole even when the
        // count agrees.
        const std::size_t extra = (bytes.size() - 2) % kCustomSectionRecordBytes;
        if (stored < 0 || std::size_t(stored) != whole || extra != 0)
            last.NotWhole = "it says it holds " + std::to_string(stored) + " sections but holds " +
                            std::to_string(whole) + " whole section records" + (extra ? " and part of another" : "");
        // The smaller of the two numbers wins: a count of 5 with 3 whole records gives 3 sections,
        // and a count of 2 with 5 records gives 2. Either way NotWhole is set above, so the next
        // save keeps the original file aside.
        if (std::size_t(count) > whole) count = static_cast<int>(whole);
        // The table's count must leave room for the catalogue behind.
        if (count > std::numeric_limits<Integer>::max() - kSheetPileCatalogueRows) {
            // An earlier reason in NotWhole is left standing; this one is given only when the file
            // was otherwise in order.
            count = std::numeric_limits<Integer>::max() - kSheetPileCatalogueRows;
            if (last.NotWhole.empty())
                last.NotWhole = "it holds " + std::to_string(stored) + " sections, more than the section lists take";
        }
        custom.reserve(std::size_t(count) + 1);
        for (int i = 0; i < count; ++i) custom.push_back(FromCustomSectionRecord(ReadCustomSectionRecord(rd)));
    }
    SheetPiles = std::move(custom);
    // Taken from the table itself, less the blank row, so count and table cannot disagree.
    CustomSheetPileCount = static_cast<Integer>(SheetPiles.size() - 1);
    if (!last.NotWhole.empty())
        Give(diagnostics, CustomLibraryNotWholeMessage(), platform::Buttons::OK, platform::Icon::Exclamation);

    // One message names every section that cannot be used as it stands.
    std::vector<std::string> unusable;
    // Unusable sections stay in the table with their flags rather than being dropped, so the
    // numbers of those behind them do not shift.
    for (std::size_t i = 1; i < SheetPiles.size(); ++i)
        if (SheetPiles[i].MissingFields) unusable.push_back(SheetPiles[i].Reference.trimmed());
    if (!unusable.empty()) {
        std::string text = "The custom sheet pile library " + path + " holds " +
                           (unusable.size() == 1 ? std::string("a section") :
                                                   std::to_string(unusable.size()) + " sections") +
                           " with values outside the limits of the custom section editor, left out of the design "
                           "until corrected there:";
        // Keeps the message to a readable length: of 13 sections, ten are named and "and 3 more"
        // follows.
        constexpr std::size_t kShown = 10;
        for (std::size_t i = 0; i < unusable.size() && i < kShown; ++i)
            text += (i == 0 ? " \"" : ", \"") + unusable[i] + "\"";
        if (unusable.size() > kShown) text += " and " + std::to_string(unusable.size() - kShown) + " more";
        Give(diagnostics, text + ".", platform::Buttons::OK, platform::Icon::Exclamation);
    }
    sayOthers();
    return diagnostics;
}

void LoadSheetPileCatalogue() {
    if (CustomSheetPileCount < 0) CustomSheetPileCount = 0;
    if (std::size_t(CustomSheetPileCount) + 1 > SheetPiles.size())
        CustomSheetPileCount = static_cast<Integer>(SheetPiles.size() - 1);
    // Built-in rows are numbered after the custom ones: with 3 custom sections the first built-in
    // row is number 4. A number stored in a project therefore shifts when the custom list changes,
    // which is what MatchSheetPile puts right.
    SheetPileCount = static_cast<Integer>(CustomSheetPileCount + kSheetPileCatalogueRows);
    // Resizing keeps the custom rows at the front; whatever stood behind them is overwritten in
    // the loop.
    SheetPiles.resize(std::size_t(SheetPileCount) + 1);
    SheetPiles[0] = SheetPileSection{};
    for (int r = 1; r <= kSheetPileCatalogueRows; ++r) {
        const SheetPileRow& row = kSheetPileRows[r - 1];
        SheetPileSection& s = SheetPiles[std::size_t(CustomSheetPileCount + r)];
        // Cleared before filling because, after a change in the custom count, this place may hold
        // another section's values and flags.
        s = SheetPileSection{};
        s.Reference = row.Reference;
        // The row holds a single character with no terminator, so the length is given explicitly.
        s.ShapeType = std::string_view(&row.ShapeType, 1);
        s.Rolling = std::string_view(&row.Rolling, 1);
        s.DefaultYield = row.DefaultYield;
        s.DepthOfPair = row.DepthOfPair;
        s.WidthOfSingle = row.WidthOfSingle;
        s.FlangeThickness = row.FlangeThickness;
        s.WebThickness = row.WebThickness;
        s.FlatOfPan = row.FlatOfPan;
        s.Weight = row.Weight;
        s.ElasticModulus = row.ElasticModulus;
        s.PlasticModulus = row.PlasticModulus;
        s.MissingFields = row.MissingFields;
    }
    for (int i = 1; i <= SheetPileCount; ++i) {
        SheetPileSection& s = SheetPiles[std::size_t(i)];
        // Custom rows are included, so the inertia read from the library is replaced by one
        // computed from depth and modulus.
        s.Inertia = SheetPileInertia(s.DepthOfPair, s.ElasticModulus);
        // An inertia worked out from an unknown depth or modulus is itself unknown, even though
        // the formula returns a number.
        if (s.MissingFields & (kSpDepthOfPair | kSpElasticModulus)) s.MissingFields |= kSpInertia;
        if (!std::isfinite(s.Inertia)) s.MissingFields |= kSpInertia;
    }
}

// A number outside the list reports all the needed fields as missing, so callers can make one test
// for both a bad number and an incomplete section. Both the count and the table size are checked
// before indexing.
std::uint16_t SheetPileMissing(int index, std::uint16_t needed) {
    if (index < 1 || index > SheetPileCount || std::size_t(index) >= SheetPiles.size()) return needed;
    return static_cast<std::uint16_t>(SheetPiles[std::size_t(index)].MissingFields & needed);
}

bool SheetPileHasProperties(int index, std::uint16_t needed) { return SheetPileMissing(index, needed) == 0; }

// Names come out in the order of the table, whatever the bit values; bits with no entry are passed
// over.
std::string SheetPileFieldNames(std::uint16_t fields) {
    static const struct {
        std::uint16_t bit;
        const char* name;
    } kNames[] = {
        {kSpShapeType, "shape"},
        {kSpRolling, "rolling"},
        {kSpDefaultYield, "yield stress"},
        {kSpDepthOfPair, "depth of pair"},
        {kSpWidthOfSingle, "width of single pile"},
        {kSpFlangeThickness, "flange thickness"},
        {kSpWebThickness, "web thickness"},
        {kSpFlatOfPan, "flat of pan"},
        {kSpWeight, "weight"},
        {kSpElasticModulus, "elastic modulus"},
        {kSpPlasticModulus, "plastic modulus"},
        {kSpInertia, "second moment of area"},
    };
    std::string out;
    for (const auto& n : kNames) {
        if (!(fields & n.bit)) continue;
        if (!out.empty()) out += ", ";
        out += n.name;
    }
    return out;
}

std::string SheetPileMissingMessage(int index, std::uint16_t needed) {
    const std::uint16_t missing = SheetPileMissing(index, needed);
    if (missing == 0) return std::string();
    // Has to come before the section is named below, since SheetPileMissing also returns missing
    // fields for a number with no row behind it.
    if (index < 1 || index > SheetPileCount || std::size_t(index) >= SheetPiles.size())
        return "Sheet pile section number " + std::to_string(index) + " is not in the section list.";
    return "Sheet pile section \"" + SheetPiles[std::size_t(index)].Reference.trimmed() +
           "\" cannot be used: no value is known for its " + SheetPileFieldNames(missing) +
           ". Choose another section or define it as a custom section.";
}

std::string SheetPileLeftOutMessage(int index) {
    // Only custom rows are spoken of; for a built-in row, a bad number or a usable section the
    // empty string means there is nothing to say.
    if (index < 1 || index > CustomSheetPileCount || std::size_t(index) >= SheetPiles.size()) return std::string();
    const SheetPileSection& s = SheetPiles[std::size_t(index)];
    if (!s.MissingFields) return std::string();
    return "Custom sheet pile section \"" + s.Reference.trimmed() +
           "\" has values outside the limits of the custom section editor (" + SheetPileFieldNames(s.MissingFields) +
           "): it is left out of the design until they are corrected there.";
}

SheetPileMatch MatchSheetPile(int storedIndex, std::string_view storedName) {
    SheetPileMatch m;
    m.Index = storedIndex;
    // Going through FixedString<20> and trimmed() keeps padding from spoiling the comparison with
    // the trimmed references.
    const std::string name = FixedString<20>(storedName).trimmed();
    if (name.empty()) return m;
    // The stored number is tried first, so when two sections share a name the project keeps the
    // one it pointed at instead of jumping to the first.
    if (storedIndex >= 1 && storedIndex <= SheetPileCount && std::size_t(storedIndex) < SheetPiles.size() &&
        SheetPiles[std::size_t(storedIndex)].Reference.trimmed() == name) {
        m.Found = true;
        return m;
    }
    // Finds the first section with the name: if two custom sections were added in front, a stored
    // 7 is found again at 9 and Moved is set.
    for (int i = 1; i <= SheetPileCount && std::size_t(i) < SheetPiles.size(); ++i) {
        if (SheetPiles[std::size_t(i)].Reference.trimmed() == name) {
            m.Index = i;
            m.Moved = true;
            m.Found = true;
            return m;
        }
    }
    // Nothing carries the name: Index is still the stored number, which may lie outside the list,
    // and Found is false. UsableSheetPileIndex clamps it in that case.
    return m;
}

SheetPileWeb SheetPileWebOf(const SheetPileSection& s) {
    SheetPileWeb w;
    const double h = s.DepthOfPair, b = s.WidthOfSingle, tf = s.FlangeThickness, tw = s.WebThickness;
    const double p = s.FlatOfPan;
    // The web is taken as a sloping line between the flange centre lines: depth 450, flange 20,
    // width 600 and flat of pan 300 give a rise of 430 and a run of 300, so a length of about
    // 524.3 and an angle of about 55.1 degrees.
    w.Rise = h - tf;
    w.Run = b - p;
    w.HasRun = std::isfinite(w.Rise) && std::isfinite(w.Run) && w.Rise > 0 && w.Run > 0;
    // The remaining members keep their initial values here, so callers look at HasRun before using
    // the length or the angle.
    if (!w.HasRun) return w;
    w.Length = std::hypot(w.Rise, w.Run);
    w.SinAngle = w.Rise / w.Length;
    w.AngleDegrees = std::atan2(w.Rise, w.Run) * 180.0 / kPi;
    constexpr std::uint16_t kNeeded = kSpDepthOfPair | kSpWidthOfSingle | kSpFlangeThickness | kSpWebThickness |
                                      kSpFlatOfPan | kSpWeight;
    // A positive width is required because the area below is divided by it, and a positive weight
    // because the area held is derived from it.
    w.AreaKnown = (s.MissingFields & kNeeded) == 0 && b > 0 && std::isfinite(s.Weight) && s.Weight > 0;
    if (!w.AreaKnown) return w;
    // mm2 per pile over the pile's width, as cm2 per metre of wall.
    w.AreaNeeded = (p * tf + tw * w.Length) / b * 10.0;
    // One cm2 of steel per metre of wall weighs 0.785 kg/m2, at 7850 kg/m3. With a 10 mm web, the
    // example above needs about 187.4 cm2/m, and a weight of 155 kg/m2 would give about 197.5.
    w.AreaHeld = double(s.Weight) / 0.785;
    return w;
}

std::string SheetPileWebProblem(const SheetPileSection& s) {
    const SheetPileWeb w = SheetPileWebOf(s);
    if (w.Usable()) return std::string();
    // The causes are tested in the order SheetPileWebOf establishes them, because the areas quoted
    // last are filled in only when both HasRun and AreaKnown hold.
    if (!w.HasRun)
        return "the flat of pan is not less than the width of a single pile, so the web angle cannot be taken from "
               "the section's dimensions";
    if (!w.AreaKnown)
        return "the section's weight is not known, so the web angle taken from its dimensions cannot be checked "
               "against the steel it holds";
    char text[400];
    std::snprintf(text, sizeof text,
                  "the web angle taken from the depth, width and flat of pan (%.1f degrees) would need %.1f cm2/m of "
                  "flanges and webs alone, more than the %.1f cm2/m the section's weight of %.1f kg/m2 gives: its "
                  "dimensions cannot all be right, so the web angle cannot be taken from them",
                  w.AngleDegrees, w.AreaNeeded, w.AreaHeld, double(s.Weight));
    return text;
}

std::string SheetPileMovedMessage(std::string_view name, int oldIndex, int newIndex) {
    return "Sheet pile section \"" + FixedString<20>(name).trimmed() + "\" is now number " +
           std::to_string(newIndex) + " in the section list (it was number " + std::to_string(oldIndex) +
           "): the custom sections have changed.";
}

// ------------------------------------------------------ rolled steel sections

namespace {

// Values are taken by position, so the column order of the tables and this list must change
// together.
SteelSection FromSteelRow(const SteelRow& row) {
    SteelSection s;
    s.Name = row.Name;
    const Single* v = row.Values;
    s.Depth = v[0];
    s.Width = v[1];
    s.FlangeThickness = v[2];
    s.WebThickness = v[3];
    s.RootRadius = v[4];
    s.Area = v[5];
    s.Mass = v[6];
    s.Ixx = v[7];
    s.Zxx = v[8];
    s.Sxx = v[9];
    s.Iyy = v[10];
    s.Zyy = v[11];
    s.Syy = v[12];
    return s;
}

}  // namespace

// The bounds are inclusive: S275 gives 275 at 16 mm and 265 just above it. A grade other than 275
// or 355, or a thickness that is not finite, returns the grade unchanged.
Single RolledSteelYield(Single grade, Single thickness) {
    // Upper bounds of the thickness bands (mm) and the yield strengths of
    // S275 and S355 within them.
    static constexpr double kBands[] = {16, 40, 63, 80, 100, 150, 200, 250};
    static constexpr Single kS275[] = {275, 265, 255, 245, 235, 225, 215, 205};
    static constexpr Single kS355[] = {355, 345, 335, 325, 315, 295, 285, 275};
    const Single* values = grade == 275.0f ? kS275 : grade == 355.0f ? kS355 : nullptr;
    if (!values || !std::isfinite(thickness)) return grade;
    // The search stops at the last band, so a thickness beyond 250 mm takes that band's value
    // instead of running off the table.
    std::size_t band = 0;
    while (band + 1 < std::size(kBands) && double(thickness) > kBands[band]) ++band;
    return values[band];
}

// The thicker part decides because strength falls with thickness: a 20.5 mm flange with a 12.8 mm
// web puts grade 355 at 345.
Single RolledSteelThickness(const SteelSection& s) { return std::max(s.FlangeThickness, s.WebThickness); }

Single RolledSteelYield(Single grade, const SteelSection& s) { return RolledSteelYield(grade, RolledSteelThickness(s)); }

void LoadUCCatalogue() {
    FrameUCSectionCount = kUCCatalogueRows;
    UCSectionCount = kUCCatalogueRows;
    UCSections.assign(std::size_t(kUCCatalogueRows) + 1, SteelSection{});
    FrameUCSections.assign(std::size_t(kUCCatalogueRows) + 1, SteelSection{});
    for (int r = 1; r <= kUCCatalogueRows; ++r) UCSections[std::size_t(r)] = FromSteelRow(kUCRows[r - 1]);
    // The frame sections are a separate copy with the same numbering, so a change to one table
    // does not reach the other.
    for (int r = 1; r <= kUCCatalogueRows; ++r) FrameUCSections[std::size_t(r)] = UCSections[std::size_t(r)];
}

void LoadUBCatalogue() {
    UBSectionCount = kUBCatalogueRows;
    UBSections.assign(std::size_t(kUBCatalogueRows) + 1, SteelSection{});
    // Rows from 151 on stay blank until LoadUBCatalogueRest fills them; the 150 here and the 151
    // there must stay adjoining.
    for (int r = 1; r <= 150; ++r) UBSections[std::size_t(r)] = FromSteelRow(kUBRows[r - 1]);
    LoadUBCatalogueRest();
}

void LoadUBCatalogueRest() {
    // Makes room when the table is short, keeping the rows already in it, so this can be called
    // without LoadUBCatalogue before it.
    if (UBSections.size() < std::size_t(kUBCatalogueRows) + 1)
        UBSections.resize(std::size_t(kUBCatalogueRows) + 1);
    for (int r = 151; r <= kUBCatalogueRows; ++r) UBSections[std::size_t(r)] = FromSteelRow(kUBRows[r - 1]);
}

// ---------------------------------------------------- circular hollow sections

namespace {

// Count is needed because the unused thicknesses are zero and would otherwise become tubes without
// a wall.
struct TubeKey {
    Single Diameter;
    int Count;
    Single Thicknesses[7];  // ascending; the first Count are used
};

// The order here fixes the tube numbers: 114.3 takes rows 1 to 3, so 139.7 x 5.0 is row 4.
// Projects store these numbers, so an entry added anywhere but at the end would change what later
// numbers stand for.
const TubeKey kTubeKeys[] = {
    {114.3f, 3, {3.6f, 5.0f, 6.3f}},
    {139.7f, 4, {5.0f, 6.3f, 8.0f, 10.0f}},
    {168.3f, 4, {5.0f, 6.3f, 8.0f, 10.0f}},
    {193.7f, 6, {5.0f, 6.3f, 8.0f, 10.0f, 12.5f, 16.0f}},
    {219.1f, 7, {5.0f, 6.3f, 8.0f, 10.0f, 12.5f, 16.0f, 20.0f}},
    {244.5f, 6, {6.3f, 8.0f, 10.0f, 12.5f, 16.0f, 20.0f}},
    {273.0f, 7, {6.3f, 8.0f, 10.0f, 12.5f, 16.0f, 20.0f, 25.0f}},
    {323.9f, 7, {6.3f, 8.0f, 10.0f, 12.5f, 16.0f, 20.0f, 25.0f}},
    {355.6f, 6, {8.0f, 10.0f, 12.5f, 16.0f, 20.0f, 25.0f}},
    {406.4f, 6, {10.0f, 12.5f, 16.0f, 20.0f, 25.0f, 32.0f}},
    {457.0f, 7, {10.0f, 12.5f, 16.0f, 20.0f, 25.0f, 32.0f, 40.0f}},
    {508.0f, 3, {9.5f, 12.5f, 16.0f}},
    {559.0f, 3, {9.5f, 12.5f, 16.0f}},
    {610.0f, 4, {9.5f, 12.5f, 16.0f, 19.0f}},
    {660.0f, 4, {9.5f, 12.5f, 16.0f, 19.0f}},
    {711.0f, 5, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f}},
    {762.0f, 5, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f}},
    {813.0f, 5, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f}},
    {864.0f, 5, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f}},
    {914.0f, 6, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f, 30.2f}},
    {965.0f, 6, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f, 30.2f}},
    {1016.0f, 6, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f, 30.2f}},
    {1067.0f, 6, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f, 30.2f}},
    {1118.0f, 6, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f, 30.2f}},
    {1168.0f, 6, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f, 30.2f}},
    {1220.0f, 6, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f, 30.2f}},
    {1320.0f, 6, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f, 30.2f}},
    {1420.0f, 6, {9.5f, 12.5f, 16.0f, 19.0f, 25.0f, 30.2f}},
};

// Equals the sum of the Count values in kTubeKeys and must follow any change there: too small
// drops the last tubes, too large leaves blank rows at the end.
constexpr int kTubeCatalogueRows = 151;

}  // namespace

void LoadTubeCatalogue() {
    TubeSectionCount = kTubeCatalogueRows;
    TubeSections.assign(std::size_t(kTubeCatalogueRows) + 1, TubeSection{});
    int row = 0;
    for (const auto& key : kTubeKeys) {
        for (int i = 0; i < key.Count && row < kTubeCatalogueRows; ++i) {
            ++row;
            TubeSections[std::size_t(row)].Diameter = key.Diameter;
            TubeSections[std::size_t(row)].Thickness = key.Thicknesses[i];
        }
    }
    // Section properties as the program has always computed them: the
    // single-precision value of pi, double-precision arithmetic, each result
    // stored as a Single and read back as stored where one builds on another.
    const double pi = double(kPiAsSingleF);
    for (int r = 1; r <= kTubeCatalogueRows; ++r) {
        TubeSection& s = TubeSections[std::size_t(r)];
        const double D = s.Diameter;
        const double t = s.Thickness;
        // The inner diameter is narrowed to Single before it is used, which can alter the last
        // digits of the results below.
        const double d = static_cast<Single>(D - t - t);
        s.Name = "CHS " + NumberText(s.Diameter) + " x " + NumberText(s.Thickness);
        // From mm2 to cm2: 114.3 x 5.0 has an inner diameter of 104.3 and an area of about 17.17
        // cm2, and so a mass of about 13.5 kg/m.
        s.Area = static_cast<Single>(pi / 4.0 * (D * D - d * d) / 100.0);
        s.Mass = static_cast<Single>(double(s.Area) / 10000.0 * 7850.0);
        s.Ixx = static_cast<Single>(pi / 64.0 * (D * D * D * D - d * d * d * d) / 10000.0);
        // D / 20 is the radius in cm, so cm4 becomes cm3. Ixx must be set before this line, as the
        // stored value is read back.
        s.Zxx = static_cast<Single>(double(s.Ixx) / (D / 20.0));
        // The plastic modulus is (D3 - d3) / 6 in mm3; the further 1000 in the divisor brings it
        // to cm3.
        s.Sxx = static_cast<Single>((D * D * D - d * d * d) / 6000.0);
    }
}

void LoadSectionCatalogues() {
    ReadCustomSectionFile();
    // Has to follow the read, which replaces SheetPiles with the custom rows alone; the other way
    // round the list would lose its built-in sections.
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
}
