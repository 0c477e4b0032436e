#include "report/labelkey.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "report/outputdevice.h"
#include "report/reportrun.h"

namespace {

// The tags and the key, printed and kept in `room`; with no room, only
// measured: the y under the key.
Single TagsAndKey(std::vector<KeyedLabel> labels, LabelRoom* room, const KeyPlace& at) {
    if (labels.empty()) return at.keyTop;
    std::stable_sort(labels.begin(), labels.end(), [](const KeyedLabel& a, const KeyedLabel& b) { return a.y < b.y; });
    const double u = at.unit, h = at.lineHeight > 0 ? at.lineHeight : LineHeight * u;
    auto width = [u, &at](const std::string& t) {
        if (at.charWidth > 0) {
            std::size_t characters = 0;
            for (unsigned char c : t) characters += (c & 0xC0) != 0x80;
            return static_cast<double>(characters) * at.charWidth;
        }
        return TextWidthOnPage(t) * u;
    };
    auto text = [&at](double x, double y, const std::string& t) {
        MoveTo(static_cast<Single>(x), static_cast<Single>(y + at.drop));
        PrintTextAtPoint(t);
    };
    TextAlign = 0;

    // One meaning to a tag: the first label of a tag keeps it; a label of
    // the same tag with another level or name takes the tag and a number,
    // the same for every label that says what it says.
    {
        struct Meaning {
            std::string tag, level, name, given;
        };
        std::vector<Meaning> meanings;
        auto taken = [&meanings](const std::string& t) {
            return std::any_of(meanings.begin(), meanings.end(), [&t](const Meaning& m) { return m.given == t; });
        };
        // Tags the drawing printed itself keep theirs.
        std::vector<KeyedLabel*> order;
        for (KeyedLabel& l : labels)
            if (l.tagInPlace) order.push_back(&l);
        for (KeyedLabel& l : labels)
            if (!l.tagInPlace) order.push_back(&l);
        for (KeyedLabel* p : order) {
            KeyedLabel& l = *p;
            const auto same = std::find_if(meanings.begin(), meanings.end(), [&l](const Meaning& m) {
                return m.tag == l.tag && m.level == l.level && m.name == l.name;
            });
            if (same != meanings.end()) {
                l.tag = same->given;
                continue;
            }
            std::string given = l.tag;
            for (int n = 2; taken(given); ++n) given = l.tag + std::to_string(n);
            meanings.push_back({l.tag, l.level, l.name, given});
            l.tag = given;
        }
    }

    double tagWidth = 0;
    for (const KeyedLabel& l : labels) tagWidth = std::max(tagWidth, width(l.tag));
    // Each margin's tags in one column 4 mm out from the drawing's edge, so
    // that each leader is seen running to its line; further out, a tag's
    // width at a time, while a text of the drawing is in the way of one.
    for (const bool right : {false, true}) {
        if (!room) break;
        const double edge = right ? at.rightEdge : at.leftEdge;
        std::vector<const KeyedLabel*> margin;
        std::vector<double> wanted;
        for (const KeyedLabel& l : labels)
            if (!l.tagInPlace && l.rightSide == right) {
                margin.push_back(&l);
                wanted.push_back(l.y - h / 2);
            }
        if (margin.empty()) continue;
        const std::vector<double> tops = SpreadAlong(wanted, h, at.top, at.bottom);
        auto box = [&](std::size_t k, double out) {
            const double w = width(margin[k]->tag);
            return right ? LabelBox{edge + 4 * u + out, tops[k], edge + 4 * u + out + w, tops[k] + h}
                         : LabelBox{edge - 4 * u - out - w, tops[k], edge - 4 * u - out, tops[k] + h};
        };
        double out = 0;
        for (int n = 0; n < 8; ++n) {
            bool clear = true;
            for (std::size_t k = 0; k < margin.size() && clear; ++k) clear = room->ClearOfBoxes(box(k, out));
            if (clear) break;
            out += tagWidth + u;
        }
        std::vector<LabelBox> boxes;
        for (std::size_t k = 0; k < margin.size(); ++k) boxes.push_back(box(k, out));
        for (std::size_t k = 0; k < margin.size(); ++k) {
            const KeyedLabel& l = *margin[k];
            const LabelBox& b = boxes[k];
            room->Take(b);
            text(b.x1, b.y1, l.tag);
            const double from = right ? b.x1 - 0.8 * u : b.x2 + 0.8 * u, mid = tops[k] + h / 2;
            DrawLine(static_cast<Single>(from), static_cast<Single>(mid), static_cast<Single>(edge), static_cast<Single>(l.y));
            room->Line(from, mid, edge, l.y);
        }
    }

    // The key: tag, level and name in columns of their own, 2 mm apart, in
    // as many columns of rows as the width needs; a stratum tagged on both
    // sides of the drawing has one row.
    std::vector<KeyedLabel> rows;
    for (const KeyedLabel& l : labels)
        if (std::none_of(rows.begin(), rows.end(), [&l](const KeyedLabel& r) {
                return r.tag == l.tag && r.level == l.level && r.name == l.name;
            }))
            rows.push_back(l);
    labels = rows;
    double levelWidth = 0, nameWidth = 0;
    for (const KeyedLabel& l : labels) {
        levelWidth = std::max(levelWidth, width(l.level));
        nameWidth = std::max(nameWidth, width(l.name));
    }
    const double gap = 2 * u, between = 6 * u;
    const double levelAt = tagWidth + gap + levelWidth;  // right end of the level
    const double entry = levelAt + (nameWidth > 0 ? gap + nameWidth : 0);
    KeyShape shape = KeyColumns(labels.size(), entry, between, at.keyRight - at.keyLeft);
    // A key too long for the rest of the page rises, into the drawing's
    // foot if it must, so that it ends above the page's last text line.
    double y = at.keyTop, left = at.keyLeft;
    const double last = (LinesPerPage - 1) * h;
    if (at.onPage && LinesPerPage > 0 && y + (shape.rows + 1) * h > last) {
        y = last - (shape.rows + 1) * h;
        // Risen into the drawing, the key keeps off its texts and lines:
        // along the width, then higher a line at a time, in as many columns
        // as the width holds, then in fewer (a narrower key fits beside the
        // wall), at the first place clear of them (none: where it rose to).
        if (room && !room->Clear(LabelBox{left, y, left + shape.columns * (entry + between) - between,
                                          y + (shape.rows + 1) * h})) {
            bool found = false;
            for (int columns = shape.columns; !found && columns >= 1; --columns) {
                const int rows = static_cast<int>((labels.size() + static_cast<std::size_t>(columns) - 1) /
                                                  static_cast<std::size_t>(columns));
                const double across = columns * (entry + between) - between, down = (rows + 1) * h;
                const double lowest = std::min(y, last - down);
                for (int up = 0; !found && up < 400 && lowest - up * h >= at.top; ++up)
                    for (double x = at.keyLeft; !found && x + across <= at.keyRight + 1e-9 * u; x += u)
                        if (room->Clear(LabelBox{x, lowest - up * h, x + across, lowest - up * h + down})) {
                            left = x;
                            y = lowest - up * h;
                            shape = KeyShape{columns, rows};
                            found = true;
                        }
            }
        }
    }
    if (room) {
        text(left, y, "Key");
        room->Take(left, y, left + width("Key"), y + h);
    }
    y += h;
    for (std::size_t k = 0; k < labels.size() && room; ++k) {
        const int column = static_cast<int>(k) / shape.rows, row = static_cast<int>(k) % shape.rows;
        const double x = left + column * (entry + between), yr = y + row * h;
        const KeyedLabel& l = labels[k];
        text(x, yr, l.tag);
        if (!l.level.empty()) text(x + levelAt - width(l.level), yr, l.level);
        if (!l.name.empty()) text(x + levelAt + gap, yr, l.name);
        room->Take(x, yr, x + entry, yr + h);
    }
    return static_cast<Single>(y + shape.rows * h);
}

}  // namespace

Single PrintTagsAndKey(std::vector<KeyedLabel> labels, LabelRoom& room, const KeyPlace& at) {
    return TagsAndKey(std::move(labels), &room, at);
}

Single KeyHeight(std::vector<KeyedLabel> labels, const KeyPlace& at) {
    KeyPlace measure = at;
    measure.keyTop = 0;
    measure.onPage = false;
    return TagsAndKey(std::move(labels), nullptr, measure);
}
