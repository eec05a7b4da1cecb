/*
 * Reads report layouts from a line-based text and turns record values into the text a report
 * prints. loadLayout() decodes the file and hands it to parseLayout(), which splits each line with
 * tokenize(), builds bands and objects, and has field expressions parsed into trees. Inside the
 * parser an error is thrown as a Failure; the public functions catch it and return an empty result
 * with a message. Later, evaluate() computes a tree for one record and display() applies a format
 * mask to the value. Sizes and positions are in millimetres.
 */
#include "platform/report/Layout.h"

#include "common/Cp949.h"
#include "common/Decimal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace report {

QString LayoutError::text() const
{
    const QString where = QDir::toNativeSeparators(file);
    if (line > 0) return QStringLiteral("보고서 양식 오류: %1 (%2행: %3)").arg(where).arg(line).arg(message);
    return QStringLiteral("보고서 양식 오류: %1 (%2)").arg(where, message);
}

// The pointer leads into `bands` and is good only until that list changes; null means the layout
// has no such band.
const Band* Layout::band(BandKind kind) const
{
    for (const Band& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

// Margins are taken off after the paper is turned, so they belong to the page as it is read. A4
// landscape with margins of 10 on all sides leaves 277 x 190.
QSizeF Layout::printable() const
{
    const QSizeF paper = pageSize.size(QPageSize::Millimeter);
    const QSizeF page = orientation == QPageLayout::Landscape ? paper.transposed() : paper;
    return {page.width() - margins.left() - margins.right(), page.height() - margins.top() - margins.bottom()};
}

namespace {

using Attr = LineAttribute;

// Thrown while parsing and caught in splitLine() and parseLayout(). It carries no position;
// parseLayout() adds the file and line.
struct Failure {
    QString message;
};

// Splits a line into its keyword and attributes.
QList<Attr> tokenize(QStringView line)
{
    QList<Attr> out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace()) ++i;
        if (i >= n) break;
        Attr a;
        const qsizetype start = i;
        // from and to form a half-open range in the line that was passed in, with key, '=' and
        // quotes included.
        a.from = i;
        while (i < n && !line[i].isSpace() && line[i] != u'=') ++i;
        a.key = line.mid(start, i - start).toString();
        // Happens only when a token starts with '='.
        if (a.key.isEmpty()) throw Failure{QStringLiteral("'=' 앞에 이름이 없습니다")};
        if (i < n && line[i] == u'=') {
            ++i;
            if (i < n && line[i] == u'"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = line[i++];
                    if (c == u'\\' && i < n) {
                        a.value += line[i++];
                    } else if (c == u'"') {
                        closed = true;
                        break;
                    } else {
                        a.value += c;
                    }
                }
                if (!closed) throw Failure{QStringLiteral("닫는 따옴표가 없습니다")};
                // Without this, a="x"b would silently split into two attributes.
                if (i < n && !line[i].isSpace()) throw Failure{QStringLiteral("따옴표 뒤에 빈칸이 없습니다")};
            } else {
                const qsizetype vs = i;
                while (i < n && !line[i].isSpace()) ++i;
                // An unquoted value runs to the next blank and keeps backslashes and inner quotes
                // unchanged. "key=" gives an empty value, which differs from a bare "key".
                a.value = line.mid(vs, i - vs).toString();
            }
        } else {
            // A bare word. Keywords, band names and switches such as bold are told from key=value
            // pairs by this mark.
            a.flag = true;
        }
        a.to = i;
        out.append(a);
    }
    return out;
}

// Refuses bare words and negative values but lets 0 through; callers that need more than 0 check
// it themselves.
double number(const Attr& a)
{
    bool ok = false;
    const double v = a.value.toDouble(&ok);
    if (!ok || a.flag || v < 0) throw Failure{QStringLiteral("%1의 값이 올바른 숫자가 아닙니다: '%2'").arg(a.key, a.value)};
    return v;
}

