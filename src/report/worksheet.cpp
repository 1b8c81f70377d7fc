#include "report/worksheet.h"

#include <QBuffer>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QPdfWriter>
#include <QTextLayout>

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

namespace fg {

namespace {


constexpr int PdfResolution = 300;  // dots per inch of the PDF's coordinates

const QColor RuleColour(110, 110, 110);
const QColor HeaderFill(234, 234, 234);
const QColor NoteColour(70, 70, 70);

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QFont SheetFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Indices and exponents as the school writes them: x₁₂, 10⁻⁸.
QString Subscript(long long n) {
    QString digits = QString::number(n);
    for (QChar& ch : digits) ch = QChar(0x2080 + (ch.unicode() - '0'));
    return digits;
}

QString Superscript(int n) {
    static const char16_t digits[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                      0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
    QString text = n < 0 ? QString(QChar(0x207B)) : QString();
    for (QChar ch : QString::number(std::abs(n))) text += QChar(digits[ch.unicode() - '0']);
    return text;
}

QString Number(double value, char separator) { return Text(FormatGeneral(value, 15, separator)); }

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

QString FormulaTitle(std::string typed) {
    if (!typed.empty() && typed.back() == ';') typed.pop_back();
    return Text(typed);
}

bool NoZeroFound(const TextGrid& zeros) {
    return zeros.columnCount() == 0 || (zeros.columnCount() == 1 && zeros.cell(0, 0) == "Keine Nullstelle gefunden!");
}

// One pass over the worksheet. Without a painter it only lays the pages out, which is how
// the footers learn the number of pages before the first one is painted.
class Sheet {
public:
    Sheet(QPagedPaintDevice& device, QPainter* painter, const WorksheetContents& contents, int pageTotal)
        : device_(device), p_(painter), c_(contents), pageTotal_(pageTotal) {
        dpi_ = device.logicalDpiY();
        width_ = device.width();
        footerFont_ = SheetFont(7.5);
        const QFontMetricsF footer(footerFont_, &device_);
        footerTop_ = device.height() - 2 * footer.lineSpacing() - mm(1.5);
        bottom_ = footerTop_ - mm(3);
    }

    void run() {
        title();
        formulas();
        domain();
        symmetry();
        zeros();
        monotony();
        curvature();
        graph();
        valueTable();
        footer();
    }

    int pages() const { return page_; }

private:
    double mm(double v) const { return v * dpi_ / 25.4; }

    // --- the sections ---

    void title() {
        paragraph(QStringLiteral("Kurvendiskussion"), SheetFont(18, true), Qt::black);
        gap(mm(1.5));
        labelled(QStringLiteral("f(x) = "), FormulaTitle(c_.formulaText), SheetFont(13), 0);
        gap(mm(2));
        rule();
    }

    void formulas() {
        static const char* const labels[] = {"f(x) = ", "f'(x) = ", "f''(x) = ", "f'''(x) = "};
        const QFont font = SheetFont(10.5);
        const QFontMetricsF metrics(font, &device_);
        double labelWidth = 0;
        for (const char* label : labels) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
        heading(QStringLiteral("Funktion und Ableitungen"), metrics.lineSpacing());
        for (std::size_t k = 0; k < 4; ++k) labelled(labels[k], Text(c_.formulas[k]), font, labelWidth);
    }

    // Where f is defined, as the domain scan found it; a sheet made without it has no line.
    void domain() {
        if (c_.domain.empty()) return;
        // One line under the formulas, so that the graph still finds room on the first page.
        gap(mm(2));
        labelled(QStringLiteral("Definitionsbereich: "), Text(c_.domain), SheetFont(10.5), 0);
    }

    void symmetry() {
        const QFont font = SheetFont(10.5);
        heading(QStringLiteral("Symmetrie"), QFontMetricsF(font, &device_).lineSpacing());
        paragraph(Text(c_.symmetry), font, Qt::black);
    }

    void zeros() {
        const QFont font = SheetFont(10.5);
        const QFontMetricsF metrics(font, &device_);
        heading(QStringLiteral("Nullstellen"), 2 * metrics.lineSpacing());
        if (NoZeroFound(c_.zeros)) {
            paragraph(c_.zeros.columnCount() ? Text(c_.zeros.cell(0, 0)) : QStringLiteral("Keine Nullstelle gefunden!"),
                      font, Qt::black);
            return;
        }
        const int n = c_.zeros.columnCount();
        paragraph(QString::number(n) + (n == 1 ? " Nullstelle" : " Nullstellen") + " im Intervall " +
                      IntervalText(c_.analysis, c_.separator) + ":",
                  font, Qt::black);
        gap(mm(1));
        zeroList(SheetFont(9.5));
    }

    void monotony() {
        heading(QStringLiteral("Monotonie und Extrempunkte"), firstBlockHeight(c_.monotony));
        table(c_.monotony, Qt::AlignHCenter);
        pointSummary(c_.monotony, {{"wTHOP", "Hochpunkt", "Hochpunkte"},
                                   {"wTTIP", "Tiefpunkt", "Tiefpunkte"},
                                   {"wTTEP", "Terrassenpunkt", "Terrassenpunkte"}});
        legend(c_.monotony, {{"wT", "waagerechte Tangente (f'(x) = 0)"},
                             {"HOP", "Hochpunkt"},
                             {"TIP", "Tiefpunkt"},
                             {"TEP", "Terrassenpunkt (f' wechselt das Vorzeichen nicht)"},
                             {"Pol", "Polstelle"},
                             {"Lücke", "hebbare Definitionslücke"},
                             {"Rand", "Rand des Definitionsbereichs"}});
    }

    void curvature() {
        heading(QStringLiteral("Krümmung und Wendepunkte"), firstBlockHeight(c_.curvature));
        table(c_.curvature, Qt::AlignHCenter);
        pointSummary(c_.curvature, {{"WEP", "Wendepunkt", "Wendepunkte"},
                                    {"S?\?", "fraglicher Wendepunkt (S?\?)", "fragliche Wendepunkte (S?\?)"}});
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

    struct PointKind {
        const char* mark;  // row 2 of a point column
        const char* one;
        const char* many;
    };

    // The points of a monotony or curvature grid by kind, as a sentence each: "Hochpunkt bei
    // x = -1", "Wendepunkte bei x = -3,142; 0; 3,142". The positions are the table's own texts.
    void pointSummary(const TextGrid& grid, std::initializer_list<PointKind> kinds) {
        if (grid.rows < 3) return;
        const QFont font = SheetFont(10);
        bool first = true;
        for (const PointKind& kind : kinds) {
            QStringList positions;
            // Intervals and points alternate, except where a place lies on the interval's end.
            for (int c = 1; c < grid.columnCount(); ++c) {
                if (grid.cell(c, 2) != kind.mark || grid.cell(c, 0).rfind('{', 0) != 0) continue;
                QString position = Text(grid.cell(c, 0));
                if (position.startsWith('{') && position.endsWith('}')) position = position.mid(1, position.size() - 2);
                positions << position;
            }
            if (positions.isEmpty()) continue;
            gap(first ? mm(2) : 0);
            first = false;
            paragraph(QString(positions.size() == 1 ? kind.one : kind.many) + " bei x = " + positions.join("; "), font,
                      Qt::black);
        }
    }

    void graph() {
        if (!c_.drawGraph || c_.graphSize.isEmpty()) return;
        const QFont headingFont = SheetFont(12, true);
        const double headingHeight = QFontMetricsF(headingFont, &device_).lineSpacing() + mm(7);
        const QSizeF logical = c_.graphSize;
        // 13 cm wide as a rule; on a page that has at least 8 cm left the graph shrinks to
        // what is left rather than leaving a half-empty page behind.
        double scale = std::min(std::min(width_, mm(130)) / logical.width(),
                                (bottom_ - headingHeight) / logical.height());
        const double left = bottom_ - y_ - headingHeight;
        const double smallest = std::min(mm(80), logical.height() * scale);
        if (left < logical.height() * scale && left >= smallest) scale = left / logical.height();
        const QSizeF printed = logical * scale;

        heading(QStringLiteral("Graph"), printed.height());
        if (p_) {
            const double x = (width_ - printed.width()) / 2;
            {
                // A fault in the drawing ends the sheet; the painter is closed in its own state.
                struct Restore {
                    QPainter& p;
                    ~Restore() { p.restore(); }
                };
                p_->save();
                Restore restore{*p_};
                p_->translate(x, y_);
                p_->scale(scale, scale);
                c_.drawGraph(*p_, c_.graphSize);
            }
            p_->save();
            p_->setPen(QPen(RuleColour, mm(0.2)));
            p_->setBrush(Qt::NoBrush);
            p_->drawRect(QRectF(QPointF(x, y_), printed));
            p_->restore();
        }
        y_ += printed.height();
    }

    void valueTable() {
        const std::size_t samples = c_.valueTable ? c_.valueTable->size() : 0;
        if (samples == 0) return;
        if (samples <= static_cast<std::size_t>(WorksheetMaxTableSamples)) {
            const TextGrid texts = ValueTableTexts(*c_.valueTable, c_.separator);
            heading(QStringLiteral("Wertetabelle"), firstBlockHeight(texts));
            table(texts, Qt::AlignRight);
            return;
        }
        const QFont text = SheetFont(10.5);
        heading(QStringLiteral("Wertetabelle"), QFontMetricsF(text, &device_).lineSpacing());
        paragraph("Die Wertetabelle hat " + QString::number(static_cast<qulonglong>(samples)) +
                      " Stützstellen; speichern Sie sie mit „Datei > Wertetabelle speichern“ oder "
                      "funktiograph-cli --table.",
                  text, Qt::black);
    }

    // --- the flow ---

    // A section that goes on over a page break says so at the top of the new page.
    void newPage() {
        footer();
        if (p_) device_.newPage();
        ++page_;
        y_ = 0;
        if (section_.isEmpty()) return;
        const QFont font = SheetFont(8, true);
        const QFontMetricsF metrics(font, &device_);
        if (p_) {
            p_->setFont(font);
            p_->setPen(NoteColour);
            p_->drawText(QPointF(0, metrics.ascent()), section_ + " (Fortsetzung)");
        }
        y_ = metrics.lineSpacing() + mm(1.5);
    }

    // Starts a new page unless `height` fits on this one (or this one is still empty).
    void ensure(double height) {
        if (y_ > 0 && y_ + height > bottom_) newPage();
    }

    // Vertical space, dropped at the top of a page.
    void gap(double height) {
        if (y_ > 0) y_ += height;
    }

    // A heading stays on the page of what follows it: `keepWithNext` of it at least.
    void heading(const QString& text, double keepWithNext) {
        const QFont font = SheetFont(12, true);
        const QFontMetricsF metrics(font, &device_);
        gap(mm(4.5));
        section_.clear();
        ensure(metrics.lineSpacing() + mm(2) + keepWithNext);
        section_ = text;
        if (p_) {
            p_->setFont(font);
            p_->setPen(Qt::black);
            p_->drawText(QPointF(0, y_ + metrics.ascent()), text);
        }
        y_ += metrics.lineSpacing() + mm(2);
    }

    void rule() {
        ensure(mm(0.5));
        if (p_) {
            p_->setPen(QPen(RuleColour, mm(0.3)));
            p_->drawLine(QPointF(0, y_), QPointF(width_, y_));
        }
        y_ += mm(0.5);
    }

    // Lines of `text` broken at blanks, or anywhere in a word too long for a line; each line
    // goes to the next page when it does not fit on this one.
    void paragraph(const QString& text, const QFont& font, const QColor& colour, double indent = 0) {
        QTextLayout layout(text, font, &device_);
        lay(layout, width_ - indent);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            ensure(line.height());
            if (p_) {
                p_->setPen(colour);
                line.draw(p_, QPointF(indent, y_ - line.y()));
            }
            y_ += line.height();
        }
    }

    // "label text", the labels right-aligned so that their "=" line up, the text's further
    // lines indented under its first one: a formula longer than the page is broken, never cut off.
    void labelled(const QString& label, const QString& text, const QFont& font, double labelWidth) {
        const QFontMetricsF metrics(font, &device_);
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
        QTextLayout layout(text, font, &device_);
        lay(layout, width_ - labelWidth);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            ensure(line.height());
            if (p_) {
                p_->setPen(Qt::black);
                if (i == 0) {
                    p_->setFont(font);
                    p_->drawText(QPointF(labelWidth - metrics.horizontalAdvance(label), y_ + line.ascent()), label);
                }
                line.draw(p_, QPointF(labelWidth, y_ - line.y()));
            }
            y_ += line.height();
        }
        if (layout.lineCount() == 0) y_ += metrics.lineSpacing();
    }

    void lay(QTextLayout& layout, double width) const {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, mm(20)));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
    }

