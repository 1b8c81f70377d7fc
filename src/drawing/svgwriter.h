#pragma once
// A drawing list as an SVG document (UTF-8 text), for painters that have no QPainter: the
// browser shows and downloads it. It looks like the picture: lines move half a pixel so that
// they cover the picture's pixels, rectangles stay where they are. Texts are placed by
// their anchor and alignment and measured by the viewer's font; only the paragraph of a
// window that cannot be drawn is broken into lines here, by an estimate of the font's width.
#include <string>
#include <vector>

#include "drawing/drawinglist.h"

namespace fg {

struct SvgDocumentText {
    std::string title = "Funktiograph";
    std::string description = "Graph von f und seinen Ableitungen";
};

std::string DrawingSvg(const DrawingList& drawing, const SvgDocumentText& text = {});

// The lines a WrappedText becomes at `fontPixelSize`, broken at spaces where the estimated
// width of the line would pass `width`; a word wider than that stands alone.
std::vector<std::string> WrapEstimated(const std::string& text, int width, int fontPixelSize);

}  // namespace fg
