/*
 * Replaces the station's rows of one button's tables with the rows of another plant. A static
 * table ties each kind to its texts, the handle it runs on and its tables; copyFromPlant looks a
 * kind up there and drives a CopyRun through check, the question, prepare, staging and
 * releaseSources before the write transaction opens. That order matters: staging needs the sources
 * attached, and the transaction needs them let go. CopyRun remembers what it attached and staged,
 * and its destructor undoes both on whichever return is taken. Everything runs on one connection,
 * so a failure box shows the last error of that connection.
 */
#include "tools/CopyFromPlant.h"

#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/sql/WriteTransaction.h"
#include "shell/Connect.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace tools {

namespace {

using sql::Database;

// A table of a button: its name and the database that holds it, on the station and
// on the source. On SQL Server every table of a button is on the button's handle.
struct TablePlace {
    // Also names the staging table and the source table, so it has to be the same on both plants.
    const char* table;
    Database embedded;  // where the landed schema keeps it
};

// The fixed description of one button. When the source is a linked server, `handle` also decides
// which of its databases is read, for the whole list of tables.
struct KindDef {
    CopyKindTexts texts;
    Database handle;  // nhnd1 (출하) or nhnd (영업)
    QList<TablePlace> tables;
};

// The enum value is the index into the list, so the order of the appends has to follow CopyKind.
// The list is built on the first call and lives as long as the program, which lets callers keep
// the reference.
const KindDef& definition(CopyKind kind)
{
    static const QList<KindDef> defs = [] {
        auto t = [](const char* s) { return QString::fromUtf8(s); };
        QList<KindDef> d;
        d.append({{t("예정"), t("%1 ~ %2 기간 예정 데이터를 서버에서 불러옵니다."), t(" 삭제 실패 "), t(" 예정등록 실패"), true},
                  Database::Shipment,
                  {{"yejung", Database::Shipment}}});
        d.append({{t("출하"), t("%1 ~ %2 기간 송장 데이터를 서버에서 불러옵니다."), t(" 송장 삭제 실패 "), t(" 송장 등록 실패"),
                   true},
                  Database::Shipment,
                  {{"songjang", Database::Shipment}}});
        // The one button whose tables lie in two embedded files: car is in the shipment file of
        // the handle itself, while honhwa and goljae are in the sales file and are written through
        // a schema name found by stationSchema.
        d.append({{t("차량/혼화제"), t("차량,혼화제 데이터를 출하 서버에서 불러옵니다."), t(" 차량,혼화제 삭제 실패 "),
                   t(" 차량,혼화제 등록 실패"), false},
                  Database::Shipment,
                  {{"car", Database::Shipment}, {"honhwa", Database::Sales}, {"goljae", Database::Sales}}});
        d.append({{t("거래처"), t("거래처 데이터를 출하 서버에서 불러옵니다."), t(" 거래처 삭제 실패 "), t(" 거래처 등록 실패"), false},
                  Database::Sales,
                  {{"tovr110", Database::Sales}}});
        d.append({{t("현장"), t("현장 데이터를 출하 서버에서 불러옵니다."), t(" 현장 삭제 실패 "), t(" 현장 등록 실패"), false},
                  Database::Sales,
                  {{"tovr165", Database::Sales}}});
        d.append({{t("규격"), t("규격 데이터를 출하 서버에서 불러옵니다."), t(" 규격 삭제 실패 "), t(" 규격 등록 실패"), false},
                  Database::Sales,
                  {{"tovr140", Database::Sales}}});
        return d;
    }();
    return defs[int(kind)];
}

// The deletion and the staging must cover the same days, both ends included. If one changes
// without the other, rows are deleted that nothing replaces, or inserted beside rows that stayed.
// The staging form names its column through `src`.
const QString kDateCondition = QStringLiteral("\"date\" >= ?s_date AND \"date\" <= ?e_date");
const QString kSourceDateCondition = QStringLiteral("src.\"date\" >= ?s_date AND src.\"date\" <= ?e_date");
const QString kSettingsTitle = QStringLiteral("자료읽기");
const QString kFolderKey = QStringLiteral("connection.ini 의 [sql_연결2] embedded_folder");
// The station's sales file attached to the shipment handle for the copy, when the
// handle does not reach it already.
const QString kStationSales = QStringLiteral("자료읽기_영업");

// Makes two spellings of one path comparable, links resolved. canonicalFilePath gives an empty
// string for a path that does not exist, so such a path is compared in its cleaned absolute form
// instead.
QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return QDir::cleanPath(c.isEmpty() ? info.absoluteFilePath() : c);
}

