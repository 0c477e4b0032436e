// Every section of the report of every example, and of projects built to
// stress the pages (many soils and loads, fifty stages, nine props, long
// titles and references, a first title line of fifty capitals, twenty thin
// strata, a long file name, a bored pile wall to EC2, a toe lowered by a
// stage, a tied wall, a braced cofferdam), printed through
// build/tarq-print and read back with `pdftotext -bbox`: no two words on a
// page may overlap by more than a fifth of the smaller word's box, and no
// word may come nearer than 12 points to an edge of its page. On the pages
// and in the brief printouts, no two words on one baseline stand closer than
// 1.6 points (less than a blank's width), where they would read as one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace {

using shelltest::Output;
using shelltest::Quote;

struct Word {
    int page = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
};

struct Page {
    double width = 0, height = 0;
};

// The words of `pdftotext -bbox` output, page by page, and the size of each
// page (pages[0] stands for none).
std::vector<Word> ReadWords(const std::string& html, std::vector<Page>* pages = nullptr) {
    std::vector<Word> words;
    static const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">(.*)</word>");
    static const std::regex size("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
    std::istringstream in(html);
    int page = 0;
    if (pages) pages->assign(1, Page{});
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) {
            ++page;
            std::smatch m;
            if (pages) pages->push_back(std::regex_search(line, m, size) ? Page{std::stod(m[1]), std::stod(m[2])} : Page{});
        }
        std::smatch m;
        if (!std::regex_search(line, m, word)) continue;
        words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

// Pairs of words of one page whose boxes overlap by more than a fifth of
// the smaller box, as readable lines.
std::vector<std::string> Overlaps(std::vector<Word> words) {
    std::vector<std::string> found;
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return a.page != b.page ? a.page < b.page : a.x1 < b.x1;
    });
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& a = words[i];
        for (std::size_t j = i + 1; j < words.size() && words[j].page == a.page && words[j].x1 < a.x2; ++j) {
            const Word& b = words[j];
            const double w = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
            const double h = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
            if (w <= 0 || h <= 0) continue;
            const double smaller = std::min((a.x2 - a.x1) * (a.y2 - a.y1), (b.x2 - b.x1) * (b.y2 - b.y1));
            if (w * h > 0.2 * smaller) {
                std::ostringstream s;
                s << "page " << a.page << ": \"" << a.text << "\" at (" << a.x1 << ", " << a.y1 << ") and \"" << b.text
                  << "\" at (" << b.x1 << ", " << b.y1 << ")";
                found.push_back(s.str());
            }
        }
    }
    return found;
}

// Neighbours on one line closer than `least` points, as readable lines: two
// words on the same baseline (their boxes' lower edges within half a point),
// the gap from the right edge of one to the left edge of the next word to
// its right. Words that overlap are counted too (a gap below zero).
std::vector<std::string> CloseNeighbours(std::vector<Word> words, double least) {
    std::vector<std::string> found;
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return a.page != b.page ? a.page < b.page : a.x1 < b.x1;
    });
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& a = words[i];
        const Word* next = nullptr;
        for (std::size_t j = i + 1; j < words.size() && words[j].page == a.page; ++j) {
            const Word& b = words[j];
            if (std::abs(b.y2 - a.y2) > 0.5) continue;
            next = &b;  // the first to the right of a's left edge on its baseline
            break;
        }
        if (!next) continue;
        const double gap = next->x1 - a.x2;
        if (gap < least) {
            std::ostringstream s;
            s << "page " << a.page << ": \"" << a.text << "\" and \"" << next->text << "\" " << gap
              << " pt apart at (" << a.x2 << ", " << a.y2 << ")";
            found.push_back(s.str());
        }
    }
    return found;
}

// Words nearer than 12 points to an edge of their page, as readable lines.
std::vector<std::string> NearEdges(const std::vector<Word>& words, const std::vector<Page>& pages) {
    std::vector<std::string> found;
    for (const Word& w : words) {
        if (w.page <= 0 || w.page >= static_cast<int>(pages.size())) continue;
        const Page& p = pages[static_cast<std::size_t>(w.page)];
        if (w.x1 < 12 || w.y1 < 12 || w.x2 > p.width - 12 || w.y2 > p.height - 12) {
            std::ostringstream s;
            s << "page " << w.page << ": \"" << w.text << "\" at (" << w.x1 << ", " << w.y1 << ")-(" << w.x2 << ", "
              << w.y2 << ")";
            found.push_back(s.str());
        }
    }
    return found;
}

