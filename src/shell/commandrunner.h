#pragma once
// The one wrapper around every menu command and the start-up, and the shell's only
// try/catch. A floating-point fault, a file error, a refused setting or running out of memory
// ends the command with the general error box; the program goes on. A command the user
// cancelled (Cancelled) ends without a box. While a command runs
// (a modal box's event loop can deliver a second click) no other command starts.
#include <QObject>
#include <QString>

#include <functional>

#include "platform/prompter.h"

namespace fg {

class CommandRunner : public QObject {
    Q_OBJECT
public:
    explicit CommandRunner(Prompter& prompter, QObject* parent = nullptr);

    // Runs `work` as the command `name`. False when the command was refused because another
    // one runs, when it was cancelled, or when it ended with an error (which has been shown).
    bool run(const QString& name, const std::function<void()>& work);
    bool busy() const { return depth_ > 0; }

signals:
    // After every command that ran, whether it completed or ended with an error.
    void finished(const QString& name, bool completed);

private:
    Prompter& prompter_;
    int depth_ = 0;
};

// The busy mouse cursor for as long as it lives; the message boxes of the engine show the
// normal cursor meanwhile (QtPrompter sees to that).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace fg
