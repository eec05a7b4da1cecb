/*
 * Reads an INI text into one ServerSettings per section and builds ODBC connection strings and
 * data source attributes from them. load hands the file's text to parse, which keeps a pointer to
 * the section it is in and writes the following key lines into that entry. Bad lines are gathered
 * as messages with their line numbers while reading goes on, so a caller can get both usable
 * settings and an error text.
 */
#include "platform/sql/ConnectionSettings.h"

#include <QFile>

namespace sql {

const QString& ServerSettings::databaseName(Database db) const
{
    // The result refers to a member of these settings, so it is valid only as long as they are. A
    // value outside the listed ones falls through to sales.
    switch (db) {
    case Database::Sales: return sales;
    case Database::Shipment: return shipment;
    case Database::Quality: return quality;
    case Database::Truck: return truck;
    case Database::Inventory: return inventory;
    }
    return sales;
}

QString odbcValue(const QString& value)
{
    // Plain values stay as they are; a semicolon would end the value early and blanks at an end
    // could be lost without braces.
    bool brace = value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
                 (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!brace) return value;
    QString v = value;
    // Inside braces a closing brace is written twice: a}b becomes {a}}b}.
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

QString ServerSettings::connectionString(Database db, bool alternate) const
{
    QString d = driver;
    // The driver stands in braces in the pattern itself, so it is only doubled here and not passed
    // through odbcValue, which could add a second pair.
    d.replace(u'}', QStringLiteral("}}"));
    // One arg call with all values replaces the marks in a single pass, so a password holding %1
    // is not filled in again.
    return QStringLiteral("Driver={%1};Server=%2;Database=%3;Uid=%4;Pwd=%5;")
        .arg(d, odbcValue(serverFor(alternate)), odbcValue(databaseName(db)), odbcValue(login), odbcValue(password));
}

QStringList ServerSettings::dataSourceAttributes(Database db, bool alternate) const
{
    return {QStringLiteral("DSN=") + databaseName(db), QStringLiteral("Server=") + serverFor(alternate),
            QStringLiteral("Database=") + databaseName(db), QStringLiteral("Trusted_Connection=No")};
}

ConnectionSettings ConnectionSettings::load(const QString& path, QString* error)
{
    QFile f(path);
    // This return leaves *error as the caller set it; the other paths write it.
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("%1 을 읽을 수 없습니다: %2").arg(path, f.errorString());
        return {};
    }
    QString e;
    ConnectionSettings s = parse(QString::fromUtf8(f.readAll()), &e);
    if (error) *error = e.isEmpty() ? QString() : path + QStringLiteral(": ") + e;
    return s;
}

ConnectionSettings ConnectionSettings::parse(const QString& text, QString* error)
{
    ConnectionSettings out;
    QStringList problems;
    ServerSettings* cur = nullptr;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        if (i == 0 && line.startsWith(QChar(0xFEFF))) line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // The shortest section accepted is one character in brackets. After a bad header cur
            // is null, so the keys below it are reported rather than added to the section before.
            if (!line.endsWith(u']') || line.size() < 3) {
                problems.append(QStringLiteral("%1행: 잘못된 구역 이름").arg(i + 1));
                cur = nullptr;
                continue;
            }
            const QString name = line.mid(1, line.size() - 2).trimmed();
            cur = nullptr;
            // A section named a second time continues the first entry, and its later values
            // replace the earlier ones.
            for (ServerSettings& r : out.routines_)
                if (r.routine == name) cur = &r;
            if (!cur) {
                // Appending may move the entries, so cur is taken from the list again after it.
                out.routines_.append(ServerSettings{});
                cur = &out.routines_.last();
                cur->routine = name;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq is -1 without an equals sign and 0 with an empty key; both are refused, as is a key
        // before the first section.
        if (eq <= 0 || !cur) {
            problems.append(QStringLiteral("%1행: 읽을 수 없는 줄").arg(i + 1));
            continue;
        }
        const QString key = line.left(eq).trimmed().toLower();
        // The split is at the first equals sign, so the value may hold more of them.
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"driver") cur->driver = value;
        else if (key == u"server") cur->server = value;
        else if (key == u"alternate_server") cur->alternateServer = value;
        else if (key == u"sales") cur->sales = value;
        else if (key == u"shipment") cur->shipment = value;
        else if (key == u"quality") cur->quality = value;
        else if (key == u"inventory") cur->inventory = value;
        else if (key == u"login") cur->login = value;
        else if (key == u"password") cur->password = value;
        else if (key == u"embedded_folder") cur->embeddedFolder = value;
        else if (key == u"dsn") cur->dsn = value;
        else if (key == u"database") cur->truck = value;
        else problems.append(QStringLiteral("%1행: 모르는 항목 %2").arg(i + 1).arg(key));
    }
    if (error) *error = problems.join(QStringLiteral(", "));
    return out;
}

const ServerSettings* ConnectionSettings::routine(const QString& name) const
{
    // The pointer leads into routines_ and ends with this object.
    for (const ServerSettings& r : routines_)
        if (r.routine == name) return &r;
    return nullptr;
}

}  // namespace sql
