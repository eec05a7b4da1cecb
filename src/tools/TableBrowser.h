#pragma once
// The table browser dbf_확인's work, without widgets: one table file open for exclusive
// use in area 62 as dbf_FNAME, the position map myResult1 (the record numbers the grid
// shows, in its order), and the ten operations of its buttons. Questions and file
// dialogs go through the context's prompter; the structure dialog and the end of the
// tool are handed in by the screen.
#include "platform/tables/Cursor.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppContext;
namespace tables { class MemoryCursor; class Table; }

namespace tools {

// The tools' end: the frame at 0, 0 with 1018 x 715 and the default menu bar.
void placeFrameAfterTool(AppContext& ctx);

class TableBrowser {
public:
    static constexpr int kArea = 62;
    static constexpr int kPage = 18;
    static inline const QString kAlias = QStringLiteral("dbf_FNAME");
    static inline const QString kMapAlias = QStringLiteral("myResult1");
    static inline const QString kNone = QStringLiteral("(NONE)");

    // The structure dialog: the new structure, or nothing when cancelled.
    using StructureEditor = std::function<std::optional<tables::Structure>(const tables::Structure&)>;

    explicit TableBrowser(AppContext& ctx);

    // _exe: runs a button's operation by its caption. False when the tool is to end
    // (a cancelled table choice, "종료").
    bool exe(const QString& button);
    // _exe_ini: loads the table at `path` (exclusive, area 62) and builds the map. Throws
    // tables::Error when it cannot be opened.
    void load(const QString& path);
    void setStructureEditor(StructureEditor editor) { structureEditor_ = std::move(editor); }
    // The three condition lists' choices (field names or "(NONE)") that "정렬" reads.
    void setConditions(const QStringList& conditions) { conditions_ = conditions; }
    // "삭제 표시": deleted records shown (program-wide) or hidden again.
    void showDeleted(bool shown);

    tables::Table* table() const;
    const QString& path() const { return path_; }
    int recordCount() const;
    // Rows of the map and the record at a position (1-based). A position past the map's
    // end gives its last row; 0 when the map is empty.
    int mapSize() const;
    int recordAt(int position) const;
    // The map row of a record, or the row after the last when the map lacks it.
    int positionOf(int recno) const;
    // Goes to the record the map lists at the position; NO_RECNO follows.
    void goToPosition(int position);
    // After the grid's row changed: NO_RECNO and the go-to position.
    int rowChanged(int recno);
    // The condition lists' items: "(NONE)" and the field names.
    QStringList conditionItems() const;

    // The page rule: the position moved by `delta`, or unchanged when that leaves 1..count.
    static int pageTarget(int position, int delta, int count);
    // A grid column's width in pixels for the field.
    static int columnWidth(const tables::Field& f);
    // The right-click listing: "NAME______:" and the width in 3, one line per field.
    QString widthListing() const;

    // The operations (the questions asked first by exe).
    void add();
    void insertAt(int position);
    void pack();
    void zap();
    void sort(const QStringList& conditions);
    // Copies the records the grid shows, in its order, to a new table.
    void copyTo(const QString& path);
    int appendFrom(const QString& path);
    // Applied through Table::changeStructure; a refusal leaves the file as it was and
    // throws tables::Error.
    void changeStructure(const tables::Structure& structure);
    void close();

private:
    bool choose();
    void rebuildMap();

    AppContext& ctx_;
    QString path_;
    QStringList conditions_;
    StructureEditor structureEditor_;
    std::vector<int> map_;
};

}  // namespace tools
