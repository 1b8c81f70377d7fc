#pragma once
// The message boxes the engine talks through. The desktop program implements them with Qt
// boxes, the command-line tool writes to stderr, tests use a scripted fake.
#include <string>

namespace fg {

class Prompter {
public:
    virtual ~Prompter() = default;
    // A plain box with a caption, no icon and an OK button.
    virtual void showMessage(const std::string& caption, const std::string& text) = 0;
    // The error question: error icon, caption "Fehler", buttons "Ja" and "Nein".
    // True only for "Ja"; closing the box any other way counts as "Nein".
    virtual bool askErrorQuestion(const std::string& text) = 0;
    // An information box with a caption and an OK button.
    virtual void showInformation(const std::string& caption, const std::string& text) = 0;
    // The general error box: error icon, caption "Fehler", OK button.
    virtual void showError(const std::string& text) = 0;
};

}  // namespace fg
