/*
 * Builds the printed worksheet of a curve discussion and renders it to a paged device or to PDF
 * bytes. WorksheetOf gathers the contents. PaintWorksheet runs the Sheet pass twice over them:
 * first without a painter to count pages, then painting with that count in every footer.
 * Sheet::run fixes the order: title, formulas, the discussion sections with the monotony and
 * curvature tables at their headings, the graph and the value table. The page total comes out
 * right only while every layout decision is the same with and without a painter.
 */
#include "report/worksheet.h"

#include <QBuffer>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/fileerror.h"
#include "platform/numtext.h"
#include "report/sheetpages.h"

namespace fg {

namespace {

// mm() in SheetPages counts dots of the device's logical resolution, so at this setting mm(25.4)
// is 300.
constexpr int PdfResolution = 300;  // dots per inch of the PDF's coordinates

// Exponents as the school writes them: 10⁻⁸.
QString Superscript(int n) {
    static const char16_t digits[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                      0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
    QString text = n < 0 ? QString(QChar(0x207B)) : QString();
    for (QChar ch : QString::number(std::abs(n))) text += QChar(digits[ch.unicode() - '0']);
    return text;
}

// General notation with 15 significant digits and the chosen decimal separator.
QString Number(double value, char separator) { return SheetText(FormatGeneral(value, 15, separator)); }

// The precision is set as a power of ten, and read best as one.
QString PrecisionText(double epsilon, char separator) {
    const double exponent = std::round(std::log10(epsilon));
    if (std::isfinite(exponent) && std::fabs(exponent) <= 300 &&
        FormatGeneral(std::pow(10.0, exponent), 15, separator) == FormatGeneral(epsilon, 15, separator))
        return "10" + Superscript(static_cast<int>(exponent));
    return Number(epsilon, separator);
}

QString IntervalText(const AnalysisSettings& a, char separator) {
    return "[" + Number(a.XFrom, separator) + "; " + Number(a.XTo, separator) + "]";
}

// At most one trailing ';' is dropped from the title.
QString FormulaTitle(std::string typed) {
    if (!typed.empty() && typed.back() == ';') typed.pop_back();
    return SheetText(typed);
}

// One pass over the worksheet. Without a painter it only lays the pages out, which is how
// the footers learn the number of pages before the first one is painted.
class Sheet {
public:
    // The counting pass passes a pageTotal of 0, and its footers are never drawn.
    Sheet(QPagedPaintDevice& device, QPainter* painter, const WorksheetContents& contents, int pageTotal)
        : device_(device), p_(painter), c_(contents), pages_(device, painter, FooterOf(contents, pageTotal)) {}

    void run() {
        title();
        formulas();
        // The tables stand where the discussion comes to the extrema and the inflection
        // points; a sheet without a discussion still has them.
        bool monotonyDone = false, curvatureDone = false;
        // "Extrempunkte" brings the monotony table with its lines, and "Wendepunkte" the curvature
        // table, preceded by monotony if that has not appeared yet. Every other heading becomes a
        // plain section.
        for (const DiscussionSection& s : c_.discussion.sections) {
            if (s.heading == "Extrempunkte") {
                monotony(&s);
                monotonyDone = true;
            } else if (s.heading == "Wendepunkte") {
                if (!monotonyDone) monotony(nullptr);
                monotonyDone = true;
                curvature(&s);
                curvatureDone = true;
            } else {
                section(s);
            }
        }
        if (!monotonyDone) monotony(nullptr);
        if (!curvatureDone) curvature(nullptr);
        graph();
        valueTable();
        pages_.finish();
    }

    int pages() const { return pages_.pages(); }

private:
    // The settings side shows the interval, the step width and the precision with the user's
    // separator. The stamp side shows the date from the contents.
    static SheetPages::Footer FooterOf(const WorksheetContents& c, int pageTotal) {
        return {"Intervall " + IntervalText(c.analysis, c.separator) + " · Schrittweite " +
                    Number(c.analysis.StepWidth, c.separator) + " · Genauigkeit " +
                    PrecisionText(c.analysis.Epsilon, c.separator),
                "Funktiograph · " + SheetText(c.date), pageTotal};
    }

    // --- the sections ---

    void title() {
        // A label width of 0 gives the label its own width, and a long formula wraps under its
        // first line.
        pages_.paragraph(QStringLiteral("Kurvendiskussion"), SheetFont(18, true), Qt::black);
        pages_.gap(pages_.mm(1.5));
        pages_.labelled(QStringLiteral("f(x) = "), FormulaTitle(c_.formulaText), SheetFont(13), 0);
        pages_.gap(pages_.mm(2));
        pages_.rule();
    }

    void formulas() {
        static const char* const labels[] = {"f(x) = ", "f'(x) = ", "f''(x) = ", "f'''(x) = "};
        const QFont font = SheetFont(10.5);
        const QFontMetricsF metrics(font, &device_);
        double labelWidth = 0;
        // All four labels are measured, so the formulas share one text column.
        for (const char* label : labels) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
        // A keepWithNext of one line keeps the heading on the page of f(x)'s first line.
        pages_.heading(QStringLiteral("Funktion und Ableitungen"), metrics.lineSpacing());
        for (std::size_t k = 0; k < 4; ++k) pages_.labelled(labels[k], SheetText(c_.formulas[k]), font, labelWidth);
    }

    // One section of the discussion: its lines in as many columns as fit, so that hundreds of
    // zeros take a few pages and not a hundred.
    void section(const DiscussionSection& s) {
        const QFont font = SheetFont(10.5);
        pages_.heading(SheetText(s.heading), QFontMetricsF(font, &device_).lineSpacing());
        lineColumns(s.lines, font);
        note(s.note);
    }

    // Where a list was cut, a line after it says so.
    void note(const std::string& text) {
        if (text.empty()) return;
        pages_.gap(pages_.mm(1.2));
        pages_.paragraph(SheetText(text), SheetFont(10), Qt::black);
    }

    // The heading is kept with the table's whole first block. The extrema lines, when given,
    // follow the table, and the legend lists only the abbreviations that occur.
    void monotony(const DiscussionSection* extrema) {
        pages_.heading(QStringLiteral("Monotonie und Extrempunkte"), pages_.firstBlockHeight(c_.monotony));
        pages_.table(c_.monotony, Qt::AlignHCenter);
        note(c_.monotony.note);
        if (extrema) {
            pages_.gap(pages_.mm(2));
            lineColumns(extrema->lines, SheetFont(10));
        }
        legend(c_.monotony, {{"wT", "waagerechte Tangente (f'(x) = 0)"},
                             {"HOP", "Hochpunkt"},
                             {"TIP", "Tiefpunkt"},
                             {"TEP", "Terrassenpunkt (f' wechselt das Vorzeichen nicht)"},
                             {"Pol", "Polstelle"},
                             {"Lücke", "hebbare Definitionslücke"},
                             {"Rand", "Rand des Definitionsbereichs"}});
    }

    void curvature(const DiscussionSection* inflections) {
        pages_.heading(QStringLiteral("Krümmung und Wendepunkte"), pages_.firstBlockHeight(c_.curvature));
        pages_.table(c_.curvature, Qt::AlignHCenter);
        note(c_.curvature.note);
        if (inflections) {
            pages_.gap(pages_.mm(2));
            lineColumns(inflections->lines, SheetFont(10));
        }
        const QString doubtful = "f'' wechselt das Vorzeichen, aber |f'''(x)| ist höchstens " +
                                 PrecisionText(c_.analysis.Epsilon, c_.separator) + " (fraglich)";
        legend(c_.curvature, {{"rechts", "Rechtskrümmung (f''(x) < 0)"},
                              {"links", "Linkskrümmung (f''(x) > 0)"},
                              {"WEP", "Wendepunkt"},
                              {"S?\?", doubtful},
                              {"Pol", "Polstelle"},
                              {"Lücke", "hebbare Definitionslücke"},
                              {"Rand", "Rand des Definitionsbereichs"}});
    }

    void graph() {
        if (!c_.drawGraph || c_.graphSize.isEmpty()) return;
        const QFont headingFont = SheetFont(12, true);
        const double headingHeight = QFontMetricsF(headingFont, &device_).lineSpacing() + pages_.mm(7);
        const QSizeF logical = c_.graphSize;
        // 13 cm wide as a rule; on a page that has at least 8 cm left the graph shrinks to
        // what is left rather than leaving a half-empty page behind.
        double scale = std::min(std::min(pages_.width(), pages_.mm(130)) / logical.width(),
                                (pages_.bottom() - headingHeight) / logical.height());
        // left is the height the graph could take on this page below its heading, and scale
        // already fits the heading and graph on an empty page. If scale gives a 120 mm graph with
        // 90 mm left, then smallest is 80 mm and the graph shrinks to 90 mm. With 60 mm left it
        // keeps its size, and the heading's keepWithNext moves both to the next page.
        const double left = pages_.bottom() - pages_.y() - headingHeight;
        const double smallest = std::min(pages_.mm(80), logical.height() * scale);
        if (left < logical.height() * scale && left >= smallest) scale = left / logical.height();
        const QSizeF printed = logical * scale;

        pages_.heading(QStringLiteral("Graph"), printed.height());
        if (p_) {
            const double x = (pages_.width() - printed.width()) / 2;
            {
                // A fault in the drawing ends the sheet; the painter is closed in its own state.
                struct Restore {
                    QPainter& p;
                    ~Restore() { p.restore(); }
                };
                // save is called before the guard exists, so the guard's restore always has its
                // save. translate and scale map drawGraph's graphSize coordinates onto the printed
                // rectangle.
                p_->save();
                Restore restore{*p_};
                p_->translate(x, pages_.y());
                p_->scale(scale, scale);
                c_.drawGraph(*p_, c_.graphSize);
            }
            // The frame is drawn with the graph's transform already undone, so its 0.2 mm pen and
            // its rectangle are in page units.
            p_->save();
            p_->setPen(QPen(SheetRuleColour, pages_.mm(0.2)));
            p_->setBrush(Qt::NoBrush);
            p_->drawRect(QRectF(QPointF(x, pages_.y()), printed));
            p_->restore();
        }
        // y moves past the graph in both passes, whether it was painted or not.
        pages_.advance(printed.height());
    }

    void valueTable() {
        // A missing value table counts as empty, and the section is left out.
        const std::size_t samples = c_.valueTable ? c_.valueTable->size() : 0;
        if (samples == 0) return;
        // Up to WorksheetMaxTableSamples samples are printed as a table. A larger table is only
        // named by its count.
        if (samples <= static_cast<std::size_t>(WorksheetMaxTableSamples)) {
            const TextGrid texts = ValueTableTexts(*c_.valueTable, c_.separator);
            pages_.heading(QStringLiteral("Wertetabelle"), pages_.firstBlockHeight(texts));
            pages_.table(texts, Qt::AlignRight);
            return;
        }
        const QFont text = SheetFont(10.5);
        pages_.heading(QStringLiteral("Wertetabelle"), QFontMetricsF(text, &device_).lineSpacing());
        pages_.paragraph("Die Wertetabelle hat " + QString::number(static_cast<qulonglong>(samples)) +
                      " Stützstellen; speichern Sie sie mit „Datei > Wertetabelle speichern“ oder "
                      "funktiograph-cli --table.",
                  text, Qt::black);
    }

    // What the abbreviations in row 2 of the grid mean, those that occur in it.
    void legend(const TextGrid& grid, std::initializer_list<std::pair<const char*, QString>> terms) {
        QStringList entries;
        for (const auto& [term, meaning] : terms) {
            bool used = false;
            // A term counts when it occurs anywhere inside a cell of row 2, so it is found beside
            // other text. A grid of at most two rows gets no legend.
            for (int c = 1; c < grid.columnCount() && !used && grid.rows > 2; ++c)
                used = grid.cell(c, 2).find(term) != std::string::npos;
            if (used) entries << QString::fromUtf8(term) + ": " + meaning;
        }
        if (entries.isEmpty()) return;
        pages_.gap(pages_.mm(1.2));
        // Entries follow the order given here, not the order in the grid, joined on one wrapped
        // line of small grey text.
        pages_.paragraph(entries.join(" · "), SheetFont(8), SheetNoteColour);
    }

    // The lines in as many columns as fit, down the columns of each page and then across.
    void lineColumns(const std::vector<std::string>& lines, const QFont& font) {
        const QFontMetricsF metrics(font, &device_);
        const int n = static_cast<int>(lines.size());
        std::vector<QString> texts;
        double widest = 0;
        for (const std::string& line : lines) {
            texts.push_back(SheetText(line));
            widest = std::max(widest, metrics.horizontalAdvance(texts.back()));
        }
        const double columnGap = pages_.mm(6);
        // One gap more is counted than the columns need, since the last column has none after it.
        // A 170 mm page with 30 mm lines and 6 mm gaps gives int(176 / 36) = 4 columns.
        const int columns = std::max(1, static_cast<int>((pages_.width() + columnGap) / (widest + columnGap)));
        const double cellWidth = widest + columnGap;
        const double line = metrics.lineSpacing();
        // A line too wide for the page is set as a paragraph of its own, broken at blanks.
        if (widest > pages_.width()) {
            for (const QString& text : texts) pages_.paragraph(text, font, Qt::black);
            return;
        }
        // Each pass fills one page, top to bottom, with rows chosen so the rest fits in the
        // columns; the lines run down each column first. For example, 10 lines in 4 columns with
        // room for 20 rows take 3 rows, giving columns of 3, 3, 3 and 1.
        int done = 0;
        while (done < n) {
            // ensure comes first, so a page with less than one line left turns before fit is
            // measured. fit is then at least 1, so every pass makes progress.
            pages_.ensure(line);
            const int fit = std::max(1, static_cast<int>((pages_.bottom() - pages_.y()) / line));
            const int remaining = n - done;
            const int rows = std::min(fit, (remaining + columns - 1) / columns);
            if (p_) {
                p_->setFont(font);
                p_->setPen(Qt::black);
                for (int i = done; i < std::min(n, done + rows * columns); ++i) {
                    const int column = (i - done) / rows, row = (i - done) % rows;
                    p_->drawText(QPointF(column * cellWidth, pages_.y() + row * line + metrics.ascent()),
                                 texts[static_cast<std::size_t>(i)]);
                }
            }
            pages_.advance(rows * line);
            done += std::min(remaining, rows * columns);
            // A page turns only while lines remain, so whatever follows goes on below the last
            // batch.
            if (done < n) pages_.newPage();
        }
    }

    QPagedPaintDevice& device_;
    QPainter* p_;
    const WorksheetContents& c_;
    SheetPages pages_;
};

}  // namespace

std::string WorksheetDateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")).toStdString(); }

// results must be non-null, since it is dereferenced at once. The discussion is computed here with
// the engine, and the rest is copied from results.
WorksheetContents WorksheetOf(EngineContext& engine, const FunctionState& state, const std::string& formulaText,
                              const std::array<std::string, 4>& formulas,
                              const std::shared_ptr<const AnalysisResults>& results,
                              const AnalysisSettings& analysis, char separator) {
    WorksheetContents contents;
    contents.formulaText = formulaText;
    contents.formulas = formulas;
    contents.discussion = Discuss(engine, state, analysis, *results, separator);
    contents.symmetry = results->symmetry;
    contents.zeros = results->zeros;
    contents.monotony = results->monotony;
    contents.curvature = results->curvature;
    // The aliasing constructor makes valueTable point into results while sharing its ownership, so
    // the table stays alive without being copied.
    contents.valueTable = std::shared_ptr<const ValueTable>(results, &results->valueTable);
    contents.analysis = analysis;
    // The date is taken once here, so both passes and every page show the same one.
    contents.date = WorksheetDateText(QDate::currentDate());
    contents.separator = separator;
    return contents;
}

// A4 portrait, with left, top, right and bottom margins of 20, 15, 18 and 12 mm.
QPageLayout WorksheetPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 18, 12),
                       QPageLayout::Millimeter);
}

