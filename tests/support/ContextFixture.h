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

#include <functional>
#include <memory>

namespace testsupport {

// Runs modal windows from a script: each test queues what the next modal of a
// name does, or what every modal window of a class does for the rest of the test.
// A modal that nothing scripted fails the test that opened it.
class ScriptedModalRunner : public ModalRunner {
public:
    using Script = std::function<int(QObject& window)>;
    void on(const QString& name, Script script) { scripts_.append({name, std::move(script)}); }
    // Every window of class W, whatever its name, runs `script` and returns 0.
    template <class W>
    void every(std::function<void(W&)> script)
    {
        standing_.append([script = std::move(script)](QObject& window) {
            W* w = qobject_cast<W*>(&window);
            if (w) script(*w);
            return w != nullptr;
        });
    }
    int run(QObject& window, const QString& name) override
    {
        ran_ << name;
        for (qsizetype i = 0; i < scripts_.size(); ++i) {
            if (scripts_[i].first.compare(name, Qt::CaseInsensitive) != 0) continue;
            Script s = std::move(scripts_[i].second);
            scripts_.removeAt(i);
            return s(window);
        }
        for (const auto& s : standing_)
            if (s(window)) return 0;
        QTest::qFail(qPrintable(QStringLiteral("unscripted modal window: ") + name), __FILE__, __LINE__);
        return 0;
    }
    const QStringList& ran() const { return ran_; }
    int pending() const { return int(scripts_.size()); }

private:
    QList<QPair<QString, Script>> scripts_;
    QList<std::function<bool(QObject&)>> standing_;
    QStringList ran_;
};

struct ContextFixture {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScriptedModalRunner modals;
    FixedClock clock{QDateTime(QDate(2026, 12, 26), QTime(9, 0))};
    std::unique_ptr<AppContext> ctx;

    explicit ContextFixture(Edition edition = Edition::Ribbon)
    {
        ctx = std::make_unique<AppContext>(dir.path(), prompter, clock);
        ctx->setModalRunner(modals);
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
