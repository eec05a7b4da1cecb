#pragma once
// The one table model of the program's grids: a cursor's visible records, in its
// current order, as rows; columns by field name with a mask, a width and an alignment.
// Values are read from the cursor when the view asks for them; the model keeps only
// the record numbers of its rows.
//
// How to move a grid onto it:
//  - Replace the QTableWidget by a QTableView (styleGrid() gives it the look) and its
//    header and width setup by a list of GridColumn passed to the model.
//  - Drop the fill loop and the row -> recno list: call reset() where the loop ran
//    (after a re-query, append, delete, filter or order change); recnoOfRow() and
//    rowOfRecno() answer what the list did.
//  - bindGrid(view, model) sets the widths and makes the record pointer follow the
//    view's current row. Where the program moves the pointer itself, call
//    followCursor() instead of setCurrentCell().
//  - Per-row colours (highlighted row, column backgrounds) become a ColourRule; call
//    repaint() when what it reads changes. cellChanged handlers go: an editable column
//    writes through the cursor's replace, a Store hook saves it, editRefused reports a
//    refusal. Connect to currentRecordChanged for what a row change did on the screen.
#include "platform/tables/Cursor.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QTableView;

namespace ui {

// How a value is written in a cell.
struct Mask {
    enum class Kind { Auto, Text, Number, Date, Clock };
    enum class Trim { Both, Right, None };
    Kind kind = Kind::Auto;    // Auto: from the value's type
    Trim trim = Trim::Both;    // text
    int decimals = -1;         // numbers: places shown, -1 the value's own
    bool grouping = false;     // numbers: thousands apart by commas
    QString dateFormat = QStringLiteral("yyyy.MM.dd");

    static Mask text(Trim trim = Trim::Both) { Mask m; m.kind = Kind::Text; m.trim = trim; return m; }
    static Mask number(int decimals = -1, bool grouping = true)
    {
        Mask m;
        m.kind = Kind::Number;
        m.decimals = decimals;
        m.grouping = grouping;
        return m;
    }
    // A time kept as HHMM text, shown as HH:MM.
    static Mask clock() { Mask m; m.kind = Kind::Clock; return m; }
    static Mask date(const QString& format = QStringLiteral("yyyy.MM.dd"))
    {
        Mask m;
        m.kind = Kind::Date;
        m.dateFormat = format;
        return m;
    }
};

// A value as the mask writes it. Null dates and empty text are empty.
QString formatValue(const QVariant& value, const Mask& mask);

struct GridColumn {
    GridColumn(QString header = {}, QString field = {}, int width = 80, Mask mask = {}, bool editable = false)
        : header(std::move(header)), field(std::move(field)), width(width), mask(std::move(mask)), editable(editable)
    {
    }
    QString header;
    QString field;            // empty or missing in the cursor: an empty read-only column
    int width = 80;
    Mask mask;
    bool editable = false;
    Qt::Alignment alignment;  // none: numbers right, the rest left
    bool hidden = false;
    QString toolTip;
    // The record's delete mark: a narrow cell, dark while the record is marked; a click on
    // it marks or recalls the record. Shown only where the cursor keeps deleted records
    // visible (setHideDeleted(false)).
    bool deleteMark = false;
    // Shows the row's record number (read-only).
    bool recordNumber = false;

    static GridColumn deleteMarkColumn(int width = 14)
    {
        GridColumn c(QString(), QString(), width);
        c.deleteMark = true;
        c.toolTip = QStringLiteral("삭제 표시");
        return c;
    }
};

// Colours of one cell; invalid colours leave the view's own.
struct CellColours {
    QColor background;
    QColor foreground;
};

class CursorTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Colours of a cell from its record's values, record number and column. The value reads
    // of `record` are on the painted record; its recno() is still the record pointer's.
    using ColourRule = std::function<CellColours(const tables::Cursor& record, int recno, int column)>;
    // Called on the edited record after the cursor took a value; false puts the old value
    // back and refuses the edit.
    using Store = std::function<bool(tables::Cursor& record, int field, const QVariant& old)>;

    explicit CursorTableModel(QObject* parent = nullptr);
    CursorTableModel(tables::Cursor* cursor, const QList<GridColumn>& columns, QObject* parent = nullptr);

    // A new cursor (or none) and columns; both reset the model.
    void setCursor(tables::Cursor* cursor);
    tables::Cursor* cursor() const { return cursor_; }
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    void setColumnEditable(int column, bool editable);

    void setColourRule(ColourRule rule);
    void setStore(Store store) { store_ = std::move(store); }
    // Asked before a typed value is written: a non-empty message refuses it (editRefused
    // carries the message) and the cell keeps its value.
    using Check = std::function<QString(const tables::Field& field, const QString& typed, int column)>;
    void setCheck(Check check) { check_ = std::move(check); }
    // Header colours and font of a column (ForegroundRole, FontRole); an invalid variant
    // leaves the view's own.
    using HeaderRule = std::function<QVariant(int column, int role)>;
    void setHeaderRule(HeaderRule rule);

    // A record appended after the last one (with `carry`, holding the values of the record
    // of `fromRow`), the record pointer on it; false when the cursor refused it.
    bool appendRow(int fromRow, bool carry);

    // Reads the rows again after the cursor's contents, filter or order changed, then
    // follows the record pointer.
    void reset();
    // Repaints every cell (the colour rule reads something that changed).
    void repaint();

    int recnoOfRow(int row) const;
    // -1 when the record is not one of the rows.
    int rowOfRecno(int recno) const;
    // Row of the record pointer, -1 at EOF or on a record not shown.
    int cursorRow() const;

    // Marks the row's record deleted or recalls it; the record pointer stays where it was.
    // False (with editRefused) when the cursor did not take the change.
    bool toggleDeleteMark(int row);
    bool isMarkedDeleted(int row) const;

    // The view's current row: puts the record pointer on its record.
    void setCurrentRow(int row);
    // The program moved the record pointer: the bound views follow.
    void followCursor();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The record pointer moved to the record of a view's current row.
    void currentRecordChanged(int recno);
    // The pointer is on this row now (-1: none); bound views make it current.
    void cursorRowChanged(int row);
    // An edit that the cursor or the store did not take; the cell keeps the old value.
    void editRefused(const QModelIndex& index, const QString& message);
    // A record was marked deleted or recalled through its delete-mark cell.
    void deleteMarkChanged(int recno, bool deleted);

private:
    void resolveFields();
    bool holds(const QModelIndex& index) const;
    QVariant cellValue(int row, int column) const;
    bool refuse(const QModelIndex& index, const QString& message);

    tables::Cursor* cursor_ = nullptr;
    QList<GridColumn> columns_;
    std::vector<int> fields_;  // field index by column, -1 none
    std::vector<int> recnos_;  // record of each row
    ColourRule rule_;
    Store store_;
    Check check_;
    HeaderRule headerRule_;
    bool following_ = false;
};

// Shows the model in the view: widths, hidden columns, and the current row and the
// record pointer following each other, and a click on a delete-mark cell marking or
// recalling its record. styleGrid() gives the view the look.
void bindGrid(QTableView* view, CursorTableModel* model);
// After bindGrid: no column narrower than its header's text in the view's font, now
// and each time the model is reset.
void keepHeadersWhole(QTableView* view, CursorTableModel* model);
// After bindGrid: the Down key on the last row appends a row (appendRow), carrying the
// values of the row it was added from when `carry` is on.
void appendOnDown(QTableView* view, CursorTableModel* model, bool carry);

}  // namespace ui
