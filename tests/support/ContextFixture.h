#pragma once
// A fresh context on a temporary working folder with the embedded sales and
// shipment databases on nhnd and nhnd1, a scripted prompter and a fixed clock.
// Header only: a test using it links the libraries of the context.
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace testsupport {

struct ContextFixture {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 26), QTime(9, 0))};
    std::unique_ptr<AppContext> ctx;

    explicit ContextFixture(Edition edition = Edition::Ribbon)
    {
        ctx = std::make_unique<AppContext>(dir.path(), prompter, clock);
        initialize(ctx->state, edition, clock.today(), 1);
        ctx->state.nhnd = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Sales);
        ctx->state.nhnd1 = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Shipment);
    }

    int exec(int handle, const QString& stmt, const QVariantMap& v = {}) { return ctx->sql().execute(handle, stmt, v); }
    int sales(const QString& stmt, const QVariantMap& v = {}) { return exec(ctx->state.nhnd, stmt, v); }
    int shipment(const QString& stmt, const QVariantMap& v = {}) { return exec(ctx->state.nhnd1, stmt, v); }

    // Rows of a query as "a|b|c" lines (dates as ISO text); text trimmed unless `trim` is false.
    QStringList rows(int handle, const QString& stmt, const QVariantMap& v, bool trim = true)
    {
        std::unique_ptr<tables::MemoryCursor> c;
        if (ctx->sql().select(handle, stmt, v, c) != 1)
            return {QStringLiteral("<error: %1>").arg(ctx->sql().lastError(handle))};
        QStringList out;
        c->scan([&](tables::Cursor& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) {
                const QVariant val = r.value(i);
                const QString t = val.metaType() == QMetaType::fromType<Decimal>() ? val.value<Decimal>().toString() : val.toString();
                cells << (trim ? t.trimmed() : t);
            }
            out << cells.join(u'|');
        });
        return out;
    }
    QStringList salesRows(const QString& stmt, const QVariantMap& v = {}) { return rows(ctx->state.nhnd, stmt, v); }
    QStringList shipmentRows(const QString& stmt, const QVariantMap& v = {}) { return rows(ctx->state.nhnd1, stmt, v); }
    QString salesValue(const QString& stmt, const QVariantMap& v = {}) { return salesRows(stmt, v).value(0); }
};

}  // namespace testsupport
