#pragma once
// A drawing list as JSON text, the form in which the browser's page receives it and in which
// two drawings (the desktop's and the page's) are compared:
//   {"width":385,"height":385,"clip":[0,0,385,385],"fontPixelSize":13,"problem":"",
//    "items":[{"fill":[0,0,385,385],"colour":"#ffffff"},{"pen":"#c0c0c0","penWidth":1},
//             {"polyline":[5,192,380,192,...],"segmentwise":false},{"line":[187,192,197,192]},
//             {"text":"-10","at":[4,192],"colour":"#c0c0c0","align":["left","top"],"background":"#ffffff"},
//             {"wrapped":"...","area":[10,10,365,365],"colour":"#000000"}]}
// Coordinates and alignments mean what they mean in drawinglist.h. Texts are UTF-8.
#include <string>
#include <string_view>

#include "drawing/drawinglist.h"

namespace fg {

std::string DrawingJson(const DrawingList& drawing);

// A text as a JSON string: quotes, backslashes and control characters escaped, UTF-8 as it is.
std::string JsonQuoted(std::string_view text);

}  // namespace fg