// The names from `names` that a page titled by a line containing `title`
// does not carry, as readable lines: a name must stand whole on one line of
// the page, its words in order (in its stratum, or in the drawing's key).
std::vector<std::string> NamesMissing(const std::vector<Word>& words, const std::string& title,
                                      const std::vector<std::string>& names) {
    std::map<int, std::map<long, std::vector<const Word*>>> lines;  // page, then the line's top in half points
    for (const Word& w : words) lines[w.page][std::lround(w.y1 * 2)].push_back(&w);
    std::vector<std::string> missing;
    for (auto& [page, byTop] : lines) {
        std::vector<std::string> texts;
        bool titled = false;
        for (auto& [top, line] : byTop) {
            std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->x1 < b->x1; });
            std::string t = " ";
            for (const Word* w : line) t += w->text + " ";
            if (t.find(title) != std::string::npos) titled = true;
            texts.push_back(t);
        }
        if (!titled) continue;
        for (const std::string& n : names)
            if (std::none_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(" " + n + " ") != std::string::npos; }))
                missing.push_back("page " + std::to_string(page) + " (" + title + "): \"" + n + "\"");
    }
    return missing;
}

// Tags a drawing's key lists more than once, as readable lines: on each
// page, the words under the word "Key" that are tags (a capital and
// digits, "Fill", "GL" or "EL"), each of which must stand for one thing.
std::vector<std::string> TagsTwice(const std::vector<Word>& words) {
    static const std::regex tag("^(?:[A-Z][0-9]*|Fill[0-9]*|GL|EL)$");
    std::map<int, double> keyTop;
    for (const Word& w : words)
        if (w.text == "Key") keyTop[w.page] = w.y1;
    // A tag begins an entry: no word of a name (as "Granular Fill") stands
    // just before it on its line.
    auto begins = [&words](const Word& w) {
        return std::none_of(words.begin(), words.end(), [&w](const Word& o) {
            return &o != &w && o.page == w.page && std::abs(o.y2 - w.y2) < 0.5 && o.x2 <= w.x1 + 0.1 && w.x1 - o.x2 < 8;
        });
    };
    std::map<int, std::map<std::string, int>> seen;
    for (const Word& w : words)
        if (keyTop.count(w.page) && w.y1 > keyTop[w.page] + 1 && std::regex_match(w.text, tag) && begins(w))
            ++seen[w.page][w.text];
    std::vector<std::string> found;
    for (const auto& [page, tags] : seen) {
        for (const auto& [t, n] : tags)
            if (n > 1) found.push_back("page " + std::to_string(page) + ": \"" + t + "\" " + std::to_string(n) + " times");
        // A stratum's "P" beside a prop's "P1" reads as one of the props.
        if (tags.count("P") && std::any_of(tags.begin(), tags.end(), [](const auto& e) { return e.first.size() > 1 && e.first[0] == 'P' && std::isdigit(static_cast<unsigned char>(e.first[1])); }))
            found.push_back("page " + std::to_string(page) + ": a stratum's P beside a prop's");
    }
    return found;
}

// The TEXT entities of a DXF file as boxes, y down: a text stands on its
// point, as high as its group 40, a character taken as 0.75 of that.
std::vector<Word> DxfTexts(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
        while (!l.empty() && l.front() == ' ') l.erase(l.begin());
        lines.push_back(l);
    }
    std::vector<Word> out;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "0" || lines[i + 1] != "TEXT") continue;
        double x = 0, y = 0, h = 0;
        std::string text;
        for (std::size_t j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2) {
            if (lines[j] == "10") x = std::stod(lines[j + 1]);
            if (lines[j] == "20") y = -std::stod(lines[j + 1]);
            if (lines[j] == "40") h = std::stod(lines[j + 1]);
            if (lines[j] == "1") text = lines[j + 1];
        }
        if (!text.empty()) out.push_back({1, x, y - h, x + 0.75 * h * static_cast<double>(text.size()), y, text});
    }
    return out;
}

