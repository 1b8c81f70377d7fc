/*
 * Turns a drawing list into one SVG document string. DrawingSvg writes the root element sized to
 * the drawing, then the title and description, then a defs block holding a clip rectangle and one
 * flood filter per distinct text background colour. It then opens a clipped group, into which
 * SvgItems writes one element per item through std::visit. SvgItems appends to the caller's string
 * and keeps the pen from the last SetPen, so items are written in list order and each line takes
 * the pen set before it. WrapEstimated breaks wrapped paragraphs into lines by an estimated
 * character width.
 */
#include "drawing/svgwriter.h"

#include <cstdlib>
#include <set>
#include <string_view>
#include <variant>
#include <vector>

namespace fg {

namespace {

// A sans-serif's average advance in its pixel size; DejaVu Sans, the desktop's, is about
// this wide in German text, most others narrower, so estimated lines rarely overflow.
constexpr double kAverageAdvance = 0.6;
// Distance between successive tspan lines as a multiple of the font pixel size: a 10 px font gives
// 12 px per line.
constexpr double kLineSpacing = 1.2;

// Replaces the five XML special characters with entities and drops bytes below 0x20 other than
// tab, newline and carriage return; bytes from 0x80 up pass unchanged, so UTF-8 sequences stay
// whole.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // XML 1.0 allows no other control characters; a drawing's texts have none.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
            break;
        }
    }
    return out;
}

std::string Int(int v) { return std::to_string(v); }

// A pixel's centre: the raster painter fills the pixel right of and below a line's
// coordinates, a stroke in SVG lies centred on them.
std::string Centre(int v) {
    // Computed as 2v+1 in long long so that v near the int limits cannot overflow; the sign is
    // split off so that truncating division still gives the right half: v=3 gives 7, then "3.5";
    // v=-2 gives -3, then "-1.5".
    long long twice = 2LL * v + 1;
    std::string s = twice < 0 ? "-" : "";
    twice = std::llabs(twice);
    return s + std::to_string(twice / 2) + ".5";
}

// Space-separated "x,y" pairs, each moved to its pixel centre; an empty vector gives an empty
// string.
std::string PointList(const std::vector<Point>& points) {
    std::string s;
    for (const Point& p : points) {
        if (!s.empty()) s += ' ';
        s += Centre(p.x) + "," + Centre(p.y);
    }
    return s;
}

// Equal colours give equal ids, which lets DrawingSvg define each filter once and lets every Text
// refer to the same definition.
std::string BoxFilterId(const Colour& c) { return "fg-box-" + ColourHex(c).substr(1); }

class SvgItems {
public:
    SvgItems(std::string& out, const DrawingList& drawing) : out_(out), fontPixelSize_(drawing.fontPixelSize) {}

    // Rectangles keep their integer coordinates, because a fill covers the pixels right of and
    // below them, as in the raster painter.
    void operator()(const FilledRect& r) {
        out_ += "<rect x=\"" + Int(r.area.left) + "\" y=\"" + Int(r.area.top) + "\" width=\"" + Int(r.area.width) +
                "\" height=\"" + Int(r.area.height) + "\" fill=\"" + ColourHex(r.colour) + "\"/>\n";
    }
    // Writes nothing; it only changes the stroke of later Line and Polyline items.
    void operator()(const SetPen& s) { pen_ = s.pen; }
    void operator()(const Line& l) {
        out_ += "<line x1=\"" + Centre(l.from.x) + "\" y1=\"" + Centre(l.from.y) + "\" x2=\"" + Centre(l.to.x) +
                "\" y2=\"" + Centre(l.to.y) + "\"" + stroke() + "/>\n";
    }
    void operator()(const Polyline& l) {
        // An empty point list writes no element.
        if (l.points.empty()) return;
        out_ += "<polyline points=\"" + PointList(l.points) + "\" fill=\"none\"" + stroke() + "/>\n";
    }
    void operator()(const Text& t) {
        // Indexed by the enum values of the alignments, so these arrays must follow the enums'
        // order.
        static constexpr std::string_view anchors[] = {"start", "middle", "end"};
        static constexpr std::string_view baselines[] = {"text-before-edge", "central", "alphabetic",
                                                         "text-after-edge"};
        out_ += "<text x=\"" + Int(t.anchor.x) + "\" y=\"" + Int(t.anchor.y) + "\" fill=\"" + ColourHex(t.colour) +
                "\" text-anchor=\"" + std::string(anchors[static_cast<int>(t.horizontal)]) +
                "\" dominant-baseline=\"" + std::string(baselines[static_cast<int>(t.vertical)]) + "\"";
        // Refers to a filter that DrawingSvg's defs loop defines under the same id.
        if (t.hasBackground) out_ += " filter=\"url(#" + BoxFilterId(t.background) + ")\"";
        out_ += ">" + Escaped(t.text) + "</text>\n";
    }
    void operator()(const WrappedText& t) {
        const std::vector<std::string> lines = WrapEstimated(t.text, t.area.width, fontPixelSize_);
        const double lineHeight = kLineSpacing * fontPixelSize_;
        // Centres the block of lines vertically: top 100, height 60, 10 px font and 3 lines give a
        // 36 px block and a first line at 112. With more lines than fit, the block starts above
        // the area.
        const double top = t.area.top + (t.area.height - lineHeight * static_cast<double>(lines.size())) / 2;
        const std::string centre = Int(t.area.left + t.area.width / 2);
        out_ += "<text fill=\"" + ColourHex(t.colour) + "\" text-anchor=\"middle\" dominant-baseline=\"text-before-edge\">";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Adding 0.5 before the truncating cast rounds to the nearest pixel for non-negative
            // positions.
            const int y = static_cast<int>(top + lineHeight * static_cast<double>(i) + 0.5);
            out_ += "<tspan x=\"" + centre + "\" y=\"" + Int(y) + "\">" + Escaped(lines[i]) + "</tspan>";
        }
        out_ += "</text>\n";
    }

