#include "shell/progresswatch.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "formula/enginecontext.h"

namespace fg {

ProgressWatch::ProgressWatch(EngineContext& engine, QWidget* window) : engine_(engine), window_(window) {
    clock_.start();
    engine_.setProgressHook([this] { tick(); });
}

ProgressWatch::~ProgressWatch() {
    engine_.setProgressHook(nullptr);
    delete dialog_.data();
}

QProgressDialog* ProgressWatch::dialog() const { return dialog_.data(); }

void ProgressWatch::tick() {
    const qint64 now = clock_.elapsed();
    if (now - lastTick_ > PauseMs && !dialog_) workSince_ = now;
    lastTick_ = now;
    if (now - lastServed_ < ServeEveryMs && !cancelRequested_) return;
    lastServed_ = now;

    if (!dialog_ && now - workSince_ >= ShowAfterMs) {
        dialog_ = new QProgressDialog(QStringLiteral("Berechnung läuft …"), QStringLiteral("Abbrechen"), 0, 1000, window_);
        dialog_->setObjectName(QStringLiteral("Fortschritt"));
        dialog_->setWindowTitle(QStringLiteral("Funktiograph"));
        dialog_->setAccessibleName(QStringLiteral("Berechnung läuft"));
        // The rest of the window waits for the command: only "Abbrechen" can be pressed.
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        QObject::connect(dialog_, &QProgressDialog::canceled, [this] { cancelRequested_ = true; });
        dialog_->show();
    }
    if (dialog_) {
        // Work that does not say how far it has come (a derivative being built) gets a bar
        // that only shows that it goes on.
        const double fraction = std::clamp(engine_.progress(), 0.0, 1.0);
        if (fraction > 0) {
            if (dialog_->maximum() == 0) dialog_->setRange(0, 1000);
            dialog_->setValue(static_cast<int>(std::lround(fraction * 999)));
        } else if (dialog_->maximum() != 0) {
            dialog_->setRange(0, 0);
        }
    }
    // Before the dialog shows, the user's clicks wait: no command can start inside another.
    QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (cancelRequested_ || (dialog_ && dialog_->wasCanceled())) throw Cancelled();
}

}  // namespace fg
