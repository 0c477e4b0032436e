#include "report/labelkey.h"

#include <algorithm>
#include <cmath>

#include "report/outputdevice.h"
#include "report/reportrun.h"

namespace {

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void TextAt(Single x, Single y, const std::string& text) {
    MoveTo(x, y);
    PrintTextAtPoint(text);
}

}  // namespace

Single PrintTagsAndKey(std::vector<KeyedLabel> labels, LabelRoom& room, Single edge, Single top, Single bottom,
                       Single keyTop, Single left, Single right) {
    if (labels.empty()) return keyTop;
    for (KeyedLabel& l : labels) l.name = Trimmed(l.name);
    std::stable_sort(labels.begin(), labels.end(), [](const KeyedLabel& a, const KeyedLabel& b) { return a.y < b.y; });
    const double h = LineHeight;
    TextAlign = 0;

    // The tags in one column, its right edge 4 mm short of the drawing's
    // edge, so that each leader is seen running to its line.
    double tagWidth = 0;
    for (const KeyedLabel& l : labels) tagWidth = std::max<double>(tagWidth, TextWidthOnPage(l.tag));
    const double tagRight = edge - 4;
    std::vector<const KeyedLabel*> margin;
    std::vector<double> wanted;
    for (const KeyedLabel& l : labels)
        if (!l.tagInPlace) {
            margin.push_back(&l);
            wanted.push_back(l.y - h / 2);
        }
    const std::vector<double> tops = SpreadAlong(wanted, h, top, bottom);
    // The column further out, a tag's width at a time, while a text of the
    // drawing is in the way of one of its tags.
    double out = 0;
    for (int n = 0; n < 8; ++n) {
        bool clear = true;
        for (std::size_t k = 0; k < margin.size() && clear; ++k)
            clear = room.ClearOfBoxes({tagRight - out - TextWidthOnPage(margin[k]->tag), tops[k], tagRight - out, tops[k] + h});
        if (clear) break;
        out += tagWidth + 1;
    }
    std::vector<LabelBox> boxes;
    for (std::size_t k = 0; k < margin.size(); ++k)
        boxes.push_back({tagRight - out - TextWidthOnPage(margin[k]->tag), tops[k], tagRight - out, tops[k] + h});
    for (std::size_t k = 0; k < margin.size(); ++k) {
        const KeyedLabel& l = *margin[k];
        const LabelBox& box = boxes[k];
        room.Take(box);
        TextAt(static_cast<Single>(box.x1), static_cast<Single>(box.y1), l.tag);
        const Single from = static_cast<Single>(box.x2 + 0.8), mid = static_cast<Single>(tops[k] + h / 2);
        DrawLine(from, mid, edge, l.y);
        room.Line(from, mid, edge, l.y);
    }

    // The key: tag, level and name in columns of their own, 2 mm apart, in
    // as many columns of entries as the width needs.
    double levelWidth = 0, nameWidth = 0;
    for (const KeyedLabel& l : labels) {
        levelWidth = std::max<double>(levelWidth, TextWidthOnPage(l.level));
        nameWidth = std::max<double>(nameWidth, TextWidthOnPage(l.name));
    }
    const double gap = 2, between = 6;
    const double levelAt = tagWidth + gap + levelWidth;  // right end of the level
    const double entry = levelAt + (nameWidth > 0 ? gap + nameWidth : 0);
    const KeyShape shape = KeyColumns(labels.size(), entry, between, right - left);
    // A key too long for the rest of the page rises, into the drawing's
    // foot if it must, so that it ends above the page's last text line.
    const double last = (LinesPerPage - 1) * h;
    Single y = keyTop;
    if (LinesPerPage > 0 && y + (shape.rows + 1) * h > last) y = static_cast<Single>(last - (shape.rows + 1) * h);
    TextAt(left, y, "Key");
    room.Take(left, y, left + TextWidthOnPage("Key"), y + h);
    y += static_cast<Single>(h);
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const int column = static_cast<int>(k) / shape.rows, row = static_cast<int>(k) % shape.rows;
        const double x = left + column * (entry + between);
        const Single yr = static_cast<Single>(y + row * h);
        const KeyedLabel& l = labels[k];
        TextAt(static_cast<Single>(x), yr, l.tag);
        if (!l.level.empty()) {
            TextAlign = 1;
            TextAt(static_cast<Single>(x + levelAt), yr, l.level);
            TextAlign = 0;
        }
        if (!l.name.empty()) TextAt(static_cast<Single>(x + levelAt + gap), yr, l.name);
        room.Take(x, yr, x + entry, yr + h);
    }
    return static_cast<Single>(y + shape.rows * h);
}
