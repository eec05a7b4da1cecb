/*
 * Seeds the sales tables with one-row inserts that must each report one affected row, opens views
 * by alias, and reads tables back as plain strings for comparison.
 */
#pragma once
// A fresh context on a temporary working folder with the embedded sales and
// shipment databases, a scripted prompter, a fixed clock and helpers to fill the
// master tables and open their views.
#include "support/ContextFixture.h"
#include "masterdata/PickProtocol.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct DialogFixture : testsupport::ContextFixture {
    explicit DialogFixture(Edition edition = Edition::ReadyMix) : ContextFixture(edition) {}

    // mg stays "1" unless passed, whatever digit the code begins with, so a client 300002 is also
    // stored with d11_mgcode "1".
    void client(const QString& code, const QString& name, const QString& tel = {}, const QString& remk = {},
                const QString& mg = QStringLiteral("1"))
    {
        QCOMPARE(sales(QStringLiteral("insert into tovr110 (d11_code, d11_cname, d11_tel, d11_remk, d11_mgcode) "
                                      "values (?c, ?n, ?t, ?r, ?m)"),
                       {{"c", code}, {"n", name}, {"t", tel}, {"r", remk}, {"m", mg}}),
                 1);
    }
    void site(const QString& client, const QString& code, const QString& name, const QString& tele = {})
    {
        QCOMPARE(sales(QStringLiteral("insert into tovr165 (d11_code, d16_code, d16_cname, d16_tele) values (?c, ?s, ?n, ?t)"),
                       {{"c", client}, {"s", code}, {"n", name}, {"t", tele}}),
                 1);
    }
    // An unknown alias stops here, before the null definition is dereferenced; QVERIFY leaves just
    // this helper, and the calling test runs on, marked as failed.
    void open(const char* alias)
    {
        const shell::ViewDef* v = shell::viewByAlias(QString::fromUtf8(alias));
        QVERIFY(v);
        shell::openView(*ctx, *v);
    }

    // Each row becomes its trimmed cells joined by '|', as in "001|김영업". A failed select yields
    // one "<error: ...>" row, so it cannot pass for an empty result and the comparison prints the
    // database's message.
    QStringList rows(const QString& stmt, const QVariantMap& v = {})
    {
        std::unique_ptr<tables::MemoryCursor> c;
        if (ctx->sql().select(ctx->state.nhnd, stmt, v, c) != 1)
            return {QStringLiteral("<error: %1>").arg(ctx->sql().lastError(ctx->state.nhnd))};
        QStringList out;
        c->scan([&](tables::Cursor& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(r.structure()[i].name).trimmed();
            out << cells.join(u'|');
        });
        return out;
    }
};
