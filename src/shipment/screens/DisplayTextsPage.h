#pragma once
// Page 5 of the console, "표시사항": the texts of the plant settings record hoching
// (work area 9) that waybills carry. Each box writes its field when it is left.
#include "context/AppContext.h"

#include <QHash>
#include <QWidget>

class QLineEdit;

namespace shipment {

class DisplayTextsPage : public QWidget {
    Q_OBJECT

public:
    explicit DisplayTextsPage(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the record's texts again.
    void load();
    // The box of a field (출하자, 비고1, MixOld, MixNew, RecycleQty, MixRecycle).
    QLineEdit* box(const QString& field) const { return boxes_.value(field); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void store(const QString& field, const QString& text);

    AppContext& ctx_;
    QHash<QString, QLineEdit*> boxes_;
};

}  // namespace shipment