void Soil(int i, Single top, const std::string& name, Single phi, Single c) {
    SoilRecord& s = Soils[i];
    s = SoilRecord{};
    s.TopLevel = top;
    s.Description = name;
    s.BulkDensity = 18;
    s.SaturatedDensity = 20;
    s.ActiveDrained = s.PassiveDrained = kTrue;
    s.ActiveCohesion = s.PassiveCohesion = c;
    s.ActivePhi = s.PassivePhi = phi;
    s.ActiveWallFriction = s.PassiveWallFriction = 0.5f;
    s.YoungsModulus = 30000;
    s.CiriaClass = 31;
}

int gStages = 0;
void Stage(Integer type, Single level, Single load = 0, Single offset = 0, Single width = 0, Single length = 0,
           bool analyse = false) {
    StageRecord& s = Stages[++gStages];
    s = StageRecord{};
    s.Type = type;
    s.Level = level;
    s.Load = load;
    s.Offset = offset;
    s.Width = width;
    s.Length = length;
    s.Analyse = analyse ? kTrue : kFalse;
}

void Begin(Single top, Single length) {
    ResetProgramState(ResetKind::ProgramStart);
    gStages = 0;
    WallGeometry.PileTopLevel = top;
    WallGeometry.PileLength = length;
    WallGeometry.PileToeLevel = top - length;
    WallGeometry.InitialWaterLevel = top - 3;
    AnalysisOptions.StageSelection[0] = kTrue;  // the stages marked for analysis
    ProjectHeader.MainTitle = "Main title of fifty characters for the report head";
    ProjectHeader.SubTitle = "Sub-title of fifty characters, as long as it may be";
    ProjectHeader.ProjectRef = "PRJ-2026-000123";
    ProjectHeader.AnalysisRef = "ANL-REF-0000045";
    ProjectHeader.EngineerRef = "Engineer 15 chr";
}

bool Save(const std::string& path) {
    ProjectHeader.StageCount = static_cast<Integer>(gStages);
    ProjectPath = path;
    return WriteProjectFile();
}

// 20 soils, 22 loads of every kind, nine props, a bored pile wall designed
// to EC2, a toe lowered by a stage.
bool Crowded(const std::string& path) {
    Begin(2, 24);
    ProjectHeader.SoilCount = 20;
    for (int j = 1; j <= 20; ++j)
        Soil(j, 2.0f - (j - 1) * 1.2f, "Stratum no. " + std::to_string(j) + " sand", 28 + j % 8, j % 3 == 0 ? 5.0f : 0);
    const Integer kinds[] = {1, 16, 17, 18, 19, 20};
    for (int i = 0; i < 22; ++i) Stage(kinds[i % 6], 2, 5 + i, 1 + i * 0.5f, 2, 3);
    for (int p = 0; p < 9; ++p) {
        Stage(3, 1.0f - p * 1.5f, 0, 0, 0, 0, p % 3 == 2);
        Stage(4, 1.5f - p * 1.5f);
    }
    Stage(3, -12.5f, 0, 0, 0, 0, true);
    Stage(15, -24.5f, 0, 0, 0, 0, true);  // the toe lowered from -22 to -24.5
    DesignInput.WallType = 1;
    DesignInput.DesignCode = 1;
    return Save(path);
}

// Ten soils and fifty stages.
bool LongSequence(const std::string& path) {
    Begin(0, 20);
    ProjectHeader.SoilCount = 10;
    for (int j = 1; j <= 10; ++j) Soil(j, -1.5f * (j - 1), "Layer " + std::to_string(j) + " clay", 24, 5);
    for (int i = 0; i < 25; ++i) {
        Stage(3, -0.3f * (i + 1), 0, 0, 0, 0, i % 5 == 4);
        Stage(i % 2 ? 6 : 7, -0.3f * (i + 1) - 0.1f);
    }
    return Save(path);
}