// Expression parser over one attribute value.
class ExprParser {
public:
    // Keeps only a view, so the text must outlive the parser.
    explicit ExprParser(QStringView s) : s_(s) {}

    // Recursive descent: concat() joins terms with '+', and term() calls concat() again for
    // function arguments. Whatever is left after the outermost expression is an error.
    Expression parseAll()
    {
        Expression e = concat();
        skip();
        if (i_ < s_.size()) fail(QStringLiteral("뜻을 알 수 없는 글자 '%1'").arg(s_[i_]));
        return e;
    }

private:
    Expression concat()
    {
        Expression first = term();
        skip();
        // A single term is returned without a Concat around it. That keeps the type of a lone
        // name, so a number can still take a number mask, whereas a Concat always evaluates to
        // text.
        if (i_ >= s_.size() || s_[i_] != u'+') return first;
        Expression c;
        c.kind = Expression::Kind::Concat;
        c.parts.append(first);
        while (i_ < s_.size() && s_[i_] == u'+') {
            ++i_;
            c.parts.append(term());
            skip();
        }
        return c;
    }

    Expression term()
    {
        skip();
        if (i_ >= s_.size()) fail(QStringLiteral("식이 끝에서 끊겼습니다"));
        const QChar c = s_[i_];
        if (c == u'"' || c == u'\'') {
            ++i_;
            Expression lit;
            while (i_ < s_.size() && s_[i_] != c) lit.text += s_[i_++];
            if (i_ >= s_.size()) fail(QStringLiteral("닫는 따옴표가 없습니다"));
            ++i_;
            return lit;
        }
        const QString id = identifier();
        if (id.isEmpty()) fail(QStringLiteral("뜻을 알 수 없는 글자 '%1'").arg(c));
        skip();
        // Only a following parenthesis makes a word a function, so a field may be called sum or
        // mid. Function names ignore case.
        if (i_ < s_.size() && s_[i_] == u'(') {
            ++i_;
            if (id.compare(QStringLiteral("sum"), Qt::CaseInsensitive) == 0) {
                Expression sum;
                sum.kind = Expression::Kind::Sum;
                sum.parts.append(concat());
                skip();
                // sum takes one or more arguments, and each may be a full expression of its own.
                while (i_ < s_.size() && s_[i_] == u',') {
                    ++i_;
                    sum.parts.append(concat());
                    skip();
                }
                expect(u')');
                return sum;
            }
            if (id.compare(QStringLiteral("total"), Qt::CaseInsensitive) == 0) {
                Expression total;
                total.kind = Expression::Kind::Total;
                // Exactly one argument: a comma after it fails in expect().
                total.parts.append(concat());
                expect(u')');
                return total;
            }
            if (id.compare(QStringLiteral("mid"), Qt::CaseInsensitive) != 0)
                fail(QStringLiteral("모르는 함수 '%1'").arg(id));
            Expression m;
            m.kind = Expression::Kind::Mid;
            m.parts.append(concat());
            expect(u',');
            m.start = integer();
            expect(u',');
            m.count = integer();
            expect(u')');
            // Positions count from 1, and a count of 0 is accepted.
            if (m.start < 1 || m.count < 0) fail(QStringLiteral("mid의 위치는 1부터입니다"));
            return m;
        }
        Expression name;
        name.kind = Expression::Kind::Name;
        name.text = id;
        return name;
    }

    // Digits and dots belong to a name, so "a.b" is one name. An empty result tells term() that
    // the character cannot begin one.
    QString identifier()
    {
        const qsizetype start = i_;
        while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_' || s_[i_] == u'.')) ++i_;
        return s_.mid(start, i_ - start).toString();
    }

    int integer()
    {
        skip();
        const qsizetype start = i_;
        while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
        bool ok = false;
        // The conversion fails for no digits at all and for a number beyond int; both give the
        // same message. A minus sign is not read.
        const int v = s_.mid(start, i_ - start).toInt(&ok);
        if (!ok) fail(QStringLiteral("숫자가 와야 합니다"));
        return v;
    }

