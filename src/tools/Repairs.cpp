/*
 * Holds two maintenance jobs on the working folder's tables and the helpers they use. achk copies
 * phone and remark fields between two car tables matched by number. sql_conn reads a fixed list of
 * server tables in turn, keeps each open as a cursor and hands it to replaceLocalTable, which
 * builds a complete new file under a temporary name before it touches the old one. Both jobs
 * return how many records or tables they finished, also when they stop early.
 */
#include "tools/Repairs.h"

#include "common/Cp949.h"
#include "context/AppContext.h"
#include "platform/sql/ConnectionSettings.h"
#include "platform/sql/Connections.h"
#include "platform/sql/DataSource.h"
#include "platform/sql/Dialect.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <filesystem>

namespace tools {

namespace {

// The four-place key of a number as the repair compares it.
QString numberKey(double v) { return QString::number(v, 'f', 4); }

// The standard rename is used because it replaces an existing target, which QFile::rename refuses
// to do. On failure the new file is removed and the target keeps its old contents. UTF-16 paths
// keep Korean names intact.
void renameOver(const QString& from, const QString& to)
{
    std::error_code err;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), err);
    if (err) {
        QFile::remove(from);
        throw tables::Error(QStringLiteral("%1 을 바꿀 수 없습니다.").arg(QDir::toNativeSeparators(to)), tables::errors::File);
    }
}

// An existing file of the name whatever its case, else the name as given.
QString existingOrGiven(const QString& path)
{
    // On a file system that tells case apart, writing HST001.DBF beside hst001.dbf would leave two
    // tables; this finds the one to replace. A missing folder lists no files, so the given path
    // comes back.
    const QFileInfo fi(path);
    for (const QString& e : fi.absoluteDir().entryList(QDir::Files))
        if (e.compare(fi.fileName(), Qt::CaseInsensitive) == 0) return fi.absoluteDir().filePath(e);
    return fi.absoluteFilePath();
}

}  // namespace

// Reads a number from the start of a text and ignores what follows: "  12.5가" gives 12.5, "-7번"
// gives -7, and "가12" gives 0. A point counts only with a digit after it, so "12." is 12. Digits
// outside ASCII end the number, since isDigit alone would accept them.
double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    const qsizetype digits = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) ++i;
    if (i == digits) return 0;
    if (i + 1 < text.size() && text[i] == u'.' && text[i + 1].isDigit() && text[i + 1].unicode() < 0x80) {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) ++i;
    }
    return text.mid(start, i - start).toDouble();
}

// Opens both tables exclusively, copies into car0 from the car1 record with the same number, then
// shows car0 for editing. Returns how many car0 records were written; 0 also stands for tables
// that could not be opened.
int achk(AppContext& ctx, const BrowseWindow& browse)
{
    tables::DataSession& data = ctx.data();
    Prompter& p = ctx.prompter();
    tables::Table* car0 = nullptr;
    tables::Table* car1 = nullptr;
    try {
        car1 = &data.openTable(2, QStringLiteral("car1"), ctx.folder.resolve(u"mdb\\car1"), tables::OpenMode::Exclusive);
        car0 = &data.openTable(1, QStringLiteral("car0"), ctx.folder.resolve(u"mdb\\car0"), tables::OpenMode::Exclusive);
    } catch (const tables::Error& e) {
        // car1 is opened first, so when car0 fails it is the only one to close.
        if (car1) data.close(2);
        p.tell(QStringLiteral("achk"), e.message(), prompt::Icon::Stop);
        return 0;
    }

    int written = 0;
    try {
        // The first record of each code, read once.
        QHash<QString, int> first;
        car1->scan([&](tables::Cursor& r) {
            const QString key = numberKey(r.number(u"carno").toDouble());
            // When a code occurs twice the earlier record wins; later ones are never consulted.
            if (!first.contains(key)) first.insert(key, r.recno());
        });
        // Positions are looked up once, before any record is changed, and reused for each match.
        const int phone1 = car1->field(u"cellphone"), rem1 = car1->field(u"rem");
        const int phone0 = car0->field(u"cellphone"), rem0 = car0->field(u"rem");
        car0->goTop();
        while (!car0->eof()) {
            // "12가3456" has the key 12.0000 and matches carno 12. A text without a leading number
            // has the key 0.0000, so it matches a carno of 0 if there is one.
            const auto found = first.constFind(numberKey(leadingNumber(car0->text(u"cno"))));
            if (found != first.constEnd()) {
                p.tell(QString(), QStringLiteral("%1").arg(car0->recno(), 10));
                QVariant phone, rem;
                // The values are copied out inside the callback and written to car0 afterwards.
                car1->readRecord(*found, [&](const tables::Cursor& r) {
                    phone = r.value(phone1);
                    rem = r.value(rem1);
                });
                car0->replace(phone0, phone);
                car0->replace(rem0, rem);
                ++written;
            }
            car0->skip();
        }
        car0->goTop();
        // The window works on car0 itself, so it must return before the tables are closed below.
        browse(ctx, BrowseRequest{QStringLiteral("car0"), car0, true, false});
    } catch (const tables::Error& e) {
        // Falls through to the closing of both tables; records written before the error still
        // count.
        p.tell(QStringLiteral("achk"), e.message(), prompt::Icon::Stop);
    }
    data.close(1);
    data.close(2);
    return written;
}

