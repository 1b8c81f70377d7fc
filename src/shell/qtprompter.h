#pragma once
// The engine's message boxes as real Qt boxes: German captions and buttons ("Ja", "Nein",
// "OK"), the error icon where the box reports an error. Every box is application-modal and
// parented to the window given (the main window), so it stands over the program.
#include <QPointer>
#include <QString>

#include "platform/prompter.h"

class QMessageBox;
class QWidget;

namespace fg {

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void showMessage(const std::string& caption, const std::string& text) override;
    bool askErrorQuestion(const std::string& text) override;
    void showInformation(const std::string& caption, const std::string& text) override;
    void showError(const std::string& text) override;

    // The engine ends lines with "\n\r" or a lone "\r"; a box shows them as one line break.
    static QString DisplayText(const std::string& text);

private:
    QWidget* parentWidget() const;

    QPointer<QWidget> parent_;
};

}  // namespace fg
