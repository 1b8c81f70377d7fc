/*
 * Turns a drawing list into one JSON object without whitespace: the paint box's size, clip, font
 * size and problem text, then an items array in drawing order. DrawingJson writes the header
 * fields itself and hands each item to ItemJson through std::visit, which picks one object shape
 * per variant alternative. Strings pass through JsonQuoted, colours through ColourHex and integer
 * lists through Numbers.
 */
#include "drawing/drawingjson.h"

#include <string_view>
#include <variant>

namespace fg {

std::string JsonQuoted(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Only the quote and the backslash get a backslash escape; bytes from 0x80 upwards pass
        // unchanged, so UTF-8 sequences stay whole.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += digits[u >> 4];
            out += digits[u & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

std::string Numbers(std::initializer_list<int> values) {
    std::string out = "[";
    for (const int v : values) {
        // The opening bracket keeps the size at 1 until the first value, so a comma goes before
        // every value but the first; an empty list gives "[]".
        if (out.size() > 1) out += ',';
        out += std::to_string(v);
    }
    return out + "]";
}

std::string RectArray(const Rect& r) { return Numbers({r.left, r.top, r.width, r.height}); }

struct ItemJson {
    std::string operator()(const FilledRect& r) const {
        return "{\"fill\":" + RectArray(r.area) + ",\"colour\":" + JsonQuoted(ColourHex(r.colour)) + "}";
    }
    std::string operator()(const SetPen& s) const {
        return "{\"pen\":" + JsonQuoted(ColourHex(s.pen.colour)) + ",\"penWidth\":" + std::to_string(s.pen.width) + "}";
    }
    std::string operator()(const Line& l) const {
        return "{\"line\":" + Numbers({l.from.x, l.from.y, l.to.x, l.to.y}) + "}";
    }
    std::string operator()(const Polyline& l) const {
        std::string points = "[";
        for (const Point& p : l.points) {
            if (points.size() > 1) points += ',';
            // The points are flattened into one array of x,y pairs, not nested pairs.
            points += std::to_string(p.x) + "," + std::to_string(p.y);
        }
        return "{\"polyline\":" + points + "],\"segmentwise\":" + (l.segmentwise ? "true" : "false") + "}";
    }
    std::string operator()(const Text& t) const {
        // Indexed by the enum's value, so these names must follow the order of HorizontalAlign and
        // VerticalAlign.
        static constexpr std::string_view horizontal[] = {"left", "centre", "right"};
        static constexpr std::string_view vertical[] = {"top", "middle", "baseline", "bottom"};
        std::string out = "{\"text\":" + JsonQuoted(t.text) + ",\"at\":" + Numbers({t.anchor.x, t.anchor.y}) +
                          ",\"colour\":" + JsonQuoted(ColourHex(t.colour)) + ",\"align\":[" +
                          JsonQuoted(horizontal[static_cast<int>(t.horizontal)]) + "," +
                          JsonQuoted(vertical[static_cast<int>(t.vertical)]) + "]";
        // The background key appears only when hasBackground is set.
        if (t.hasBackground) out += ",\"background\":" + JsonQuoted(ColourHex(t.background));
        return out + "}";
    }
    std::string operator()(const WrappedText& t) const {
        return "{\"wrapped\":" + JsonQuoted(t.text) + ",\"area\":" + RectArray(t.area) + ",\"colour\":" +
               JsonQuoted(ColourHex(t.colour)) + "}";
    }
};

}  // namespace

std::string DrawingJson(const DrawingList& drawing) {
    std::string out = "{\"width\":" + std::to_string(drawing.width) + ",\"height\":" + std::to_string(drawing.height) +
                      ",\"clip\":" + RectArray(drawing.clip) + ",\"fontPixelSize\":" +
                      std::to_string(drawing.fontPixelSize) + ",\"problem\":" + JsonQuoted(drawing.problem) + ",\"items\":[";
    bool first = true;
    for (const DrawingItem& item : drawing.items) {
        if (!first) out += ',';
        first = false;
        out += std::visit(ItemJson{}, item);
    }
    return out + "]}";
}

}  // namespace fg