    // What the abbreviations in row 2 of the grid mean, those that occur in it.
    void legend(const TextGrid& grid, std::initializer_list<std::pair<const char*, QString>> terms) {
        QStringList entries;
        for (const auto& [term, meaning] : terms) {
            bool used = false;
            for (int c = 1; c < grid.columnCount() && !used && grid.rows > 2; ++c)
                used = grid.cell(c, 2).find(term) != std::string::npos;
            if (used) entries << QString::fromUtf8(term) + ": " + meaning;
        }
        if (entries.isEmpty()) return;
        gap(mm(1.2));
        paragraph(entries.join(" · "), SheetFont(8), NoteColour);
    }

    // "x₁ = -1,732050805" and so on, in as many columns as fit, down the columns of each page
    // and then across, the numbers aligned at their decimal separators.
    void zeroList(const QFont& font) {
        const QFontMetricsF metrics(font, &device_);
        const int n = c_.zeros.columnCount();
        std::vector<QString> labels, numbers;
        std::vector<double> integerWidths;
        double labelWidth = 0, integerWidth = 0, restWidth = 0;
        for (int i = 0; i < n; ++i) {
            labels.push_back("x" + Subscript(i + 1) + " =");
            numbers.push_back(Text(c_.zeros.cell(i, 0)));
            const QString& number = numbers.back();
            qsizetype point = number.indexOf(QChar(c_.separator));
            if (point < 0) point = number.indexOf(QChar('E'));
            if (point < 0) point = number.size();
            integerWidths.push_back(metrics.horizontalAdvance(number.left(point)));
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(labels.back()));
            integerWidth = std::max(integerWidth, integerWidths.back());
            restWidth = std::max(restWidth, metrics.horizontalAdvance(number) - integerWidths.back());
        }
        const double numberLeft = labelWidth + mm(1.5);
        const double columnGap = mm(5);
        const double cellWidth = numberLeft + integerWidth + restWidth + columnGap;
        const int columns = std::max(1, static_cast<int>((width_ + columnGap) / cellWidth));
        const double line = metrics.lineSpacing();

