/*
 * Reads and writes the RIBBON section of a style's INI file and handles the JPEG preview beside
 * it. load() and save() share readIni(), which first adds the entries the text lacks and then
 * turns the text into settings. load() starts from the file and save() from a text without
 * entries, so saving passes the style's values through the same reading rules. load() leaves
 * naming the loaded file to its caller, while save() does it after a successful write.
 */
#include "platform/ui/StyleFile.h"

#include "platform/ui/IniText.h"
#include "platform/ui/RibbonStyle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

namespace stylefile {

const QStringList& commentBlock()
{
    static const QString rule = QLatin1Char(';') + QString(50, u'-');
    static const QStringList block{
        rule,
        QStringLiteral("; Ribbon style settings"),
        rule,
        QStringLiteral("; Class name : RibbonStyle"),
        QStringLiteral("; Version    : 1.0"),
        QStringLiteral("; Date       : 2026.12.26"),
        QStringLiteral("; Author     : Shipping office"),
        QStringLiteral("; Email      : -"),
        rule,
    };
    return block;
}

bool isStyleFile(const QString& path)
{
    IniText ini;
    if (!QFileInfo(path).isFile() || !ini.load(path)) return false;
    // The entry's presence is enough; its text is not checked here, and load() keeps the current
    // colour when it is malformed.
    return ini.value(QLatin1String(kSection), QStringLiteral(".Backcolor1")).has_value();
}

namespace {
StyleSettings readIni(const StyleSettings& current, IniText& ini)
{
    using namespace stylekeys;
    const QString section = QLatin1String(kSection);
    for (const Key& k : all()) {
        const QString key = QLatin1String(k.name);
        // Goes into the text, not straight into the settings, so load() can see from the changed
        // lines that the file needs writing.
        if (!ini.value(section, key)) ini.setValue(section, key, format(current, k.name));
    }
    StyleSettings s = current;
    for (const Key& k : all()) {
        const QString text = ini.value(section, QLatin1String(k.name)).value_or(QString());
        switch (k.kind) {
        case Kind::Number: {
            int* field = numberField(s, k.name);
            if (qstrcmp(k.name, ".AnimationFaster") == 0) {
                // Not read from the file: the speed in use stays when it is valid.
                if (*field < k.lo || *field > k.hi) *field = StyleSettings{}.animationFaster;
                break;
            }
            bool ok = false;
            const int v = text.toInt(&ok);
            // Used for text that is no number or lies outside lo to hi: abc leaves ok false and
            // gives 1 for .nTheme, 50 for the other numbers read here.
            const int fallback = qstrcmp(k.name, ".nTheme") == 0 ? 1 : 50;
            *field = ok && v >= k.lo && v <= k.hi ? v : fallback;
            break;
        }
        case Kind::Colour: {
            QColor c;
            if (parseColour(text, &c)) *colourField(s, k.name) = c;
            break;
        }
        case Kind::Font: {
            QString name = text;
            // Takes off one matching pair of quotes, so 'Arial' gives Arial; the size test keeps a
            // lone quote from counting as both ends.
            if (name.size() >= 2 && (name.front() == u'\'' || name.front() == u'"') && name.back() == name.front())
                name = name.mid(1, name.size() - 2);
            name = name.trimmed();
            if (!name.isEmpty()) *fontField(s, k.name) = name;
            break;
        }
        // Only .F., in either case, reads as false; an empty or misspelt value reads as true.
        case Kind::Flag: *flagField(s, k.name) = text.trimmed().compare(QLatin1String(".F."), Qt::CaseInsensitive) != 0; break;
        }
    }
    return s;
}
}  // namespace

bool load(RibbonStyle& style, const QString& path, QString* error)
{
    IniText ini;
    if (!ini.load(path, error)) return false;
    const QStringList before = ini.lines();
    const StyleSettings s = readIni(style.settings(), ini);
    bool ok = true;
    // A file that lacked nothing is not rewritten. The settings are applied below even if this
    // write fails; the result carries the failure.
    if (ini.lines() != before) ok = ini.save(path, error);
    style.setSettings(s);
    return ok;
}

bool save(RibbonStyle& style, const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("Cannot create the folder %1").arg(folder);
        return false;
    }
    // The whole new file is written in one step, so a failed write leaves the old one.
    IniText ini;
    for (const QString& l : commentBlock()) ini.appendLine(l);
    ini.appendLine(QString());
    const StyleSettings s = readIni(style.settings(), ini);
    if (!ini.save(path, error)) return false;
    // Follows the write, so a failure leaves the style with its former file and settings.
    style.setLoadedFile(path);
    style.setSettings(s);
    return true;
}

QString previewPath(const QString& stylePath)
{
    // Styles/Blue.INI gives Styles/Blue.jpg. The extension must have three letters; a path of four
    // characters or fewer gives just .jpg.
    return stylePath.left(qMax<qsizetype>(0, stylePath.size() - 4)) + QStringLiteral(".jpg");
}

bool savePreview(QWidget* window, const QString& stylePath, QString* error)
{
    if (!window) return false;
    // Ignoring the aspect ratio gives the full 450 x 334 whatever the window's shape: 900 x 668 is
    // exactly halved, other proportions are stretched.
    const QImage shot = window->grab().toImage().scaled(kPreviewWidth, kPreviewHeight, Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation);
    QString out = previewPath(stylePath);
    // A preview already there under another case is replaced, not kept beside the new one.
    const QFileInfo want(out);
    const QStringList present = want.absoluteDir().entryList(QDir::Files);
    for (const QString& name : present)
        if (name.compare(want.fileName(), Qt::CaseInsensitive) == 0) {
            out = want.absoluteDir().filePath(name);
            break;
        }
    QImageWriter writer(out, "jpeg");
    if (!writer.write(shot)) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(QFileInfo(out).fileName(), writer.errorString());
        return false;
    }
    return true;
}

QList<Entry> entries(const QString& folder)
{
    QList<Entry> out;
    const QDir dir(folder);
    if (!dir.exists()) return out;
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Keyed by base name in small letters, so BLUE.JPG serves Blue.ini. Of two keys that come out
    // equal, the later in the listing wins; files ending in .jpeg are not considered.
    QHash<QString, QString> pictures;
    for (const QFileInfo& fi : files)
        if (fi.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
            pictures.insert(fi.completeBaseName().toLower(), fi.absoluteFilePath());
    for (const QFileInfo& fi : files) {
        if (fi.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) != 0) continue;
        QString shown = fi.fileName().toLower();
        if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
        out.append({shown, fi.absoluteFilePath(), pictures.value(fi.completeBaseName().toLower())});
    }
    return out;
}

}  // namespace stylefile
