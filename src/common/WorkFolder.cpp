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
// Entries of `dir` other than `part` itself that equal it ignoring case.
QStringList caseVariants(const QString& dir, const QString& part)
{
    QStringList hits;
    QDir d(dir);
    if (!d.exists()) return hits;
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e != part && e.compare(part, Qt::CaseInsensitive) == 0) hits << e;
    return hits;
}

QString joined(const QString& cur, const QString& next)
{
    if (cur.isEmpty()) return next;
    if (cur.endsWith(u'/')) return cur + next;
    return cur + u'/' + next;
}

// Walks parts[i..] from cur. Where names differ only in case, the first candidate whose
// rest exists wins; when none does, the first one is taken and the rest kept as written.
// Sets *complete when every part was found.
QString walk(const QString& cur, const QStringList& parts, qsizetype i, bool* complete)
{
    for (; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String(".")) continue;
        if (part != QLatin1String("..")) break;
        return walk(QFileInfo(cur).path(), parts, i + 1, complete);
    }
    if (i >= parts.size()) {
        *complete = true;
        return cur;
    }
    const QString dir = cur.isEmpty() ? QStringLiteral(".") : cur;
    QString fallback;
    // Walks on through `hit`; true with *found set when the rest exists.
    auto through = [&](const QString& hit, QString* found) {
        bool done = false;
        const QString path = walk(joined(cur, hit), parts, i + 1, &done);
        if (fallback.isEmpty()) fallback = path;
        *found = path;
        return done;
    };
    QString found;
    // The exact name first; the folder is listed only when that does not lead all the way.
    bool done = QFileInfo::exists(dir + u'/' + parts[i]) && through(parts[i], &found);
    if (!done)
        for (const QString& hit : caseVariants(dir, parts[i]))
            if ((done = through(hit, &found))) break;
    if (done) {
        *complete = true;
        return found;
    }
    *complete = false;
    if (!fallback.isEmpty()) return fallback;
    // Not there: the rest as written, folding only "." and "..".
    QString rest = joined(cur, parts[i]);
    for (qsizetype j = i + 1; j < parts.size(); ++j) {
        if (parts[j] == QLatin1String(".")) continue;
        rest = parts[j] == QLatin1String("..") ? QFileInfo(rest).path() : joined(rest, parts[j]);
    }
    return rest;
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
    bool complete = false;
    const QString cur = walk(base, parts, 0, &complete);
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
