#pragma once
// The station's working folder. Names are written with backslashes and in mixed
// case ("MADBF\HOCHING.DBF"); resolve() finds an existing file or folder whatever
// its case, so one folder serves on Linux and Windows.
#include <QString>
#include <QStringView>

class WorkFolder {
public:
    WorkFolder() = default;
    explicit WorkFolder(const QString& root);

    const QString& root() const { return root_; }
    // Absolute path for a system name. Existing components keep their stored case;
    // the rest are taken as written. An absolute name is resolved as it stands.
    QString resolve(QStringView name) const;
    bool exists(QStringView name) const;
    // Creates the file empty (truncating it). Returns false on failure.
    bool touch(QStringView name) const;
    // Erases the file if it is there; true when it is gone afterwards.
    bool erase(QStringView name) const;
    // Creates the folder and its parents.
    bool makeFolder(QStringView name) const;

private:
    QString root_;
};

// Backslashes to forward slashes, repeated separators folded.
QString normalizeSeparators(QStringView name);
