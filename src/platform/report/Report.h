#pragma once
// Runs a report layout over record 1 of a cursor: straight to the printer with no
// dialog, as a preview, or into a PDF file. Layouts are found by their system name
// ("print\SONG10"): a NAME.layout file in the working folder wins over the one
// shipped with the program. With `reports=` in section [printer] of the working
// folder's devices.ini, printer output goes to PDF files in that folder instead.
//
// Every value is worked out before anything is drawn, so a layout that cannot be
// read, names an unknown value or has no record to print gives an error and no
// output at all.
#include "common/WorkFolder.h"
#include "platform/report/Layout.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;
class QPaintDevice;
class QPrinter;
class Prompter;

namespace report {

// Runs a modal window (the preview) and returns its result; callers hand in the
// context's runner: [&ctx](QObject& w, const QString& n) { return ctx.runModal(w, n); }
using RunModal = std::function<int(QObject& window, const QString& name)>;

// What a run did. `error` is the text to show the operator when `ok` is false.
struct Outcome {
    bool ok = false;
    QString error;
    QString pdf;  // the file written, when the output went to PDF
    static Outcome failed(const QString& e) { return {false, e, {}}; }
};

// The folder of the shipped layouts: "layouts" beside the executable, else the
// project's own folder known at build time.
QString shippedLayouts();

// Name under which a layout's preview runs through the modal runner.
QString previewName(const QString& layoutName);

// The PDF folder that devices.ini's [printer] reports= names (relative names are in
// the working folder); nullopt when it is not set. An unreadable devices.ini sets `error`.
std::optional<QString> reportsFolder(const WorkFolder& folder, QString* error = nullptr);

// What the list preview needs beside the list: the printer its print button prints to
// (null: the default printer; the reports= folder wins, as for every print), and the
// prompter that tells a failed print from it.
struct ListPreviewOptions {
    QPrinter* printer = nullptr;
    Prompter* prompter = nullptr;
    // The name it runs under; empty: previewName(layout.name).
    QString modalName;
};


class Reports {
public:
    explicit Reports(WorkFolder folder, QString shipped = shippedLayouts());

    // The layout file of a system name, working folder first; empty when neither has it.
    QString find(const QString& name) const;
    std::optional<Layout> load(const QString& name, QString* error) const;
    // The file of a system name in the working folder, whether it is there or not.
    QString stationFile(const QString& name) const;

    // To the default printer without a dialog, or to the reports= folder.
    Outcome print(const QString& name, tables::Cursor& records, const Lookup& values) const;
    // Through `run`, as the modal window previewName(name). The preview's own print
    // button prints as print() does (the printer routing of the settings); a failure
    // of that print goes to `tell`.
    Outcome preview(const QString& name, tables::Cursor& records, const Lookup& values, const RunModal& run,
                    const std::function<void(const QString&)>& tell = {}) const;
    Outcome writePdf(const QString& name, tables::Cursor& records, const Lookup& values, const QString& path) const;

    // Lists: every visible record through the detail band (ListPages in Page.h), to
    // `printer` (null: the default printer) or to the reports= folder, or previewed.
    Outcome printList(const QString& name, tables::Cursor& records, const Lookup& values, QPrinter* printer = nullptr) const;
    Outcome previewList(const QString& name, tables::Cursor& records, const Lookup& values, const RunModal& run,
                        const ListPreviewOptions& options = {}) const;

private:
    WorkFolder folder_;
    QString shipped_;
};

// The same, for a layout already loaded.
Outcome printLayout(const WorkFolder& folder, const Layout& layout, tables::Cursor& records, const Lookup& values);
Outcome previewLayout(const WorkFolder& folder, const Layout& layout, tables::Cursor& records, const Lookup& values,
                      const RunModal& run, const std::function<void(const QString&)>& tell = {});
Outcome writePdfLayout(const Layout& layout, tables::Cursor& records, const Lookup& values, const QString& path);

class ListPages;
Outcome printList(const WorkFolder& folder, const Layout& layout, tables::Cursor& records, const Lookup& values,
                  QPrinter* printer = nullptr);
Outcome printPages(const WorkFolder& folder, const ListPages& list, QPrinter* printer);
Outcome writePdfList(const Layout& layout, tables::Cursor& records, const Lookup& values, const QString& path);
// Our own preview window (PreviewWindow.h), laying pages out as they are shown, run
// through `run` as previewName(layout.name).
Outcome previewList(const WorkFolder& folder, const Layout& layout, tables::Cursor& records, const Lookup& values,
                    const RunModal& run, const ListPreviewOptions& options = {});

}  // namespace report
