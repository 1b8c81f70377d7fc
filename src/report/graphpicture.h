#pragma once
// The picture of the graph: drawn afresh off screen with the plot's own routines at the
// paint box's size and saved as a Windows bitmap, as PNG when the name ends in ".png", or as
// an SVG drawing when it ends in ".svg".
#include <filesystem>

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "plot/graph.h"
#include "settings/settings.h"

namespace fg {

// "PNG" for a name ending in ".png", "SVG" for ".svg" (any case), otherwise "BMP".
const char* GraphPictureFormat(const std::filesystem::path& file);

// The file's bytes in that format.
QByteArray EncodeGraphPicture(const QImage& image, const char* format);

// Writes the image in place of an existing file (an AtomicFile: a failed save leaves the old
// file as it was). Throws FileError naming the file.
void SaveGraphPicture(const std::filesystem::path& file, const QImage& image);

// The graph as an SVG drawing of `size` paint box pixels, drawn by the same routines as the
// bitmap, so it shows what the bitmap shows, as vector graphics. Without a function
// (nullptr) the empty white paint box.
QByteArray GraphSvg(QSize size, EngineContext& engine, const FunctionState* state, const AnalysisSettings& analysis,
                    const PlotSettings& plot, const PlotAppearance& appearance = {});

// Draws the graph afresh at `size` (evaluations may report through engine.MathError, a
// floating-point fault ends it before anything is written) and saves it in the format the
// name asks for.
void SaveGraphPicture(const std::filesystem::path& file, QSize size, EngineContext& engine, const FunctionState& state,
                      const AnalysisSettings& analysis, const PlotSettings& plot,
                      const PlotAppearance& appearance = {});

}  // namespace fg
