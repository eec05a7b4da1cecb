#pragma once
// Renders record 1 of a buffer through a report layout: to the printer without a
// dialog, or as a preview. `layout` is the system's name ("print\SONG10"). True
// when the output was made; the renderer reports its own failures to the operator.
#include <QString>

#include <functional>

namespace tables { class Cursor; }
class AppContext;

using ReportPrinter = std::function<bool(AppContext& ctx, const QString& layout, tables::Cursor& buffer, bool preview)>;