    void expect(QChar c)
    {
        skip();
        if (i_ >= s_.size() || s_[i_] != c) fail(QStringLiteral("'%1'이(가) 와야 합니다").arg(c));
        ++i_;
    }

    void skip()
    {
        while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    }

    // Never returns, so callers go on without a check of their own. The message quotes the whole
    // expression.
    [[noreturn]] void fail(const QString& what) { throw Failure{QStringLiteral("식 '%1': %2").arg(s_.toString(), what)}; }

    QStringView s_;
    qsizetype i_ = 0;
};

// The name is matched without regard to case. "b5" means the JIS size, which is larger than ISO
// B5.
std::optional<QPageSize> paperByName(const QString& name)
{
    static const QHash<QString, QPageSize::PageSizeId> sizes = {
        {QStringLiteral("a4"), QPageSize::A4},
        {QStringLiteral("a5"), QPageSize::A5},
        {QStringLiteral("b5"), QPageSize::JisB5},
        {QStringLiteral("letter"), QPageSize::Letter},
    };
    auto it = sizes.constFind(name.toLower());
    if (it == sizes.cend()) return std::nullopt;
    return QPageSize(*it);
}

// All four values are needed, in the order left, top, right, bottom. Blanks after the commas are
// accepted, but the value must then be quoted or tokenize() ends it at the first blank.
QMarginsF margins(const Attr& a)
{
    const QStringList parts = a.value.split(u',');
    if (parts.size() != 4) throw Failure{QStringLiteral("margins에는 왼쪽,위,오른쪽,아래 네 값이 필요합니다")};
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || v[i] < 0) throw Failure{QStringLiteral("margins의 값이 올바르지 않습니다: '%1'").arg(a.value)};
    }
    return {v[0], v[1], v[2], v[3]};
}

// Reads a font attribute into `f`; false when `a` is not one.
bool fontAttr(const Attr& a, FontSpec& f)
{
    if (a.key == u"font" || a.key == u"family") {
        if (a.value.trimmed().isEmpty()) throw Failure{QStringLiteral("글꼴 이름이 비어 있습니다")};
        f.family = a.value;
    } else if (a.key == u"size") {
        f.size = number(a);
        if (f.size <= 0) throw Failure{QStringLiteral("글꼴 크기는 0보다 커야 합니다")};
    } else if (a.key == u"bold" && a.flag) {
        // The switches only turn a style on. An object that inherits bold from the font line has
        // no way to drop it, and "bold=no" is refused as an unknown item.
        f.bold = true;
    } else if (a.key == u"italic" && a.flag) {
        f.italic = true;
    } else {
        return false;
    }
    return true;
}

const char* bandWord(BandKind k)
{
    switch (k) {
    case BandKind::Header: return "header";
    case BandKind::Detail: return "detail";
    case BandKind::Summary: return "summary";
    case BandKind::Footer: return "footer";
    }
    return "";
}