// Each server table is paired with a cursor alias that has an s added, as in hst001 and hst001s.
// The list order is the order of the import, and the first entry is the one sql_conn shows.
QList<ImportTable> importTables()
{
    QList<ImportTable> out;
    for (const char* name : {"hst001", "hst002", "hst003", "hst006", "hss001", "hss002", "hss005", "hsm012", "hsm002",
                             "hsm001", "hsm007", "hsm006"}) {
        const QString n = QString::fromLatin1(name);
        out.append({n, n + u's', QStringLiteral("temp\\") + n});
    }
    return out;
}

// Shortens names to the length a table file allows and keeps them distinct without regard to case.
// CUSTOMERNAME1 becomes CUSTOMERNA; CUSTOMERNAME2 would be cut to the same, so it becomes
// CUSTOMERN1.
QStringList tableFieldNames(const QStringList& names)
{
    QStringList out;
    QSet<QString> taken;
    auto key = [](const QString& n) { return n.toUpper(); };
    for (const QString& name : names) {
        QString n = cp949::left(name.trimmed(), 10);
        for (int k = 1; taken.contains(key(n)); ++k) {
            const QString suffix = QString::number(k);
            // The stem shrinks as the suffix grows, so the result stays within ten: a suffix of 10
            // leaves eight places.
            n = cp949::left(name.trimmed(), 10 - int(suffix.size())) + suffix;
        }
        taken.insert(key(n));
        out.append(n);
    }
    return out;
}

// Writes the rows to a table file that takes the place of the one at `path`, creating the folder
// if needed. Names without an extension get .DBF. Throws tables::Error when the copy or a rename
// fails.
void replaceLocalTable(tables::Cursor& rows, const QString& path)
{
    QString target = normalizeSeparators(path);
    if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".DBF");
    const QFileInfo fi(target);
    QDir().mkpath(fi.absolutePath());
    target = existingOrGiven(target);

    tables::Structure structure = rows.structure();
    QStringList names;
    for (const tables::Field& f : structure) names.append(f.name);
    const QStringList fileNames = tableFieldNames(names);
    // Only names change. Types and order stay, which is why the values below can be carried over
    // by position.
    for (int i = 0; i < structure.size(); ++i) structure[i].name = fileNames[i];
    bool memo = false;
    for (const tables::Field& f : structure) memo = memo || f.type == tables::FieldType::Memo;

    // The rows under the names the file keeps.
    tables::MemoryCursor renamed(structure);
    std::vector<QVariantList> values;
    values.reserve(size_t(rows.recordCount()));
    for (int recno = 1; recno <= rows.recordCount(); ++recno) {
        QVariantList v;
        v.reserve(structure.size());
        rows.readRecord(recno, [&](const tables::Cursor& r) {
            for (int i = 0; i < r.fieldCount(); ++i) v.append(r.value(i));
        });
        values.push_back(std::move(v));
    }
    renamed.appendConvertedRows(std::move(values));

    // Written whole beside the target, then put in its place.
    const QString base = fi.completeBaseName();
    const QString part = fi.absoluteDir().filePath(QStringLiteral("~") + base + QStringLiteral(".DBF"));
    const QString partMemo = fi.absoluteDir().filePath(QStringLiteral("~") + base + QStringLiteral(".FPT"));
    // Removes what an interrupted earlier run may have left under the temporary names.
    QFile::remove(part);
    QFile::remove(partMemo);
    try {
        // A failure up to this point costs only the temporary files; the old table has not been
        // touched.
        tables::copyTo(renamed, part, tables::CopyOptions{false, {}, {}});
    } catch (const tables::Error&) {
        QFile::remove(part);
        QFile::remove(partMemo);
        throw;
    }
    // The memo file carries the table's base name, so it is looked up in the same way, whatever
    // its case.
    const QString oldMemo = existingOrGiven(fi.absoluteDir().filePath(base + QStringLiteral(".FPT")));
    if (memo) renameOver(partMemo, oldMemo);
    renameOver(part, target);
    // A memo file of the old table that the new one does not use.
    if (!memo && QFileInfo::exists(oldMemo)) QFile::remove(oldMemo);
}

