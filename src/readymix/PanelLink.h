#pragma once
// The ready-mix console's link to the batch panels of mixer units 1 and 2: the queue
// operations (송장등록, data_send, data_send2, 입력삭제, 수동발행, chul_ip, _exe), the
// reply handlers (the hex-mode ports oComm1/oComm2, and the text-mode bp_comm1/bp_comm2),
// the deferred steps prt_chk/prt_chk2 and the 200 ms action timers Timer1/Timer2.
// It talks to its screen through PanelHost only, so it runs without the console.
#include "context/AppContext.h"
#include "readymix/PanelFrames.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

namespace devices { class SerialLink; }
namespace tables { class Cursor; }

namespace readymix {

// What the link needs of its console.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    virtual void setText27(const QString& text) = 0;  // the general notice box
    virtual void setText33(const QString& text) = 0;  // unit 1's message box
    virtual void setText34(const QString& text) = 0;  // unit 2's message box
    virtual void list1_disp() = 0;                    // List1 and List2 redrawn
    virtual void list2_disp() = 0;
    // The chosen line of List1 (unit 1) or List2 (unit 2); 0 when none.
    virtual int chosenLine(int unit) const = 0;
    virtual void tot_yejung() {}
    // The client-and-site box of the unit's input row (Text24, Text32) takes the focus.
    virtual void focusSiteBox(int unit) { (void)unit; }
    // The console's plan refresh timer paused while a text-mode reply is handled.
    virtual void pauseRefresh(bool paused) { (void)paused; }
};

// A unit's port as the link uses it: open or not, and a frame written as bytes.
class PanelPort {
public:
    virtual ~PanelPort() = default;
    virtual bool isOpen() const = 0;
    virtual bool send(const QByteArray& bytes) = 0;
};

// The values a registration takes from the unit's 13 input boxes (송장1's order).
struct OrderInput {
    QString cno, name, code, bcode, type, lube, s_lube, time, moltal, m_bcode, m_bhap, mollube, site;
};

// What _exe is asked to do with a queue row.
enum class QueueMove { Move, Delete, Edit, Cancel };

// Texts of the link.
QString rangeMessage(int unit);                    // "1호기 생산량이 범위를 벗어났습니다 (0.00 ~ 9.99)"
inline const QString kNoPlan = QStringLiteral("해당예정번호가 없습니다");
inline const QString kRefusedDelete = QStringLiteral("생산중인것은 수정이 안됩니다 !!!");
inline const QString kRefusedIssue = QStringLiteral("생산중인것은 수동발행이 안됩니다 !!!");
inline const QString kReplyBusy = QStringLiteral("통신중 이므로 잠시후 다시 하세요 !!!");
inline constexpr int kTickMs = 200;

class PanelLink : public QObject {
    Q_OBJECT

public:
    // The request and state flags of one unit (BP1신규입력, BP1입력삭제, BP1수동발행,
    // BP1다음차생산, BP1생산시작 and the BP2 twins).
    struct Unit {
        bool 신규입력 = false;   // a new or changed order waits to be sent
        bool 입력삭제 = false;   // a delete waits
        bool 수동발행 = false;   // a manual issue waits
        bool 다음차생산 = false; // an N reply is being handled
        bool 생산시작 = false;   // slot 1 in production after B
        int deleteLine = 0;      // the list line each request was made for
        int issueLine = 0;
        bool busy = false;       // an action of the timer is running
        QDateTime pausedUntil;   // ticks wait until then
        int activeLine = 0;      // the line of the running delete or manual issue
        int askLine = 0;         // the line of the Del question that is open
    };

    PanelLink(AppContext& ctx, PanelHost& host, QObject* parent = nullptr);
    ~PanelLink() override;

    Unit& bp1() { return units_[0]; }
    Unit& bp2() { return units_[1]; }
    Unit& unit(int u) { return units_[u == 2 ? 1 : 0]; }

    // The console's load: the link's start values, the hex-mode ports opened from the
    // settings (bpan, com1_use, com2_use), the printed flags from the queues, the timers.
    void start(bool runTimers = true);
    // Ports given by the caller (tests, a console that opens its own); null: none.
    void setPort(int unit, PanelPort* port);
    devices::SerialLink* serialLink(int unit) const;
    // A link on the asphalt console: its sends stay silent.
    void setSilentSends(bool silent) { silentSends_ = silent; }

    // The link option "판넬연결" / "연결안함": BP1_ON or BP2_ON flipped, then bp1_onoff or
    // bp2_onoff; unit 1's does nothing while bpan is '0'. Nothing goes to the panel.
    void setLinkOn(int unit, bool on);
    void bp1_onoff(const QString& state);
    void bp2_onoff(const QString& state);

    // ---- requests of the console's input rows and lists
    void requestSend(int unit) { unit_(unit).신규입력 = true; }
    // Del: asks, and on Yes notes a delete of `line`.
    void askDelete(int unit, int line);
    // A double-click: notes a manual issue of `line`.
    void requestManualIssue(int unit, int line);
    // Why a right-click edit of `line` is refused now (empty: allowed).
    QString editRefusal(int unit, int line);

    // ---- the queue operations
    // Registers an order from the unit's input row; `editRow` > 0 rewrites that row.
    void 송장등록(int unit, const QString& client, const QString& site, const OrderInput& in, int editRow = 0);
    void data_send() { send(1); }
    void data_send2() { send(2); }
    void send(int unit);
    // F11 / F12: the unit selected and its first three slots sent again.
    void selectAndSend(int unit);
    void 입력삭제(int unit, int& line);
    void 수동발행(int unit, int& line);
    // Plan to slot: the current plan of area 10 into a free slot of the selected unit.
    void chul_ip(const QString& unused, int slot);
    // The queue-move panel's operation; positions 1 to 20 (11 to 20: unit 2's slots + 10).
    // Gives the slot to edit for Edit after Yes, else 0.
    int _exe(QueueMove what, int oldPosition, int newPosition);

    // ---- replies
    // A receive of unit `unit`'s hex-mode port: hex digit pairs.
    void hexReceived(int unit, const QString& hex);
    // The text-mode routines bp_comm1 and bp_comm2.
    void bp_comm(int unit, const QString& text);
    // The deferred steps prt_chk and prt_chk2.
    void prt_chk(int unit);

    // One tick of Timer1 (unit 1) or Timer2 (unit 2).
    void tick(int unit);

private:
    Unit& unit_(int u) { return units_[u == 2 ? 1 : 0]; }
    void message(int unit, const QString& text);
    void refresh();
    bool issueSlot(int unit);
    tables::Cursor* lineAction(int unit, int line);
    void replyN(int unit);
    void replyB(int unit);
    void replyE(int unit);
    // Each N that drops slot 1 moves the noted lines up one; a line whose order was the
    // one dropped becomes 0.
    void slotOneDropped(int unit);
    bool planExists(int code);

    AppContext& ctx_;
    PanelHost& host_;
    std::array<Unit, 2> units_{};
    std::array<PanelPort*, 2> ports_{};
    std::array<std::unique_ptr<PanelPort>, 2> ownPorts_{};
    std::array<QTimer, 2> timers_;
    bool silentSends_ = false;
};

// Puts bp_comm1/bp_comm2 (programs) and prt_chk/prt_chk2 (screens) into the context's
// registries. They act on the link in ctx.state.panelLink, else (the asphalt console)
// on a link whose messages go to the main screen's Text27.
void registerPrograms(AppContext& ctx);

}  // namespace readymix
