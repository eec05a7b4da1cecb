#pragma once
// The connection routines of the plant's three databases. Each closes the
// connections it held before it opens new ones. The servers, database names,
// login and password come from the working folder's connection settings file;
// with no server configured the embedded SQLite files are used.
#include "context/AppContext.h"
#include "platform/sql/ConnectionSettings.h"

namespace shell {

class Frame;

// sql_연결, sql_연결1, sql_연결2.
enum class Routine { Connect, Connect1, Connect2 };

// The settings section of the routine ("sql_연결", ...).
QString routineName(Routine routine);
// The routine's settings from the working folder's file, or, where the file has no
// section for it, its database names with no server (the embedded files).
// A file that cannot be read is reported through *error.
sql::ServerSettings routineSettings(const WorkFolder& folder, Routine routine, QString* error = nullptr);

// Server choice by the marker files: true for the alternate server.
// sql_연결: test.txt or emergency.txt; sql_연결1: chul.txt unless test.txt;
// sql_연결2: chul.txt unless test.txt (with test.txt it takes the main server).
bool useAlternateServer(const WorkFolder& folder, Routine routine);

// Stop-box texts for a database that cannot be reached.
inline constexpr const char* kConnectErrorTitle = "Server Connect Error";
QString connectFailedText(sql::Database db);

// sql_연결 and sql_연결1: sales, shipment and quality into nhnd, nhnd1, nhnd2,
// with the caption of each step. A failed shipment or quality connection shows
// its box and goes on; a failed sales connection shows its box and returns false:
// the caller ends the program.
bool sql_연결(AppContext& ctx, Frame& frame);
bool sql_연결1(AppContext& ctx, Frame& frame);
// sql_연결2: the other plant's databases into nhnd4, nhnd5, nhnd6; stops at the
// first failure with its box. Sets connck to 1 when all three are connected, else 0.
void sql_연결2(AppContext& ctx);

// The other plant's embedded files: the folder named by embedded_folder of
// [sql_연결2] (relative to the working folder unless absolute), or empty when the
// key is not set. With it set, sql_연결2 connects nhnd4..6 to sales.db, shipment.db
// and quality.db there; a missing file fails that database's connection.
QString otherPlantFolder(const WorkFolder& folder, const sql::ServerSettings& settings);

// The inventory database on nhnd3, connected on first use (the material-quantity
// comparison): the section [nhnd3] of connection.ini names its server and database
// (key `inventory`); with no server the embedded inventory.db of the working folder,
// made when missing. A failure shows "재고 서버에 연결할 수 없습니다." and leaves nhnd3
// at 0. True when nhnd3 is open.
inline constexpr const char* kInventoryRoutine = "nhnd3";
bool connectInventory(AppContext& ctx);

// Closes the connections held in the handles (nhnd, nhnd1, nhnd2 or nhnd4..6).
// connection.ini keeps the database password in clear (installations rely on the
// format). On systems with file permissions, when a password is set and others than
// the file's owner may read the file, the operator is told so in the day log. The
// start-ups run it once. True when it was told.
bool noteReadableConnectionSettings(AppContext& ctx);

void disconnectMain(AppContext& ctx);
void disconnectSecond(AppContext& ctx);

}  // namespace shell
