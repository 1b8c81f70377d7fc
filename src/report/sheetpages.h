#pragma once
// The page flow of a printed sheet: headings, paragraphs, rules and tables laid out from the
// top of a page down, with a new page (and its footer) wherever the next piece does not fit.
// Without a painter it only counts the pages, which is how the footers learn the number of
// pages before the first one is painted.
#include <QColor>
#include <QFont>
#include <QString>

#include <string>

#include "analysis/grid.h"

class QPagedPaintDevice;
class QPainter;
class QTextLayout;

namespace fg {

inline const QColor SheetRuleColour(110, 110, 110);
inline const QColor SheetHeaderFill(234, 234, 234);
inline const QColor SheetNoteColour(70, 70, 70);

QFont SheetFont(qreal points, bool bold = false);
inline QString SheetText(const std::string& utf8) { return QString::fromStdString(utf8); }

class SheetPages {
public:
    // What every page's footer says: the settings on the left, "<stamp> · Seite n von m" on the right.
    struct Footer {
        QString settings;
        QString stamp;
        int pageTotal = 0;
    };

    SheetPages(QPagedPaintDevice& device, QPainter* painter, Footer footer);

    // Ends the last page with its footer.
    void finish() { footer(); }
    int pages() const { return page_; }

    double mm(double v) const { return v * dpi_ / 25.4; }
    QPagedPaintDevice& device() const { return device_; }
    // nullptr while the pages are only counted.
    QPainter* painter() const { return p_; }
    double width() const { return width_; }
    double bottom() const { return bottom_; }
    double y() const { return y_; }
    // Moves down by `height` after the caller has painted something that tall at y().
    void advance(double height) { y_ += height; }

    // A section that goes on over a page break says so at the top of the new page.
    void newPage();
    // Starts a new page unless `height` fits on this one (or this one is still empty).
    void ensure(double height);
    // Vertical space, dropped at the top of a page.
    void gap(double height);
    // A heading stays on the page of what follows it: `keepWithNext` of it at least.
    void heading(const QString& text, double keepWithNext);
    void rule();
    // Lines of `text` broken at blanks, or anywhere in a word too long for a line; each line
    // goes to the next page when it does not fit on this one.
    void paragraph(const QString& text, const QFont& font, const QColor& colour, double indent = 0);
    // "label text", the labels right-aligned so that their "=" line up, the text's further
    // lines indented under its first one: a formula longer than the page is broken, never cut off.
    void labelled(const QString& label, const QString& text, const QFont& font, double labelWidth);

    // A grid as a table: row 0 and column 0 are its headings. A grid wider than the page is
    // broken into blocks of columns, one under the other, each with column 0 in front again.
    void table(const TextGrid& grid, Qt::Alignment align);
    // The height of the table's first block, to keep a heading with it.
    double firstBlockHeight(const TextGrid& grid) const;

private:
    struct TableShape {
        QFont font;
        double padX = 0, rowHeight = 0, labelWidth = 0, cellWidth = 0;
        int perBlock = 1;
    };

    void lay(QTextLayout& layout, double width) const;
    TableShape shape(const TextGrid& grid) const;
    void block(const TextGrid& grid, const TableShape& s, int first, int end, Qt::Alignment align);
    void footer();

    QPagedPaintDevice& device_;
    QPainter* p_;
    Footer footer_;
    QFont footerFont_;
    double dpi_ = 72;
    double width_ = 0;
    double footerTop_ = 0;
    double bottom_ = 0;
    double y_ = 0;
    int page_ = 1;
    QString section_;  // the heading of the section being laid out
};

}  // namespace fg