// The station's connection of a database, or null.
sql::Connection* stationConnection(AppContext& ctx, Database db)
{
    return ctx.sql().connection(db == Database::Shipment ? ctx.state.nhnd1 : ctx.state.nhnd);
}

// What one run needs beyond the texts: where each table is and what was attached.
class CopyRun {
public:
    CopyRun(AppContext& ctx, const KindDef& def, sql::Connection& c, const sql::ServerSettings& settings)
        : ctx_(ctx), def_(def), c_(c), settings_(settings)
    {
    }
    // Stages are dropped before the files are detached, and results are ignored because nothing
    // more can be done here. The failure boxes have already read the driver's lines by then, since
    // they are shown while the return value is being made.
    ~CopyRun()
    {
        for (const QString& stage : stages_) c_.execute(c_.dialect().dropStageStatement(stage));
        for (const QString& schema : attached_) sql::detachFile(c_, schema);
    }

    // The checks before the question; false after the refusal's box.
    bool check()
    {
        // An engine that does not link files reads through a linked server, so a usable server
        // name is all that can be checked before the question.
        if (!c_.dialect().linksAttachedFiles()) {
            QString error;
            server_ = linkedServerName(settings_.server, &error);
            return server_.isEmpty() ? refuse(error) : true;
        }
        const QString folder = shell::otherPlantFolder(ctx_.folder, settings_);
        if (folder.isEmpty())
            return refuse(QStringLiteral("다른 공장의 자료 폴더가 설정되지 않았습니다.\n%1 에 그 폴더를 적으십시오.")
                              .arg(kFolderKey));
        // A source that is the station itself would only replace the rows with themselves, so it
        // is refused before anything is attached.
        if (canonicalPath(folder) == canonicalPath(ctx_.folder.root()))
            return refuse(QStringLiteral("%1 이 이 작업장의 폴더를 가리킵니다.\n다른 공장의 자료 폴더를 적으십시오.").arg(kFolderKey));
        for (const TablePlace& p : def_.tables) {
            const QString file = QDir(folder).filePath(sql::embeddedFileName(p.embedded));
            if (!QFileInfo(file).isFile())
                return refuse(QStringLiteral("다른 공장의 자료 파일이 없습니다: %1\n(%2)").arg(QDir::toNativeSeparators(file), kFolderKey));
            // Comparing folders is not enough, because a connection may have its file open from
            // elsewhere or through a link. Both station files are compared, whichever one the
            // table belongs to; a database without a connection or a file path is passed over.
            for (Database own : {Database::Sales, Database::Shipment}) {
                sql::Connection* station = stationConnection(ctx_, own);
                const QString ownFile = station ? sql::databaseFile(*station) : QString();
                if (!ownFile.isEmpty() && canonicalPath(ownFile) == canonicalPath(file))
                    return refuse(QStringLiteral("%1 이 이 작업장의 자료 파일을 가리킵니다.").arg(kFolderKey));
            }
            // Keyed by database, so honhwa and goljae share one entry and later one attachment.
            sourceFiles_.insert(int(p.embedded), file);
        }
        return true;
    }

    // Reaches the source and target tables; a failure is the handle's last error.
    bool prepare(QList<TableCopy>& out)
    {
        const bool files = c_.dialect().linksAttachedFiles();
        for (const TablePlace& p : def_.tables) {
            const QString table = QString::fromUtf8(p.table);
            TableCopy t;
            t.table = table;
            t.dated = def_.texts.dated;
            // With files each table is read from the file that keeps it; through a linked server
            // goljae is read from the shipment database, like car.
            const Database from = files ? p.embedded : def_.handle;
            const QString sourceDb = settings_.databaseName(from);
            if (files && !attach(sourceFiles_.value(int(p.embedded)), sourceDb)) return false;
            t.source = c_.dialect().linkedName(server_, sourceDb, table);
            t.target = sql::Dialect::quoteIdentifier(table);
            // A bare name reaches only the handle's own file. For goljae the handle is the
            // shipment one, so its target gets the schema of the station's sales file in front.
            if (files && p.embedded != def_.handle) {
                const QString schema = stationSchema(p.embedded);
                if (schema.isEmpty()) return false;
                t.target = c_.dialect().qualifiedName(schema, table);
            }
            // Has to follow the choice of the target, since the columns are read from it.
            if (!readColumns(t)) return false;
            out.append(t);
        }
        return true;
    }

    // Notes a staging table for the destructor to drop.
    void stage(const QString& name) { stages_.append(name); }

