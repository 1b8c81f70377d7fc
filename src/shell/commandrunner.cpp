#include "shell/commandrunner.h"

#include <QCursor>
#include <QGuiApplication>

#include <exception>
#include <new>

#include "formula/enginecontext.h"

namespace fg {

CommandRunner::CommandRunner(Prompter& prompter, QObject* parent) : QObject(parent), prompter_(prompter) {}

bool CommandRunner::run(const QString& name, const std::function<void()>& work) {
    if (depth_ > 0) return false;
    ++depth_;
    bool completed = false;
    bool cancelled = false;
    std::string failure;
    try {
        work();
        completed = true;
    } catch (const Cancelled&) {
        // The user stopped it: nothing to report, and what was there before stays.
        cancelled = true;
    } catch (const std::bad_alloc&) {
        failure = "Zu wenig Arbeitsspeicher";
    } catch (const std::exception& e) {
        // Floating-point faults, file errors and refused settings carry their German text.
        failure = e.what();
        if (failure.empty()) failure = "Unbekannter Fehler";
    } catch (...) {
        failure = "Unbekannter Fehler";
    }
    if (!completed && !cancelled) {
        try {
            prompter_.showError(failure);
        } catch (...) {
            // Not even the box could be shown (memory): the command has ended all the same.
        }
    }
    --depth_;
    emit finished(name, completed);
    return completed;
}

BusyCursor::BusyCursor() {
    if (QGuiApplication::instance()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    if (QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace fg
