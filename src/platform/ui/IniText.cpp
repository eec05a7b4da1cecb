/*
 * Turns the bytes of a file into a list of lines and back, remembering the encoding in between, so
 * a load, a setValue and a save keep the text of the other lines. find gives the line range of a
 * section; value, keys and setValue walk that range and let entry split each line. No index is
 * kept: a lookup scans lines_ afresh, and a range from find holds only until a line is inserted.
 */
#include "platform/ui/IniText.h"

#include "common/Cp949.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
// Blanks inside the brackets go too, so "[ Main ]" gives "Main". A line that is no header and the
// header "[]" both give an empty name, so callers test isHeader first.
QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']')) return t.mid(1, t.size() - 2).trimmed();
    return {};
}
bool isHeader(const QString& line)
{
    const QString t = line.trimmed();
    return t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']');
}
}  // namespace

IniText IniText::fromBytes(const QByteArray& bytes)
{
    IniText ini;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.encoding_ = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        // Stateless makes a sequence cut off at the end of the bytes count as an error. hasError
        // says something only after decode has been turned into a string.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = utf8.decode(bytes);
        bool ascii = true;
        for (char c : bytes)
            if (uchar(c) >= 0x80) { ascii = false; break; }
        // Pure ASCII reads the same either way and is kept as Cp949, so Korean text added later is
        // written in that code page.
        if (!utf8.hasError() && !ascii) {
            ini.encoding_ = Encoding::Utf8;
            text = decoded;
        } else {
            ini.encoding_ = Encoding::Cp949;
            text = cp949::decode(bytes);
        }
    }
    // The pairs go first: replacing lone CRs first would turn one CR LF into two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    if (!text.isEmpty()) {
        ini.lines_ = text.split(u'\n');
        // "a\nb\n" splits into "a", "b" and an empty piece; left in, that piece would add a blank
        // line at each save.
        if (text.endsWith(u'\n')) ini.lines_.removeLast();
    }
    return ini;
}

QByteArray IniText::toBytes() const
{
    QString text;
    for (const QString& l : lines_) text += l + QLatin1String("\r\n");
    switch (encoding_) {
    case Encoding::Utf8: return text.toUtf8();
    case Encoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Cp949: break;
    }
    return cp949::encode(text);
}

bool IniText::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(QFileInfo(path).fileName(), f.errorString());
        return false;
    }
    *this = fromBytes(f.readAll());
    return true;
}

bool IniText::save(const QString& path, QString* error) const
{
    QSaveFile f(path);
    // QSaveFile replaces the target only in commit, so a failed write leaves the old file as it
    // was.
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit()) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(QFileInfo(path).fileName(), f.errorString());
        return false;
    }
    return true;
}

bool IniText::entry(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || isHeader(t)) return false;
    const qsizetype eq = t.indexOf(u'=');
    // Only the first "=" splits, so "a=b=c" has the value "b=c". A line that starts with "=" has
    // no key and is no entry.
    if (eq <= 0) return false;
    if (key) *key = t.left(eq).trimmed();
    if (value) *value = t.mid(eq + 1).trimmed();
    return true;
}

// The first section of that name counts, up to the next header of whatever name. For the lines
// "[A]", "x=1", "[B]", section A has header 0 and end 2.
IniText::Range IniText::find(const QString& section) const
{
    Range r;
    for (int i = 0; i < lines_.size(); ++i) {
        if (!isHeader(lines_[i])) continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (sectionName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0) r.header = i;
    }
    if (r.header >= 0) r.end = int(lines_.size());
    return r;
}

bool IniText::hasSection(const QString& section) const { return find(section).header >= 0; }

std::optional<QString> IniText::value(const QString& section, const QString& key) const
{
    const Range r = find(section);
    if (r.header < 0) return std::nullopt;
    QString k, v;
    for (int i = r.header + 1; i < r.end; ++i)
        if (entry(lines_[i], &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

QStringList IniText::keys(const QString& section) const
{
    QStringList out;
    const Range r = find(section);
    QString k;
    for (int i = r.header + 1; r.header >= 0 && i < r.end; ++i)
        if (entry(lines_[i], &k, nullptr)) out << k;
    return out;
}

void IniText::setValue(const QString& section, const QString& key, const QString& value)
{
    const Range r = find(section);
    if (r.header < 0) {
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
        return;
    }
    QString k;
    int last = r.header;
    for (int i = r.header + 1; i < r.end; ++i) {
        if (entry(lines_[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0) {
            // The key keeps the spelling it has in the file, not the caller's.
            lines_[i] = k + QLatin1Char('=') + value;
            return;
        }
        // Trailing blank lines are not counted, so a new key lands above the gap before the next
        // section: with "[A]", "x=1", "", "[B]" last is 1 and the key goes in at 2.
        if (!lines_[i].trimmed().isEmpty()) last = i;
    }
    lines_.insert(last + 1, key + QLatin1Char('=') + value);
}
