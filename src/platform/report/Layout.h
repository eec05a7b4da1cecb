#pragma once
// Report layouts in a text format of our own, one file per layout (NAME.layout).
//
// A line is a keyword followed by attributes; blank lines and lines starting with
// '#' are skipped. An attribute is `key=value` or a bare flag (`bold`); a value
// holding blanks is written in double quotes, with \" and \\ inside.
//
//   page size=A4 orientation=portrait margins=10,10,10,10
//        size is A4, A5, B5 or Letter, or width=/height= in mm; margins left,top,right,bottom
//   font family=NanumBarunGothic size=10          default font of the objects below
//   band header|detail|summary|footer height=40
//        header at the top of the page, then detail (record 1), then summary;
//        footer at the bottom. Each band at most once; they must fit on the page.
//   band detail height=4 newpage=RptPage
//        lists: a new page starts where the named field's value changes
//   text  x= y= w= h= caption="출 하 송 장"
//   field x= y= w= h= expr="saho + ' ' + hyun" format="#,##0.00"
//   line  x= y= w= h=       from (x,y) to (x+w,y+h)
//   box   x= y= w= h= fill=#e0e0e0
//   approvals x= y= w= h= title=5
//        the approval boxes: 결재칸수 boxes side by side, box i from the left titled
//        by 결재<n><n-i+1> (a title row `title` mm high, the signing room below)
//
// Objects belong to the band above them; x, y, w, h are millimetres from the band's
// top left. Object attributes: font=family size=points bold italic
// align=left|center|right valign=top|middle|bottom wrap pen=line width in mm.
//
// Expressions of a field object:
//   expr  := term { '+' term }        '+' joins texts
//   term  := name | "text" | 'text' | mid(expr, start, count) | sum(expr, expr, ...)
//          | total(expr)
// A name is a field of the record (any case) or, failing that, a program-wide value
// from the caller's lookup; a name that neither knows is an error. Texts of the
// record and of the lookup print without their surrounding blanks. mid() cuts a text
// by code-page-949 positions from 1, as fixed-width fields store it (a Hangul
// syllable takes two). sum() adds numbers (a blank text counts 0; any other text
// that is no number is an error), for totals such as the gross weight. total() adds
// its expression over every record a list prints (the record itself outside lists).
// In lists, `_pageno` is the page's number and `_pages` the number of pages.
//
// Display format of a field:
//   numbers  "#,##0.00": ',' groups thousands, digits after '.' are the decimals
//            (rounded half away from zero); each '0' before the point is a digit
//            always shown ("0000" prints 7 as 0007), and with none a zero value
//            prints as nothing ("#,###"). Text before and
//            after the mask is kept ("#,##0 톤"). A text that holds a number counts.
//   dates    "yyyy.mm.dd" (also yy, mm, dd in any order and separators): a date, or a
//            text holding yyyy.mm.dd, yyyy-mm-dd or yyyymmdd.
//   texts    "@": as stored, leading blanks kept (lines of a fixed-width file).
// A value the format does not fit prints as it is.
#include "platform/tables/Cursor.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace report {

// Program-wide values by name; an invalid QVariant for a name it does not know.
using Lookup = std::function<QVariant(const QString& name)>;

// A layout that cannot be read or used: the file, the line (0 for the whole file)
// and what is wrong.
struct LayoutError {
    QString file;
    int line = 0;
    QString message;
    // The text shown to the operator; it names the file.
    QString text() const;
};

// One node of a field expression.
struct Expression {
    enum class Kind { Literal, Name, Concat, Mid, Sum, Total };
    Kind kind = Kind::Literal;
    QString text;  // literal text or name
    QList<Expression> parts;  // Concat, Sum: their terms; Mid: the text
    int start = 1, count = 0;  // Mid
};

struct FontSpec {
    QString family = QStringLiteral("NanumBarunGothic");
    double size = 10;
    bool bold = false;
    bool italic = false;
};

enum class ObjectKind { Text, Field, Line, Box, Approvals };

struct Object {
    ObjectKind kind = ObjectKind::Text;
    int line = 0;  // line of the file, for errors
    double x = 0, y = 0, w = 0, h = 0;  // mm within the band
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    double pen = 0.2;  // mm
    QColor fill;       // boxes; invalid when unfilled
    QString caption;   // text objects
    Expression expr;   // field objects
    QString format;    // field objects
    double titleHeight = 5;  // approval boxes: their title row, mm
};

enum class BandKind { Header, Detail, Summary, Footer };

struct Band {
    BandKind kind = BandKind::Detail;
    double height = 0;  // mm
    QList<Object> objects;
    QString newPage;    // detail band: field whose change starts a new page
};

struct Layout {
    QString name;  // file name without the extension
    QString file;  // path it was read from
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};  // mm
    QList<Band> bands;  // in the order header, detail, summary, footer

    const Band* band(BandKind kind) const;
    // Printable width and height in mm.
    QSizeF printable() const;
};

// One attribute of a layout line as written, with where it stands in the line.
struct LineAttribute {
    QString key;
    QString value;
    bool flag = false;  // written without '='
    qsizetype from = 0, to = 0;  // its characters in the line, [from, to)
};
// Splits one line into its keyword (the first, a flag) and attributes; nullopt and
// the message when the quoting is broken.
std::optional<QList<LineAttribute>> splitLine(QStringView line, QString* error);
// `key=value` as a layout line holds it, quoted when the value needs it.
QString writeAttribute(const QString& key, const QString& value);

// Parses layout text; `file` names it in errors.
std::optional<Layout> parseLayout(const QString& text, const QString& file, LayoutError* error);
// Reads and parses a layout file (UTF-8). A missing or unreadable file is an error.
std::optional<Layout> loadLayout(const QString& path, LayoutError* error);

// The value of an expression for the current record of `record`. An unknown name
// is an error (message set, invalid result).
QVariant evaluate(const Expression& e, const tables::Cursor& record, const Lookup& lookup, QString* error);
// A value as printed: formatted by `format` (see above) or as plain text.
QString display(const QVariant& value, const QString& format);

}  // namespace report