    // Once the rows are staged the other plant's files are let go, so that the write
    // transaction locks none of them.
    bool releaseSources()
    {
        // Walks backwards because removeAt shifts the entries after it. A name leaves the list
        // only once its file is detached, so after a failure the destructor tries the remaining
        // ones again.
        for (qsizetype i = attached_.size() - 1; i >= 0; --i) {
            // This one is the station's own file and the transaction still writes to it, so it
            // stays attached until the destructor.
            if (attached_[i] == kStationSales) continue;
            if (sql::detachFile(c_, attached_[i]) != sql::Done) return false;
            attached_.removeAt(i);
        }
        return true;
    }

private:
    bool refuse(const QString& text)
    {
        ctx_.prompter().tell(kSettingsTitle, text, prompt::Icon::Stop);
        return false;
    }

    // Attaches a file once per schema name and records it. Only files attached here are recorded,
    // so a schema that the handle had before the run is never detached by it.
    bool attach(const QString& file, const QString& schema)
    {
        if (attached_.contains(schema)) return true;
        if (sql::attachFile(c_, file, schema) != sql::Done) return false;
        attached_.append(schema);
        return true;
    }

    // The schema under which this handle reaches the station's own file of `db`.
    QString stationSchema(Database db)
    {
        sql::Connection* home = stationConnection(ctx_, db);
        // Without an open connection for that database the path comes from the working folder.
        const QString file = home ? sql::databaseFile(*home) : sql::embeddedPath(ctx_.folder, db);
        const QString schema = sql::schemaOfFile(c_, file);
        if (!schema.isEmpty()) return schema;
        // An empty result means that the attachment failed; the reason is then the handle's last
        // error, which prepare's caller shows.
        return attach(file, kStationSales) ? kStationSales : QString();
    }

    // Takes the column list from the target with a query that returns no rows. The same list is
    // used to fill the stage and to insert from it, so the column order of the source table does
    // not matter.
    bool readColumns(TableCopy& t)
    {
        std::unique_ptr<tables::MemoryCursor> empty;
        if (c_.select(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.target), QVariantMap{}, empty) != sql::Done)
            return false;
        for (const tables::Field& f : empty->structure()) t.columns.append(f.name);
        // The range is of `date`; a table without it would lose every row to the deletion.
        if (t.dated && !t.columns.contains(QStringLiteral("date"), Qt::CaseInsensitive)) {
            // Puts the text on the connection, so the caller reports it in the same way as an
            // error of the driver.
            c_.fail(QStringLiteral("%1 에 date 열이 없습니다.").arg(t.table));
            return false;
        }
        return true;
    }

    AppContext& ctx_;
    const KindDef& def_;
    sql::Connection& c_;
    const sql::ServerSettings& settings_;
    QString server_;
    QHash<int, QString> sourceFiles_;
    QStringList attached_;
    QStringList stages_;
};

}  // namespace

QList<CopyKind> copyKinds()
{
    return {CopyKind::Plans, CopyKind::Waybills, CopyKind::Vehicles, CopyKind::Clients, CopyKind::Sites, CopyKind::Specs};
}

const CopyKindTexts& copyTexts(CopyKind kind) { return definition(kind).texts; }

// An invalid date gives an invalid date back. Leap years are covered by daysInMonth: 2024-02-10
// becomes 2024-02-29.
QDate lastDayOfMonth(const QDate& day)
{
    if (!day.isValid()) return {};
    return QDate(day.year(), day.month(), day.daysInMonth());
}

QString linkedServerName(const QString& server, QString* error)
{
    // The narrow set of characters keeps quotes, brackets and spaces out of a name that goes into
    // statement text.
    static const QRegularExpression hostPort(QStringLiteral(R"(^([A-Za-z0-9.\-]+)(?:,([0-9]{1,5}))?$)"));
    QString s = server.trimmed();
    const qsizetype instance = s.indexOf(u'\\');
    // Cuts from the backslash on, so "PLANT-2\SQL" becomes "PLANT-2" and ends as "PLANT-2,11432".
    if (instance >= 0) s = s.left(instance).trimmed();
    const QRegularExpressionMatch m = hostPort.match(s);
    const int port = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 11432;
    // Five digits can still be out of range: "host,99999" matches the pattern and is refused here,
    // as is port 0.
    if (server.trimmed().isEmpty() || !m.hasMatch() || port < 1 || port > 65535) {
        if (error)
            *error = QStringLiteral("connection.ini 의 [sql_연결2] server 를 쓸 수 없습니다: \"%1\"\n"
                                    "주소(영문, 숫자, '.', '-')와 포트 번호를 쉼표로 이어 적으십시오 (예: 10.0.0.5,11432).")
                         .arg(server.trimmed());
        return {};
    }
    return m.captured(1) + u',' + QString::number(port);
}

