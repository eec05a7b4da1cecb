#pragma once
// FORM\hoycar ("회차발행"): the current waybill of chul_song shown, the target plan
// number and a new time typed; Enter in the confirm box moves the load, any other
// key there closes the form without change.
#include "context/DialogValues.h"

#include <QDialog>
#include <QHash>

class AppContext;
class QLineEdit;
class ScreenRegistry;
namespace tables { class Cursor; }

namespace waybill {

class RerouteForm : public QDialog {
    Q_OBJECT

public:
    // Shows the waybill at the current row of `waybills` (chul_song).
    RerouteForm(AppContext& ctx, const tables::Cursor& waybills, QWidget* parent = nullptr);

    // The boxes by field name: code, saho, hyun, bcode, bhap, lube, cno, name, time,
    // bno; and the editable target, newTime and confirm.
    QLineEdit* box(const QString& name) const { return boxes_.value(name); }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    AppContext& ctx_;
    WaybillRowKey key_;
    QHash<QString, QLineEdit*> boxes_;
    QLineEdit* target_ = nullptr;
    QLineEdit* newTime_ = nullptr;
    QLineEdit* confirm_ = nullptr;
};
using hoycar = RerouteForm;

// Opens the form modally on chul_song's current row; without one it says so.
void openReroute(AppContext& ctx);
void registerRerouteScreen(ScreenRegistry& registry);

}  // namespace waybill
