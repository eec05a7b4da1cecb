#include "platform/sql/Dialect.h"

#include "common/Decimal.h"

#include <QDate>
#include <QDateTime>

namespace sql {

QString databaseWord(Database db)
{
    switch (db) {
    case Database::Sales: return QStringLiteral("영업");
    case Database::Shipment: return QStringLiteral("출하");
    case Database::Quality: return QStringLiteral("품질");
    }
    return {};
}

QVariant Dialect::bindValue(const QVariant& v) const
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    if (!isSqlite()) return v;
    switch (v.typeId()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.isValid() ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                           : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

QString Dialect::quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString Dialect::qualifiedName(const QString& database, const QString& table) const
{
    if (isSqlite()) return quoteIdentifier(database) + u'.' + quoteIdentifier(table);
    return quoteIdentifier(database) + QStringLiteral(".dbo.") + quoteIdentifier(table);
}

QString Dialect::linkedName(const QString& server, const QString& database, const QString& table) const
{
    if (isSqlite()) return qualifiedName(database, table);
    return quoteIdentifier(server) + u'.' + qualifiedName(database, table);
}

QString Dialect::attachStatement(const QString& schema) const
{
    if (!isSqlite()) return {};
    return QStringLiteral("ATTACH DATABASE ?file AS ") + quoteIdentifier(schema);
}

void Dialect::addProcedure(const QString& name, Procedure fn) { procedures_[name.toLower()] = std::move(fn); }

bool Dialect::hasProcedure(const QString& name) const { return procedures_.count(name.toLower()) > 0; }

const Dialect::Procedure* Dialect::procedure(const QString& name) const
{
    auto it = procedures_.find(name.toLower());
    return it == procedures_.end() ? nullptr : &it->second;
}

QString Dialect::execStatement(const QString& name, int argCount) const
{
    QString s = QStringLiteral("EXEC ") + quoteIdentifier(name);
    for (int i = 1; i <= argCount; ++i) s += (i == 1 ? QStringLiteral(" ?p") : QStringLiteral(", ?p")) + QString::number(i);
    return s;
}

}  // namespace sql
