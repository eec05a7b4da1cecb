#pragma once
// Small routines many screens share: the day log and the busy wait. The grid-width
// dump and the house fonts and colours of a form are in screens/FormLook.h.
#include "context/AppContext.h"

#include <QString>
#include <QTime>

namespace shell {

// Appends "hh:mm:ss  <text>\r\n" to the day log named by `lcsefname` (code page
// 949), opening and closing the file on each call. A file that can be neither
// created nor opened is skipped silently.
void editlog(AppContext& ctx, const QString& zii_prt);
// The same into the day-log file `file` of the working folder.
void editlogIn(AppContext& ctx, const QString& file, const QString& zii_prt);
// The line editlog writes, without its line end.
QString dayLogLine(const QTime& time, const QString& text);

// Waits `de_time` seconds (fractions allowed) without handling any event.
void delay_time(double de_time);
// The same on the context's clock, so that a fixed clock does not wait.
void delay_time(AppContext& ctx, double de_time);

}  // namespace shell
