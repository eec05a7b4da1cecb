/*
 * Looks up translated captions by id in a loaded language file, falling back to the designed text,
 * and lists the language files present.
 */
#include "platform/ui/Captions.h"

#include "common/WorkFolder.h"

#include <QDir>
#include <QFileInfo>

bool Captions::load(const QString& path)
{
    // Emptied before the file is tested, so a failed load never leaves the previous language's
    // captions in use.
    ini_ = IniText();
    if (!QFileInfo(path).isFile()) return false;
    return ini_.load(path);
}

bool Captions::loadLanguage(const WorkFolder& folder, const QString& language)
{
    return load(folder.resolve(QStringLiteral("lng\\") + language + QStringLiteral(".lng")));
}

QString Captions::text(const QString& id, const QString& designed) const
{
    if (id.isEmpty()) return designed;
    const std::optional<QString> v = ini_.value(QStringLiteral("Text"), id);
    return v && !v->isEmpty() ? *v : designed;
}

QStringList Captions::languages(const WorkFolder& folder)
{
    QStringList out;
    const QDir dir(folder.resolve(QStringLiteral("lng")));
    if (!dir.exists()) return out;
    const QFileInfoList files = dir.entryInfoList(QDir::Files);
    for (const QFileInfo& fi : files) {
        if (fi.suffix().compare(QLatin1String("lng"), Qt::CaseInsensitive) != 0) continue;
        QString name = fi.completeBaseName();
        if (name.isEmpty()) continue;
        // Needs the empty-name check above, since it indexes the first character; english.lng is
        // listed as English.
        name[0] = name[0].toUpper();
        out << name;
    }
    out.sort(Qt::CaseInsensitive);
    return out;
}