// Connects, then imports table by table. The first failure ends the import and returns the number
// of tables finished; files already replaced stay replaced.
int sql_conn(AppContext& ctx, const BrowseWindow& browse)
{
    Prompter& p = ctx.prompter();
    const QString title = QStringLiteral("Server Connect Error");
    QString error;
    const sql::ConnectionSettings all =
        sql::ConnectionSettings::load(ctx.folder.resolve(QString::fromLatin1(sql::kConnectionSettingsFile)), &error);
    if (!error.isEmpty()) {
        p.tell(title, error, prompt::Icon::Stop);
        return 0;
    }
    // The routine may be absent from the settings, so the pointer can be null. Data source and
    // login each fall back to a default on their own; the password falls back to empty.
    const sql::ServerSettings* s = all.routine(QStringLiteral("sql_conn"));
    const QString dsn = s && !s->dsn.isEmpty() ? s->dsn : QStringLiteral("pelmor");
    const QString login = s && !s->login.isEmpty() ? s->login : QStringLiteral("qtrsys");
    const QString password = s ? s->password : QString();

    sql::Connections& reg = ctx.sql();
    // A repeated run closes its previous connection first, so the handle variable never loses
    // track of an open one.
    if (ctx.state.nhnd55 > 0) reg.disconnect(ctx.state.nhnd55);
    ctx.state.nhnd55 =
        reg.connect(sql::ConnectionSpec::odbc(sql::dataSourceConnectionString(dsn, login, password), QString(), password));
    sql::Connection* c = reg.connection(ctx.state.nhnd55);
    if (!c) {
        // A value not above zero marks the handle as closed, so the next run does not try to
        // disconnect it.
        ctx.state.nhnd55 = -1;
        p.tell(title, QString::fromUtf8(kImportConnectFailed), prompt::Icon::Stop);
        p.tell(QString::fromLatin1(kImportErrorTitle), sql::driverLines(reg.lastError()));
        return 0;
    }

    tables::DataSession& data = ctx.data();
    int written = 0;
    bool firstTable = true;
    for (const ImportTable& t : importTables()) {
        std::unique_ptr<tables::MemoryCursor> rows;
        if (c->select(QStringLiteral("SELECT * FROM ") + sql::Dialect::quoteIdentifier(t.server), QVariantMap{}, rows) !=
            sql::Done) {
            p.tell(t.cursor, c->driverLines());
            return written;
        }
        // The cursor stays open under its alias, as the import leaves it.
        const int existing = data.areaOf(t.cursor);
        // An alias already open is reused, so running the import again does not take up twelve
        // more areas.
        const int area = existing > 0 ? existing : data.firstFreeArea();
        // Ownership of the rows passes to the session here, so the cursor is fetched back from the
        // area and `rows` is not used again.
        data.open(area, t.cursor, std::move(rows));
        tables::Cursor& cursor = *data.area(area);
        cursor.goTop();
        // Only the first table is shown, read-only, and its file is replaced after the operator
        // closes the window.
        if (firstTable) browse(ctx, BrowseRequest{t.cursor, &cursor, false, false});
        firstTable = false;
        try {
            replaceLocalTable(cursor, ctx.folder.resolve(QStringLiteral("temp")) + u'/' + t.server);
        } catch (const tables::Error& e) {
            p.tell(t.cursor, e.message(), prompt::Icon::Stop);
            return written;
        }
        ++written;
    }
    p.tell(QString(), QStringLiteral("endofquery"));
    return written;
}

void inp_chogi(AppContext&, const QString&) {}

}  // namespace tools