// A first title line of fifty wide capitals, which the page header must cut
// before "Engineer", and a second of fifty that just fits.
bool LongTitle(const std::string& path) {
    Begin(0, 12);
    ProjectHeader.MainTitle = "MAIN TITLE: WWWWWWWWWWMMMMMMMMMMWWWWWWWWWWMMMMMMMM";
    ProjectHeader.SubTitle = "SUB-TITLE, FIFTY CHARACTERS WIDE: WWWWMMMMWWWWMMMM";
    ProjectHeader.SoilCount = 2;
    Soil(1, 0, "Made ground", 28, 0);
    Soil(2, -4, "Dense sand and gravel", 36, 0);
    Stage(3, -2.5f, 0, 0, 0, 0, true);
    Stage(4, -1.5f);
    Stage(3, -5, 0, 0, 0, 0, true);
    return Save(path);
}

// Twenty strata of 0.5 m to 1 m under water, excavated in many stages with
// props: a cross section crowded with levels and names.
bool ThinLayers(const std::string& path) {
    Begin(1, 20);
    ProjectHeader.SoilCount = 20;
    Single top = 1;
    for (int j = 1; j <= 20; ++j) {
        Soil(j, top, "Layer " + std::to_string(j) + (j % 2 ? " silt" : " sand"), 26 + j % 9,
             j % 2 ? 4.0f : 0);
        top -= j % 3 == 0 ? 1.0f : (j % 3 == 1 ? 0.5f : 0.75f);
    }
    for (int i = 0; i < 4; ++i) {
        Stage(3, 0.2f - 1.1f * i, 0, 0, 0, 0, i % 2 == 1);
        Stage(4, 0.6f - 1.1f * i);
    }
    for (int i = 0; i < 16; ++i) Stage(3, -4.5f - 0.35f * i, 0, 0, 0, 0, i % 3 == 2);
    Stage(1, 1, 10, 0, 0, 0);
    Stage(16, 1, 50, 2, 0, 0);
    Stage(17, 1, 50, 3.5f, 0, 0);
    Stage(19, 1, 20, 1, 2, 3);
    Stage(3, -10.3f, 0, 0, 0, 0, true);
    return Save(path);
}

// Names of soils whose tops lie between the wall's top and its toe, as every
// drawing of a stratum names them.
std::vector<std::string> gInRange;

// `count` strata from `top` down, the j-th `thickness(j)` thick, named
// "Bed j clay" or "Bed j sand"; those whose tops lie at or above `toe` are
// the ones every section must name.
template <class Thickness>
void Beds(int count, Single top, Single toe, Thickness thickness) {
    ProjectHeader.SoilCount = static_cast<Integer>(count);
    gInRange.clear();
    for (int j = 1; j <= count; ++j) {
        const std::string name = "Bed " + std::to_string(j) + (j % 2 ? " clay" : " sand");
        Soil(j, top, name, 30 + j % 5, j % 2 ? 5.0f : 0);
        if (top >= toe - 1e-4f) gInRange.push_back(name);
        top -= thickness(j);
    }
}

// Twenty strata of 0.5 m to 1.5 m, excavated to -6 under two props.
bool MixedBeds(const std::string& path) {
    Begin(0, 24);
    Beds(20, 0, -24, [](int j) { return j % 3 == 0 ? 1.5f : (j % 3 == 1 ? 0.5f : 1.0f); });
    Stage(3, -1.5f);
    Stage(4, -1.0f);
    Stage(3, -4.0f, 0, 0, 0, 0, true);
    Stage(4, -3.5f);
    Stage(3, -6.0f, 0, 0, 0, 0, true);
    return Save(path);
}

// Ten strata of 1 m under a wall of 14 m, excavated to -5 under one prop.
bool TenBeds(const std::string& path) {
    Begin(0, 14);
    Beds(10, 0, -14, [](int) { return 1.0f; });
    Stage(3, -1.5f);
    Stage(4, -1.0f);
    Stage(3, -5.0f, 0, 0, 0, 0, true);
    return Save(path);
}

