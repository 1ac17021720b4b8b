#pragma once
// Gives every test process a private home, settings and Trash so no test can touch the user's own.

#include <QString>
#include <QTemporaryDir>

namespace testenv {

// The private home folder set up before any test ran ($HOME points here).
QString home();

// Sets HOME and the XDG folders to a fresh temporary tree; called once by the test main.
void isolateProcess();

// A scratch folder for one test: removed when the object goes away.
class ScratchDir {
public:
    ScratchDir();
    QString path() const { return m_dir.path(); }
    // Creates a file (and its parent folders) holding `bytes` bytes; returns its absolute path.
    QString writeFile(const QString& relative, qint64 bytes = 0, char fill = 'x') const;
    // Creates a folder (and its parents); returns its absolute path.
    QString makeDir(const QString& relative) const;
    QString operator/(const QString& relative) const { return m_dir.path() + "/" + relative; }

private:
    QTemporaryDir m_dir;
};

}  // namespace testenv
