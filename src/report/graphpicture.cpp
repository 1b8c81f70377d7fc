/*
 * Picks a picture format from a file's extension, encodes graphs as raster bytes or as an SVG
 * document, and puts the bytes in place of the file through ReplaceFileContents. The SVG route
 * paints the graph as vectors with PaintGraph; every other format renders a raster image first and
 * encodes that.
 */
#include "report/graphpicture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <string>
#include <string_view>

#include "platform/ascii.h"
#include "platform/atomicfile.h"
#include "platform/fileerror.h"

namespace fg {

const char* GraphPictureFormat(const std::filesystem::path& file) {
    // Compared in lower case: "graph.PNG" gives "PNG"; "graph.jpg" or a name without extension
    // gives "BMP".
    const std::string ext = AsciiLower(file.extension().string());
    if (ext == ".png") return "PNG";
    if (ext == ".svg") return "SVG";
    return "BMP";
}

QByteArray EncodeGraphPicture(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An opaque 24-bit picture: the graph has no transparency to keep.
    const QImage opaque = image.convertToFormat(QImage::Format_RGB888);
    // An empty array marks a failed encoding; SaveGraphPicture turns it into a FileError.
    if (!opaque.save(&buffer, format)) return {};
    return bytes;
}

void SaveGraphPicture(const std::filesystem::path& file, const QImage& image) {
    const QByteArray bytes = EncodeGraphPicture(image, GraphPictureFormat(file));
    // Thrown before ReplaceFileContents is called, so the file is not touched on this path.
    if (bytes.isEmpty())
        throw FileError(file, "Das Bild f\u00fcr die Datei \"" + file.string() +
                                  "\" kann nicht erzeugt werden");

    ReplaceFileContents(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray GraphSvg(QSize size, EngineContext& engine, const FunctionState* state, const AnalysisSettings& analysis, const PlotSettings& plot,
                    const PlotAppearance& appearance) {
    // A zero or negative size becomes at least 1 by 1 pixel.
    size = size.expandedTo(QSize(1, 1));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);  // one paint box pixel is one CSS pixel
    svg.setTitle(QStringLiteral("Funktiograph"));
    svg.setDescription(QStringLiteral("Graph von f und seinen Ableitungen"));
    QPainter painter(&svg);
    // Without a function the picture is a blank white rectangle of that size.
    if (state) {
        PaintGraph(painter, size, engine, *state, analysis, plot, appearance);
    } else {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    }
    // Painting ends before the bytes are returned, so the generator has finished writing its
    // document into them.
    painter.end();
    return bytes;
}

void SaveGraphPicture(const std::filesystem::path& file, QSize size, EngineContext& engine, const FunctionState& state,
                      const AnalysisSettings& analysis, const PlotSettings& plot,
                      const PlotAppearance& appearance) {
    if (std::string_view(GraphPictureFormat(file)) == "SVG") {
        const QByteArray bytes = GraphSvg(size, engine, &state, analysis, plot, appearance);
        ReplaceFileContents(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return;
    }
    SaveGraphPicture(file, RenderGraphImage(size, engine, state, analysis, plot, appearance));
}

}  // namespace fg