// Twenty strata of 1.5 m under a 21.5 m excavation held by five props, the
// first at -1.00: nineteen strata between the wall's top and its toe.
bool DeepBeds(const std::string& path) {
    Begin(0, 28);
    Beds(20, 0, -28, [](int) { return 1.5f; });
    const Single props[] = {-1.0f, -5.0f, -9.0f, -13.0f, -17.0f};
    for (Single p : props) {
        Stage(3, p - 0.5f);
        Stage(4, p);
    }
    Stage(3, -21.5f, 0, 0, 0, 0, true);
    return Save(path);
}

// Fill raised behind the wall and sloping up from it, over a stratum whose
// top at -5.00 is marked where the critical circle passes.
bool FillSlope(const std::string& path) {
    Begin(0, 12);
    Beds(3, 0, -12, [](int j) { return j == 1 ? 5.0f : 4.0f; });
    Stage(9, 1.5f);
    Stage(13, 0, 0, 0, 0, 0);
    Stages[gStages].Angle = 15;
    Stage(3, -3.0f, 0, 0, 0, 0, true);
    return Save(path);
}

// `count` strata from level 0 down, the j-th `thickness(j)` thick, named
// `prefix` and its number in two digits (and " sand" when `sand`): all of
// them above the toe.
template <class Thickness>
void NumberedBeds(int count, const std::string& prefix, bool sand, Thickness thickness) {
    ProjectHeader.SoilCount = static_cast<Integer>(count);
    gInRange.clear();
    Single top = 0;
    for (int j = 1; j <= count; ++j) {
        const std::string name = prefix + (j < 10 ? "0" : "") + std::to_string(j) + (sand ? " sand" : "");
        Soil(j, top, name, 28 + j % 7, j % 3 == 0 ? 4.0f : 0);
        gInRange.push_back(name);
        top -= thickness(j);
    }
}

// A braced cofferdam of four frames whose 25 strata are 0.1 to 0.4 m
// thick, under a fill raised to +1.50 over the first stratum's top at 0.00,
// with the ground water just under the ground.
bool ThinCofferdam(const std::string& path) {
    Begin(1.5f, 14);
    NumberedBeds(25, "Cof layer ", false, [](int j) { return 0.1f * static_cast<Single>(1 + (j - 1) % 4); });
    WallGeometry.InitialWaterLevel = -0.3f;
    Stage(9, 1.5f);
    for (int f = 0; f < 4; ++f) {
        Stage(3, -1.0f - 2.0f * f, 0, 0, 0, 0, f == 1);
        Stage(4, -0.5f - 2.0f * f);
    }
    Stage(3, -9.0f, 0, 0, 0, 0, true);
    return Save(path);
}

// A 12 m wall tied by the first of three props, 25 strata 0.30 to 0.55 m
// thick: the tied wall section keys many of them.
bool ThinTied(const std::string& path) {
    Begin(0, 12);
    NumberedBeds(25, "Stratum ", true, [](int j) { return 0.30f + 0.05f * static_cast<Single>((j - 1) % 6); });
    for (int p = 0; p < 3; ++p) {
        Stage(3, -1.5f - 2.0f * p);
        Stage(4, -1.0f - 2.0f * p);
    }
    Stage(3, -7.0f, 0, 0, 0, 0, true);
    return Save(path);
}

// 25 strata 0.1 to 0.6 m thick under a fill to +1.50, a finite slope 4 m
// high rising from the fill in stage 4, four props and a dig to -8.
bool ThinSlope(const std::string& path) {
    Begin(1.5f, 16);
    NumberedBeds(25, "Stratum ", true, [](int j) { return 0.1f * static_cast<Single>(1 + (j - 1) % 6); });
    Stage(9, 1.5f);
    Stage(3, -1.0f);
    Stage(4, -0.5f, 0, 0, 0, 0, true);
    Stage(11, 1.5f, 0, 1.0f, 0, 0, true);
    Stages[gStages].Height = 4;
    Stages[gStages].Angle = 30;
    for (int p = 1; p < 4; ++p) {
        Stage(3, -1.0f - 2.0f * p);
        Stage(4, -0.5f - 2.0f * p);
    }
    Stage(3, -8.0f, 0, 0, 0, 0, true);
    return Save(path);
}

}  // namespace

