#pragma once
// The options dialog "Optionen": a view of OptionsFields. Every change of a field's text goes
// into the fields as the user left it; the dialog shows what the fields hold, marks texts that
// cannot be taken yet, and refuses "OK" while one of them is left. What to do with the
// fields after "OK" (saving them, copying the analysis settings) is the caller's business.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <optional>
#include <vector>

#include "settings/optionsfields.h"
#include "settings/settingsfile.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fg {

class Prompter;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `fields` and `prompter` must outlive the dialog. While the dialog lives it owns the
    // fields' onTextChanged and onConversionError; the destructor hands the previous ones back.
    OptionsDialog(OptionsFields& fields, Prompter& prompter, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // Shows every field, check box and the visibility of the manual window as the fields
    // hold them; for after the fields were filled behind the dialog's back (loading the
    // settings file). Showing the dialog does this too.
    void refreshFromFields();

    // The name of a field as its label shows it: "von", "bis", "Genauigkeit", "xmin", "xmax",
    // "ymin", "ymax", "Schrittweite".
    static QString FieldLabel(OptionsField field);

public slots:
    // Closes with Accepted only when every field can be taken; otherwise an error box says
    // which field and why, the field gets the focus and the dialog stays open.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildFields();
    void chooseFont();
    void fieldEdited(OptionsField field);
    void fieldLeft(OptionsField field);
    void checkToggled(OptionsCheck box, bool on);
    void showFieldText(OptionsField field);
    void updateVisibility();
    void updateValidity();
    std::vector<FieldProblem> problems() const;
    QString problemText(const FieldProblem& problem) const;

    OptionsFields& fields_;
    Prompter& prompter_;
    std::function<void(OptionsField)> previousTextChanged_;
    std::function<void(const std::string&)> previousConversionError_;

    PerField<QLineEdit*> edits_{};
    PerCheck<QCheckBox*> checks_{};
    QFrame* bevel_ = nullptr;
    QGroupBox* generalGroup_ = nullptr;
    QGroupBox* windowGroup_ = nullptr;
    std::array<QLabel*, 9> labels_{};
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    std::optional<OptionsField> editing_;  // the field whose new text is being handed to the fields
    bool showing_ = false;  // a field being set to what the fields hold, not by the user
    bool syncing_ = false;  // check boxes being set from the fields, not by the user
};

}  // namespace fg
