/*
 * Writes a colour as "#rrggbb", two lowercase hex digits per channel: {192, 192, 192} gives
 * "#c0c0c0".
 */
#include "drawing/drawinglist.h"

namespace fg {

std::string ColourHex(const Colour& colour) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex = "#";
    for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
        hex += digits[part >> 4];
        hex += digits[part & 0xF];
    }
    return hex;
}

}  // namespace fg
