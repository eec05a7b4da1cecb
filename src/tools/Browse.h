#pragma once
// A browse window over any cursor, as the tools' programs ask for one: the cursor's
// fields as columns, editable or read-only, with the delete-mark column when asked.
// The window itself is ui::BrowseWindow, opened by tools::browseCursor; a program is handed
// the opener, so that the core stays without widgets.
#include <QString>

#include <functional>

class AppContext;
namespace tables { class Cursor; }

namespace tools {

struct BrowseRequest {
    QString title;                      // the window's caption (the alias)
    tables::Cursor* cursor = nullptr;
    bool editable = false;
    bool deleteMark = false;            // the delete-mark column before the fields
};

// Runs the window through ctx.runModal and returns when the operator closes it.
using BrowseWindow = std::function<void(AppContext& ctx, const BrowseRequest& request)>;

// The name the browse window runs under in the modal runner.
inline const QString kBrowseWindowName = QStringLiteral("browse");

}  // namespace tools
