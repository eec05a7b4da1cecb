#pragma once
// One context per run, handed to every screen and program: the program-wide
// state, the dialog values, the data session (work areas), the SQL handles, the
// working folder, the prompter, the clock, a seeded random source, the modal
// runner and the screen and program registries.
#include "common/Clock.h"
#include "common/ProgramState.h"
#include "common/Prompter.h"
#include "common/Random.h"
#include "common/WorkFolder.h"
#include "context/DialogValues.h"
#include "context/ModalRunner.h"
#include "context/ReportPrinter.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace tables { class DataSession; }
namespace sql { class Connections; }
namespace shell { class Frame; }
class RibbonStyle;
class AppContext;
class MainScreen;

// Screens of later subsystems register an opener here at start-up, so that earlier
// code (a side-bar button, a menu entry) can open them without including them.
class ScreenRegistry {
public:
    using Opener = std::function<void(AppContext&)>;
    void add(const QString& name, Opener opener) { openers_.insert(name.toLower(), std::move(opener)); }
    bool has(const QString& name) const { return openers_.contains(name.toLower()); }
    // The registered names (in lower case), sorted.
    QStringList names() const;
    // Runs the opener. A name nothing registered tells the operator so (and the log);
    // false then.
    bool open(const QString& name, AppContext& ctx) const;

private:
    QHash<QString, Opener> openers_;
};

// Programs run by name (deferred steps, routines of later subsystems), each taking
// its arguments as texts, filled in at start-up like the screens.
class ProgramRegistry {
public:
    using Program = std::function<QVariant(AppContext&, const QStringList& args)>;
    void add(const QString& name, Program program) { programs_.insert(name.toLower(), std::move(program)); }
    bool has(const QString& name) const { return programs_.contains(name.toLower()); }
    // The registered names (in lower case), sorted.
    QStringList names() const;
    // Runs the program and returns its result. A name nothing registered tells the
    // operator so (and the log) and gives an invalid value.
    QVariant run(const QString& name, AppContext& ctx, const QStringList& args = {}) const;

private:
    QHash<QString, Program> programs_;
};

class AppContext {
public:
    AppContext(const QString& workFolder, Prompter& prompter, Clock& clock, std::uint32_t seed = 1);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    ProgramState state;
    WorkFolder folder;
    RandomSource random;
    DialogValues dialogs;
    ScreenRegistry screens;
    ProgramRegistry programs;
    // The shared style object of the ribbon edition (set by its start-up; null elsewhere).
    RibbonStyle* ribbonStyle = nullptr;
    // The program's folder on the shared drive, where CARENG looks for another station's lock; empty: <sha_d>\CHUL.
    QString sharedProgramFolder;
    // The form variable `rodod`: the open main screen, or null.
    MainScreen* rodod = nullptr;
    // The application's frame while the edition runs (set by the run; null elsewhere).
    shell::Frame* frame = nullptr;
    // The report renderer the waybill prints go through (set by the start-up).
    ReportPrinter printReport;

    Prompter& prompter() const { return *prompter_; }
    void setPrompter(Prompter& p) { prompter_ = &p; }
    Clock& clock() const { return *clock_; }
    // The runner every modal window goes through; set by the start-up (the real
    // one runs exec()) or by a test fixture (a scripted one).
    void setModalRunner(ModalRunner& r) { modals_ = &r; }
    bool hasModalRunner() const { return modals_ != nullptr; }
    int runModal(QObject& window, const QString& name) const;
    tables::DataSession& data() const { return *data_; }
    sql::Connections& sql() const { return *sql_; }

private:
    Prompter* prompter_;
    Clock* clock_;
    ModalRunner* modals_ = nullptr;
    std::unique_ptr<tables::DataSession> data_;
    std::unique_ptr<sql::Connections> sql_;
};