// The counting pass runs with no painter open on the device. Only then is the painter begun, and
// the sheet runs again with the counted total.
void PaintWorksheet(QPagedPaintDevice& device, const WorksheetContents& contents) {
    Sheet layout(device, nullptr, contents, 0);
    layout.run();

    QPainter painter;
    if (!painter.begin(&device)) throw std::runtime_error("Das Arbeitsblatt kann nicht ausgegeben werden");
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    Sheet sheet(device, &painter, contents, layout.pages());
    sheet.run();
    painter.end();
}

QByteArray WorksheetPdf(const WorksheetContents& contents) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(WorksheetPageLayout());
        writer.setCreator(QStringLiteral("Funktiograph"));
        writer.setTitle("Funktiograph: f(x) = " + FormulaTitle(contents.formulaText));
        PaintWorksheet(writer, contents);
    }
    buffer.close();
    return bytes;
}

void SaveWorksheetPdf(const std::filesystem::path& file, const WorksheetContents& contents) {
    // Empty bytes mean no worksheet was produced, and this is reported as a FileError before the
    // file is touched.
    const QByteArray bytes = WorksheetPdf(contents);
    if (bytes.isEmpty())
        throw FileError(file, "Das Arbeitsblatt f\u00fcr die Datei \"" + file.string() +
                                  "\" kann nicht erzeugt werden");
    ReplaceFileContents(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace fg
