#pragma once
// The codes the client and site dialogs propose and check.
#include "context/AppContext.h"

#include <QString>
#include <QVariantMap>

namespace masterdata {

// ---- plain work of the client dialog
// The code proposed when the new-code box is left: the highest code of the box's
// class plus one ('100000' for an empty class). Empty when the class is used up.
QString proposeClientCode(AppContext& ctx, const QString& box);
// True when no client has the code.
bool clientCodeFree(AppContext& ctx, const QString& code);

// ---- plain work of the site dialog
// The next site code of a client from the site source (last of its rows plus one,
// at that code's width; "0001" for none or an empty client code).
QString siteDialogNextCode(AppContext& ctx, const QString& clientCode);
// The client code proposed for a class combo value; empty when the class is used up.
QString proposeClassCode(AppContext& ctx, const QString& comboValue);
// The combo value rewritten as word, colon and the edition's class digit.
QString classValue(const ProgramState& s, const QString& value);

// True for a text of digits only (not empty).
bool allDigits(const QString& text);
// The first column of a counting statement on the sales database; -1 when it failed.
int countOf(AppContext& ctx, const QString& stmt, const QVariantMap& values);

}  // namespace masterdata