TEST(ReportOverlaps, NoWordPrintedOverAnother) {
    const std::string print = std::string(TARQ_BUILD_DIR) + "/tarq-print";
    if (!std::filesystem::exists(print)) GTEST_SKIP() << "no " << print;
    if (shelltest::Shell("which pdftotext").status != 0) GTEST_SKIP() << "no poppler tools";
    const std::string dir = std::string(TARQ_BUILD_DIR) + "/test-report-overlaps";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/data/TARQ/RYN");
    std::filesystem::copy_file(std::string(TARQ_BUILD_DIR) + "/STEEL449.LIB", dir + "/data/TARQ/RYN/STEEL449.LIB");

    std::vector<std::string> projects;
    std::map<std::string, std::vector<std::string>> inRange;  // by project: the names every section draws
    for (const char* e : {"cantilever-sand.ryn", "propped-clay.ryn", "braced-cofferdam.ryn"})
        projects.push_back(std::string(TARQ_SOURCE_DIR) + "/examples/" + e);
    {
        platform::testing::ScriptedBackend backend;
        const std::string crowded = dir + "/crowded-projectname.ryn";  // 23 characters
        ASSERT_TRUE(Crowded(crowded));
        projects.push_back(crowded);
        const std::string sequence = dir + "/long-sequence.ryn";
        ASSERT_TRUE(LongSequence(sequence));
        projects.push_back(sequence);
        const std::string title = dir + "/long-title.ryn";
        ASSERT_TRUE(LongTitle(title));
        projects.push_back(title);
        const std::string thin = dir + "/thin-layers.ryn";
        ASSERT_TRUE(ThinLayers(thin));
        projects.push_back(thin);
        struct Beds {
            const char* name;
            bool (*save)(const std::string&);
        };
        for (const Beds& b : {Beds{"mixed-beds", MixedBeds}, Beds{"ten-beds", TenBeds}, Beds{"deep-beds", DeepBeds},
                              Beds{"fill-slope", FillSlope}, Beds{"thin-cofferdam", ThinCofferdam},
                              Beds{"thin-tied", ThinTied}, Beds{"thin-slope", ThinSlope}}) {
            const std::string path = dir + "/" + b.name + ".ryn";
            ASSERT_TRUE(b.save(path));
            projects.push_back(path);
            inRange[b.name] = gInRange;
        }
        ResetProgramState(ResetKind::ProgramStart);
    }

    const std::string sections =
        "input,diagram,table,graphs,envelope,design,slip-all,tied-all,cofferdam-all";
    std::vector<std::string> all, edges, close, unnamed, twice, dxfOverlaps;
    for (const std::string& project : projects) {
        const std::string name = std::filesystem::path(project).stem().string();
        const std::string pdf = dir + "/" + name + ".pdf";
        Output r = shelltest::Shell("XDG_DATA_HOME=" + Quote(dir + "/data") + " HOME=" + Quote(dir) + " " + Quote(print) +
                                        " " + Quote(project) + " --pdf " + Quote(pdf) + " --sections " + sections +
                                        " --stages all",
                                    shelltest::Stderr::Apart);
        // The crowded and the thinly layered walls have levels a fraction of
        // a millimetre apart; their wall models solve like any other.
        ASSERT_EQ(r.status, 0) << name << r.err;
        Output html = shelltest::Shell("pdftotext -bbox " + Quote(pdf) + " -");
        ASSERT_EQ(html.status, 0) << name;
        std::vector<Page> pages;
        const std::vector<Word> words = ReadWords(html.text, &pages);
        for (const std::string& o : Overlaps(words)) all.push_back(name + " " + o);
        for (const std::string& o : NearEdges(words, pages)) edges.push_back(name + " " + o);
        for (const std::string& o : CloseNeighbours(words, 1.6)) close.push_back(name + " " + o);
        for (const std::string& o : TagsTwice(words)) twice.push_back(name + " " + o);

        // The cofferdam's cross section exported at full size: no two texts
        // overlap at all, each tag is keyed once, and every stratum is named.
        if (inRange.count(name) || name == "braced-cofferdam") {
            const std::string dxf = dir + "/" + name + "-section.dxf";
            std::filesystem::remove(dxf);
            shelltest::Shell("XDG_DATA_HOME=" + Quote(dir + "/data") + " HOME=" + Quote(dir) + " " + Quote(print) + " " +
                                 Quote(project) + " --dxf section " + Quote(dxf),
                             shelltest::Stderr::Discard);
            if (std::filesystem::exists(dxf)) {
                std::vector<Word> texts = DxfTexts(dxf);
                std::sort(texts.begin(), texts.end(), [](const Word& a, const Word& b) { return a.x1 < b.x1; });
                for (std::size_t i = 0; i < texts.size(); ++i)
                    for (std::size_t j = i + 1; j < texts.size() && texts[j].x1 < texts[i].x2; ++j)
                        if (texts[i].y1 < texts[j].y2 && texts[j].y1 < texts[i].y2)
                            dxfOverlaps.push_back(name + " DXF: \"" + texts[i].text + "\" and \"" + texts[j].text + "\"");
                for (const std::string& o : TagsTwice(texts)) twice.push_back(name + " DXF " + o);
                if (inRange.count(name))
                    for (const std::string& n : inRange[name])
                        if (std::none_of(texts.begin(), texts.end(), [&](const Word& w) { return w.text == n; }))
                            unnamed.push_back(name + " DXF: \"" + n + "\"");
            }
        }

        // The brief printout: its construction sequence and results.
        const std::string brief = dir + "/" + name + "-brief.pdf";
        r = shelltest::Shell("XDG_DATA_HOME=" + Quote(dir + "/data") + " HOME=" + Quote(dir) + " " + Quote(print) + " " +
                                 Quote(project) + " --brief " + Quote(brief),
                             shelltest::Stderr::Discard);
        ASSERT_EQ(r.status, 0) << name << " --brief";
        html = shelltest::Shell("pdftotext -bbox " + Quote(brief) + " -");
        ASSERT_EQ(html.status, 0) << name << " --brief";
        std::vector<Page> briefPages;
        const std::vector<Word> briefWords = ReadWords(html.text, &briefPages);
        for (const std::string& o : Overlaps(briefWords)) all.push_back(name + " brief " + o);
        for (const std::string& o : NearEdges(briefWords, briefPages)) edges.push_back(name + " brief " + o);
        for (const std::string& o : CloseNeighbours(briefWords, 1.6)) close.push_back(name + " brief " + o);

        // Every stratum between the wall's top and its toe is named on every
        // drawing of the wall: in its place, or through a tag and the key.
        if (inRange.count(name))
            for (const char* title : {"Cross section showing critical slip", "Stage ref.", "Tied wall cross section drawing",
                                      "Typical cross section through wall"})
                for (const std::string& o : NamesMissing(words, title, inRange[name])) unnamed.push_back(name + " " + o);
    }
    std::string missing;
    for (const std::string& o : unnamed) missing += o + "\n";
    EXPECT_TRUE(unnamed.empty()) << unnamed.size() << " names of strata missing from their drawings:\n" << missing;
    std::string keyed;
    for (const std::string& o : twice) keyed += o + "\n";
    EXPECT_TRUE(twice.empty()) << twice.size() << " tags listed twice in a key:\n" << keyed;
    std::string inFile;
    for (const std::string& o : dxfOverlaps) inFile += o + "\n";
    EXPECT_TRUE(dxfOverlaps.empty()) << dxfOverlaps.size() << " pairs of texts overlap in the DXF files:\n" << inFile;
    std::string list;
    for (const std::string& o : all) list += o + "\n";
    EXPECT_TRUE(all.empty()) << all.size() << " pairs of words overlap:\n" << list;
    std::string near;
    for (const std::string& o : edges) near += o + "\n";
    EXPECT_TRUE(edges.empty()) << edges.size() << " words lie within 12 points of a page edge:\n" << near;
    std::string runTogether;
    for (const std::string& o : close) runTogether += o + "\n";
    EXPECT_TRUE(close.empty()) << close.size() << " pairs of words on one line stand closer than 1.6 points:\n"
                               << runTogether;
}
