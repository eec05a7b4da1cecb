#pragma once
// Passwords never reach a log, a message box or an error text.
#include <QString>

namespace sql {

// Replaces the value of every `Pwd=` / `Password=` entry (ODBC connection string
// syntax, braces included) with "***".
QString maskPasswords(const QString& text);
// As maskPasswords, and also every literal occurrence of `secret` (when given).
QString maskSecret(const QString& text, const QString& secret);
// The value of the `Pwd=` (or `Password=`) entry of a connection string, braces removed;
// text inside another entry's braced value is not an entry.
QString passwordOf(const QString& connectionString);

}  // namespace sql
