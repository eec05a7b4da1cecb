#include "common/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

WorkFolder::WorkFolder(const QString& root) : root_(QDir(root).absolutePath()) {}

QString normalizeSeparators(QStringView name)
{
    QString s = name.toString();
    s.replace(u'\\', u'/');
    while (s.contains(QLatin1String("//"))) s.replace(QLatin1String("//"), QLatin1String("/"));
    return s;
}

namespace {
// Finds `part` inside `dir`, exact first, then ignoring case.
QString matchEntry(const QString& dir, const QString& part)
{
    if (QFileInfo::exists(dir + u'/' + part)) return part;
    QDir d(dir);
    if (!d.exists()) return {};
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(part, Qt::CaseInsensitive) == 0) return e;
    return {};
}
}  // namespace

QString WorkFolder::resolve(QStringView name) const
{
    QString n = normalizeSeparators(name);
    bool absolute = QDir::isAbsolutePath(n) || (n.size() > 1 && n[1] == u':');
    QString base = absolute ? QString() : root_;
    if (absolute && n.startsWith(u'/')) {
        base = QStringLiteral("/");
        n = n.mid(1);
    }
    const QStringList parts = n.split(u'/', Qt::SkipEmptyParts);
    QString cur = base;
    bool found = true;
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            cur = QFileInfo(cur).path();
            continue;
        }
        QString next = part;
        if (found) {
            QString hit = matchEntry(cur.isEmpty() ? QStringLiteral(".") : cur, part);
            if (hit.isEmpty()) found = false;
            else next = hit;
        }
        if (cur.isEmpty()) cur = next;
        else if (cur.endsWith(u'/')) cur += next;
        else cur += u'/' + next;
    }
    return cur.isEmpty() ? root_ : QDir::cleanPath(cur);
}

bool WorkFolder::exists(QStringView name) const { return QFileInfo::exists(resolve(name)); }

bool WorkFolder::touch(QStringView name) const
{
    QFile f(resolve(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool WorkFolder::erase(QStringView name) const
{
    QString p = resolve(name);
    if (!QFileInfo::exists(p)) return true;
    return QFile::remove(p);
}

bool WorkFolder::makeFolder(QStringView name) const { return QDir().mkpath(resolve(name)); }
