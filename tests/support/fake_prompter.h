#pragma once
// A scripted Prompter: records every box and answers the error questions as told.
#include <deque>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace fg::test {

class FakePrompter : public Prompter {
public:
    enum class Kind { Message, Question, Information, Error };
    struct Box {
        Kind kind;
        std::string caption;
        std::string text;
    };

    std::vector<Box> boxes;
    std::deque<bool> answers;    // answers to the next questions, in order
    bool defaultAnswer = true;   // when the script has run out

    void showMessage(const std::string& caption, const std::string& text) override {
        boxes.push_back({Kind::Message, caption, text});
    }
    bool askErrorQuestion(const std::string& text) override {
        boxes.push_back({Kind::Question, "Fehler", text});
        if (answers.empty()) return defaultAnswer;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void showInformation(const std::string& caption, const std::string& text) override {
        boxes.push_back({Kind::Information, caption, text});
    }
    void showError(const std::string& text) override {
        boxes.push_back({Kind::Error, "Fehler", text});
    }

    std::vector<std::string> texts(Kind kind) const {
        std::vector<std::string> out;
        for (const auto& b : boxes)
            if (b.kind == kind) out.push_back(b.text);
        return out;
    }
    void clear() { boxes.clear(); }
};

}  // namespace fg::test
