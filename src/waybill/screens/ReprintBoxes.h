#pragma once
// Entry boxes bound to fields of row 1 of the reprint buffer song3_prt: what the
// operator types goes straight into the row, and a redraw reads the row back.
#include <QHash>
#include <QObject>
#include <QString>

class AppContext;
class QLineEdit;
class QWidget;

namespace waybill {

class ReprintBoxes : public QObject {
    Q_OBJECT
public:
    ReprintBoxes(AppContext& ctx, QWidget* host);

    // A box named after its field, with an entry form such as "9999", "99.99",
    // "9999.99.99" or "XXXX" (empty: free text). A read-only box takes no focus.
    QLineEdit* add(const QString& field, const QString& mask = {}, bool readOnly = false);
    QLineEdit* box(const QString& field) const { return boxes_.value(field.toLower()); }
    // Reads every bound field of the row into its box.
    void load();
    // Writes the box's text into its field.
    void store(const QString& field);
    // Puts the clock's time as HHMM into the box and its field.
    void putTime(const QString& field);
    // The total weight (tare plus load) of the row, as the weight boxes show it.
    QString totalWeightText() const;

private:
    AppContext& ctx_;
    QWidget* host_;
    QHash<QString, QLineEdit*> boxes_;
    bool loading_ = false;
};

// A free box with an entry form as above, not bound to the row.
QLineEdit* maskedBox(const QString& name, const QString& mask, QWidget* parent);

}  // namespace waybill
