#pragma once
// The per-client batch lists of the process screen: the day's client, site and product
// combinations (chk_ger), one combination's batch records (ger_prt) and their list
// g_super.txt for the line printer (tkr_super for unit 1, mrv_super for the others).
#include "context/AppContext.h"

#include <QByteArray>
#include <QString>

namespace tables { class Cursor; }

namespace process {

inline constexpr int kClientListArea = 97;
inline constexpr int kSelectionArea = 98;
inline const QString kClientListAlias = QStringLiteral("chk_ger");

// The choice of Combo2: client code, site code and product code.
struct ClientSelection {
    QString scode, hcode;
    int sno = 0;
    bool chosen = false;
};

// "거래처정보생성": chk_ger written from the day batch file and opened in area 97.
// False (area 97 closed) when the batch file is missing.
bool buildClientList(AppContext& ctx);

// The list's text for the selection's records in `records` (ger_prt), in record order.
// `unit` 1 is tkr_super's layout, any other mrv_super's.
QByteArray clientListText(tables::Cursor& records, int unit, const QDate& day, int kan);

enum class ListEnd { Written, NoBatchFile, NotChosen, WriteFailed };
struct ListResult {
    ListEnd end = ListEnd::Written;
    QByteArray bytes;
    QString error;  // WriteFailed: "<file> 파일을 쓸 수 없습니다." and the system's message
};
// "거래처별인쇄" up to the print question: ger_prt and g_super.txt written.
ListResult writeClientList(AppContext& ctx, const ClientSelection& selection);

}  // namespace process