private:
    std::string stroke() const {
        return " stroke=\"" + ColourHex(pen_.colour) + "\" stroke-width=\"" + Int(pen_.width) + "\"";
    }

    // Refers to the caller's string, which must outlive this visitor.
    std::string& out_;
    int fontPixelSize_;
    Pen pen_;
};

}  // namespace

std::vector<std::string> WrapEstimated(const std::string& text, int width, int fontPixelSize) {
    // Width estimate per character: a 10 px font gives 6 px, so a width of 60 holds 10 characters.
    const double advance = kAverageAdvance * fontPixelSize;
    auto columns = [](std::string_view s) {  // characters, not UTF-8 bytes
        std::size_t n = 0;
        for (const char c : s)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
        return n;
    };
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // Uses <= so that the text after the last space is still read; at start == size the word is
    // empty.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        // Empty words, from leading, trailing or repeated spaces, are skipped, so runs of spaces
        // collapse to one and an empty text gives no lines.
        if (word.empty()) continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        // The first word of a line is always taken, even when too wide. With "ab cd ef", width 30
        // and a 10 px font, "ab cd" is 30 px and stays; "ab cd ef" is 48 px, so the result is "ab
        // cd" and "ef".
        if (!line.empty() && static_cast<double>(columns(joined)) * advance > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string DrawingSvg(const DrawingList& drawing, const SvgDocumentText& text) {
    const std::string w = Int(drawing.width), h = Int(drawing.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox equals the size, so one user unit is one picture pixel.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" +
           Int(drawing.fontPixelSize) + "px\">\n";
    out += "<title>" + Escaped(text.title) + "</title>\n";
    out += "<desc>" + Escaped(text.description) + "</desc>\n";

    out += "<defs>\n";
    const Rect& c = drawing.clip;
    out += "<clipPath id=\"fg-clip\"><rect x=\"" + Int(c.left) + "\" y=\"" + Int(c.top) + "\" width=\"" +
           Int(c.width) + "\" height=\"" + Int(c.height) + "\"/></clipPath>\n";
    // A text's box in its background colour: a filter region of the text's own bounding box,
    // flooded, with the text drawn over it.
    std::set<std::string> boxes;
    // insert(...).second is true only for a colour's first occurrence, which keeps the filter ids
    // unique.
    for (const DrawingItem& item : drawing.items)
        if (const Text* t = std::get_if<Text>(&item); t && t->hasBackground && boxes.insert(BoxFilterId(t->background)).second)
            out += "<filter id=\"" + BoxFilterId(t->background) +
                   "\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"><feFlood flood-color=\"" + ColourHex(t->background) +
                   "\"/><feComposite in=\"SourceGraphic\" operator=\"over\"/></filter>\n";
    out += "</defs>\n";

    // Every item is clipped to the drawing's clip rectangle; items are written in list order, so
    // later ones paint over earlier ones.
    out += "<g clip-path=\"url(#fg-clip)\" stroke-linecap=\"square\" shape-rendering=\"crispEdges\">\n";
    SvgItems items(out, drawing);
    for (const DrawingItem& item : drawing.items) std::visit(items, item);
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace fg