// Starts from the default font and overrides it with the object's own attributes. An attribute
// that does not belong to this kind of object is an error, so misspellings do not pass unnoticed.
Object parseObject(ObjectKind kind, const QList<Attr>& attrs, const FontSpec& defaultFont)
{
    Object o;
    o.kind = kind;
    o.font = defaultFont;
    // Tracks presence apart from the values, because 0 is a legal coordinate.
    bool has[4] = {false, false, false, false};
    bool hasCaption = false, hasExpr = false;
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    // Index 0 is the keyword itself.
    for (qsizetype i = 1; i < attrs.size(); ++i) {
        const Attr& a = attrs[i];
        if (a.key == u"x") { o.x = number(a); has[0] = true; }
        else if (a.key == u"y") { o.y = number(a); has[1] = true; }
        else if (a.key == u"w") { o.w = number(a); has[2] = true; }
        else if (a.key == u"h") { o.h = number(a); has[3] = true; }
        else if (fontAttr(a, o.font)) {}
        else if (a.key == u"align" && !a.flag) {
            if (a.value == u"left") h = Qt::AlignLeft;
            else if (a.value == u"center") h = Qt::AlignHCenter;
            else if (a.value == u"right") h = Qt::AlignRight;
            else throw Failure{QStringLiteral("align은 left, center, right 중 하나입니다: '%1'").arg(a.value)};
        } else if (a.key == u"valign" && !a.flag) {
            if (a.value == u"top") v = Qt::AlignTop;
            else if (a.value == u"middle") v = Qt::AlignVCenter;
            else if (a.value == u"bottom") v = Qt::AlignBottom;
            else throw Failure{QStringLiteral("valign은 top, middle, bottom 중 하나입니다: '%1'").arg(a.value)};
        } else if (a.key == u"wrap" && a.flag) {
            o.wrap = true;
        } else if (a.key == u"pen") {
            o.pen = number(a);
        } else if (a.key == u"fill" && kind == ObjectKind::Box) {
            // A bare "fill" has an empty value, which yields an invalid colour and is refused
            // below.
            o.fill = QColor(a.value);
            if (!o.fill.isValid()) throw Failure{QStringLiteral("fill의 색이 올바르지 않습니다: '%1'").arg(a.value)};
        } else if (a.key == u"caption" && kind == ObjectKind::Text && !a.flag) {
            o.caption = a.value;
            hasCaption = true;
        } else if (a.key == u"expr" && kind == ObjectKind::Field && !a.flag) {
            // Parsed while loading, so a syntax error is reported with its layout line and not in
            // the middle of a report.
            o.expr = ExprParser(a.value).parseAll();
            hasExpr = true;
        } else if (a.key == u"format" && kind == ObjectKind::Field && !a.flag) {
            o.format = a.value;
        } else if (a.key == u"title" && kind == ObjectKind::Approvals) {
            o.titleHeight = number(a);
        } else {
            throw Failure{QStringLiteral("%1에 쓸 수 없는 항목 '%2'").arg(attrs[0].key, a.key)};
        }
    }
    if (!(has[0] && has[1] && has[2] && has[3])) throw Failure{QStringLiteral("x, y, w, h가 모두 있어야 합니다")};
    if (kind == ObjectKind::Text && !hasCaption) throw Failure{QStringLiteral("text에 caption이 없습니다")};
    if (kind == ObjectKind::Field && !hasExpr) throw Failure{QStringLiteral("field에 expr가 없습니다")};
    if (kind == ObjectKind::Approvals && (o.titleHeight <= 0 || o.titleHeight > o.h))
        throw Failure{QStringLiteral("approvals의 title은 0보다 크고 h보다 작아야 합니다")};
    // The horizontal and vertical parts are collected separately, so either attribute may be
    // missing or come first.
    o.align = h | v;
    return o;
}

}  // namespace

// Gives the tokens of a single line without letting a Failure escape. `error` may be null.
std::optional<QList<LineAttribute>> splitLine(QStringView line, QString* error)
{
    try {
        return tokenize(line);
    } catch (const Failure& f) {
        if (error) *error = f.message;
        return std::nullopt;
    }
}

// Writes an attribute so that tokenize() reads the same value back. The value a "b" for caption
// becomes caption="a \"b\"", while a value without blanks, quotes or backslashes stays bare.
QString writeAttribute(const QString& key, const QString& value)
{
    bool plainValue = !value.isEmpty() && value[0] != u'"';
    for (QChar c : value)
        if (c.isSpace() || c == u'"' || c == u'\\') plainValue = false;
    if (plainValue) return key + u'=' + value;
    QString quoted = value;
    // Backslashes must be doubled first; the other way round, those added in front of quotes would
    // be doubled too.
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return key + QStringLiteral("=\"") + quoted + u'"';
}

