/*
 * Holds a settings file as raw lines and edits them in memory; nothing reaches the disk until
 * save(). Reads and changes both go through find(), whose line indexes hold only until a line is
 * inserted. Lines are decoded for comparing, and just the changed or added ones are encoded again.
 * The newline style and final newline noted on reading let save() rebuild the file.
 */
#include "platform/office/IniFile.h"

#include "common/Cp949.h"

#include <QFile>
#include <QSaveFile>

namespace office {

namespace {
QStringView sectionName(QStringView line)
{
    // Text after the bracket is ignored: " [ Ports ] x" gives "Ports".
    line = line.trimmed();
    if (line.size() < 2 || line.front() != u'[') return {};
    const qsizetype close = line.indexOf(u']');
    if (close < 0) return {};
    return line.mid(1, close - 1).trimmed();
}
bool isSection(QStringView line)
{
    const QStringView t = line.trimmed();
    return t.startsWith(u'[') && t.contains(u']');
}
}  // namespace

IniFile::IniFile(const QString& path) : path_(path)
{
    QFile f(path);
    if (!f.exists()) return;
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("설정 파일을 읽을 수 없습니다: %1 (%2)").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) return;
    // One CRLF is enough to make every line end that way on saving; a file without line breaks
    // gets CRLF too.
    newline_ = bytes.contains("\r\n") || !bytes.contains('\n') ? QByteArray("\r\n") : QByteArray("\n");
    endsWithNewline_ = bytes.endsWith('\n');
    lines_ = bytes.split('\n');
    // Splitting "a\nb\n" gives a, b and an empty piece, which is no line; save() puts the final
    // newline back.
    if (endsWithNewline_) lines_.removeLast();
    for (QByteArray& l : lines_)
        if (l.endsWith('\r')) l.chop(1);
}

QString IniFile::line(qsizetype i) const { return cp949::decode(lines_[i]); }

IniFile::Found IniFile::find(const QString& section, const QString& key) const
{
    // If a section name occurs twice, the search goes on to the later one until the key turns up.
    // Without the key, the result describes the last such section.
    Found r;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString header = line(i);
        if (!isSection(header) || sectionName(header).compare(section, Qt::CaseInsensitive) != 0) continue;
        r.section = i;
        r.end = i + 1;
        for (qsizetype j = i + 1; j < lines_.size(); ++j) {
            const QString text = line(j);
            if (isSection(text)) break;
            if (!text.trimmed().isEmpty()) r.end = j + 1;
            const qsizetype eq = text.indexOf(u'=');
            if (r.key < 0 && eq > 0 && QStringView(text).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                r.key = j;
        }
        if (r.key >= 0) return r;
    }
    return r;
}

bool IniFile::contains(const QString& section, const QString& key) const { return find(section, key).key >= 0; }

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    const Found f = find(section, key);
    if (f.key < 0) return fallback;
    const QString text = line(f.key);
    // Only the first '=' separates, so "a=b=c" has the value "b=c".
    QString v = text.mid(text.indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) v = v.mid(1, v.size() - 2);
    return v;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const Found f = find(section, key);
    if (f.key >= 0) {
        const QString text = line(f.key);
        // The key keeps its spelling but loses the blanks around it: setting 5 turns "Port = 3"
        // into "Port=5".
        lines_[f.key] = cp949::encode(QString(text.left(text.indexOf(u'=')).trimmed() + u'=' + value));
    } else if (f.section >= 0) {
        lines_.insert(f.end, cp949::encode(QString(key + u'=' + value)));
    } else {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_.append(QByteArray());
        lines_.append(cp949::encode(QString(u'[' + section + u']')));
        lines_.append(cp949::encode(QString(key + u'=' + value)));
    }
}

void IniFile::save() const
{
    QByteArray bytes = lines_.join(newline_);
    if (endsWithNewline_ && !lines_.isEmpty()) bytes += newline_;
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Error(QStringLiteral("설정 파일을 쓸 수 없습니다: %1 (%2)").arg(path_, f.errorString()));
}

}  // namespace office