        int done = 0;
        while (done < n) {
            ensure(line);
            const int fit = std::max(1, static_cast<int>((bottom_ - y_) / line));
            const int remaining = n - done;
            const int rows = std::min(fit, (remaining + columns - 1) / columns);
            if (p_) {
                p_->setFont(font);
                p_->setPen(Qt::black);
                for (int i = done; i < std::min(n, done + rows * columns); ++i) {
                    const int column = (i - done) / rows, row = (i - done) % rows;
                    const double left = column * cellWidth, baseline = y_ + row * line + metrics.ascent();
                    const auto k = static_cast<std::size_t>(i);
                    p_->drawText(QPointF(left, baseline), labels[k]);
                    p_->drawText(QPointF(left + numberLeft + integerWidth - integerWidths[k], baseline), numbers[k]);
                }
            }
            y_ += rows * line;
            done += std::min(remaining, rows * columns);
            if (done < n) newPage();
        }
    }

    // --- tables ---

    // A grid as a table: row 0 and column 0 are its headings. A grid wider than the page is
    // broken into blocks of columns, one under the other, each with column 0 in front again.
    struct TableShape {
        QFont font;
        double padX = 0, rowHeight = 0, labelWidth = 0, cellWidth = 0;
        int perBlock = 1;
    };

    TableShape shape(const TextGrid& grid) const {
        TableShape s;
        s.font = SheetFont(9);
        const QFontMetricsF metrics(s.font, &device_);
        s.padX = mm(1.6);
        s.rowHeight = metrics.height() + mm(1.8);
        for (int r = 0; r < grid.rows; ++r) {
            if (grid.columnCount() > 0) s.labelWidth = std::max(s.labelWidth, metrics.horizontalAdvance(Text(grid.cell(0, r))));
            for (int c = 1; c < grid.columnCount(); ++c)
                s.cellWidth = std::max(s.cellWidth, metrics.horizontalAdvance(Text(grid.cell(c, r))));
        }
        s.labelWidth += 2 * s.padX;
        s.cellWidth = std::max(s.cellWidth + 2 * s.padX, mm(11));
        s.perBlock = std::max(1, static_cast<int>((width_ - s.labelWidth) / s.cellWidth));
        // A table of several blocks fills the width, so that the blocks line up as one.
        if (s.perBlock < grid.columnCount() - 1) s.cellWidth = std::max(s.cellWidth, (width_ - s.labelWidth) / s.perBlock);
        return s;
    }

    double firstBlockHeight(const TextGrid& grid) const { return grid.rows * shape(grid).rowHeight; }

    void table(const TextGrid& grid, Qt::Alignment align) {
        if (grid.columnCount() == 0 || grid.rows == 0) return;
        const TableShape s = shape(grid);
        int first = 1;
        do {
            const int end = std::min(grid.columnCount(), first + s.perBlock);
            if (first > 1) gap(mm(2.5));
            block(grid, s, first, end, align);
            first = end;
        } while (first < grid.columnCount());
    }

    void block(const TextGrid& grid, const TableShape& s, int first, int end, Qt::Alignment align) {
        const double height = grid.rows * s.rowHeight;
        ensure(height);
        if (p_) {
            std::vector<double> edges = {0, s.labelWidth};
            for (int c = first; c < end; ++c) edges.push_back(edges.back() + s.cellWidth);
            const double right = edges.back();
            p_->setPen(Qt::NoPen);
            p_->fillRect(QRectF(0, y_, right, s.rowHeight), HeaderFill);
            p_->fillRect(QRectF(0, y_, s.labelWidth, height), HeaderFill);
            p_->setFont(s.font);
            p_->setPen(Qt::black);
            for (int r = 0; r < grid.rows; ++r) {
                const double top = y_ + r * s.rowHeight;
                auto cell = [&](int column, double x0, double x1, Qt::Alignment a) {
                    p_->drawText(QRectF(x0 + s.padX, top, x1 - x0 - 2 * s.padX, s.rowHeight), a | Qt::AlignVCenter,
                                 Text(grid.cell(column, r)));
                };
                cell(0, edges[0], edges[1], Qt::AlignLeft);
                for (int c = first; c < end; ++c)
                    cell(c, edges[static_cast<std::size_t>(c - first + 1)], edges[static_cast<std::size_t>(c - first + 2)],
                         align);
            }
            p_->setPen(QPen(RuleColour, mm(0.15)));
            for (int r = 0; r <= grid.rows; ++r)
                p_->drawLine(QPointF(0, y_ + r * s.rowHeight), QPointF(right, y_ + r * s.rowHeight));
            for (double x : edges) p_->drawLine(QPointF(x, y_), QPointF(x, y_ + height));
        }
        y_ += height;
    }

    // --- the footer ---

    void footer() {
        if (!p_) return;
        const QFontMetricsF metrics(footerFont_, &device_);
        p_->setPen(QPen(RuleColour, mm(0.2)));
        p_->drawLine(QPointF(0, footerTop_), QPointF(width_, footerTop_));
        p_->setFont(footerFont_);
        p_->setPen(NoteColour);
        const QString settings = "Intervall " + IntervalText(c_.analysis, c_.separator) + " · Schrittweite " +
                                 Number(c_.analysis.StepWidth, c_.separator) + " · Genauigkeit " +
                                 PrecisionText(c_.analysis.Epsilon, c_.separator);
        const QString page = "Funktiograph · " + Text(c_.date) + " · Seite " + QString::number(page_) + " von " +
                             QString::number(pageTotal_);
        const double pageWidth = metrics.horizontalAdvance(page);
        const QRectF area(0, footerTop_ + mm(1.2), width_, device_.height() - footerTop_);
        p_->drawText(area.adjusted(0, 0, -(pageWidth + mm(5)), 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     settings);
        p_->drawText(area, Qt::AlignRight | Qt::AlignTop, page);
    }

    QPagedPaintDevice& device_;
    QPainter* p_;
    const WorksheetContents& c_;
    int pageTotal_;
    QFont footerFont_;
    double dpi_ = 72;
    double width_ = 0;
    double footerTop_ = 0;
    double bottom_ = 0;
    double y_ = 0;
    int page_ = 1;
    QString section_;  // the heading of the section being laid out
};

}  // namespace

std::string WorksheetDateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")).toStdString(); }

WorksheetContents WorksheetOf(const std::string& formulaText, const std::array<std::string, 4>& formulas,
                              const std::shared_ptr<const AnalysisResults>& results,
                              const AnalysisSettings& analysis, char separator) {
    WorksheetContents contents;
    contents.formulaText = formulaText;
    contents.formulas = formulas;
    contents.domain = DomainText(results->domain, separator);
    contents.symmetry = results->symmetry;
    contents.zeros = results->zeros;
    contents.monotony = results->monotony;
    contents.curvature = results->curvature;
    contents.valueTable = std::shared_ptr<const ValueTable>(results, &results->valueTable);
    contents.analysis = analysis;
    contents.date = WorksheetDateText(QDate::currentDate());
    contents.separator = separator;
    return contents;
}

QPageLayout WorksheetPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 18, 12),
                       QPageLayout::Millimeter);
}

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
    const QByteArray bytes = WorksheetPdf(contents);
    if (bytes.isEmpty())
        throw FileError(file, "Das Arbeitsblatt f\u00fcr die Datei \"" + file.string() +
                                  "\" kann nicht erzeugt werden");
    ReplaceFileContents(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace fg