// Stops at the first error and returns nothing of the layout read so far.
std::optional<Layout> parseLayout(const QString& text, const QString& file, LayoutError* error)
{
    Layout layout;
    layout.file = file;
    layout.name = QFileInfo(file).completeBaseName();
    FontSpec font;
    Band* current = nullptr;
    bool sawPage = false;
    const QStringList lines = text.split(u'\n');
    // Declared outside the try block so that the handler can report the line reached.
    int lineNo = 0;
    try {
        for (const QString& raw : lines) {
            ++lineNo;
            // Trimming also removes the carriage return of files with Windows line ends. A '#'
            // starts a comment only at the beginning of a line.
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            const QList<Attr> attrs = tokenize(line);
            const QString word = attrs[0].key;
            if (!attrs[0].flag) throw Failure{QStringLiteral("줄이 낱말로 시작해야 합니다")};
            if (word == u"page") {
                if (sawPage) throw Failure{QStringLiteral("page가 두 번 있습니다")};
                // Objects are checked against the printable area as they are read, so the paper
                // must be settled before the first band.
                if (!layout.bands.isEmpty()) throw Failure{QStringLiteral("page는 띠보다 앞에 와야 합니다")};
                sawPage = true;
                double width = 0, height = 0;
                for (qsizetype i = 1; i < attrs.size(); ++i) {
                    const Attr& a = attrs[i];
                    if (a.key == u"size") {
                        auto p = paperByName(a.value);
                        if (!p) throw Failure{QStringLiteral("모르는 용지 '%1'").arg(a.value)};
                        layout.pageSize = *p;
                    } else if (a.key == u"width") {
                        width = number(a);
                    } else if (a.key == u"height") {
                        height = number(a);
                    } else if (a.key == u"orientation") {
                        if (a.value == u"portrait") layout.orientation = QPageLayout::Portrait;
                        else if (a.value == u"landscape") layout.orientation = QPageLayout::Landscape;
                        else throw Failure{QStringLiteral("orientation은 portrait나 landscape입니다: '%1'").arg(a.value)};
                    } else if (a.key == u"margins") {
                        layout.margins = margins(a);
                    } else {
                        throw Failure{QStringLiteral("page에 쓸 수 없는 항목 '%1'").arg(a.key)};
                    }
                }
                if ((width > 0) != (height > 0)) throw Failure{QStringLiteral("width와 height는 함께 씁니다")};
                // An explicit width and height win over size, wherever they stand on the line.
                if (width > 0) layout.pageSize = QPageSize(QSizeF(width, height), QPageSize::Millimeter);
                // Checked even when the line gives no margins, as the default ones may not fit a
                // small paper.
                const QSizeF room = layout.printable();
                if (room.width() <= 0 || room.height() <= 0) throw Failure{QStringLiteral("여백이 용지보다 큽니다")};
            } else if (word == u"font") {
                if (!layout.bands.isEmpty()) throw Failure{QStringLiteral("font는 띠보다 앞에 와야 합니다")};
                // Several font lines add up, each changing only what it names. Since they must
                // precede the bands, all objects start from the final result.
                for (qsizetype i = 1; i < attrs.size(); ++i)
                    if (!fontAttr(attrs[i], font)) throw Failure{QStringLiteral("font에 쓸 수 없는 항목 '%1'").arg(attrs[i].key)};
            } else if (word == u"band") {
                if (attrs.size() < 2 || !attrs[1].flag) throw Failure{QStringLiteral("band 뒤에 띠 이름이 와야 합니다")};
                Band b;
                const QString kind = attrs[1].key;
                if (kind == u"header") b.kind = BandKind::Header;
                else if (kind == u"detail") b.kind = BandKind::Detail;
                else if (kind == u"summary") b.kind = BandKind::Summary;
                else if (kind == u"footer") b.kind = BandKind::Footer;
                else throw Failure{QStringLiteral("모르는 띠 '%1'").arg(kind)};
                if (layout.band(b.kind)) throw Failure{QStringLiteral("띠 %1이(가) 두 번 있습니다").arg(kind)};
                // Compares enumerator values, so BandKind has to keep the order header, detail,
                // summary, footer.
                if (!layout.bands.isEmpty() && int(layout.bands.last().kind) > int(b.kind))
                    throw Failure{QStringLiteral("띠는 header, detail, summary, footer 순서로 씁니다")};
                bool hasHeight = false;
                for (qsizetype i = 2; i < attrs.size(); ++i) {
                    // newpage is accepted only on the detail band and with a value; any other use
                    // falls through to the error below.
                    if (attrs[i].key == u"newpage" && b.kind == BandKind::Detail && !attrs[i].flag && !attrs[i].value.isEmpty()) {
                        b.newPage = attrs[i].value;
                        continue;
                    }
                    if (attrs[i].key != u"height") throw Failure{QStringLiteral("band에 쓸 수 없는 항목 '%1'").arg(attrs[i].key)};
                    b.height = number(attrs[i]);
                    hasHeight = true;
                }
                if (!hasHeight) throw Failure{QStringLiteral("band에 height가 없습니다")};
                layout.bands.append(b);
                // Appending may move the list's storage, so the pointer is taken again after each
                // append.
                current = &layout.bands.last();
            } else if (word == u"text" || word == u"field" || word == u"line" || word == u"box" || word == u"approvals") {
                if (!current) throw Failure{QStringLiteral("%1이(가) 어느 띠에도 속하지 않습니다").arg(word)};
                const ObjectKind kind = word == u"text" ? ObjectKind::Text
                                        : word == u"field" ? ObjectKind::Field
                                        : word == u"line" ? ObjectKind::Line
                                        : word == u"box"  ? ObjectKind::Box
                                                          : ObjectKind::Approvals;
                Object o = parseObject(kind, attrs, font);
                o.line = lineNo;
                // Decimal fractions do not add up exactly: y=0.1 and h=0.2 give slightly more than
                // 0.3 and would be refused in a band of that height.
                const double eps = 0.01;
                // y counts from the top of the band and x from the left margin. Only the bottom
                // and right edges need a check, because number() refuses negative values.
                if (o.y + o.h > current->height + eps || o.x + o.w > layout.printable().width() + eps)
                    throw Failure{QStringLiteral("%1이(가) 띠 %2 밖으로 나갑니다").arg(word, QString::fromLatin1(bandWord(current->kind)))};
                current->objects.append(o);
            } else {
                throw Failure{QStringLiteral("모르는 낱말 '%1'").arg(word)};
            }
        }
        // The checks from here on concern the whole file, so no line is reported.
        lineNo = 0;
        if (layout.bands.isEmpty()) throw Failure{QStringLiteral("띠가 하나도 없습니다")};
        double total = 0;
        // One page must have room for each band once; further detail rows are not considered here.
        for (const Band& b : layout.bands) total += b.height;
        if (total > layout.printable().height() + 0.01)
            throw Failure{QStringLiteral("띠의 높이 합 %1mm가 용지의 인쇄 영역 %2mm보다 큽니다").arg(total).arg(layout.printable().height())};
    } catch (const Failure& f) {
        if (error) *error = {file, lineNo, f.message};
        return std::nullopt;
    }
    return layout;
}

