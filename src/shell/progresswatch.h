#pragma once
// Long work in the window: while a command runs, the engine's progress hook keeps the window
// painted, and once the work has taken about half a second a progress dialog ("Berechnung
// läuft …", a bar, "Abbrechen") shows how far it has come. "Abbrechen" makes the next
// checkpoint throw Cancelled, which unwinds to the command's wrapper.
#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace fg {

class EngineContext;

class ProgressWatch {
public:
    // Watches `engine` for as long as it lives; the dialog belongs to `window`.
    ProgressWatch(EngineContext& engine, QWidget* window);
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    // How long the work must run before the dialog shows, and how often the window is served.
    static constexpr qint64 ShowAfterMs = 500;
    static constexpr qint64 ServeEveryMs = 40;
    // A pause this long between two checkpoints was the user's (a question box, the formula
    // dialog), not work: the half second starts again.
    static constexpr qint64 PauseMs = 250;

    // The dialog once it shows; nullptr before.
    QProgressDialog* dialog() const;

private:
    void tick();

    EngineContext& engine_;
    QPointer<QWidget> window_;
    QPointer<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    qint64 workSince_ = 0;
    qint64 lastTick_ = 0;
    qint64 lastServed_ = 0;
    bool cancelRequested_ = false;
};

}  // namespace fg