// Builds text only and runs nothing. Column names and staging name are shared between fill and
// insert, so the two always fit each other.
CopyStatements copyStatements(const sql::Dialect& d, const TableCopy& t)
{
    CopyStatements s;
    s.stage = d.stagingName(t.table);
    s.drop = d.dropStageStatement(s.stage);
    s.fill = d.stageStatement(s.stage, t.columns, t.source, t.dated ? kSourceDateCondition : QString());
    // An undated table gets no WHERE, so all its rows go.
    s.remove = QStringLiteral("DELETE FROM ") + t.target + (t.dated ? QStringLiteral(" WHERE ") + kDateCondition : QString());
    s.insert = d.insertFromStageStatement(t.target, t.columns, s.stage);
    return s;
}

CopyResult copyFromPlant(AppContext& ctx, CopyKind kind, const QDate& start, const QDate& end)
{
    const KindDef& def = definition(kind);
    const CopyKindTexts& texts = def.texts;
    Prompter& p = ctx.prompter();
    if (texts.dated) {
        // The dates are stored before they are checked, so the state holds them even when the
        // range is refused. Equal dates pass and mean a single day.
        ctx.state.s_date.assign(start);
        ctx.state.e_date.assign(end);
        if (!start.isValid() || !end.isValid()) {
            p.tell(QString(), QStringLiteral("날짜가 올바르지 않습니다."));
            return CopyResult::BadRange;
        }
        if (start > end) {
            p.tell(QString(), QString::fromUtf8(kStartAfterEnd));
            return CopyResult::BadRange;
        }
    }

    QString error;
    const sql::ServerSettings settings = shell::routineSettings(ctx.folder, shell::Routine::Connect2, &error);
    if (!error.isEmpty()) {
        p.tell(kSettingsTitle, error, prompt::Icon::Stop);
        return CopyResult::Refused;
    }
    sql::Connection* c = stationConnection(ctx, def.handle);
    if (!c) {
        p.tell(kSettingsTitle, sql::databaseWord(def.handle) + QStringLiteral(" 데이터베이스에 연결되어 있지 않습니다."),
               prompt::Icon::Stop);
        return CopyResult::Refused;
    }
    // Declared before the first early return that could leave something attached, and it outlives
    // the transaction, so its cleanup runs after commit or rollback.
    CopyRun run(ctx, def, *c, settings);
    if (!run.check()) return CopyResult::Refused;

    const QString question = texts.dated ? texts.question.arg(start.toString(QStringLiteral("yyyy.MM.dd")),
                                                              end.toString(QStringLiteral("yyyy.MM.dd")))
                                         : texts.question;
    if (!p.confirm(QString::fromUtf8(kCopyQuestionTitle), question)) return CopyResult::Declined;

    // Reads the connection's current error, so it has to be called right after the failing step,
    // before another statement replaces the text.
    auto failed = [&](const QString& title) {
        p.tell(title, c->driverLines());
        return CopyResult::Failed;
    };
    // Source rows staged outside the transaction, so that it reads only this connection.
    QList<TableCopy> copies;
    if (!run.prepare(copies)) return failed(texts.copyTitle);
    const QVariantMap dates{{QStringLiteral("s_date"), start}, {QStringLiteral("e_date"), end}};
    QList<CopyStatements> statements;
    for (const TableCopy& t : copies) {
        statements.append(copyStatements(c->dialect(), t));
        const CopyStatements& s = statements.back();
        // A stage left from an earlier run would get in the way of the new one. The result is
        // ignored because usually there is none.
        c->execute(s.drop);
        // Noted before the fill, so that a stage the fill left half made is dropped too.
        run.stage(s.stage);
        if (c->execute(s.fill, texts.dated ? dates : QVariantMap{}) != sql::Done) return failed(texts.copyTitle);
    }

    if (!run.releaseSources()) return failed(texts.copyTitle);

    // Tells the failure box which half broke. It is true only while the deletions run, so a
    // transaction that cannot begin or commit is reported under the copy title.
    bool deleting = false;
    const int r = sql::withWriteTransaction(*c, [&] {
        deleting = true;
        // Every table is emptied before the first insert, and any failure returns a code other
        // than Done, which ends the whole transaction without a commit.
        for (const CopyStatements& s : statements)
            if (c->execute(s.remove, texts.dated ? dates : QVariantMap{}) != sql::Done) return int(sql::Failed);
        deleting = false;
        for (const CopyStatements& s : statements)
            if (c->execute(s.insert) != sql::Done) return int(sql::Failed);
        return int(sql::Done);
    });
    if (r != sql::Done) return failed(deleting ? texts.deleteTitle : texts.copyTitle);
    return CopyResult::Copied;
}

void closeCopyScreen(AppContext& ctx)
{
    if (ctx.state.connck == 1) shell::disconnectSecond(ctx);
}

}  // namespace tools
