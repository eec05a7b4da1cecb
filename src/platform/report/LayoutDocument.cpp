/*
 * Holds a layout as its text, which is what gets edited and saved, next to the parsed form and the
 * last parse error, both derived from that text. Edits by property or attribute find an object by
 * its line number, counted from 1, rewrite that one line and reparse the whole text, keeping the
 * result only if it parses. Text set as a whole is kept even when it does not. The helpers check
 * layout names and characters and build a record for trying a layout without data.
 */
#include "platform/report/LayoutDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace report {

namespace {

QString codeOf(QChar c) { return QStringLiteral("U+%1").arg(int(c.unicode()), 4, 16, QChar(u'0')).toUpper(); }

// The line and paragraph separators (U+2028, U+2029) have Unicode categories of their own, so the
// test for control characters would miss them.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Names a field expression uses, in the order they first appear.
void collectNames(const Expression& e, QStringList& out)
{
    if (e.kind == Expression::Kind::Name) {
        // Names match in any case, so `Saho` after `saho` adds nothing and the first spelling
        // stays.
        if (!out.contains(e.text, Qt::CaseInsensitive)) out << e.text;
        return;
    }
    for (const Expression& p : e.parts) collectNames(p, out);
}

// Keys under which a property stands in a line; the first is the one added.
QStringList keysOf(Property p, ObjectKind kind)
{
    // An empty list means objects of this kind lack the property; setValue() refuses the edit on
    // it.
    switch (p) {
    case Property::X: return {QStringLiteral("x")};
    case Property::Y: return {QStringLiteral("y")};
    case Property::W: return {QStringLiteral("w")};
    case Property::H: return {QStringLiteral("h")};
    case Property::Text:
        if (kind == ObjectKind::Text) return {QStringLiteral("caption")};
        if (kind == ObjectKind::Field) return {QStringLiteral("expr")};
        return {};
    case Property::Format: return kind == ObjectKind::Field ? QStringList{QStringLiteral("format")} : QStringList{};
    case Property::FontFamily: return {QStringLiteral("font"), QStringLiteral("family")};
    case Property::FontSize: return {QStringLiteral("size")};
    case Property::Bold: return {QStringLiteral("bold")};
    case Property::Italic: return {QStringLiteral("italic")};
    }
    return {};
}

// Splits at '\n' only: lines of a CRLF file keep their '\r', so joining with '\n' gives back the
// same text.
QStringList linesOf(const QString& text) { return text.split(u'\n'); }

}  // namespace

bool checkLayoutName(const QString& name, QString* error)
{
    auto refuse = [&](const QString& why) {
        if (error) *error = QStringLiteral("양식 이름 '%1'을(를) 쓸 수 없습니다: %2").arg(name, why);
        return false;
    };
    if (name.trimmed().isEmpty()) return refuse(QStringLiteral("이름이 비어 있습니다"));
    // Both slashes separate folders. A leading, trailing or doubled one leaves an empty part, and
    // dots and colons are refused below, so "..", a drive or an extension cannot pass.
    const QStringList parts = QString(name).replace(u'/', u'\\').split(u'\\');
    for (const QString& part : parts) {
        if (part.isEmpty()) return refuse(QStringLiteral("빈 폴더 이름이 있습니다"));
        for (QChar c : part)
            if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
                return refuse(QStringLiteral("모르는 글자 '%1'").arg(isControl(c) ? codeOf(c) : QString(c)));
    }
    return true;
}

bool checkCharacters(QStringView text, bool wholeFile, QString* error)
{
    int line = 1;
    for (QChar c : text) {
        if (c == u'\n') ++line;
        // Line ends and tabs pass only in a whole file. A single value must stay on its line, so
        // there they are refused.
        if (wholeFile && (c == u'\n' || c == u'\r' || c == u'\t')) continue;
        if (!isControl(c) && !c.isNonCharacter()) continue;
        if (error) {
            *error = wholeFile ? QStringLiteral("양식에 쓸 수 없는 글자 %1가 %2행에 있습니다").arg(codeOf(c)).arg(line)
                               : QStringLiteral("양식에 쓸 수 없는 글자 %1가 있습니다").arg(codeOf(c));
        }
        return false;
    }
    return true;
}