std::optional<Layout> loadLayout(const QString& path, LayoutError* error)
{
    QFile f(path);
    if (!f.exists()) {
        if (error) *error = {path, 0, QStringLiteral("파일이 없습니다")};
        return std::nullopt;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = {path, 0, f.errorString()};
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Invalid bytes reject the file as a whole, so no replacement characters end up in captions.
    if (utf8.hasError()) {
        if (error) *error = {path, 0, QStringLiteral("UTF-8 글자가 아닌 내용이 있습니다")};
        return std::nullopt;
    }
    // A byte order mark left in place would stick to the first word and make it unknown.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return parseLayout(text, path, error);
}

namespace {

// Text of a value without a mask: null gives nothing, logicals give T or F, and strings lose their
// outer blanks.
QString plain(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    switch (v.metaType().id()) {
    case QMetaType::QString: return v.toString().trimmed();
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    // Fifteen digits hide binary remainders, so 0.1 + 0.2 prints as 0.3.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QStringList: return v.toStringList().join(u' ').trimmed();
    default: return v.toString().trimmed();
    }
}

// Blank text counts as no number rather than 0, so display() leaves such a field empty instead of
// printing a zero.
std::optional<Decimal> asNumber(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Decimal::fromInt(v.toLongLong());
    case QMetaType::Double:
        return Decimal::fromDouble(v.toDouble(), 6);
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return std::nullopt;
        bool ok = false;
        const Decimal d = Decimal::parse(t, &ok);
        if (ok) return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QDate> asDate(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().isValid() ? std::optional(v.toDate()) : std::nullopt;
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.metaType().id() != QMetaType::QString) return std::nullopt;
    const QString t = v.toString().trimmed();
    // The whole text must match one of the patterns; a date followed by a time is not recognised.
    for (const char* f : {"yyyy.MM.dd", "yyyy-MM-dd", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

QString grouped(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one before
        // index 1 and one before index 4, giving 1,234,567. The input must have no sign, or "-123"
        // would become "-,123".
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

// Formats by the part of the mask in [from, to) and copies the text around it. -1234.5 with
// #,##0.00 has two decimals, gives the digits 1234.50, is grouped to 1,234.50 and gets its sign
// back: -1,234.50.
QString numberMask(const Decimal& value, const QString& mask, qsizetype from, qsizetype to)
{
    const QString core = mask.mid(from, to - from);
    const qsizetype point = core.indexOf(u'.');
    const QString whole = point < 0 ? core : core.left(point);
    const int decimals = point < 0 ? 0 : int(core.size() - point - 1);
    const bool group = whole.contains(u',');
    // A 0 before the point asks for zeros to be shown. Without one, a zero prints nothing, not
    // even the text around the mask.
    const bool keepZero = whole.contains(u'0');

    const Decimal r = value.rounded(decimals);
    if (r.isZero() && !keepZero) return {};
    QString t = r.toString(decimals);
    const bool negative = t.startsWith(u'-');
    if (negative) t.remove(0, 1);
    const qsizetype dot = t.indexOf(u'.');
    QString intPart = dot < 0 ? t : t.left(dot);
    // With #.## the value 0.5 prints as .50.
    if (intPart == u"0" && !keepZero) intPart.clear();
    // Each 0 before the point stands for one digit at least: 7 with the mask 000 gives 007.
    const qsizetype minDigits = whole.count(u'0');
    if (intPart.size() < minDigits) intPart = intPart.rightJustified(minDigits, u'0');
    if (group) intPart = grouped(intPart);
    QString out = intPart;
    if (decimals > 0) out += u'.' + t.mid(dot + 1);
    if (negative) out.prepend(u'-');
    return mask.left(from) + out + mask.mid(to);
}

QString dateMask(const QDate& d, QString mask)
{
    // The longest pattern goes first; otherwise yyyy would be taken as two yy and print 2424 for
    // 2024. 2024-03-05 with yy.mm.dd gives 24.03.05.
    mask.replace(QStringLiteral("yyyy"), QStringLiteral("\x01"));
    mask.replace(QStringLiteral("yy"), QStringLiteral("\x02"));
    mask.replace(QStringLiteral("mm"), QStringLiteral("\x03"));
    mask.replace(QStringLiteral("dd"), QStringLiteral("\x04"));
    mask.replace(u'\x01', QString::number(d.year()).rightJustified(4, u'0'));
    mask.replace(u'\x02', QString::number(d.year() % 100).rightJustified(2, u'0'));
    mask.replace(u'\x03', QString::number(d.month()).rightJustified(2, u'0'));
    mask.replace(u'\x04', QString::number(d.day()).rightJustified(2, u'0'));
    return mask;
}

// Only lower-case letters count. Any text in the mask that contains one of these pairs makes it a
// date mask.
bool isDateMask(const QString& mask)
{
    return mask.contains(QStringLiteral("yy")) || mask.contains(QStringLiteral("mm")) || mask.contains(QStringLiteral("dd"));
}

}  // namespace

// Computes a tree for one record, recursing into its parts. An invalid result means failure, and
// each level passes it up at once, so the message set deepest down survives.
QVariant evaluate(const Expression& e, const tables::Cursor& record, const Lookup& lookup, QString* error)
{
    switch (e.kind) {
    case Expression::Kind::Literal:
        return e.text;
    case Expression::Kind::Name: {
        const int f = record.fieldIndex(e.text);
        // A field of the record wins over a program value of the same name.
        if (f >= 0) return record.value(f);
        QVariant v = lookup ? lookup(e.text) : QVariant();
        // An invalid variant from the lookup means "unknown name"; a null value of a valid type
        // passes.
        if (!v.isValid()) {
            if (error) *error = QStringLiteral("레코드에도 프로그램 값에도 없는 이름 '%1'").arg(e.text);
            return {};
        }
        return v;
    }
    case Expression::Kind::Concat: {
        QString out;
        for (const Expression& p : e.parts) {
            const QVariant v = evaluate(p, record, lookup, error);
            if (!v.isValid()) return {};
            // Literals keep their blanks, so 'No. ' + name keeps its gap, while values are trimmed
            // by plain().
            out += p.kind == Expression::Kind::Literal ? v.toString() : plain(v);
        }
        return out;
    }
    // Total is computed like Sum, for the given record alone; nothing is added up across records
    // here.
    case Expression::Kind::Total:
    case Expression::Kind::Sum: {
        Decimal total;
        for (const Expression& p : e.parts) {
            const QVariant v = evaluate(p, record, lookup, error);
            if (!v.isValid()) return {};
            // A blank text adds nothing, but any other text that is not a number ends the whole
            // sum with an error.
            if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty()) continue;
            const std::optional<Decimal> n = asNumber(v);
            if (!n) {
                if (error) *error = QStringLiteral("sum()에 숫자가 아닌 값 '%1'").arg(plain(v));
                return {};
            }
            total += *n;
        }
        return QVariant::fromValue(total);
    }
    case Expression::Kind::Mid: {
        const QVariant v = evaluate(e.parts.value(0), record, lookup, error);
        if (!v.isValid()) return {};
        // Strings go in untrimmed, because dropping leading blanks would shift the positions.
        const QString t = v.metaType().id() == QMetaType::QString ? v.toString() : plain(v);
        // Start and count are applied to code-page bytes, where a Hangul syllable takes two: a
        // count of 4 covers two syllables.
        return cp949::slice(cp949::encode(t), e.start, e.count);
    }
    }
    return {};
}

// Applies the format if the value suits it and otherwise falls back to plain text, so an
// unsuitable value is still printed.
QString display(const QVariant& value, const QString& format)
{
    if (format.isEmpty()) return plain(value);
    // "@": a text as stored, its leading blanks kept (fixed-width lines).
    if (format == u"@" && value.metaType().id() == QMetaType::QString) {
        QString t = value.toString();
        while (t.endsWith(u' ')) t.chop(1);
        return t;
    }
    // Must come before the number mask, since the dots in yyyy.mm.dd would be taken for one.
    if (isDateMask(format)) {
        if (auto d = asDate(value)) return dateMask(*d, format);
        return plain(value);
    }
    // Finds the first unbroken run of mask characters. In "(#,##0)" it is 1 to 6, and 1234 prints
    // as (1,234). A dot or comma in the text before it would start the run too early.
    qsizetype from = -1, to = -1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        const bool maskChar = c == u'#' || c == u'0' || c == u',' || c == u'.';
        if (maskChar && from < 0) from = i;
        if (maskChar) to = i + 1;
        else if (from >= 0) break;
    }
    if (from < 0) return plain(value);
    // A string that reads as a number is masked like one.
    if (auto n = asNumber(value)) return numberMask(*n, format, from, to);
    return plain(value);
}

}  // namespace report
