#pragma once
// Statements with named parameters written as the system writes them: a question
// mark followed by a name (`?ccno`, `?v_법인코드`). Each reference becomes a
// positional placeholder; the names are bound in order of appearance.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace sql {

// Value of a named parameter. An invalid QVariant means "no such name" (the
// statement fails); a null value of a type, or a blank date, binds NULL.
using Lookup = std::function<QVariant(const QString& name)>;

// Names compare case-insensitively, as the system's variable names do.
Lookup lookupFrom(const QVariantMap& values);

struct NamedStatement {
    QString text;       // the statement with every `?name` turned into `?`
    QStringList names;  // one entry per placeholder, in order (repeats kept)
    QString error;      // empty when the statement scanned cleanly
    bool ok() const { return error.isEmpty(); }
};

// Scans the statement; a `?` inside a quoted string, a quoted identifier, a
// bracketed name or a comment is left alone. A `?` with no name is an error.
NamedStatement parseNamed(const QString& statement);

}  // namespace sql