// Builds one record in which each field holds its own name as text, so that a printed layout shows
// which field stands where.
std::unique_ptr<tables::MemoryCursor> sampleRecord(const Layout& layout, const Lookup& values)
{
    QStringList names;
    for (const Band& b : layout.bands)
        for (const Object& o : b.objects)
            if (o.kind == ObjectKind::Field) collectNames(o.expr, names);
    tables::Structure s;
    QVariantList row;
    for (const QString& n : names) {
        // Names the lookup knows stay out of the record: a record field comes first in evaluation
        // and would hide the lookup's value.
        if (values && values(n).isValid()) continue;
        s.append({n, tables::FieldType::Character, 254, 0});
        row << n;
    }
    auto c = std::make_unique<tables::MemoryCursor>(s);
    c->appendRow(row);
    return c;
}

bool LayoutDocument::open(const QString& path, const QString& source, QString* error)
{
    path_ = path;
    const QString from = source.isEmpty() ? path : source;
    QString text;
    QFile f(from);
    // A file that does not exist is no error: the document starts with empty text.
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            if (error) *error = LayoutError{from, 0, f.errorString()}.text();
            return false;
        }
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8(f.readAll());
        if (utf8.hasError()) {
            if (error) *error = LayoutError{from, 0, QStringLiteral("UTF-8 글자가 아닌 내용이 있습니다")}.text();
            return false;
        }
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    }
    // Unsaved until written to path(), when it came from elsewhere.
    saved_ = from == path ? text : QString();
    // The parse result is not passed on. A layout with mistakes still opens, so that its text can
    // be corrected; only unreadable or non-UTF-8 files make open() fail.
    setText(text);
    return true;
}

bool LayoutDocument::setText(const QString& text)
{
    text_ = text;
    error_ = {};
    // On failure layout_ becomes empty, so objectAt() finds nothing and value() and setValue()
    // have no object to work on until the text parses again.
    layout_ = parseLayout(text_, path_, &error_);
    return layout_.has_value();
}

// The pointer leads into layout_ and is dead after the next setText() or successful edit.
const Object* LayoutDocument::objectAt(int line) const
{
    if (!layout_) return nullptr;
    for (const Band& b : layout_->bands)
        for (const Object& o : b.objects)
            if (o.line == line) return &o;
    return nullptr;
}

QString LayoutDocument::attribute(int line, const QString& key) const
{
    const QString l = linesOf(text_).value(line - 1);
    const auto attrs = splitLine(l, nullptr);
    if (!attrs) return {};
    QString out;
    // Starts after the keyword and runs to the end, so a repeated key gives its last value: `x=1
    // x=5` yields 5.
    for (qsizetype i = 1; i < attrs->size(); ++i)
        if ((*attrs)[i].key == key) out = (*attrs)[i].value;
    return out;
}

QString LayoutDocument::value(int line, Property p) const
{
    // Values come from the parsed object, so defaults show even where the line does not write
    // them. Only an expression is read from the text, as the parser keeps it as a tree.
    const Object* o = objectAt(line);
    if (!o) return {};
    auto num = [](double v) { return QString::number(v, 'g', 10); };
    switch (p) {
    case Property::X: return num(o->x);
    case Property::Y: return num(o->y);
    case Property::W: return num(o->w);
    case Property::H: return num(o->h);
    case Property::Text:
        return o->kind == ObjectKind::Text ? o->caption : o->kind == ObjectKind::Field ? attribute(line, QStringLiteral("expr")) : QString();
    case Property::Format: return o->format;
    case Property::FontFamily: return o->font.family;
    case Property::FontSize: return num(o->font.size);
    case Property::Bold: return o->font.bold ? QStringLiteral("1") : QStringLiteral("0");
    case Property::Italic: return o->font.italic ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

bool LayoutDocument::setValue(int line, Property p, const QString& value, QString* error)
{
    const Object* o = objectAt(line);
    if (!o) {
        if (error) *error = QStringLiteral("%1행에 고칠 개체가 없습니다").arg(line);
        return false;
    }
    const QStringList keys = keysOf(p, o->kind);
    if (keys.isEmpty()) {
        if (error) *error = QStringLiteral("이 개체에는 그 항목이 없습니다");
        return false;
    }
    const bool isFlag = p == Property::Bold || p == Property::Italic;
    // Emptying a property removes its attribute, so the default applies again; an empty caption or
    // expression is written out instead. A flag is set by "1" and removed by anything else.
    const bool remove = isFlag ? value != u"1" : value.isEmpty() && p != Property::Text;
    return setKeys(line, keys, value, isFlag, remove, error);
}

bool LayoutDocument::setAttribute(int line, const QString& key, const QString& value, QString* error)
{
    // Needs no object on the line, so page, font and band lines can be edited too. An empty value
    // is written, not removed.
    return setKeys(line, {key}, value, false, false, error);
}

bool LayoutDocument::setKeys(int line, const QStringList& keys, const QString& value, bool isFlag, bool remove, QString* error)
{
    if (!checkCharacters(value, false, error)) return false;
    QString l = linesOf(text_).value(line - 1);
    // The '\r' comes off first and goes back last, so that an added attribute lands before it.
    const bool cr = l.endsWith(u'\r');
    if (cr) l.chop(1);
    const auto attrs = splitLine(l, error);
    if (!attrs) return false;

    // The last attribute of the keys is the one the parser keeps; the others go.
    qsizetype last = -1;
    for (qsizetype i = 1; i < attrs->size(); ++i)
        if (keys.contains((*attrs)[i].key)) last = i;
    // Goes from the back, because each change shifts the positions of everything after it.
    for (qsizetype i = attrs->size() - 1; i >= 1; --i) {
        const LineAttribute& a = (*attrs)[i];
        if (!keys.contains(a.key)) continue;
        if (i == last && !remove) {
            // Keeps the key as written, so a line using `family` does not switch to `font`.
            l.replace(a.from, a.to - a.from, isFlag ? a.key : writeAttribute(a.key, value));
        } else {
            // Takes the blanks before the attribute along: removing `bold` from `text x=1 bold
            // w=5` leaves `text x=1 w=5`.
            qsizetype from = a.from;
            while (from > 0 && l[from - 1].isSpace()) --from;
            l.remove(from, a.to - from);
        }
    }
    if (last < 0 && !remove) l += u' ' + (isFlag ? keys.first() : writeAttribute(keys.first(), value));
    if (cr) l += u'\r';
    return replaceLine(line, l, error);
}

bool LayoutDocument::replaceLine(int line, const QString& newLine, QString* error)
{
    QStringList lines = linesOf(text_);
    if (line < 1 || line > lines.size()) {
        if (error) *error = QStringLiteral("%1행이 없습니다").arg(line);
        return false;
    }
    lines[line - 1] = newLine;
    const QString text = lines.join(u'\n');
    LayoutError why;
    // The whole text is parsed, since one line can affect others, such as a band height that no
    // longer fits the page. Members change only after success, so a refused edit leaves the
    // document as it was.
    std::optional<Layout> parsed = parseLayout(text, path_, &why);
    if (!parsed) {
        if (error) *error = why.text();
        return false;
    }
    text_ = text;
    layout_ = std::move(parsed);
    error_ = {};
    return true;
}

bool LayoutDocument::save(QString* error)
{
    QString why;
    if (!checkCharacters(text_, true, &why)) {
        if (error) *error = LayoutError{path_, 0, why}.text();
        return false;
    }
    LayoutError parseError;
    // Text from setText() may be broken, so it is parsed again here and a layout with errors never
    // reaches the disk.
    if (!parseLayout(text_, path_, &parseError)) {
        if (error) *error = parseError.text();
        return false;
    }
    const QString where = QDir::toNativeSeparators(path_);
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        if (error) *error = QStringLiteral("양식 파일을 쓸 수 없습니다: %1").arg(where);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed write
    // leaves the old layout intact.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(text_.toUtf8()) < 0 || !file.commit()) {
        if (error) *error = QStringLiteral("양식 파일을 쓸 수 없습니다: %1 (%2)").arg(where, file.errorString());
        return false;
    }
    // Set only after the commit, so a failed save still counts as unsaved.
    saved_ = text_;
    return true;
}

}  // namespace report
